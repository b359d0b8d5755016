// The window follows the sound that is heard, not the moment the keying was made: an output that
// starts 0.65 s after it is asked to play (as a device with a large buffer may) must still see every
// echo, Pause, Cancel and the end at the moment its sound reaches them.

#include "SendingFixture.h"

#include "platform/core/Oscillator.h"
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
    /// The tones heard so far have the lengths expected, in milliseconds. The recording rounds clock
    /// instants and the model moments of the piece, so they may be a millisecond apart.
    void ExpectTones(const std::vector<std::int64_t>& expected) const
    {
        const std::vector<std::int64_t> heard = Tones(HeardSoFar());
        ASSERT_EQ(heard.size(), expected.size());
        for (std::size_t k = 0; k < heard.size(); ++k)
            EXPECT_NEAR(heard[k], expected[k], 1) << "mark " << k;
    }
    /// The instant of the first tone-on after an instant (infinite when none).
    [[nodiscard]] double FirstToneAfter(double instant) const
    {
        for (const platform::KeyingEvent& e : tone.Events())
            if (e.on && e.atSeconds > instant)
                return e.atSeconds;
        return platform::ToneOutput::kNever;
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
            echoes.push_back(change.atSeconds - t0);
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
            return e.on && std::abs(e.atSeconds - t0 - echoes[i]) < 1e-9;
        })) << "the character appears as its first tone sounds";
    }
    // The end, last word gap included, is shown when it has been heard.
    EXPECT_NEAR(Now(), kStartDelay + model.piece.lengthSeconds, 1e-9);
    EXPECT_EQ(view.mainWindow.panel4, "VNTL");
}

