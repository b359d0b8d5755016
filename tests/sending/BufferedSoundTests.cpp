// The window follows the sound that is heard, not the moment the keying was made: an output that
// starts 0.65 s after it is asked to play (as a device with a large buffer may) must still see every
// echo, Pause, Cancel and the end at the moment its sound reaches them.

#include "SendingFixture.h"

#include "sending/TextKeying.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sending {
namespace {

constexpr double kStartDelay = 0.65;

class BufferedSoundTest : public SendingTest
{
protected:
    void SetUp() override
    {
        SendingTest::SetUp();
        tone.SetStartDelay(kStartDelay);
    }

    /// The keying of lines as the sender makes it, on the piece's own time line.
    [[nodiscard]] TextKeying Model(const std::vector<std::string>& lines) const
    {
        documents::TextLines store;
        for (std::size_t i = 0; i < lines.size(); ++i)
            store.SetLine(static_cast<int>(i) + 1, lines[i]);
        return KeyText(store, static_cast<int>(lines.size()), selection, attributes, {});
    }

    /// The tone stretches of what was heard, in milliseconds.
    [[nodiscard]] static std::vector<std::int64_t> Tones(const std::vector<Stretch>& stretches)
    {
        std::vector<std::int64_t> tones;
        for (const Stretch& s : stretches)
            if (s.tone)
                tones.push_back(s.ms);
        return tones;
    }
    /// The marks of a piece's keying as [on, off) moments.
    [[nodiscard]] static std::vector<std::pair<double, double>> Marks(const platform::Keying& keying)
    {
        std::vector<std::pair<double, double>> marks;
        for (const platform::KeyingEvent& e : keying) {
            if (e.on)
                marks.push_back({e.atSeconds, e.atSeconds});
            else if (!marks.empty())
                marks.back().second = e.atSeconds;
        }
        return marks;
    }
};

TEST_F(BufferedSoundTest, EachEchoAndTheEndComeWhenTheirSoundIsHeard)
{
    view.SetLines({"PARIS 73"});
    const TextKeying model = Model({"PARIS 73"});

    translator.Text1Click();

    // Every character appears at its own moment of the sound: a sounding one with its first tone.
    // (After them the window gets back the text as it was.)
    std::vector<double> echoes;
    for (const FakeSendView::Change& change : view.Changes())
        if (!change.text.empty())
            echoes.push_back(change.atSeconds);
    ASSERT_EQ(echoes.size(), model.echoes.size() + 1);
    echoes.pop_back();
    for (std::size_t i = 0; i < echoes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "echo " << i);
        EXPECT_NEAR(echoes[i], kStartDelay + model.echoes[i].atSeconds, 1e-9);
        const char c = model.echoes[i].character;
        if (model.echoes[i].lineBreak || c == ' ')
            continue;
        const auto& events = tone.Events();
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const platform::KeyingEvent& e) {
            return e.on && std::abs(e.atSeconds - echoes[i]) < 1e-9;
        })) << "the character appears as its first tone sounds";
    }
    // The end, last word gap included, is shown when it has been heard.
    EXPECT_NEAR(clock.NowSeconds(), kStartDelay + model.piece.lengthSeconds, 1e-9);
    EXPECT_EQ(view.mainWindow.panel4, "VNTL");
}

