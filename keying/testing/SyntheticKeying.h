#pragma once

#include "keying/KeyTime.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace keying::testing {

/// How a made-up sender keys.
struct SyntheticFist
{
    double StartWordsPerMinute = 20;
    /// The speed reached at the last character; the speed moves in a straight line per character.
    double EndWordsPerMinute = 20;
    /// Every mark and gap is its model length times a factor drawn evenly from 1 - Jitter to 1 + Jitter.
    double Jitter = 0;
    std::uint32_t Seed = 1;
    /// The model lengths in dots.
    double DashDots = 3;
    double ElementGapDots = 1;
    double CharacterGapDots = 3;
    double WordGapDots = 7;
};

/// The key edges of text keyed from the instant start on: characters of the Standard table and prosigns
/// ("<AR>", keyed as one character), words separated by spaces. Characters without a sign are skipped.
[[nodiscard]] std::vector<KeyEdge> KeyText(std::string_view text, const SyntheticFist& fist, Instant start);

} // namespace keying::testing
