/*
 * Tries the stream output first; if that gives none, pairs a silent output with a message worded
 * from the reported failure, so callers can use the result either way.
 */
#include "platform/audio/OpenToneOutput.h"

#include "platform/audio/StreamToneOutput.h"
#include "platform/audio/SilentToneOutput.h"

namespace platform {
namespace {

// The leading blank matters: this is appended straight after a full stop.
constexpr const char* kCarryOn = " Vantrel goes on without sound; the timing of the code is unchanged.";

std::string SoundOffMessage(const StreamToneOutput::Opened& opened)
{
    const std::string device = "\"" + opened.device + "\"";
    switch (opened.failure) {
    case StreamToneOutput::Failure::None:
        return {};
    case StreamToneOutput::Failure::NoSoundSystem:
        return "Sound is off: the sound system could not be started (" + opened.detail + ")." + kCarryOn;
    case StreamToneOutput::Failure::NoDevice:
        // The std::string is needed because two plain character pointers cannot be added.
        return std::string("Sound is off: no sound output was found. Sound needs a PulseAudio or PipeWire "
                           "sound server, or an ALSA sound device.") +
               kCarryOn;
    case StreamToneOutput::Failure::OpenFailed:
        return "Sound is off: the sound output " + device + " could not be opened (" + opened.detail + ")." +
               kCarryOn;
    case StreamToneOutput::Failure::NotPlaying:
        return "Sound is off: the sound output " + device +
               " opened but never asked for audio (the sound server may not be running properly)." + kCarryOn;
    }
    // Reached only by a value without a case above; leaving out a default lets compilers warn
    // about a new enumerator.
    return {};
}

} // namespace

ToneOutputChoice OpenToneOutput()
{
    // DeferredToneOutput runs this on its worker thread by default, so a slow opening does not
    // hold up the windows.
    StreamToneOutput::Opened opened = StreamToneOutput::Open();
    if (opened.output)
        return {std::move(opened.output), {}};
    return {std::make_unique<SilentToneOutput>(), SoundOffMessage(opened)};
}

} // namespace platform