TEST_F(BufferedSoundTest, PauseNeverChangesALetterWhereverItComes)
{
    // P .--. is marks 0-3, E mark 4, the prosign <AR> .-.-. marks 5-9 (R's dash is mark 8), T mark 10.
    const std::vector<std::string> text{"PE <AR>T"};
    const TextKeying model = Model(text);
    const auto marks = Marks(*model.piece.keying);
    ASSERT_EQ(marks.size(), 11u);
    constexpr double kEdge = platform::Oscillator::kRampSeconds;
    const double characterSilence = (kAfter + kCharGap) / 1000.0;
    auto middle = [&](std::size_t m) { return (marks[m].first + marks[m].second) / 2.0; };
    struct Case
    {
        const char* name;
        double heard;          ///< the moment of the text heard at the Pause
        std::size_t signStart; ///< the first mark heard again after Start (none: the next one)
        bool again;
        double fragment; ///< what is heard of the interrupted mark before the Pause (0: none)
    };
    const Case cases[] = {
        {"in a dot", middle(0), 0, true, middle(0) - marks[0].first},
        {"in a dash", middle(1), 0, true, middle(1) - marks[1].first},
        {"in an element gap", (marks[1].second + marks[2].first) / 2.0, 0, true, 0.0},
        {"in a character gap", (marks[3].second + marks[4].first) / 2.0, 4, false, 0.0},
        {"in a word gap", (marks[4].second + marks[5].first) / 2.0, 5, false, 0.0},
        {"in the prosign's R", middle(8), 5, true, middle(8) - marks[8].first},
        {"at the start of a rise", marks[2].first - 0.001, 0, true, kEdge},
        {"a little before a rise", marks[4].first - kEdge / 2.0 - platform::kEndLatenessSeconds + 0.001, 4,
         true, kEdge},
        {"before a rise", marks[4].first - kEdge / 2.0 - platform::kEndLatenessSeconds - 0.002, 4, false,
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tone.Clear();
        view.SetLines(text);
        const double pauseClick = clock.NowSeconds() + kStartDelay + c.heard;
        const double startClick = pauseClick + 5.0;
        pump.At(pauseClick, [&] { translator.PauseBitBtnClick(); });
        pump.At(startClick, [&] { translator.StartBitBtnClick(); });
        const std::size_t changesBefore = view.Changes().size();

        translator.Text1Click();

        // Every mark up to the Pause, what was heard of the one cut, then from the sign's first mark on.
        std::vector<std::int64_t> expected;
        std::size_t m = 0;
        for (; m < marks.size() && marks[m].second <= c.heard; ++m)
            expected.push_back(ToMs(marks[m].second) - ToMs(marks[m].first));
        if (c.fragment > 0.0)
            expected.push_back(ToMs(marks[m].first + c.fragment) - ToMs(marks[m].first));
        for (std::size_t k = c.signStart; k < marks.size(); ++k)
            expected.push_back(ToMs(marks[k].second) - ToMs(marks[k].first));
        ExpectTones(expected);
        const double gap = c.again ? std::max(characterSilence, kStartDelay) : kStartDelay;
        EXPECT_NEAR(FirstToneAfter(startClick), startClick + gap, 1e-9)
            << "a sign heard again comes after a character's silence, the next one as soon as the output "
               "starts (its wait has run out during the pause)";

        // The window shows each character once, in order, as it is heard.
        const std::string whole = "PE <AR>T\r\n";
        std::string shown;
        const std::vector<FakeSendView::Change>& changes = view.Changes();
        for (std::size_t k = changesBefore + 1; k + 1 < changes.size(); ++k) {
            EXPECT_GT(changes[k].text.size(), shown.size());
            EXPECT_TRUE(whole.starts_with(changes[k].text)) << changes[k].text;
            shown = changes[k].text;
        }
        EXPECT_EQ(shown, whole);
        EXPECT_EQ(translator.SentText(), (std::vector<std::string>{"PE <AR>T", ""}));
        EXPECT_FALSE(state.InProsign);
    }
}

TEST_F(BufferedSoundTest, APauseBeforeTheSoundGoesOnHoldsTheTextWhereItWouldGoOn)
{
    // Before the output has started, and in the silence before a cut sign sounds again, the moment heard
    // lies before where the text goes on: a Pause there must neither sound a fragment nor go back.
    const std::vector<std::string> text{"PE"};
    const TextKeying model = Model(text);
    const auto marks = Marks(*model.piece.keying);
    const double characterSilence = (kAfter + kCharGap) / 1000.0;
    std::vector<std::int64_t> whole;
    for (const auto& [on, off] : marks)
        whole.push_back(ToMs(off) - ToMs(on));
    struct Case
    {
        const char* name;
        bool cutFirst; ///< first Pause in the dash of P, and Start
    };
    for (const Case c : {Case{"before the output starts", false}, Case{"before the cut sign again", true}}) {
        SCOPED_TRACE(c.name);
        tone.Clear();
        view.SetLines(text);
        const double begin = clock.NowSeconds();
        double start = begin;
        std::vector<std::int64_t> expected;
        if (c.cutFirst) {
            const double cut = begin + kStartDelay + marks[1].first + 0.050;
            pump.At(cut, [&] { translator.PauseBitBtnClick(); });
            pump.At(cut + 1.0, [&] { translator.StartBitBtnClick(); });
            start = cut + 1.0;
            expected = {whole[0], 50};
        }
        // Half way through the output's start, or through the character's silence.
        const double pause = start + (c.cutFirst ? characterSilence : kStartDelay) / 2.0;
        pump.At(pause, [&] { translator.PauseBitBtnClick(); });
        pump.At(pause + 2.0, [&] { translator.StartBitBtnClick(); });

        translator.Text1Click();

        expected.insert(expected.end(), whole.begin(), whole.end());
        ExpectTones(expected);
        EXPECT_NEAR(FirstToneAfter(pause), pause + 2.0 + (c.cutFirst ? characterSilence : kStartDelay), 1e-9);
    }
}

TEST_F(BufferedSoundTest, CancelInTheMiddleOfACharacterFinishesThatCharacterOnly)
{
    view.SetLines({"PARIS"});
    const TextKeying model = Model({"PARIS"});
    const auto marks = Marks(*model.piece.keying);
    // P is .--. (marks 0-3), A is .- (marks 4-5): Cancel heard during the dot of the A.
    At(kStartDelay + marks[4].first + 0.02, [&] { translator.CancelBitBtnClick(); });

    translator.Text1Click();

    EXPECT_EQ(HeardSoFar(),
              Keying().Silence(ToMs(kStartDelay)).Sign(".--.").Silence(kCharGap).Sign(".-").Stretches());
    EXPECT_NEAR(Now(), kStartDelay + model.cancelPoints[1].atSeconds, 1e-9)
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
    At(0.3, [&] { atStart = view.Status(); });
    // The T of line 2 is heard from the echo of line 2 on.
    const double lineTwo = kStartDelay + model.echoes[3].atSeconds;
    At(lineTwo + 0.5, [&] { inTheMiddle = view.Status(); });
    At(lineTwo + 1.0, [&] { translator.PauseBitBtnClick(); });
    At(lineTwo + 1.5, [&] { paused = view.Status(); });
    At(lineTwo + 2.0, [&] { translator.StartBitBtnClick(); });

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
