// The callsign sprint's window on a virtual clock and a recording tone output: what sounds, when, at what
// pitch, what the window says of an answer, and the score kept at the end.

#include "forms/SprintForm.h"
#include "documents/TempDirectory.h"
#include "engine/CodeTables.h"
#include "forms/AppContext.h"
#include "sources/SourceSettings.h"
#include "support/FakeServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using forms::TSprintForm;

/// The marks of a call as the code table has them: one per dot or dash.
std::size_t MarksOf(const std::string& call)
{
    std::size_t marks = 0;
    for (const char c : call)
        marks +=
            engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c)).Elements.size();
    return marks;
}

// Opens the window over fake services in a fresh temporary folder, so settings and scores begin
// empty for each test. Tests press the buttons by calling their handlers and pass time by moving
// the virtual clock; no real time is waited for.
class SprintForm : public testing::Test
{
protected:
    SprintForm()
    {
        // The clock moves off its start before the window exists, so instants taken from it are
        // around 500 and a time counted from zero would show up in the comparisons.
        services.clock.AdvanceTo(500.0);
        form = std::make_unique<TSprintForm>(
            app, TSprintForm::Hooks{folder.File("sprint-settings.txt"),
                                    folder.File("data/sprint-scores.txt"),
                                    [this] { return mayPlay; },
                                    [] {
                                        // The moment and the 64-bit number are constants, so
                                        // neither differs between runs.
                                        return practice::LocalMoment{{2027, 1, 4}, 11, 30};
                                    },
                                    [] { return std::uint64_t{99}; },
                                    {}});
        form->Open();
    }

    /// Lets the virtual clock run until the call under way has sounded.
    void HearTheCall()
    {
        // The target is worked out again on each pass, half a second past the clock's present
        // time. With nothing sounding the loop is skipped and the clock stays where it is.
        while (form->Sounding())
            services.eventPump.WaitForEventsUntil(services.clock.NowSeconds() + 0.5);
    }
    std::vector<platform::KeyingEvent> OnsSince(double instant) const
    {
        // The recorder keeps the events of earlier calls too, so the start instant is what
        // separates one call's marks from those before it. Key-up events are left out, which
        // leaves one entry per dot or dash.
        std::vector<platform::KeyingEvent> ons;
        for (const platform::KeyingEvent& e : services.toneOutput.Events())
            if (e.on && e.atSeconds >= instant)
                ons.push_back(e);
        return ons;
    }
    void Answer(const std::string& typed)
    {
        // The text has to be in place before the handler runs, because the handler is called
        // directly and no key event is sent.
        form->CopyEdit()->setText(QString::fromStdString(typed));
        form->CopyEditReturn();
    }

    // Order matters here: the window uses the services, the context and the flag, and members are
    // destroyed in reverse, so the window goes first.
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    documents_test::TempDirectory folder;
    // The window's hook reads this through the fixture on each call, so a test can change it after
    // the window is open.
    bool mayPlay = true;
    std::unique_ptr<TSprintForm> form;
};

TEST_F(SprintForm, TheCallSoundsAtItsToneAndTheNextFollowsTheAnswerAtOnce)
{
    form->ToneSpin()->setValue(750);
    form->StartBitBtnClick();
    ASSERT_NE(form->Sprint(), nullptr);
    // Taken before the answer, since answering moves the sprint on to another call.
    const std::string first = form->Sprint()->CurrentCall();
    const double started = services.clock.NowSeconds();
    HearTheCall();
    std::vector<platform::KeyingEvent> ons = OnsSince(started);
    EXPECT_EQ(ons.size(), MarksOf(first));
    EXPECT_TRUE(std::all_of(ons.begin(), ons.end(), [](const auto& e) { return e.frequencyHz == 750; }));
    EXPECT_NEAR(ons.front().atSeconds, started, 0.001) << "the call sounds at once";

    // The pause puts a gap between the first call's end and the answer, so an event at the
    // answer's instant can come only from the second call.
    services.clock.AdvanceTo(services.clock.NowSeconds() + 1.25);
    const double answered = services.clock.NowSeconds();
    Answer(first);
    EXPECT_TRUE(
        form->ResultLabel()->text().contains(QStringLiteral("Right: ") + QString::fromStdString(first)));
    EXPECT_TRUE(form->CopyEdit()->text().isEmpty());
    const std::string second = form->Sprint()->CurrentCall();
    HearTheCall();
    ons = OnsSince(answered);
    // Fatal, unlike the other checks, because the next line reads the first event.
    ASSERT_EQ(ons.size(), MarksOf(second));
    EXPECT_NEAR(ons.front().atSeconds, answered, 0.001) << "the next call follows the answer at once";
    EXPECT_TRUE(form->StatusLabel()->text().contains(QStringLiteral("Call 2 of 50")));
    // One right answer from the default speed gives 22 wpm; one wrong answer gives 18 in the next
    // test.
    EXPECT_TRUE(form->StatusLabel()->text().contains(QStringLiteral("22 wpm")));
}

