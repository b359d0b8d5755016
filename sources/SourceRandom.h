#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sources {

/// The random source of words, calls and QSOs: SplitMix64, so that a seed gives the same text on every
/// machine and with every standard library (the library's distributions are not specified bit for bit).
class SourceRandom
{
public:
    explicit SourceRandom(std::uint64_t seed) : m_state(seed) {}

    [[nodiscard]] std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// 0..n-1 for n >= 1 (n below 2^32), by the top 32 bits scaled, so every value is as likely.
    [[nodiscard]] std::size_t Below(std::size_t n)
    {
        return static_cast<std::size_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

    /// True in percent cases of 100.
    [[nodiscard]] bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

    /// One element of a non-empty range.
    template <typename T> [[nodiscard]] const T& Pick(std::span<const T> items)
    {
        return items[Below(items.size())];
    }

private:
    std::uint64_t m_state;
};

} // namespace sources
