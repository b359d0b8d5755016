#pragma once

#include "engine/StpWatch.h"
#include "platform/core/Clock.h"
#include "platform/core/EventPump.h"
#include "platform/core/ToneOutput.h"

#include <cstdint>
#include <functional>

namespace engine {

/// Waits that keep the event loop running, counted on a timeline so that the loop's lateness after each
/// deadline does not add up from element to element.
///
/// The timeline instant is the deadline of the last wait that ended. A wait (or a keying event) that
/// comes within kTimelineSnapSeconds after it counts from it; any later one, as after a pause or between
/// typed keys, starts the timeline again at the present moment.
class TimedWaiter
{
public:
    static constexpr double kTimelineSnapSeconds = 0.010;

    TimedWaiter(const platform::Clock& clock, platform::EventPump& pump);

    /// Returns once ms milliseconds have passed since the wait's start instant, processing events at
    /// least once even for ms <= 0 and blocking in the event loop otherwise. Re-entrant: a wait started
    /// by a handler inside this one keeps its own deadline, and this one still ends on time.
    void TimedWait(std::int32_t ms);
    /// TimedWait for a length that is not a whole number of milliseconds (standard timing, a fist).
    void TimedWaitSeconds(double seconds);

    /// Waits, in the event loop, until the output is heard at the moment moment of the piece it plays, or
    /// until stop (checked after every pass of the loop) says so, or the program closes. The timeline then
    /// stands at the present moment. True when the moment was heard.
    bool WaitUntilHeard(const platform::ToneOutput& output, platform::PieceMoment moment,
                        const std::function<bool()>& stop = {});
    /// Sets the timeline instant, as the end of a wait would.
    void SetTimeline(double instantSeconds) { m_timeline = instantSeconds; }

    /// Ends the wait under way and every later one at once (each still processes events once): the
    /// program is closing and nothing may keep it alive.
    void Abandon() { m_abandoned = true; }
    [[nodiscard]] bool Abandoned() const { return m_abandoned; }

    /// The instant that an action taken now belongs to: the timeline instant when it is recent, else now.
    [[nodiscard]] double KeyingInstant() const;

    /// Started and stopped by the outermost wait only.
    [[nodiscard]] TStopWatch& StopWatch1() { return m_stopWatch; }
    [[nodiscard]] const platform::Clock& Clock() const { return m_clock; }

private:
    const platform::Clock& m_clock;
    platform::EventPump& m_pump;
    TStopWatch m_stopWatch;
    double m_timeline = -1.0e300;
    int m_depth = 0;
    bool m_abandoned = false;
};

} // namespace engine
