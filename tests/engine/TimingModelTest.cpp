/*
 * Checks the arithmetic that turns speeds into element lengths and back, together with the range
 * checks and the rounding beneath them. Most tests run tables of worked figures, each row on its
 * own CodeAttributes, which starts from the default timing of 3 over 13. One test goes through
 * each valid pair of speeds and recomputes the spacing in extended precision, since some products
 * fall so close to a half that the precision decides the result. The validation tests use scripted
 * message boxes to see which message a failure shows.
 */
#include "engine/TimingModel.h"

#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using engine::CodeAttributes;

TEST(DotForSpeed, MatchesTheWholeRange)
{
    // One entry per speed from 3 to 50, so the index is the speed less 3: speed 13 is entry 10, 79
    // ms.
    constexpr std::int16_t kDots[] = {342, 256, 205, 171, 146, 128, 114, 102, 93, 85, 79, 73, 68, 64, 60, 57,
                                      54,  51,  49,  47,  45,  43,  41,  39,  38, 37, 35, 34, 33, 32, 31, 30,
                                      29,  28,  28,  27,  26,  26,  25,  24,  24, 23, 23, 22, 22, 21, 21, 20};
    for (std::int16_t wpm = 3; wpm <= 50; ++wpm) {
        SCOPED_TRACE(wpm);
        EXPECT_EQ(engine::DotForSpeed(wpm), kDots[wpm - 3]);
    }
}

TEST(UpdateCodeAttributes, MatchesWorkedResults)
{
    struct Case
    {
        std::int16_t code, chr;
        std::int16_t dot, dash, after, charPause, wordPause;
    };
    // The dot follows the character speed and the gaps the code speed. For 5/13 the dots are 205
    // and 79: 50 x 126 x 0.13 = 819 extra, so 3 x 205 + 819 = 1434 between characters and 7 x 205
    // + 819 = 2254 between words. With equal speeds nothing is added and the gaps are 3 and 7
    // dots.
    constexpr Case kCases[] = {
        {3, 13, 79, 237, 79, 2735, 4103},  {5, 13, 79, 237, 79, 1434, 2254}, {13, 13, 79, 237, 79, 237, 553},
        {10, 10, 102, 306, 102, 306, 714}, {10, 20, 51, 153, 51, 638, 1046}, {15, 18, 57, 171, 57, 276, 548},
        {3, 50, 20, 60, 20, 3119, 4487},   {50, 50, 20, 60, 20, 60, 140},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.code << "/" << c.chr);
        CodeAttributes a;
        // Seeded with values other than the defaults, so that a stray write to any of these four
        // fields would show up below.
        a.CodeSpeed = 7; // neither speed nor the other fields are written
        a.FreqOfTone = 700;
        a.DelayForFastCPU = 2.0;
        a.CustomDurations = true;
        engine::Update_Code_Attributes(a, c.code, c.chr);
        EXPECT_EQ(a.DurationOfDots, c.dot);
        EXPECT_EQ(a.DurationOfDashes, c.dash);
        EXPECT_EQ(a.PauseAfterDotsDashes, c.after);
        EXPECT_EQ(a.PauseBetweenCharacters, c.charPause);
        EXPECT_EQ(a.PauseBetweenWords, c.wordPause);
        EXPECT_EQ(a.CodeSpeed, 7);
        EXPECT_EQ(a.FreqOfTone, 700);
        EXPECT_EQ(a.DelayForFastCPU, 2.0);
        EXPECT_TRUE(a.CustomDurations);
    }
}

TEST(UpdateCodeAttributes, DefaultsAreThreeOverThirteen)
{
    CodeAttributes derived;
    engine::Update_Code_Attributes(derived, 3, 13);
    // Ties the record's built-in durations to the formula: changing either one alone breaks this
    // equality.
    EXPECT_EQ(derived, CodeAttributes{});
}

