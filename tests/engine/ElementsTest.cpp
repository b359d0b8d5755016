/*
 * Checks the engine's dots, dashes, gaps and test pattern, and what Abandon does to them, without
 * real time or sound. Each test keys through the engine, which moves a virtual clock and leaves
 * tone events in a recording output; the fixture turns those into a string of lengths. Actions
 * planned on the event pump run while the engine waits, which lets a test change an attribute or
 * abandon the keying in the middle of an element.
 */
#include "engine/CodeEngine.h"
#include "engine/TimingModel.h"

#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Members are initialised in the order written, so the engine must stay below the objects it is
// built from. Tests change the attributes in place and the engine sees it, with no call to pass
// them on.
struct EngineFixture : testing::Test
{
    platform::VirtualClock clock;
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput tone{&clock};
    engine::CodeAttributes applied;
    engine::CodeEngine code{clock, pump, tone, applied};
    const double t0 = clock.NowSeconds();

    /// The keying as alternating lengths in whole milliseconds: "+79" a mark, "-79" a silence, from the
    /// first event to the present moment.
    std::string Keying() const
    {
        std::string out;
        const auto& events = tone.Events();
        for (std::size_t i = 0; i < events.size(); ++i) {
            // An event lasts until the next one, and the last until the present. Silence before
            // the first event is therefore not shown.
            const double end = i + 1 < events.size() ? events[i + 1].atSeconds : clock.NowSeconds();
            const long ms = std::lround((end - events[i].atSeconds) * 1000.0);
            if (ms == 0)
                continue;
            out += (out.empty() ? "" : " ") + std::string(events[i].on ? "+" : "-") + std::to_string(ms);
        }
        return out;
    }
};

TEST_F(EngineFixture, ElementsUseTheirOwnAttributes)
{
    struct Case
    {
        double factor;
        const char* dot;
        const char* dash;
    };
    const Case kCases[] = {
        {1.0, "+79 -79", "+237 -79"}, {1.5, "+118 -118", "+356 -118"}, {2.0, "+158 -158", "+474 -158"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.factor);
        applied.DelayForFastCPU = c.factor;
        tone.Clear();
        code.SendDot();
        EXPECT_EQ(Keying(), c.dot);
        tone.Clear();
        code.SendDash();
        EXPECT_EQ(Keying(), c.dash);
    }
}

TEST_F(EngineFixture, GapsAreSilenceOfTheirOwnLength)
{
    const double start = clock.NowSeconds();
    code.CharacterGap();
    EXPECT_NEAR(clock.NowSeconds() - start, 2.735, 1e-9);
    code.WordGap();
    EXPECT_NEAR(clock.NowSeconds() - start, 2.735 + 4.103, 1e-9);
    EXPECT_TRUE(tone.Events().empty());
}

TEST_F(EngineFixture, ElementsReadTheAppliedRecordAfresh)
{
    pump.At(t0 + 0.050, [&] { applied.FreqOfTone = 800; }); // changed while the first dot sounds
    code.SendDot();
    code.SendDot();
    // Two dots make an on and an off each, so the tones start at events 0 and 2. The first keeps
    // 600 although the change came while it sounded.
    ASSERT_EQ(tone.Events().size(), 4u);
    EXPECT_EQ(tone.Events()[0].frequencyHz, 600);
    EXPECT_EQ(tone.Events()[2].frequencyHz, 800);
}

