#pragma once

#include "platform/core/ToneOutput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// A mark found in a recording. Its edges are the 50 % points of the envelope, the level measured on
/// the mark's own steady part.
struct Mark
{
    double startSeconds = 0.0; ///< the 50 % point of the rise, from the first sample
    double endSeconds = 0.0;   ///< the 50 % point of the fall
    double frequencyHz = 0.0;  ///< measured on the steady part; 0 when the mark is too short for it
    double riseSeconds = 0.0;  ///< from 10 % to 90 % of the rise
    double fallSeconds = 0.0;  ///< from 90 % to 10 % of the fall
    double amplitude = 0.0;    ///< the steady level, full scale 1.0
};

/// Finds the marks of a recorded keyed tone (of 100 Hz or more). Marks cut off by the start or the end
/// of the recording are left out.
[[nodiscard]] std::vector<Mark> FindMarks(const std::vector<float>& samples, double sampleRateHz);
[[nodiscard]] std::vector<Mark> FindMarks(const std::vector<std::int16_t>& samples, double sampleRateHz);

/// A mark as a keying asks for it: an on from silence to the next off.
struct KeyedMark
{
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    std::uint16_t frequencyHz = 0;
};

/// The marks of a keying, in order. A re-pitch inside a mark keeps the mark's first pitch.
[[nodiscard]] std::vector<KeyedMark> MarksOfKeying(const std::vector<KeyingEvent>& events);

/// Absolute errors of a set of lengths.
struct LengthErrors
{
    std::size_t count = 0;
    double meanSeconds = 0.0;
    double largestSeconds = 0.0;
};

/// How a recording's marks compare with the keying that was asked for.
struct KeyingComparison
{
    std::string mismatch;                   ///< empty when the recording has one mark for each mark asked for
    LengthErrors marks;                     ///< mark lengths
    LengthErrors spaces;                    ///< spaces between consecutive marks
    std::vector<double> markErrorsSeconds;  ///< found length minus asked length, per mark
    std::vector<double> spaceErrorsSeconds; ///< the same per space (one fewer than the marks)
    double meanFrequencyErrorHz = 0.0;      ///< absolute, over the marks long enough to measure
    double largestFrequencyErrorHz = 0.0;
    double meanRiseSeconds = 0.0;
    double meanFallSeconds = 0.0;
};

/// Compares found marks with wanted ones, mark by mark in order. Only lengths are compared, so the two
/// may be on different clocks with different origins.
[[nodiscard]] KeyingComparison CompareMarks(const std::vector<Mark>& found,
                                            const std::vector<KeyedMark>& wanted);

} // namespace platform