TEST_F(BufferedSoundTest, PauseInTheMiddleResumesAtTheHeardElementWithNothingSkippedOrRepeated)
{
    const std::vector<std::string> text{"PARIS PARIS PARIS"};
    view.SetLines(text);
    const TextKeying model = Model(text);
    const auto marks = Marks(*model.piece.keying);
    // Pause in the middle of the seventh mark as heard (the first dot of the first R): the sender has keyed
    // the whole text by then.
    const std::size_t interrupted = 6;
    const double heardAtPause = (marks[interrupted].first + marks[interrupted].second) / 2.0;
    const double pauseClick = kStartDelay + heardAtPause;
    std::string shownWhilePaused;
    pump.At(pauseClick, [&] { translator.PauseBitBtnClick(); });
    pump.At(pauseClick + 3.0, [&] { shownWhilePaused = view.Text(); });
    pump.At(pauseClick + 5.0, [&] { translator.StartBitBtnClick(); });

    translator.Text1Click();

    std::vector<std::int64_t> expected;
    for (const auto& [on, off] : marks)
        expected.push_back(ToMs(off) - ToMs(on));
    expected[interrupted] = ToMs(heardAtPause) - ToMs(marks[interrupted].first);
    EXPECT_EQ(Tones(HeardSoFar()), expected) << "every mark once, the interrupted one cut at the Pause";
    EXPECT_EQ(shownWhilePaused, "PAR") << "the window shows what was heard";
    EXPECT_EQ(view.Lines(), (std::vector<std::string>{"PARIS PARIS PARIS"}));
    // Start, 5 s after the Pause, goes on with the interrupted element's pause after.
    const auto& events = tone.Events();
    const auto resumed = std::find_if(events.begin(), events.end(), [&](const platform::KeyingEvent& e) {
        return e.on && e.atSeconds > pauseClick;
    });
    ASSERT_NE(resumed, events.end());
    EXPECT_NEAR(resumed->atSeconds,
                pauseClick + 5.0 + kStartDelay + (marks[interrupted + 1].first - marks[interrupted].second),
                1e-9)
        << "the output starts again, late by its own delay, after the pause after";
}

TEST_F(BufferedSoundTest, CancelInTheMiddleOfACharacterFinishesThatCharacterOnly)
{
    view.SetLines({"PARIS"});
    const TextKeying model = Model({"PARIS"});
    const auto marks = Marks(*model.piece.keying);
    // P is .--. (marks 0-3), A is .- (marks 4-5): Cancel heard during the dot of the A.
    pump.At(kStartDelay + marks[4].first + 0.02, [&] { translator.CancelBitBtnClick(); });

    translator.Text1Click();

    EXPECT_EQ(HeardSoFar(),
              Keying().Silence(ToMs(kStartDelay)).Sign(".--.").Silence(kCharGap).Sign(".-").Stretches());
    EXPECT_NEAR(clock.NowSeconds(), kStartDelay + model.cancelPoints[1].atSeconds, 1e-9)
        << "the sending stops when the A has been heard";
    EXPECT_EQ(view.Lines(), (std::vector<std::string>{"PARIS"}));
}

TEST_F(BufferedSoundTest, TheStatusLineCountsLinesAndTheTimeToGoAndSaysPaused)
{
    const std::vector<std::string> text{"EE", "T", "E"};
    view.SetLines(text);
    attributes.FreqOfTone = 700;
    const TextKeying model = Model(text);
    const double length = model.piece.lengthSeconds;
    auto togo = [&](double heard) {
        const auto whole = static_cast<int>(std::ceil(length - heard - 1e-9));
        return std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") + std::to_string(whole % 60);
    };
    const std::string speeds = "Code 3 wpm, characters 13 wpm, tone 700 Hz   ";
    std::string atStart, inTheMiddle, paused;
    pump.At(0.3, [&] { atStart = view.Status(); });
    // The T of line 2 is heard from the echo of line 2 on.
    const double lineTwo = kStartDelay + model.echoes[3].atSeconds;
    pump.At(lineTwo + 0.5, [&] { inTheMiddle = view.Status(); });
    pump.At(lineTwo + 1.0, [&] { translator.PauseBitBtnClick(); });
    pump.At(lineTwo + 1.5, [&] { paused = view.Status(); });
    pump.At(lineTwo + 2.0, [&] { translator.StartBitBtnClick(); });

    translator.Text1Click();

    // Before the sound starts nothing of the text is heard yet: all of it is to go.
    EXPECT_EQ(atStart, speeds + "Line 1 of 3   " + togo(0.0) + " to go");
    EXPECT_EQ(inTheMiddle, speeds + "Line 2 of 3   " + togo(lineTwo + 0.5 - kStartDelay) + " to go");
    EXPECT_EQ(paused, speeds + "Line 2 of 3   " + togo(lineTwo + 1.0 - kStartDelay) + " to go   Paused");
    // At the end the last line was shown with a second to go, and then the status line went away.
    ASSERT_GE(view.Statuses().size(), 2u);
    const auto& last = view.Statuses()[view.Statuses().size() - 2];
    EXPECT_EQ(last.text, speeds + "Line 3 of 3   0:01 to go");
    EXPECT_EQ(view.Status(), "") << "nothing of it shows while idle";
}

} // namespace
} // namespace sending
