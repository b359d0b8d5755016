#include "engine/TimedWait.h"

namespace engine {

TimedWaiter::TimedWaiter(const platform::Clock& clock, platform::EventPump& pump)
    : m_clock(clock), m_pump(pump), m_stopWatch(clock)
{}

double TimedWaiter::KeyingInstant() const
{
    const double now = m_clock.NowSeconds();
    const double late = now - m_timeline;
    return (late >= 0.0 && late <= kTimelineSnapSeconds) ? m_timeline : now;
}

void TimedWaiter::TimedWait(std::int32_t ms)
{
    const double deadline = KeyingInstant() + ms / 1000.0;
    if (m_depth++ == 0)
        m_stopWatch.Start();
    m_pump.ProcessPendingEvents();
    while (!m_abandoned && m_clock.NowSeconds() < deadline)
        m_pump.WaitForEventsUntil(deadline);
    if (--m_depth == 0)
        m_stopWatch.Stop();
    m_timeline = deadline;
}

} // namespace engine
