#pragma once

#include "generation/CharacterSelection.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace generation {

inline constexpr int kPracticeLines = 100;
inline constexpr int kGroupsPerLine = 10;
inline constexpr int kGroupLength = 5;

/// The local time of day that a page is seeded from.
struct TimeOfDay
{
    int Hours = 0;      ///< 0..23
    int Minutes = 0;    ///< 0..59
    int Seconds = 0;    ///< 0..59
    int Hundredths = 0; ///< 0..99
};

/// The local time of day now, hundredths being milliseconds / 10.
[[nodiscard]] TimeOfDay LocalTimeOfDay();

/// Low 16 bits hours * 256 + minutes, high 16 bits seconds * 256 + hundredths.
[[nodiscard]] std::uint32_t SeedFromTimeOfDay(const TimeOfDay& time);

/// The generator's random source: a 32-bit linear congruential generator.
class PracticeRandom
{
public:
    static constexpr std::uint32_t kMultiplier = 134775813u;

    explicit PracticeRandom(std::uint32_t seed) : m_seed(seed) {}

    /// Advances the seed (seed * 134775813 + 1, modulo 2^32) and yields seed * 255 / 2^32: 0..254.
    [[nodiscard]] int Draw()
    {
        m_seed = m_seed * kMultiplier + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(m_seed) * 255u) >> 32);
    }
    [[nodiscard]] std::uint32_t Seed() const { return m_seed; }

private:
    std::uint32_t m_seed;
};

/// What came of a request for a page of practice text.
struct GenerationResult
{
    /// True when a page was drawn; false when the selection cannot complete a group of five.
    bool Generated = false;
    /// When nothing was generated: an information message for the user that says what to change.
    std::string Message;
    /// The page, kPracticeLines lines of groups; empty when nothing was generated. The caller decides
    /// where it goes (the text store empties every line after it).
    std::vector<std::string> Lines;
};

/// A character that a page draws more often than the selection alone would: the new character of a Koch
/// lesson. With ExtraWeight 0 (the default) nothing is emphasised and the page is drawn as without it.
struct Emphasis
{
    unsigned char Code = 0; ///< a character the selection admits; anything else is not emphasised
    int ExtraWeight = 0;    ///< how many times more often than each other character, on top of its own

    [[nodiscard]] bool Any() const { return ExtraWeight > 0; }
};

/// Draws a page of 100 lines of ten random groups of five characters each, from what the selection
/// admits; seeded from the local time of day. The paragraph mark is written as code 20 when fontName is
/// "Terminal" and as 182 otherwise. A selection that can complete no group (checked before the first
/// draw) gives no page and says why.
[[nodiscard]] GenerationResult GeneratePracticeText(const CharacterSelection& selection,
                                                    std::string_view fontName);

/// The same from a given seed: equal seeds give equal pages.
[[nodiscard]] GenerationResult GeneratePracticeText(const CharacterSelection& selection,
                                                    std::string_view fontName, std::uint32_t seed);

/// The same with a character emphasised: draws that the selection would discard are given to it, so it
/// comes ExtraWeight + 1 times as often as each other character. Without emphasis the page is exactly
/// the one above.
[[nodiscard]] GenerationResult GeneratePracticeText(const CharacterSelection& selection,
                                                    std::string_view fontName, std::uint32_t seed,
                                                    const Emphasis& emphasis);

/// The same with several characters emphasised, each by its own ExtraWeight (a code given twice adds
/// up). The discarded draws are handed out in turn, so when there are too few for every extra weight,
/// each character gets its share. With one emphasis the page is exactly the one above.
[[nodiscard]] GenerationResult GeneratePracticeText(const CharacterSelection& selection,
                                                    std::string_view fontName, std::uint32_t seed,
                                                    std::span<const Emphasis> emphases);

} // namespace generation
