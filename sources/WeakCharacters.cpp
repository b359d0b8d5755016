/*
 * Turns the copying history into extra weight for the characters that go wrong.
 * WeakCharacterWeights counts recent finished copies and gives a row for each character asked for;
 * WeightEmphases passes on only the surplus over the base weight, so a row at the base gives no
 * entry.
 */
#include "sources/WeakCharacters.h"

#include <cmath>

namespace sources {

std::vector<CharacterWeight> WeakCharacterWeights(const std::vector<practice::HistoryRecord>& history,
                                                  std::string_view characters)
{
    std::vector<practice::HistoryRecord> recent;
    // Walks back from the end, where the newest records stand. Cancelled copies are passed over
    // without using up the limit.
    for (auto it = history.rbegin(); it != history.rend() && recent.size() < kWeightedCopies; ++it)
        if (!it->Cancelled)
            recent.push_back(*it);
    const std::map<unsigned char, practice::CharacterCounts> counts = practice::CountsByCharacter(recent);

    std::vector<CharacterWeight> weights;
    for (const char c : characters) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        CharacterWeight row{upper, std::nullopt, 0, kBaseWeight};
        const auto found = counts.find(static_cast<unsigned char>(upper));
        if (found != counts.end() && found->second.Sent > 0) {
            const practice::CharacterCounts& n = found->second;
            row.Sent = n.Sent;
            row.AccuracyPercent = 100.0 * n.Correct / n.Sent;
            const double errorShare = static_cast<double>(n.Missed + n.Wrong) / n.Sent;
            // Errors in 3 of 8 sendings give 0.375 * 4 = 1.5, rounded to 2, so the weight is 3.
            row.Weight =
                kBaseWeight + static_cast<int>(std::lround(errorShare * (kHighestWeight - kBaseWeight)));
            // Any error at all counts: a character missed once in twenty still comes up a little more.
            if (n.Missed + n.Wrong > 0 && row.Weight == kBaseWeight)
                row.Weight = kBaseWeight + 1;
            row.Weight = std::min(row.Weight, kHighestWeight);
        }
        weights.push_back(row);
    }
    return weights;
}

std::vector<generation::Emphasis> WeightEmphases(const std::vector<CharacterWeight>& weights)
{
    std::vector<generation::Emphasis> emphases;
    for (const CharacterWeight& w : weights) {
        if (w.Weight <= kBaseWeight)
            continue;
        const int extra = w.Weight - kBaseWeight;
        const auto code = static_cast<unsigned char>(w.Character);
        emphases.push_back({code, extra});
        // Digits and signs have no second case and get one entry.
        if (code >= 'A' && code <= 'Z')
            emphases.push_back({static_cast<unsigned char>(code - 'A' + 'a'), extra});
    }
    return emphases;
}

} // namespace sources
