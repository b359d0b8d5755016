#pragma once

#include "keying/KeyDecoder.h"

#include <cstddef>
#include <string>
#include <vector>

namespace keying {

/// Lengths of one kind, in dots of the sender's own speed.
struct Spread
{
    int Count = 0;
    double MeanDots = 0;      ///< 0 when Count is 0
    double DeviationDots = 0; ///< the standard deviation; 0 for fewer than two
};

/// How one sign was keyed, over every time it was keyed.
struct CharacterFist
{
    std::string Text; ///< the sign as decoded ("A", "<AR>")
    int Keyed = 0;
    /// The mean distance of its marks and element gaps from the timing model (dot 1, dash 3, gap 1), in
    /// dots.
    double MeanErrorDots = 0;
};

/// The width of a histogram's bar, in dots; the last bar also holds everything longer.
inline constexpr double kHistogramBinDots = 0.25;
inline constexpr std::size_t kHistogramBins = 40;

/// A silence longer than this many dots is a break, not a word gap: it is left out of the figures.
inline constexpr double kBreakFromDots = 14.0;

/// The fist: how the keying compares with the timing model of dots of 1, dashes of 3, and gaps of 1 (in a
/// character), 3 (between characters) and 7 (between words).
struct FistFigures
{
    /// The sender's dot: the one length that fits all marks and element gaps best (a dash counts three).
    Seconds Dot{0};
    double WordsPerMinute = 0; ///< at that dot, PARIS timing
    Spread Dots;
    Spread Dashes;
    Spread ElementGaps;
    Spread CharacterGaps;
    Spread WordGaps;
    double DashDotRatio = 0; ///< mean dash over mean dot; 3 in the model, 0 without both
    /// Marks and gaps by length: bar i counts lengths from i to i+1 widths of kHistogramBinDots.
    std::vector<int> MarkHistogram;
    std::vector<int> GapHistogram;
    /// The signs keyed furthest from the model, furthest first.
    std::vector<CharacterFist> Worst;

    [[nodiscard]] bool Empty() const { return Dots.Count + Dashes.Count == 0; }
};

/// The figures of the keyed characters, with at most worstLimit signs in Worst. Characters read as
/// kUnknownSign count in the lengths but not among the signs.
[[nodiscard]] FistFigures AnalyseFist(const std::vector<KeyedCharacter>& characters, std::size_t worstLimit);

} // namespace keying
