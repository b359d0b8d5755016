#pragma once

#include <cstdint>

namespace engine {

/// The sending timing settings, in the order the options file keeps them.
struct CodeAttributes
{
    std::int16_t CodeSpeed = 3;                 ///< words per minute, 3..50
    std::int16_t CharSpeed = 13;                ///< words per minute, 10..50, >= CodeSpeed
    bool CustomDurations = false;               ///< a dot, dash or pause-after was set by hand
    double DelayForFastCPU = 1.0;               ///< factor 1.0..10.0 applied at send time
    std::int16_t FreqOfTone = 600;              ///< hertz, 100..1000
    std::int16_t DurationOfDots = 79;           ///< milliseconds, 10..500
    std::int16_t DurationOfDashes = 237;        ///< milliseconds, 30..1500
    std::int16_t PauseAfterDotsDashes = 79;     ///< milliseconds, 10..500
    std::int16_t PauseBetweenCharacters = 2735; ///< milliseconds, 20..4000, on top of the pause after
    std::int16_t PauseBetweenWords = 4103;      ///< milliseconds, 60..6000, sent for a space

    // Kept with the band conditions, not in the options file, whose layout never changes.
    bool StandardTiming = false; ///< PARIS timing from the two speeds instead of the five durations
    double FistJitter = 0.0;     ///< 0..0.5: each mark and space is off by this fraction of it (one sigma)
    double FistDashRatio = 3.0;  ///< 2..5: a dash's length in dots; 3 keeps the durations' own
    std::uint64_t FistSeed = 1;  ///< where the fist's irregularity starts
    double ChirpHz = 0.0;        ///< 0..50: each mark starts this much above the tone and settles on it

    friend bool operator==(const CodeAttributes&, const CodeAttributes&) = default;
};

/// A word counts this many dot units.
inline constexpr std::int16_t kWordLength = 50;

/// True when the marks and spaces are exactly the timing model's: no jitter, dashes of their own length.
[[nodiscard]] inline bool ExactFist(const CodeAttributes& a)
{
    return a.FistJitter == 0.0 && a.FistDashRatio == 3.0;
}

} // namespace engine
