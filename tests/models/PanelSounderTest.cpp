/*
 * Plays dot and dash patterns through a real code engine on a virtual clock and checks which tones
 * come out and when. A press only schedules its pattern; RunFor() then drives the event pump, the
 * output records each switch on and off with its time, and Tones() turns that record into starts
 * and lengths. No real time passes, so the lengths can be compared exactly.
 */
#include "models/PanelSounder.h"

#include "engine/CodeAttributes.h"
#include "engine/CodeEngine.h"
#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One tone heard: when it began and how long it lasted, in milliseconds from the first press.
struct Tone
{
    double startMs;
    double lengthMs;
};

class PanelSounderTest : public testing::Test
{
protected:
    // Runs the event loop until the clock reaches seconds after the start.
    void RunFor(double seconds)
    {
        // A wait can end early at an event that falls due sooner, so the loop waits again until
        // the clock has reached the target. The target counts from the start of the test, not from
        // the current time.
        while (clock.NowSeconds() < kStart + seconds)
            pump.WaitForEventsUntil(kStart + seconds);
    }

    std::vector<Tone> Tones() const
    {
        // An "on" directly followed by an "off" makes one tone. Times are rounded to whole
        // microseconds before they become milliseconds, which removes floating-point residue:
        // 0.0500000001 s gives 50000 and then exactly 50.
        std::vector<Tone> tones;
        const auto& events = output.Events();
        for (std::size_t i = 0; i + 1 < events.size(); ++i)
            if (events[i].on && !events[i + 1].on)
                tones.push_back({std::round((events[i].atSeconds - kStart) * 1e6) / 1e3,
                                 std::round((events[i + 1].atSeconds - events[i].atSeconds) * 1e6) / 1e3});
        return tones;
    }

    platform::VirtualClock clock;
    const double kStart = clock.NowSeconds();
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput output;
    engine::CodeAttributes attributes;
    engine::CodeEngine code{clock, pump, output, attributes};
    bool mayPlay = true;
    // Held by pointer so that a test can destroy it while a pattern is pending. Being declared
    // last, it is otherwise destroyed before the engine and the pump it uses.
    std::unique_ptr<forms::PanelSounder> sounder =
        std::make_unique<forms::PanelSounder>(code, pump, [this] { return mayPlay; });
};

TEST_F(PanelSounderTest, APressSoundsItsPatternAfterTheDelayAndReturnsAtOnce)
{
    sounder->Press(".-");
    EXPECT_TRUE(output.Events().empty()) << "the press handler must not wait for the sound";
    RunFor(2.0);

    const std::vector<Tone> tones = Tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].startMs, 1000.0 * forms::PanelSounder::kDelaySeconds, 1e-3);
    EXPECT_EQ(tones[0].lengthMs, attributes.DurationOfDots);
    EXPECT_EQ(tones[1].lengthMs, attributes.DurationOfDashes);
    EXPECT_EQ(tones[1].startMs - tones[0].startMs,
              attributes.DurationOfDots + attributes.PauseAfterDotsDashes);
    EXPECT_FALSE(sounder->Playing());
}

TEST_F(PanelSounderTest, APatternDueWhileAnotherSoundsFollowsItWhole)
{
    sounder->Press("--");
    // Pressed 10 ms after the first pattern, so it falls due while the first dash still sounds.
    pump.At(kStart + 0.010, [this] { sounder->Press(".."); });
    RunFor(5.0);

    const std::vector<Tone> tones = Tones();
    ASSERT_EQ(tones.size(), 4u);
    const std::vector<double> lengths = {tones[0].lengthMs, tones[1].lengthMs, tones[2].lengthMs,
                                         tones[3].lengthMs};
    const double dot = attributes.DurationOfDots;
    const double dash = attributes.DurationOfDashes;
    EXPECT_EQ(lengths, (std::vector<double>{dash, dash, dot, dot}));
    // The second pattern begins only after the first one's last tone has ended.
    EXPECT_GE(tones[2].startMs, tones[1].startMs + tones[1].lengthMs);
}

TEST_F(PanelSounderTest, NothingSoundsWhenPlayingIsNotAllowedOrTheSounderHasGone)
{
    mayPlay = false;
    sounder->Press(".-");
    RunFor(2.0);
    EXPECT_TRUE(Tones().empty());

    mayPlay = true;
    sounder->Press(".");
    sounder.reset(); // the dialog closed before the pattern fell due
    // The clock already stands at 2 s, so this runs two seconds more; it would also reveal the
    // refused ".-" if that had been kept for later.
    RunFor(4.0);
    EXPECT_TRUE(Tones().empty());
    EXPECT_TRUE(pump.Idle());
}

} // namespace
