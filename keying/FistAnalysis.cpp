/*
 * Measures how evenly Morse was keyed, in units of the sender's own dot. A first pass over the
 * characters fits the dot length; a second divides each mark and gap by it and feeds the spreads,
 * the histograms and a per-sign error. The signs with the largest mean error are then listed
 * first, up to the caller's limit.
 */
#include "keying/FistAnalysis.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace keying {

namespace {

class Accumulator
{
public:
    void Add(double value)
    {
        ++m_count;
        m_sum += value;
        m_squares += value * value;
    }
    [[nodiscard]] Spread Result() const
    {
        Spread s;
        s.Count = m_count;
        if (m_count == 0)
            return s;
        s.MeanDots = m_sum / m_count;
        // Sample deviation from running sums, so no values are stored: 1 and 3 give (10 - 4 * 2) /
        // 1 = 2, hence about 1.41. Rounding can take the difference slightly below zero, which the
        // square root must not see.
        if (m_count > 1)
            s.DeviationDots = std::sqrt(std::max(0.0, (m_squares - m_sum * s.MeanDots) / (m_count - 1)));
        return s;
    }

private:
    int m_count = 0;
    double m_sum = 0;
    double m_squares = 0;
};

void AddToHistogram(std::vector<int>& bars, double dots)
{
    // The clamp comes before the cast because converting a negative double to an unsigned type is
    // undefined. Lengths beyond the range land in the last bar.
    const auto bar = static_cast<std::size_t>(std::max(0.0, dots / kHistogramBinDots));
    ++bars[std::min(bar, kHistogramBins - 1)];
}

// The dot that fits the marks and element gaps best: their total over their total in dots.
Seconds FittedDot(const std::vector<KeyedCharacter>& characters)
{
    // Marks of 0.1 s and 0.3 s for ".-" with a gap of 0.1 s give 0.5 s over 5 dots, so 0.1 s.
    // Pattern needs an entry for every mark.
    Seconds total{0};
    double dots = 0;
    for (const KeyedCharacter& c : characters) {
        for (std::size_t i = 0; i < c.Marks.size(); ++i) {
            total += c.Marks[i];
            dots += c.Pattern[i] == '-' ? 3.0 : 1.0;
        }
        for (const Seconds gap : c.ElementGaps) {
            total += gap;
            dots += 1.0;
        }
    }
    return dots > 0 ? total / dots : Seconds(0);
}

} // namespace

FistFigures AnalyseFist(const std::vector<KeyedCharacter>& characters, std::size_t worstLimit)
{
    FistFigures f;
    f.MarkHistogram.assign(kHistogramBins, 0);
    f.GapHistogram.assign(kHistogramBins, 0);
    f.Dot = FittedDot(characters);
    // With nothing to fit, this returns before any division by the dot; both histograms are
    // already full-sized and zero.
    if (f.Dot <= Seconds(0))
        return f;
    // The standard word PARIS lasts 50 dots, so a dot of 0.06 s gives 20 words per minute.
    f.WordsPerMinute = 1.2 / f.Dot.count();

    Accumulator dots, dashes, elementGaps, characterGaps, wordGaps;
    struct SignErrors
    {
        int Keyed = 0;
        double Error = 0;
        int Parts = 0;
    };
    std::map<std::string, SignErrors> signs;
    for (const KeyedCharacter& c : characters) {
        SignErrors& sign = signs[c.Text];
        ++sign.Keyed;
        for (std::size_t i = 0; i < c.Marks.size(); ++i) {
            const double length = c.Marks[i] / f.Dot;
            const bool dash = c.Pattern[i] == '-';
            (dash ? dashes : dots).Add(length);
            AddToHistogram(f.MarkHistogram, length);
            sign.Error += std::abs(length - (dash ? 3.0 : 1.0));
            ++sign.Parts;
        }
        for (const Seconds gap : c.ElementGaps) {
            const double length = gap / f.Dot;
            elementGaps.Add(length);
            AddToHistogram(f.GapHistogram, length);
            sign.Error += std::abs(length - 1.0);
            ++sign.Parts;
        }
        if (c.GapBefore > Seconds(0)) {
            const double length = c.GapBefore / f.Dot;
            // Longer pauses count as breaks and enter neither the spreads nor the histogram.
            if (length < kBreakFromDots) {
                (c.WordBefore ? wordGaps : characterGaps).Add(length);
                AddToHistogram(f.GapHistogram, length);
            }
        }
    }
    f.Dots = dots.Result();
    f.Dashes = dashes.Result();
    f.ElementGaps = elementGaps.Result();
    f.CharacterGaps = characterGaps.Result();
    f.WordGaps = wordGaps.Result();
    if (f.Dots.Count > 0 && f.Dashes.Count > 0)
        f.DashDotRatio = f.Dashes.MeanDots / f.Dots.MeanDots;

    for (const auto& [text, sign] : signs)
        if (text != kUnknownSign && sign.Parts > 0)
            f.Worst.push_back({text, sign.Keyed, sign.Error / sign.Parts});
    // The map yields signs in text order, and the stable sort keeps that order for equal errors.
    std::stable_sort(f.Worst.begin(), f.Worst.end(), [](const CharacterFist& a, const CharacterFist& b) {
        return a.MeanErrorDots > b.MeanErrorDots;
    });
    if (f.Worst.size() > worstLimit)
        f.Worst.resize(worstLimit);
    return f;
}

} // namespace keying
