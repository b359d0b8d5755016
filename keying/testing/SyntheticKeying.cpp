/*
 * Keys a text as a simulated sender would, giving the edges with chosen gap lengths, random jitter
 * and a speed that may drift. It first splits the text into signs, noting which follow a space,
 * then lays out marks and gaps from start on a running instant. No gap follows the last mark.
 */
#include "keying/testing/SyntheticKeying.h"

#include "keying/SignTable.h"

#include <random>
#include <string>

namespace keying::testing {

std::vector<KeyEdge> KeyText(std::string_view text, const SyntheticFist& fist, Instant start)
{
    std::vector<std::string> signs;
    std::vector<bool> wordBefore;
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            // Leading spaces are ignored and a run of spaces counts as one word gap.
            space = !signs.empty();
            continue;
        }
        std::string sign(1, text[i]);
        if (text[i] == '<' && text.find('>', i) != std::string_view::npos) {
            const std::size_t close = text.find('>', i);
            sign = std::string(text.substr(i, close - i + 1));
            i = close;
        }
        // A sign without a pattern is dropped, but a space before it stays noted and passes to the
        // next sign.
        if (SignTable::PatternOf(sign).empty())
            continue;
        signs.push_back(sign);
        wordBefore.push_back(space);
        space = false;
    }

    // The fixed seed makes a run repeatable.
    std::mt19937 random(fist.Seed);
    std::uniform_real_distribution<double> factor(1.0 - fist.Jitter, 1.0 + fist.Jitter);
    std::vector<KeyEdge> edges;
    Instant at = start;
    for (std::size_t s = 0; s < signs.size(); ++s) {
        // The speed moves evenly from the first sign to the last: three signs going from 20 to 30
        // words per minute are keyed at 20, 25 and 30.
        const double share =
            signs.size() > 1 ? static_cast<double>(s) / static_cast<double>(signs.size() - 1) : 0;
        const double wpm =
            fist.StartWordsPerMinute + share * (fist.EndWordsPerMinute - fist.StartWordsPerMinute);
        const Seconds dot = DotAt(wpm);
        // Each call draws a new factor, so every mark and gap varies on its own.
        auto length = [&](double dots) { return dot * dots * factor(random); };
        // The gap before a sign is measured with that sign's dot, not the previous one's.
        if (s > 0)
            at += length(wordBefore[s] ? fist.WordGapDots : fist.CharacterGapDots);
        const std::string pattern = SignTable::PatternOf(signs[s]);
        for (std::size_t e = 0; e < pattern.size(); ++e) {
            if (e > 0)
                at += length(fist.ElementGapDots);
            edges.push_back({true, at});
            at += length(pattern[e] == '-' ? fist.DashDots : 1.0);
            edges.push_back({false, at});
        }
    }
    return edges;
}

} // namespace keying::testing
