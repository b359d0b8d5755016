#pragma once

#include <chrono>
#include <ratio>

namespace keying {

/// A length of time: a mark, a gap, a dot.
using Seconds = std::chrono::duration<double>;

/// The clock that key instants are read on: platform::Clock's seconds (its origin is arbitrary). A type of
/// its own, so that an instant and a length cannot be mixed up.
struct KeyClock
{
    using duration = Seconds;
    using rep = double;
    using period = std::ratio<1>;
    using time_point = std::chrono::time_point<KeyClock, Seconds>;
    static constexpr bool is_steady = true;
};

/// An instant on the clock.
using Instant = KeyClock::time_point;

[[nodiscard]] constexpr Instant AtSeconds(double seconds)
{
    return Instant(Seconds(seconds));
}
[[nodiscard]] constexpr double SecondsOf(Instant instant)
{
    return instant.time_since_epoch().count();
}

/// An instant later than any other: "never".
inline constexpr Instant kNever = Instant(Seconds(1e300));

/// The length of a dot at a speed: the word PARIS is fifty dots.
[[nodiscard]] constexpr Seconds DotAt(double wordsPerMinute)
{
    return Seconds(1.2 / wordsPerMinute);
}

/// The key closing (down) or opening (up) at an instant.
struct KeyEdge
{
    bool Down = false;
    Instant At;

    friend bool operator==(const KeyEdge&, const KeyEdge&) = default;
};

} // namespace keying
