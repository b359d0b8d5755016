#pragma once

namespace platform {

/// Silences the diagnostics that ALSA and JACK print to stderr while PortAudio looks for devices (dozens
/// of lines about devices that do not exist here). Safe to call more than once.
void QuietAudioLibraries();

} // namespace platform
