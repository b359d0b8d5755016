#pragma once

#include "platform/core/ToneOutput.h"

#include <cstdint>

namespace platform {

/// A key held down for as long as the user holds it (a straight key, a paddle's contact): the tone
/// starts at the press and stops at the release, with the output's soft edges (a raised cosine of
/// Oscillator::kRampSeconds each), whatever the length.
///
/// Give each event the clock instant at which it happened (the output's clock, platform::Clock). The
/// sound output sounds a press in the next buffer it renders and keeps the distances between a key's
/// edges, so that marks and spaces keep their lengths; a press is heard soonest with the output in
/// LatencyMode::Interactive (set it for the whole practice session: the stream then stays ready). Pieces
/// (Play) may sound meanwhile; the key sounds on top of them.
///
/// Call everything on the window's thread.
class LiveKey
{
public:
    LiveKey(ToneOutput& output, std::uint16_t frequencyHz) : m_output(output), m_frequencyHz(frequencyHz) {}

    /// Tone on; harmless while down. A silent frequency (IsSilentFrequency) keeps the key silent.
    void Press(ClockInstant at)
    {
        if (m_down)
            return;
        m_down = true;
        m_output.ToneOn(m_frequencyHz, at);
    }
    /// Tone off; harmless while up.
    void Release(ClockInstant at)
    {
        if (!m_down)
            return;
        m_down = false;
        m_output.ToneOff(at);
    }
    /// The pitch of the next press (and at once, without a gap, while down).
    void SetFrequency(std::uint16_t frequencyHz, ClockInstant at)
    {
        m_frequencyHz = frequencyHz;
        if (m_down)
            m_output.ToneOn(m_frequencyHz, at);
    }
    [[nodiscard]] bool Down() const { return m_down; }

private:
    ToneOutput& m_output;
    std::uint16_t m_frequencyHz;
    bool m_down = false;
};

} // namespace platform
