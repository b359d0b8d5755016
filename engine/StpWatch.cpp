/*
 * Totals the seconds between starts and stops on the given clock, and can be read while running.
 */
#include "engine/StpWatch.h"

namespace engine {

void TStopWatch::Start()
{
    if (m_running)
        return;
    m_startTime = m_clock.NowSeconds();
    m_running = true;
}

void TStopWatch::Stop()
{
    if (!m_running)
        return;
    m_stopTime = m_clock.NowSeconds();
    m_accumulatedTime += m_stopTime - m_startTime;
    m_running = false;
}

void TStopWatch::Reset()
{
    m_running = false;
    m_accumulatedTime = 0.0;
}

double TStopWatch::ElapsedTime()
{
    if (!m_running)
        return m_accumulatedTime;
    // The start time and total stay unchanged, so repeated readings do not count the interval
    // twice.
    m_stopTime = m_clock.NowSeconds();
    return m_accumulatedTime + (m_stopTime - m_startTime);
}

} // namespace engine
