#pragma once

#include "engine/TimedWait.h"
#include "platform/core/ToneOutput.h"

#include <cstdint>

namespace engine {

/// Switches the tone on and off, each switch placed at the sender's keying instant.
class Sounder
{
public:
    Sounder(platform::ToneOutput& output, const TimedWaiter& waiter) : m_output(output), m_waiter(waiter) {}

    /// Starts the tone or changes its pitch without a gap; a silent frequency
    /// (platform::IsSilentFrequency) is ignored.
    void ToneOn(std::uint16_t frequencyHz);
    /// ToneOn with a chirp: the note starts offsetHz above frequencyHz and settles on it in a few steps
    /// over settleSeconds, each step a pitch change without a gap (the last no later than the mark's end).
    void ChirpedToneOn(std::uint16_t frequencyHz, double offsetHz, double settleSeconds);
    /// Silences the tone; safe when already silent.
    void ToneOff();
    /// ToneOff, and the output drops whatever sound it still holds: for Pause and for closing, which
    /// must be heard at once however far ahead of the ear the output plays.
    void Silence();
    [[nodiscard]] bool Sounding() const { return m_sounding; }

private:
    platform::ToneOutput& m_output;
    const TimedWaiter& m_waiter;
    bool m_sounding = false;
};

} // namespace engine
