#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// How a sound output weighs the delay from a keying instant to its sound against the work of keeping
/// its device fed. A sound server's device asks for sound period by period, and every period wakes up
/// several threads; short periods give a short delay and many wake-ups.
enum class LatencyMode
{
    Interactive, ///< keys typed live: they sound a few tens of milliseconds after the key press
    Relaxed,     ///< text: it sounds some two thirds of a second after it is sent, for a fraction of the work
};
// Outputs start in Relaxed: they cost least while nothing sounds.

/// True for the frequencies that sound as silence: 18 Hz and below. ToneOn with one of them changes
/// nothing, in every output and in the sounder.
[[nodiscard]] constexpr bool IsSilentFrequency(std::uint16_t frequencyHz)
{
    return frequencyHz <= 18;
}

/// A keyed sine tone. Each call carries the clock instant (seconds, same origin as platform::Clock)
/// that it is meant for, so that an output with a sample clock can place it exactly.
class ToneOutput
{
public:
    virtual ~ToneOutput() = default;
    /// Starts the tone, or changes its pitch without a gap when it already sounds; ignored for a silent
    /// frequency (IsSilentFrequency).
    virtual void ToneOn(std::uint16_t frequencyHz, double atSeconds) = 0;
    /// Stops the tone; harmless when it is silent.
    virtual void ToneOff(double atSeconds) = 0;
    /// Chooses the latency mode for what follows; call it between sendings. What was sent before still
    /// sounds in full. Outputs without a device ignore it.
    virtual void SetLatencyMode(LatencyMode mode) = 0;
    /// Silences the tone at once, dropping whatever sound the output still holds (that sound is never
    /// played), so that Pause is heard at once in any latency mode. Call it after ToneOff.
    virtual void Silence() = 0;
};

} // namespace platform
