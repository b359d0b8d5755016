#pragma once

namespace platform {

/// Silences the diagnostics that the sound libraries print on standard error: ALSA's and JACK's while
/// PortAudio looks for devices (dozens of lines about devices that do not exist here), and PortAudio's
/// own ("Expression ... failed" when the sound server goes away). The program says itself, once, what
/// the user needs to know. Safe to call more than once, from any thread.
void QuietAudioLibraries();

} // namespace platform