TEST_F(SprintForm, AWrongAnswerShowsTheCallAndAnAnswerWhileItSoundsSilencesTheRest)
{
    form->StartBitBtnClick();
    const std::string call = form->Sprint()->CurrentCall();
    // Starting may already have silenced the output, so the test compares with the count at this
    // point. HearTheCall is left out on purpose: the call must still be sounding when the answer
    // comes.
    const int silences = services.toneOutput.Silences();
    Answer("wrong");
    EXPECT_GT(services.toneOutput.Silences(), silences) << "the call's rest is not sounded";
    EXPECT_TRUE(form->ResultLabel()->text().contains(QStringLiteral("Wrong: the call was ") +
                                                     QString::fromStdString(call)));
    EXPECT_EQ(form->Sprint()->Wpm(), 18);
}

TEST_F(SprintForm, WhileATextIsSentTheCallWaitsAndSaysSo)
{
    // Set before the start, so the first call is refused: nothing is played, and the window points
    // to Repeat. Once the flag is back, Repeat plays the waiting call.
    mayPlay = false;
    form->StartBitBtnClick();
    EXPECT_EQ(services.toneOutput.Plays(), 0);
    EXPECT_FALSE(form->Sounding());
    EXPECT_TRUE(form->ResultLabel()->text().contains(QStringLiteral("Repeat")));
    mayPlay = true;
    form->RepeatBitBtnClick();
    EXPECT_EQ(services.toneOutput.Plays(), 1);
}

TEST_F(SprintForm, AFinishedSprintKeepsItsScoreAndShowsTheBest)
{
    form->SpeedSpin()->setValue(30);
    form->AttemptsSpin()->setValue(1);
    form->StartBitBtnClick();
    int expected = 0;
    // Odd calls are answered right and even ones wrong, which makes 25 right of 50.
    for (int n = 1; n <= sources::kSprintCalls; ++n) {
        HearTheCall();
        services.clock.AdvanceTo(services.clock.NowSeconds() + 1.5); // typing the answer
        // Call and speed are read before Answer, which changes both. A right answer scores length
        // times speed, so five characters at 30 wpm add 150.
        const std::string call = form->Sprint()->CurrentCall();
        const bool right = n % 2 == 1;
        if (right)
            expected += static_cast<int>(call.size()) * form->Sprint()->Wpm();
        Answer(right ? call : "X");
    }
    EXPECT_TRUE(form->Sprint()->Finished());
    EXPECT_FALSE(form->CopyEdit()->isEnabled());
    EXPECT_TRUE(form->ResultLabel()->text().contains(QStringLiteral("Sprint over: %1 points").arg(expected)));
    EXPECT_TRUE(form->ResultLabel()->text().contains(QStringLiteral("25 of 50 right, up to")));
    EXPECT_TRUE(form->ResultLabel()->text().contains(QStringLiteral("1.5 s from a call's end")))
        << form->ResultLabel()->text().toStdString();
    const auto kept = sources::ReadSprintScores(folder.File("data/sprint-scores.txt"));
    ASSERT_EQ(kept.Value.size(), 1u);
    EXPECT_EQ(kept.Value[0].Score, expected);
    EXPECT_EQ(kept.Value[0].RightCalls, 25);
    // The list must have a first row before its text and font are read.
    ASSERT_GE(form->BestList()->count(), 1);
    EXPECT_TRUE(form->BestList()->item(0)->text().contains(QString::number(expected)));
    EXPECT_TRUE(form->BestList()->item(0)->font().bold());

    // The settings are kept for the next window.
    TSprintForm again(
        app, {folder.File("sprint-settings.txt"), folder.File("data/sprint-scores.txt"), {}, {}, {}, {}});
    // This window is opened and read but not started, so empty hooks are enough. The first window
    // is still alive, so the speed must have been saved before its destruction.
    again.Open();
    EXPECT_EQ(again.SpeedSpin()->value(), 30);
}

} // namespace
