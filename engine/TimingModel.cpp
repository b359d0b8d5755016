#include "engine/TimingModel.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>

namespace engine {
namespace {

// Odd k for which round(6.5 k) computed with the extended value nearest 0.13 goes up; for every other odd
// k it goes down. Tabled rather than computed so that the result does not hang on long double's width.
constexpr std::array<int, 52> kOddRoundsUp = {
    3,   7,   11,  15,  23,  27,  31,  43,  47,  51,  55,  59,  63,  79,  83,  87,  91,  95,
    99,  103, 107, 111, 115, 119, 123, 127, 159, 163, 167, 171, 175, 179, 183, 187, 191, 195,
    199, 203, 207, 211, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255, 319};

// Gives 6.5 k as a whole number. An even k is exact: 2 gives 13. An odd k falls on a half and the
// table decides: 3 is 19.5 and goes up to 20, while 1 is 6.5 and goes down to 6.
std::int16_t ExtraSpacing(int k)
{
    if (k % 2 == 0)
        return static_cast<std::int16_t>(13 * k / 2);
    const bool up = std::find(kOddRoundsUp.begin(), kOddRoundsUp.end(), k) != kOddRoundsUp.end();
    return static_cast<std::int16_t>(up ? (13 * k + 1) / 2 : (13 * k - 1) / 2);
}

} // namespace

long double RoundHalfEven(long double value)
{
    // nearbyint follows the rounding mode, which is round-to-nearest-even unless someone changed it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

std::int16_t DotForSpeed(std::int16_t wordsPerMinute)
{
    // Speed 13 gives 78.85 and so 79 ms; speed 50 gives exactly 20.5, which goes to the even 20.
    // The speed must not be 0.
    return static_cast<std::int16_t>(RoundHalfEven(1025.0L / wordsPerMinute));
}

// Characters are keyed at charSpeed, and the pauses are stretched to bring the whole down to
// codeSpeed. For speeds 3 and 13 the dots are 342 and 79, k is 263 and extra is 1709, so the
// pauses are 1026 + 1709 = 2735 and 2394 + 1709 = 4103. With equal speeds extra is 0. The speeds
// stored in record are not changed.
void Update_Code_Attributes(CodeAttributes& record, std::int16_t codeSpeed, std::int16_t charSpeed)
{
    const std::int16_t dotC = DotForSpeed(codeSpeed);
    const std::int16_t dotK = DotForSpeed(charSpeed);
    record.DurationOfDots = dotK;
    record.DurationOfDashes = static_cast<std::int16_t>(3 * dotK);
    record.PauseAfterDotsDashes = dotK;
    const std::int16_t extra = ExtraSpacing(dotC - dotK);
    record.PauseBetweenCharacters = static_cast<std::int16_t>(3 * dotC + extra);
    record.PauseBetweenWords = static_cast<std::int16_t>(7 * dotC + extra);
}

StandardDurations StandardTimingFor(double codeSpeed, double charSpeed)
{
    StandardDurations d;
    d.dot = 1.2 / charSpeed;
    d.dash = 3.0 * d.dot;
    d.elementGap = d.dot;
    if (codeSpeed >= charSpeed) {
        d.characterGap = 3.0 * d.dot;
        d.wordGap = 7.0 * d.dot;
        return d;
    }
    // PARIS holds 31 dots of marks and element gaps at the character speed, and 19 of gaps (4 character
    // gaps of 3 and a word gap of 7) that take the rest of the word's time at the code speed.
    const double gaps = (60.0 * charSpeed - 37.2 * codeSpeed) / (codeSpeed * charSpeed);
    d.characterGap = 3.0 * gaps / 19.0;
    d.wordGap = 7.0 * gaps / 19.0;
    return d;
}

std::int16_t ComputeCustomCodeSpeed(CodeAttributes& record, std::int16_t dots, std::int16_t dashes,
                                    std::int16_t pauseAfter, std::int16_t charPause, std::int16_t wordPause)
{
    // The default durations total 17492, which gives 20.64 s and 2.9, rounded to 3. The shortest
    // allowed ones total 450 and give 113, a speed that FirstRangeFailure rejects.
    const std::int32_t total = 10 * dots + 4 * dashes + 9 * pauseAfter + 4 * charPause + wordPause;
    const long double seconds = static_cast<long double>(total) * 1.18L / 1000.0L;
    const auto speed = static_cast<std::int16_t>(RoundHalfEven(60.0L / seconds));
    record.CodeSpeed = speed;
    return speed;
}

AttributeRange StoredCodeSpeedRange()
{
    // The longest durations give the slowest derived speed, the shortest the fastest.
    auto derived = [](auto end) {
        CodeAttributes record;
        return static_cast<double>(
            ComputeCustomCodeSpeed(record, static_cast<std::int16_t>(end(kDurationOfDotsRange)),
                                   static_cast<std::int16_t>(end(kDurationOfDashesRange)),
                                   static_cast<std::int16_t>(end(kPauseAfterDotsDashesRange)),
                                   static_cast<std::int16_t>(end(kPauseBetweenCharactersRange)),
                                   static_cast<std::int16_t>(end(kPauseBetweenWordsRange))));
    };
    const double slowest = derived([](const AttributeRange& r) { return r.high; });
    const double fastest = derived([](const AttributeRange& r) { return r.low; });
    return {std::min(kCodeSpeedRange.low, slowest), std::max(kCodeSpeedRange.high, fastest)};
}

std::optional<std::string> FirstRangeFailure(const CodeAttributes& r)
{
    if (!kCodeSpeedRange.Holds(r.CodeSpeed))
        return "The Code Speed must be between 3 and 50.";
    if (!kCharSpeedRange.Holds(r.CharSpeed))
        return "The Character Speed must be between 10 and 50.";
    // Comes after both single checks, so the two speeds are compared only when each is within its
    // own range.
    if (r.CharSpeed < r.CodeSpeed)
        return "The Character Speed must be greater than or equal to the Code Speed.";
    if (!kDelayForFastCpuRange.Holds(r.DelayForFastCPU))
        return "The Delay for Fast CPU must be between 1.0 and 10.0.";
    if (!kFreqOfToneRange.Holds(r.FreqOfTone))
        return "The Frequency of Tone must be between 100 and 1000.";
    if (!kDurationOfDotsRange.Holds(r.DurationOfDots))
        return "The Duration of Dots must be between 10 and 500.";
    if (!kDurationOfDashesRange.Holds(r.DurationOfDashes))
        return "The Duration of Dashes must be between 30 and 1500.";
    if (!kPauseAfterDotsDashesRange.Holds(r.PauseAfterDotsDashes))
        return "The Pause after Dots/Dashes must be between 10 and 500.";
    if (!kPauseBetweenCharactersRange.Holds(r.PauseBetweenCharacters))
        return "The Pause between Characters must be between 20 and 4000.";
    if (!kPauseBetweenWordsRange.Holds(r.PauseBetweenWords))
        return "The Pause between Words must be between 60 and 6000.";
    return std::nullopt;
}

Validity TestForValidRanges(const CodeAttributes& record, platform::MessageBoxes& boxes)
{
    const std::optional<std::string> failure = FirstRangeFailure(record);
    if (!failure)
        return Validity::Valid;
    boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0, *failure);
    return Validity::Invalid;
}

std::int32_t ScaledDuration(const CodeAttributes& record, std::int32_t ms)
{
    // The stored duration stays unscaled. A 79 ms dot with factor 1.5 is 118.5 and is sent as 118
    // ms.
    return static_cast<std::int32_t>(RoundHalfEven(static_cast<long double>(record.DelayForFastCPU) * ms));
}

} // namespace engine