// A gap follows the last element's own pause, so the silences add up: 79 + 2735 = 2814 between
// letters and 79 + 4103 = 4182 at the word gap after the third. No gap follows the last letter.
TEST_F(EngineFixture, TestPatternWithDefaults)
{
    code.SendTestPattern();
    const std::string a = "+79 -79 +237 -2814";
    const std::string b = " +237 -79 +79 -79 +79 -79 +79 -2814";
    const std::string c = " +237 -79 +79 -79 +237 -79 +79 -4182";
    const std::string d = " +237 -79 +79 -79 +79 -2814";
    const std::string e = " +79 -2814";
    const std::string f = " +79 -79 +79 -79 +237 -79 +79 -79";
    EXPECT_EQ(Keying(), a + b + c + d + e + f);
    EXPECT_NEAR(clock.NowSeconds() - t0, 18.835, 1e-9);

    int dots = 0, dashes = 0;
    const std::string keying = Keying();
    // The trailing space in the search text keeps "+79" from matching a longer number; the last
    // mark is found too, because a pause follows it.
    for (std::size_t pos = 0; (pos = keying.find("+79 ", pos)) != std::string::npos; ++pos)
        ++dots;
    for (std::size_t pos = 0; (pos = keying.find("+237 ", pos)) != std::string::npos; ++pos)
        ++dashes;
    EXPECT_EQ(dots, 12);
    EXPECT_EQ(dashes, 6);
}

TEST_F(EngineFixture, TestPatternScalesWithTheFactor)
{
    applied.DelayForFastCPU = 1.5;
    // The pieces are rounded before they are added: the sum is 28238 ms, whereas 18835 * 1.5 would
    // be 28252.5.
    code.SendTestPattern();
    // 12 dots and 18 pauses after of 118, 6 dashes of 356, 4 character gaps of 4102, a word gap of 6154.
    EXPECT_NEAR(clock.NowSeconds() - t0, (30 * 118 + 6 * 356 + 4 * 4102 + 6154) / 1000.0, 1e-9);
}

TEST_F(EngineFixture, SounderIgnoresInaudibleFrequenciesAndPlacesEventsOnTheTimeline)
{
    // The limit lies between these two: 18 leaves no event at all, 19 starts a tone.
    code.Sounder().ToneOn(18);
    EXPECT_TRUE(tone.Events().empty());
    code.Sounder().ToneOn(19);
    code.Sounder().ToneOn(1000); // a re-pitch: no off between
    ASSERT_EQ(tone.Events().size(), 2u);
    EXPECT_TRUE(tone.Events()[1].on);
    EXPECT_EQ(tone.Events()[1].frequencyHz, 1000);
    code.Sounder().ToneOff();
    code.Sounder().ToneOff(); // harmless when silent
    EXPECT_FALSE(code.Sounder().Sounding());
}

} // namespace

namespace {

TEST_F(EngineFixture, AbandonEndsTheWaitUnderWayAndEveryLaterElement)
{
    pump.At(t0 + 1.0, [&] { code.Abandon(); }); // during the character gap after A
    code.SendTestPattern();
    EXPECT_NEAR(clock.NowSeconds() - t0, 1.0, 1e-9);
    // The letter's elements and pauses take 79 + 79 + 237 = 395 ms, so the gap had run for 605 ms
    // when it was cut at 1000.
    EXPECT_EQ(Keying(), "+79 -79 +237 -605");
    ASSERT_FALSE(tone.Events().empty());
    EXPECT_FALSE(tone.Events().back().on);
    ASSERT_EQ(tone.Ends().size(), 1u);
    EXPECT_NEAR(tone.Ends()[0], 1.0, 1e-9) << "the pattern ends at the moment heard";
    // The engine stays abandoned, so even a gap asked for afterwards takes no time.
    code.WordGap();
    EXPECT_NEAR(clock.NowSeconds() - t0, 1.0, 1e-9);
}

} // namespace

namespace {

TEST_F(EngineFixture, AbandonDuringAToneDropsTheSoundStillHeldByTheDevice)
{
    pump.At(t0 + 0.050, [&] { code.Abandon(); }); // inside the first dot
    code.SendTestPattern();
    EXPECT_NEAR(clock.NowSeconds() - t0, 0.050, 1e-9);
    // The mark is cut from 79 to 50 ms, and no pause follows because the clock stops at that
    // moment.
    EXPECT_EQ(Keying(), "+50");
    ASSERT_EQ(tone.Ends().size(), 1u);
    EXPECT_NEAR(tone.Ends()[0], 0.050, 1e-9) << "what the output holds beyond it is dropped";
}

} // namespace