TEST(UpdateCodeAttributes, ExtraSpacingMatchesExtendedPrecisionForEveryValidPair)
{
    // The reference is the 80-bit computation itself: D x (the extended value nearest 0.13), rounded.
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "needs x87 extended precision as the reference";
    for (std::int16_t code = 3; code <= 50; ++code) {
        // A valid pair has a character speed of at least 10 and no lower than the code speed.
        for (std::int16_t chr = std::max<std::int16_t>(code, 10); chr <= 50; ++chr) {
            SCOPED_TRACE(testing::Message() << code << "/" << chr);
            CodeAttributes a;
            engine::Update_Code_Attributes(a, code, chr);
            const int dotC = engine::DotForSpeed(code);
            const int d = 50 * dotC - 50 * engine::DotForSpeed(chr);
            // Precision matters at the halves. For 3/13 the decimal product is 13150 x 0.13 =
            // 1709.5, which half-even rounding would take to 1710, but the expected extra is 1709
            // (2735 - 3 x 342), so the computed product must lie just below the half. The volatile
            // store fixes the product as a long double before it is rounded.
            volatile long double product = static_cast<long double>(d) * 0.13L;
            const int extra = static_cast<int>(std::nearbyint(product));
            EXPECT_EQ(a.PauseBetweenCharacters, 3 * dotC + extra);
            EXPECT_EQ(a.PauseBetweenWords, 7 * dotC + extra);
            // The update leaves the two speeds alone, so they are set here; otherwise the range
            // check would see the default 3 and 13 for each pair.
            a.CodeSpeed = code;
            a.CharSpeed = chr;
            EXPECT_EQ(engine::FirstRangeFailure(a), std::nullopt); // every derived duration is in range
        }
    }
}

TEST(ComputeCustomCodeSpeed, FromDurations)
{
    struct Case
    {
        std::int16_t dots, dashes, after, charPause, wordPause, speed;
    };
    // T adds up as 10 dots, 4 dashes, 9 pauses after elements, 4 character pauses and 1 word
    // pause. For the defaults that is 790 + 948 + 711 + 10940 + 4103 = 17492, and 60 / (17.492 x
    // 1.18) = 2.9 rounds to 3. The 50/50 timing comes out as 51, one above the valid range.
    constexpr Case kCases[] = {
        {79, 237, 79, 2735, 4103, 3}, // the defaults: T = 17492
        {10, 30, 10, 20, 60, 113},    // all at their minimum: T = 450, outside the valid range
        {20, 60, 20, 60, 140, 51},    // 50/50 timing: T = 1000 -> 60 / 1.18
        {51, 153, 51, 153, 357, 20},  // 20/20 timing: T = 2550 -> 60 / 3.009
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dots << "," << c.dashes);
        CodeAttributes a;
        EXPECT_EQ(engine::ComputeCustomCodeSpeed(a, c.dots, c.dashes, c.after, c.charPause, c.wordPause),
                  c.speed);
        // The speed is both returned and stored in the record.
        EXPECT_EQ(a.CodeSpeed, c.speed);
    }
}

