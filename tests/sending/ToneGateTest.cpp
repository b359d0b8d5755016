/*
 * Calls a gate in front of a recording output, then checks the record: after the shut, tone starts
 * are dropped while tone ends, silences and latency modes still arrive.
 */
#include "sending/ToneGate.h"

#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

#include <vector>

namespace sending {
namespace {

TEST(ToneGate, PassesEverythingUntilShutAndThenAllButTheTonesOn)
{
    using platform::LatencyMode;
    platform::RecordingToneOutput device;
    ToneGate gate(device);
    gate.ToneOn(600, platform::ClockInstant(1.0));
    gate.ToneOff(platform::ClockInstant(1.1));
    gate.SetLatencyMode(LatencyMode::Interactive);
    gate.Shut();
    gate.ToneOn(600, platform::ClockInstant(2.0));
    gate.ToneOff(platform::ClockInstant(2.1));
    gate.Silence();
    gate.SetLatencyMode(LatencyMode::Relaxed);

    // Four tone calls went in; the start at 2.0 is the one missing.
    ASSERT_EQ(device.Events().size(), 3u);
    EXPECT_TRUE(device.Events()[0].on);
    EXPECT_FALSE(device.Events()[1].on);
    EXPECT_FALSE(device.Events()[2].on);
    // This end arrives though its own start was dropped, so a tone sounding at the shut can still
    // be ended.
    EXPECT_DOUBLE_EQ(device.Events()[2].atSeconds, 2.1);
    EXPECT_EQ(device.Modes(), (std::vector{LatencyMode::Interactive, LatencyMode::Relaxed}));
    EXPECT_EQ(device.Silences(), 1);
}

} // namespace
} // namespace sending
