#pragma once

#include "engine/CodeAttributes.h"
#include "platform/core/MessageBoxes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// Rounds to the nearest whole number, halves to the even neighbour, whatever the rounding mode. The
/// result stays floating-point, so that any value can be rounded (a typed 1e30 included).
[[nodiscard]] long double RoundHalfEven(long double value);

/// The dot length in milliseconds for a speed in words per minute: round(1025 / wpm).
[[nodiscard]] std::int16_t DotForSpeed(std::int16_t wordsPerMinute);

/// Derives the five durations from the two speeds.
/// Both speeds are already validated (3..50, 10..50, charSpeed >= codeSpeed).
void Update_Code_Attributes(CodeAttributes& record, std::int16_t codeSpeed, std::int16_t charSpeed);

/// The lengths of standard PARIS timing, in seconds, each the whole mark or silence it names.
struct StandardDurations
{
    double dot = 0.0;
    double dash = 0.0;
    double elementGap = 0.0;   ///< between the elements of a character
    double characterGap = 0.0; ///< between characters, the element gap included
    double wordGap = 0.0;      ///< between words, the character gap included
};

/// Standard timing at the character speed charSpeed: a dot of 1.2 / charSpeed seconds (1200/W ms), a dash
/// of 3 dots, gaps of 1, 3 and 7 dots. A lower code speed stretches the character and word gaps as the
/// ARRL's Farnsworth timing does: ta = (60 c - 37.2 s) / (s c) seconds of gaps a word, 3/19 of it for a
/// character gap and 7/19 for a word gap. Both speeds positive, codeSpeed <= charSpeed.
[[nodiscard]] StandardDurations StandardTimingFor(double codeSpeed, double charSpeed);

/// The overall speed of the standard word PARIS with a word space at the given durations (milliseconds);
/// stored into record.CodeSpeed and returned. Not limited to the valid range.
std::int16_t ComputeCustomCodeSpeed(CodeAttributes& record, std::int16_t dots, std::int16_t dashes,
                                    std::int16_t pauseAfter, std::int16_t charPause, std::int16_t wordPause);

/// The range, ends included, that a value of the code attributes must lie in.
struct AttributeRange
{
    double low;
    double high;
    [[nodiscard]] constexpr bool Holds(double value) const { return value >= low && value <= high; }
};
inline constexpr AttributeRange kCodeSpeedRange{3, 50};
inline constexpr AttributeRange kCharSpeedRange{10, 50};
inline constexpr AttributeRange kDelayForFastCpuRange{1.0, 10.0};
inline constexpr AttributeRange kFreqOfToneRange{100, 1000};
inline constexpr AttributeRange kDurationOfDotsRange{10, 500};
inline constexpr AttributeRange kDurationOfDashesRange{30, 1500};
inline constexpr AttributeRange kPauseAfterDotsDashesRange{10, 500};
inline constexpr AttributeRange kPauseBetweenCharactersRange{20, 4000};
inline constexpr AttributeRange kPauseBetweenWordsRange{60, 6000};

/// The code speeds that an applied record can hold: the dialog's range, widened to the speeds that
/// durations within their ranges give when the code speed is derived from them (1 to 113 wpm).
[[nodiscard]] AttributeRange StoredCodeSpeedRange();

/// The message of the first range check that the record fails, in the fixed order; none when valid.
[[nodiscard]] std::optional<std::string> FirstRangeFailure(const CodeAttributes& record);

enum class Validity
{
    Valid,
    Invalid
};

/// Checks the record; the first failure is shown in an error box with OK and no help context.
[[nodiscard]] Validity TestForValidRanges(const CodeAttributes& record, platform::MessageBoxes& boxes);

/// The duration really waited for a stored value: ms times DelayForFastCPU, rounded half to even.
[[nodiscard]] std::int32_t ScaledDuration(const CodeAttributes& record, std::int32_t ms);

} // namespace engine
