#pragma once

#include "platform/core/Clock.h"

namespace platform {

/// A clock that moves only when told: tests and the offline renderer run on it.
class VirtualClock final : public Clock
{
public:
    /// Where a clock starts unless told: well away from 0, so that a moment of a piece (seconds from
    /// its start) taken for an instant on the clock shows in every test instead of passing unseen.
    static constexpr double kDefaultStartSeconds = 5000.0;

    VirtualClock() = default;
    /// A clock whose 0 is a piece's start: its instants are the piece's moments (planning a piece).
    explicit VirtualClock(double startSeconds) : m_now(startSeconds) {}

    [[nodiscard]] double NowSeconds() const override { return m_now; }
    /// Moves the clock forward; a time in the past is ignored so that the clock never goes back.
    void AdvanceTo(double seconds)
    {
        if (seconds > m_now)
            m_now = seconds;
    }
    void Advance(double seconds) { AdvanceTo(m_now + seconds); }

private:
    double m_now = kDefaultStartSeconds;
};

} // namespace platform