TEST(TestForValidRanges, ReportsTheFirstFailureInOrder)
{
    struct Case
    {
        const char* what;
        void (*change)(CodeAttributes&);
        const char* message; // nullptr: valid
    };
    // Each row changes the default record through a lambda without captures, which converts to the
    // plain function pointer in Case. Limits are inclusive. The row for code 51 also breaks the
    // rule that the character speed must not be below the code speed, 13 against 51, and shows
    // that the range message comes first.
    const Case kCases[] = {
        {"defaults", [](CodeAttributes&) {}, nullptr},
        {"code 2", [](CodeAttributes& a) { a.CodeSpeed = 2; }, "The Code Speed must be between 3 and 50."},
        {"code 51", [](CodeAttributes& a) { a.CodeSpeed = 51; }, "The Code Speed must be between 3 and 50."},
        {"char 9", [](CodeAttributes& a) { a.CharSpeed = 9; },
         "The Character Speed must be between 10 and 50."},
        {"char 51", [](CodeAttributes& a) { a.CharSpeed = 51; },
         "The Character Speed must be between 10 and 50."},
        {"char below code",
         [](CodeAttributes& a) {
             a.CodeSpeed = 20;
             a.CharSpeed = 15;
         },
         "The Character Speed must be greater than or equal to the Code Speed."},
        {"factor 1.0", [](CodeAttributes& a) { a.DelayForFastCPU = 1.0; }, nullptr},
        {"factor 10.0", [](CodeAttributes& a) { a.DelayForFastCPU = 10.0; }, nullptr},
        {"factor 0.99", [](CodeAttributes& a) { a.DelayForFastCPU = 0.99; },
         "The Delay for Fast CPU must be between 1.0 and 10.0."},
        {"factor 10.01", [](CodeAttributes& a) { a.DelayForFastCPU = 10.01; },
         "The Delay for Fast CPU must be between 1.0 and 10.0."},
        {"tone 99", [](CodeAttributes& a) { a.FreqOfTone = 99; },
         "The Frequency of Tone must be between 100 and 1000."},
        {"tone 1000", [](CodeAttributes& a) { a.FreqOfTone = 1000; }, nullptr},
        {"dots 501", [](CodeAttributes& a) { a.DurationOfDots = 501; },
         "The Duration of Dots must be between 10 and 500."},
        {"dashes 29", [](CodeAttributes& a) { a.DurationOfDashes = 29; },
         "The Duration of Dashes must be between 30 and 1500."},
        {"after 9", [](CodeAttributes& a) { a.PauseAfterDotsDashes = 9; },
         "The Pause after Dots/Dashes must be between 10 and 500."},
        {"char pause 4001", [](CodeAttributes& a) { a.PauseBetweenCharacters = 4001; },
         "The Pause between Characters must be between 20 and 4000."},
        {"word pause 59", [](CodeAttributes& a) { a.PauseBetweenWords = 59; },
         "The Pause between Words must be between 60 and 6000."},
        {"several failures: first wins",
         [](CodeAttributes& a) {
             // Tone, dots and character speed are all out of range; the character speed is tested
             // before the other two, so its message is the only one shown.
             a.FreqOfTone = 5;
             a.DurationOfDots = 5;
             a.CharSpeed = 60;
         },
         "The Character Speed must be between 10 and 50."},
        {"computed speed of 113 fails check 1",
         [](CodeAttributes& a) { engine::ComputeCustomCodeSpeed(a, 10, 30, 10, 20, 60); },
         "The Code Speed must be between 3 and 50."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CodeAttributes a;
        c.change(a);
        // The copy is taken after the change, to show that validation reports a bad value without
        // correcting it.
        const CodeAttributes before = a;
        platform::ScriptedMessageBoxes boxes;
        const engine::Validity result = engine::TestForValidRanges(a, boxes);
        EXPECT_EQ(a, before);
        if (c.message == nullptr) {
            EXPECT_EQ(result, engine::Validity::Valid);
            EXPECT_TRUE(boxes.Shown().empty());
            continue;
        }
        EXPECT_EQ(result, engine::Validity::Invalid);
        // Fatal on a mismatch, because the lines below index the first box.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].kind, platform::MessageKind::Error);
        EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(boxes.Shown()[0].helpContext, 0);
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourWhateverTheRoundingMode)
{
    struct Case
    {
        long double value, rounded;
    };
    // The last case is far outside every integer type, as a typed factor may be.
    constexpr Case kCases[] = {{0.5L, 0.0L},  {1.5L, 2.0L},  {2.5L, 2.0L},   {-2.5L, -2.0L},
                               {2.49L, 2.0L}, {2.51L, 3.0L}, {-0.4L, -0.0L}, {1e30L, 1e30L}};
    // The rounding mode belongs to the thread and outlives the test, so it is saved here and put
    // back at the end.
    const int saved = std::fegetround();
    // Under upward rounding a plain nearbyint would turn 2.5 into 3; the function must still give
    // 2 and then leave the caller's mode in force.
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << static_cast<double>(c.value));
            EXPECT_EQ(engine::RoundHalfEven(c.value), c.rounded);
        }
        EXPECT_EQ(std::fegetround(), mode) << "the caller's rounding mode is left as it was";
    }
    std::fesetround(saved);
}

TEST(ScaledDuration, RoundsHalvesToEven)
{
    struct Case
    {
        double factor;
        std::int32_t ms, scaled;
    };
    // 1.5 and 2.5 both become 2, the even neighbour. The last row, 10.0 x 6000 = 60000, does not
    // fit in 16 bits, which is why the scaled result is wider than the stored durations.
    constexpr Case kCases[] = {{1.0, 79, 79}, {1.5, 79, 118}, {2.0, 79, 158}, {1.5, 237, 356},
                               {1.5, 1, 2},   {2.5, 1, 2},    {1.1, 10, 11},  {10.0, 6000, 60000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.factor << " x " << c.ms);
        CodeAttributes a;
        a.DelayForFastCPU = c.factor;
        EXPECT_EQ(engine::ScaledDuration(a, c.ms), c.scaled);
    }
}

} // namespace
