#pragma once

#include <compare>

namespace platform {

/// Seconds on one time line. Points on two different lines never mix without a conversion written out:
/// their difference is plain seconds, and a point plus seconds stays on its line.
template <typename Line> struct TimePoint
{
    double seconds = 0.0;

    constexpr TimePoint() = default;
    constexpr explicit TimePoint(double onTheLine) : seconds(onTheLine) {}
    friend constexpr auto operator<=>(TimePoint, TimePoint) = default;
    friend constexpr TimePoint operator+(TimePoint a, double seconds)
    {
        return TimePoint(a.seconds + seconds);
    }
    friend constexpr TimePoint operator-(TimePoint a, double seconds)
    {
        return TimePoint(a.seconds - seconds);
    }
    friend constexpr double operator-(TimePoint a, TimePoint b) { return a.seconds - b.seconds; }
};

/// An instant on the clock: seconds from platform::Clock's origin.
using ClockInstant = TimePoint<struct ClockLine>;
/// A moment in a piece: seconds from the piece's start. It becomes an instant only where an output (or
/// the sender) says when the piece sounds.
using PieceMoment = TimePoint<struct PieceLine>;

} // namespace platform
