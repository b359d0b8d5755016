#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace conditions {

/// A small random generator (SplitMix64) whose sequence is the same with every compiler and library,
/// so that a seed gives the same samples everywhere. Nothing in it allocates.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// Uniform in (0, 1).
    double Unit() { return (static_cast<double>(Next() >> 11) + 0.5) / 9007199254740992.0; }
    /// Uniform in [low, high).
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    /// Uniform in 0..count-1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
    /// Exponentially distributed with the given mean.
    double Exponential(double mean) { return -mean * std::log(Unit()); }
    /// A generator of its own for one part of the stage, so that turning one condition on or off leaves
    /// the others' randomness as it was.
    [[nodiscard]] static Random For(std::uint64_t seed, std::uint64_t part)
    {
        Random mixer(seed ^ (part * 0xD1B54A32D192ED03ULL));
        return Random(mixer.Next());
    }

private:
    std::uint64_t m_state;
};

} // namespace conditions
