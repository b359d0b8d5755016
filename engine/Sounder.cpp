#include "engine/Sounder.h"

namespace engine {

void Sounder::ToneOn(std::uint16_t frequencyHz)
{
    if (platform::IsSilentFrequency(frequencyHz))
        return;
    m_output.ToneOn(frequencyHz, platform::ClockInstant(m_waiter.KeyingInstant()));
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
