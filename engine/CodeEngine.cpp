#include "engine/CodeEngine.h"

#include "engine/TimingModel.h"

namespace engine {

CodeEngine::CodeEngine(const platform::Clock& clock, platform::EventPump& pump, platform::ToneOutput& output,
                       CodeAttributes& applied)
    : m_waiter(clock, pump), m_sounder(output, m_waiter), m_applied(applied)
{}

void CodeEngine::Abandon()
{
    m_waiter.Abandon();
    // The sound the device still holds is dropped too: the program is closing.
    if (m_sounder.Sounding())
        m_sounder.Silence();
}

void CodeEngine::Element(std::int16_t toneMs)
{
    if (m_waiter.Abandoned())
        return;
    m_sounder.ToneOn(static_cast<std::uint16_t>(m_applied.FreqOfTone));
    m_waiter.TimedWait(ScaledDuration(m_applied, toneMs));
    m_sounder.ToneOff();
    m_waiter.TimedWait(ScaledDuration(m_applied, m_applied.PauseAfterDotsDashes));
}

void CodeEngine::SendDot()
{
    Element(m_applied.DurationOfDots);
}

void CodeEngine::SendDash()
{
    Element(m_applied.DurationOfDashes);
}

void CodeEngine::CharacterGap()
{
    m_waiter.TimedWait(ScaledDuration(m_applied, m_applied.PauseBetweenCharacters));
}

void CodeEngine::WordGap()
{
    m_waiter.TimedWait(ScaledDuration(m_applied, m_applied.PauseBetweenWords));
}

void CodeEngine::SendTestPattern()
{
    SendDot(); // A
    SendDash();
    CharacterGap();
    SendDash(); // B
    SendDot();
    SendDot();
    SendDot();
    CharacterGap();
    SendDash(); // C
    SendDot();
    SendDash();
    SendDot();
    WordGap();
    SendDash(); // D
    SendDot();
    SendDot();
    CharacterGap();
    SendDot(); // E
    CharacterGap();
    SendDot(); // F
    SendDot();
    SendDash();
    SendDot();
}

} // namespace engine
