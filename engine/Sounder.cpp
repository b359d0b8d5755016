#include "engine/Sounder.h"

#include <cmath>

namespace engine {

void Sounder::ToneOn(std::uint16_t frequencyHz)
{
    if (platform::IsSilentFrequency(frequencyHz))
        return;
    m_output.ToneOn(frequencyHz, platform::ClockInstant(m_waiter.KeyingInstant()));
    m_sounding = true;
}

void Sounder::ChirpedToneOn(std::uint16_t frequencyHz, double offsetHz, double settleSeconds)
{
    if (platform::IsSilentFrequency(frequencyHz))
        return;
    // Three steps: a glide to the ear, and no more pitches than the synthesiser keeps tables for.
    constexpr int kSteps = 3;
    const platform::ClockInstant at(m_waiter.KeyingInstant());
    for (int step = 0; step <= kSteps; ++step) {
        const double fraction = static_cast<double>(step) / kSteps;
        const auto hz = static_cast<std::uint16_t>(std::lround(frequencyHz + offsetHz * (1.0 - fraction)));
        m_output.ToneOn(hz, at + settleSeconds * fraction);
    }
    m_sounding = true;
}

void Sounder::ToneOff()
{
    m_output.ToneOff(platform::ClockInstant(m_waiter.KeyingInstant()));
    m_sounding = false;
}

void Sounder::Silence()
{
    ToneOff();
    m_output.Silence();
}

} // namespace engine
