#pragma once

#include "platform/core/Clock.h"

namespace engine {

/// A stopwatch that adds up running intervals on a clock.
class TStopWatch
{
public:
    explicit TStopWatch(const platform::Clock& clock) : m_clock(clock) {}
    virtual ~TStopWatch() = default;

    [[nodiscard]] virtual bool IsRunning() const { return m_running; }
    /// Begins an interval unless one is running (the running interval keeps its start).
    virtual void Start();
    /// Ends the running interval and adds it to the total; nothing when stopped.
    virtual void Stop();
    /// Stops the watch and zeroes the total; the start and stop readings stay.
    virtual void Reset();
    /// The total plus the running interval so far (seconds); while running it also takes a stop reading.
    virtual double ElapsedTime();

    [[nodiscard]] double StartTime() const { return m_startTime; }
    [[nodiscard]] double StopTime() const { return m_stopTime; }
    [[nodiscard]] double AccumulatedTime() const { return m_accumulatedTime; }

private:
    const platform::Clock& m_clock;
    bool m_running = false;
    double m_startTime = 0.0;
    double m_stopTime = 0.0;
    double m_accumulatedTime = 0.0;
};

} // namespace engine
