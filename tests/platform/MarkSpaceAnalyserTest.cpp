/*
 * Tests the functions that measure keyed tones in a recording, using signals whose true timing is
 * known. Keyed builds a sine with edges at given instants, FindMarks has to recover those
 * instants, the pitch, the level and the edge times, and the results are compared with the input.
 * MarksOfKeying, which turns on and off events into marks, and CompareMarks, which sets found
 * marks against wanted ones, are tested with hand-made lists and no audio.
 */
#include "platform/testing/MarkSpaceAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace platform {
namespace {

// One sample lasts about 0.021 ms, so the tolerance of 0.01 ms used for instants below is about
// half a sample: edges must be located between samples.
constexpr double kRate = 48000.0;

// A keyed sine made here, independently of the synthesiser: linear edges of the given length centred on
// the instants, at the given level, with seeded noise of about one 16-bit step.
std::vector<float> Keyed(const std::vector<KeyedMark>& marks, double seconds, double edgeSeconds,
                         double level = 0.5)
{
    // The product is cut to a whole number of samples, and marks reaching past the end are simply
    // cut off.
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    // A constant seed gives the same noise in each call, so results repeat exactly.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0 / 32768.0, 1.0 / 32768.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double value = 0.0;
        for (const KeyedMark& mark : marks) {
            // The ramp is 0 half an edge before the instant, 0.5 at it and 1 half an edge after.
            // With a start of 0.1003 s and a 4 ms edge it runs from 0.0983 to 0.1023 s.
            const double up = std::clamp((t - mark.startSeconds) / edgeSeconds + 0.5, 0.0, 1.0);
            const double down = std::clamp((mark.endSeconds - t) / edgeSeconds + 0.5, 0.0, 1.0);
            // Taking the smaller ramp lets a mark shorter than its edge stay below full level. The
            // sine's phase runs from time zero, not from the start of the mark, so marks begin at
            // arbitrary points of the cycle.
            value += level * std::min(up, down) * std::sin(2.0 * std::numbers::pi * mark.frequencyHz * t);
        }
        out[i] = static_cast<float>(value + noise(random));
    }
    return out;
}

TEST(MarkSpaceAnalyser, FindsEdgesAtTheHalfwayPointsAndThePitch)
{
    struct Case
    {
        std::uint16_t hz;
        double level;
    };
    // 100 Hz is the hard case for timing: a cycle lasts 10 ms, longer than the whole edge. The
    // level of 0.05 brings the signal closest to the noise.
    constexpr Case kCases[] = {{100, 0.5}, {600, 0.5}, {600, 0.05}, {1000, 0.9}};
    const double edge = 0.004;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz at level " << c.level);
        // The first two starts fall between samples, for example 0.1003 s at sample 4814.4. The
        // second mark is 20 ms long, just two cycles at 100 Hz.
        const std::vector<KeyedMark> wanted = {
            {0.1003, 0.1603, c.hz}, {0.21111, 0.23111, c.hz}, {0.5, 0.737, c.hz}};
        const std::vector<Mark> found = FindMarks(Keyed(wanted, 1.0, edge, c.level), kRate);
        ASSERT_EQ(found.size(), wanted.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].startSeconds, wanted[i].startSeconds, 0.01e-3);
            EXPECT_NEAR(found[i].endSeconds, wanted[i].endSeconds, 0.01e-3);
            EXPECT_NEAR(found[i].frequencyHz, c.hz, 0.02);
            // The tolerance is 1 % of the level, so the quiet case is held to the same relative
            // accuracy.
            EXPECT_NEAR(found[i].amplitude, c.level, 0.01 * c.level);
            // A linear edge goes from 10 % to 90 % in 80 % of its length.
            EXPECT_NEAR(found[i].riseSeconds, 0.8 * edge, 0.1e-3);
            EXPECT_NEAR(found[i].fallSeconds, 0.8 * edge, 0.1e-3);
        }
    }
}

TEST(MarkSpaceAnalyser, LeavesOutMarksCutOffByTheRecording)
{
    // The first mark begins before the recording and the last ends 0.1 s after it, so neither has
    // a measurable length and only the middle one may be reported.
    const std::vector<KeyedMark> wanted = {{-0.05, 0.05, 600}, {0.2, 0.3, 600}, {0.45, 0.6, 600}};
    const std::vector<Mark> found = FindMarks(Keyed(wanted, 0.5, 0.005), kRate);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].startSeconds, 0.2, 0.01e-3);
    // Pure silence and an empty recording give an empty result; the second call also uses the
    // overload for 16-bit samples.
    EXPECT_TRUE(FindMarks(std::vector<float>(48000, 0.0f), kRate).empty());
    EXPECT_TRUE(FindMarks(std::vector<std::int16_t>{}, kRate).empty());
}

