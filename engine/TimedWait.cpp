#include "engine/TimedWait.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A moment counts as heard within this much of it: the clock and the piece's moments are sums of doubles.
constexpr double kHeardTolerance = 1e-9;
// The shortest wait while the output has not yet reached a moment: the output may start late or stall,
// and the loop must not spin meanwhile.
constexpr double kShortestWaitSeconds = 0.001;

} // namespace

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
    TimedWaitSeconds(ms / 1000.0);
}

void TimedWaiter::TimedWaitSeconds(double seconds)
{
    const double deadline = KeyingInstant() + seconds;
    if (m_depth++ == 0)
        m_stopWatch.Start();
    m_pump.ProcessPendingEvents();
    while (!m_abandoned && m_clock.NowSeconds() < deadline)
        m_pump.WaitForEventsUntil(deadline);
    if (--m_depth == 0)
        m_stopWatch.Stop();
    m_timeline = deadline;
}

bool TimedWaiter::WaitUntilHeard(const platform::ToneOutput& output, platform::PieceMoment moment,
                                 const std::function<bool()>& stop)
{
    if (m_depth++ == 0)
        m_stopWatch.Start();
    m_pump.ProcessPendingEvents();
    bool heard = false;
    while (!m_abandoned && !(stop && stop())) {
        const double now = m_clock.NowSeconds();
        const double togo = moment - output.HeardPieceSeconds(platform::ClockInstant(now));
        if (togo <= kHeardTolerance) {
            heard = true;
            break;
        }
        if (!std::isfinite(togo))
            break; // no piece plays

        m_pump.WaitForEventsUntil(now + std::max(togo, kShortestWaitSeconds));
    }
    if (--m_depth == 0)
        m_stopWatch.Stop();
    m_timeline = m_clock.NowSeconds();
    return heard;
}

} // namespace engine
