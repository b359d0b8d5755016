#pragma once

#include "platform/core/Clock.h"

namespace platform {

/// A clock that moves only when told: tests and the offline renderer run on it.
class VirtualClock final : public Clock
{
public:
    [[nodiscard]] double NowSeconds() const override { return m_now; }
    /// Moves the clock forward; a time in the past is ignored so that the clock never goes back.
    void AdvanceTo(double seconds)
    {
        if (seconds > m_now)
            m_now = seconds;
    }
    void Advance(double seconds) { AdvanceTo(m_now + seconds); }

private:
    double m_now = 0.0;
};

} // namespace platform