TEST(MarkSpaceAnalyser, MarksOfKeyingPairEachOnWithTheNextOff)
{
    // Covers irregular keying: an off with no mark open, a second on at 1.05 while a mark is
    // sounding, and a second off at 1.2. The open mark keeps the start and frequency of its first
    // on, so the 800 Hz event leaves no trace.
    const std::vector<KeyingEvent> events = {{false, 0, 0.5}, {true, 600, 1.0}, {true, 800, 1.05},
                                             {false, 0, 1.1}, {false, 0, 1.2},  {true, 700, 2.0},
                                             {false, 0, 2.5}, {true, 600, 3.0}};
    const std::vector<KeyedMark> marks = MarksOfKeying(events);
    ASSERT_EQ(marks.size(), 2u); // the last on never ended
    // Exact comparison is possible because the instants are passed through without arithmetic.
    EXPECT_EQ(marks[0].startSeconds, 1.0);
    EXPECT_EQ(marks[0].endSeconds, 1.1);
    EXPECT_EQ(marks[0].frequencyHz, 600);
    EXPECT_EQ(marks[1].startSeconds, 2.0);
    EXPECT_EQ(marks[1].frequencyHz, 700);
}

TEST(MarkSpaceAnalyser, ComparesLengthsWhateverTheOrigins)
{
    // Only lengths are compared, so the recording may begin at 0.7 s while the keying begins at 10
    // s.
    const std::vector<KeyedMark> wanted = {{10.0, 10.05, 600}, {10.1, 10.25, 600}, {10.3, 10.35, 600}};
    std::vector<Mark> found(3);
    const double shift = 0.7; // the recording started elsewhere
    const double late = 0.001;
    found[0] = {shift + 0.0, shift + 0.05, 600.5, 0.003, 0.003, 0.5};
    // Starting late shortens this mark from 150 to 149 ms and lengthens the space before it from
    // 50 to 51 ms, so one displaced edge shows up as two errors of opposite sign.
    found[1] = {shift + 0.1 + late, shift + 0.25, 599.0, 0.003, 0.003, 0.5}; // starts 1 ms late
    found[2] = {shift + 0.3, shift + 0.35, 600.0, 0.003, 0.003, 0.5};
    const KeyingComparison result = CompareMarks(found, wanted);
    ASSERT_TRUE(result.mismatch.empty());
    ASSERT_EQ(result.markErrorsSeconds.size(), 3u);
    ASSERT_EQ(result.spaceErrorsSeconds.size(), 2u);
    EXPECT_NEAR(result.markErrorsSeconds[0], 0.0, 1e-9);
    // Errors are found minus wanted, so a mark that is too short gives a negative value.
    EXPECT_NEAR(result.markErrorsSeconds[1], -late, 1e-9);
    EXPECT_NEAR(result.spaceErrorsSeconds[0], late, 1e-9);
    EXPECT_NEAR(result.spaceErrorsSeconds[1], 0.0, 1e-9);
    // The summaries use absolute values: the largest error is +1 ms although the mark's own error
    // is -1 ms.
    EXPECT_NEAR(result.marks.largestSeconds, late, 1e-9);
    EXPECT_NEAR(result.marks.meanSeconds, late / 3.0, 1e-9);
    EXPECT_NEAR(result.spaces.meanSeconds, late / 2.0, 1e-9);
    EXPECT_NEAR(result.largestFrequencyErrorHz, 1.0, 1e-9);
    // The deviations are 0.5, 1.0 and 0 Hz, which average to 0.5.
    EXPECT_NEAR(result.meanFrequencyErrorHz, 0.5, 1e-9);
    EXPECT_NEAR(result.meanRiseSeconds, 0.003, 1e-12);

    // With unequal counts marks cannot be paired, and the comparison reports this as text in
    // mismatch.
    found.pop_back();
    const KeyingComparison short_ = CompareMarks(found, wanted);
    EXPECT_EQ(short_.mismatch, "the recording has 2 marks where 3 were keyed");
}

} // namespace
} // namespace platform
