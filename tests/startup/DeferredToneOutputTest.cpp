/*
 * Exercises a tone output that opens the real one on another thread and passes calls on to it. The
 * function given to the constructor makes the output and a message for when sound is off; calls
 * made in the meantime must not be lost, and destruction must wait for the opening to end.
 */
#include "startup/DeferredToneOutput.h"

#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(DeferredToneOutputTest, OpensOnAnotherThreadAndThenPlaysThroughWhatItOpened)
{
    std::thread::id openedOn;
    platform::RecordingToneOutput* recording = nullptr;
    startup::DeferredToneOutput output([&] {
        openedOn = std::this_thread::get_id();
        auto made = std::make_unique<platform::RecordingToneOutput>();
        // Ownership moves into the returned choice, so this plain pointer is good just as long as
        // output lives.
        recording = made.get();
        return platform::ToneOutputChoice{std::move(made), "Sound is off: no sound output was found."};
    });
    output.ToneOn(600, 1.5);
    output.ToneOff(1.6);
    output.SetLatencyMode(platform::LatencyMode::Interactive);
    output.Silence();
    EXPECT_NE(openedOn, std::this_thread::get_id());
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(recording->Events().size(), 2U);
    EXPECT_TRUE(recording->Events()[0].on);
    EXPECT_EQ(recording->Events()[0].frequencyHz, 600);
    EXPECT_DOUBLE_EQ(recording->Events()[0].atSeconds, 1.5);
    EXPECT_FALSE(recording->Events()[1].on);
    EXPECT_EQ(recording->Modes(), (std::vector{platform::LatencyMode::Interactive}));
    EXPECT_EQ(recording->Silences(), 1);
    EXPECT_EQ(output.SoundOffMessage(), "Sound is off: no sound output was found.");
}

TEST(DeferredToneOutputTest, ClosingBeforeAnyUseWaitsForTheOpening)
{
    // Declared outside the block because the opening thread writes to it. The 20 ms sleep makes it
    // likely that the destructor starts while the opening is still under way.
    bool opened = false;
    {
        startup::DeferredToneOutput output([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            opened = true;
            return platform::ToneOutputChoice{std::make_unique<platform::RecordingToneOutput>(), {}};
        });
    }
    EXPECT_TRUE(opened);
}

} // namespace
