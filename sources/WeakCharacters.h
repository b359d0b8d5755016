#pragma once

#include "generation/Generator.h"
#include "practice/History.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sources {

/// How many of the newest finished copies the weighting reads: recent practice, not last year's.
inline constexpr std::size_t kWeightedCopies = 50;
/// How many of the history's newest lines are read for them: only those are parsed, so that a history
/// of years does not slow File > New, with room for cancelled copies among them.
inline constexpr std::size_t kWeightedHistoryLines = 4 * kWeightedCopies;
/// The weight of a character that was never missed or confused; every character has at least this.
inline constexpr int kBaseWeight = 1;
/// The weight of a character that was missed or confused every time it was sent.
inline constexpr int kHighestWeight = 5;

/// One row of the weak-character table.
struct CharacterWeight
{
    char Character = 0;                    ///< upper case, as the history keeps it
    std::optional<double> AccuracyPercent; ///< none: not sent in the copies read
    int Sent = 0;
    int Weight = kBaseWeight; ///< kBaseWeight..kHighestWeight
};

/// The weight of each of characters from the newest kWeightedCopies finished copies of the history: a
/// character weighs more the more often it was missed or taken for another (its share of errors scaled
/// from kBaseWeight up to kHighestWeight); one never sent or never got wrong keeps kBaseWeight, so that
/// nothing is dropped.
[[nodiscard]] std::vector<CharacterWeight>
WeakCharacterWeights(const std::vector<practice::HistoryRecord>& history, std::string_view characters);

/// What the generator emphasises for the weights: each character's extra weight, for its code in both
/// cases (a custom selection draws lower-case letters, the group selection upper-case ones).
[[nodiscard]] std::vector<generation::Emphasis> WeightEmphases(const std::vector<CharacterWeight>& weights);

} // namespace sources
