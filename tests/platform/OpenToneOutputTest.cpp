#include "platform/audio/OpenToneOutput.h"

#include "platform/audio/SilentToneOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

TEST(OpenToneOutput, WithoutASoundOutputItIsSilentAndSaysWhyOnce)
{
    // No sound server at the address given, and ALSA sees only a device that cannot open, so neither a
    // sound server nor a card is found.
    const char* server = std::getenv("PULSE_SERVER");
    const std::string serverWas = server != nullptr ? server : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/vantrel-test/native", 1);
    setenv("ALSA_CONFIG_PATH", VNTL_TEST_DATA "/platform/alsa-no-device.conf", 1);
    ToneOutputChoice sound = OpenToneOutput();
    unsetenv("ALSA_CONFIG_PATH");
    if (server != nullptr)
        setenv("PULSE_SERVER", serverWas.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");

    ASSERT_NE(sound.output, nullptr);
    EXPECT_NE(dynamic_cast<SilentToneOutput*>(sound.output.get()), nullptr);
    EXPECT_EQ(
        sound.soundOffMessage,
        "Sound is off: no sound output was found. Sound needs a PulseAudio or PipeWire sound server, or an "
        "ALSA sound device. Vantrel goes on without sound; the timing of the code is unchanged.");
    sound.output->ToneOn(600,
                         platform::ClockInstant(1.0)); // the sender carries on with it as with a real output
    sound.output->ToneOff(platform::ClockInstant(1.1));
}

} // namespace
} // namespace platform
