/*
 * Checks the keyed sine source sample by sample against sines and envelopes worked out
 * independently in the tests. Most cases go through Render, which queues a list of tone commands
 * and then draws the output block by block; the cases about the queue and late commands drive an
 * Oscillator directly, because there the order of Schedule and Render calls matters. Command times
 * are sample positions counted from the first sample rendered, and may fall between samples. An
 * edge is centred on its command's time, so it begins half a ramp, 120 samples, earlier.
 */
#include "platform/core/Oscillator.h"

#include "platform/testing/MarkSpaceAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace platform {
namespace {

constexpr double kRate = 48000.0;
constexpr double kRamp = Oscillator::kRampSeconds * kRate; // 240 samples

// Queues every command before the first sample is drawn, so the list must fit the queue and each
// command must change something, or the check for Queued fails. The last block is cut to what is
// left: 6000 frames in blocks of 256 end with one of 112. A block of 0 would loop for ever.
std::vector<float> Render(const std::vector<ToneCommand>& commands, std::size_t frames,
                          std::size_t block = 256)
{
    Oscillator oscillator(kRate);
    for (const ToneCommand& command : commands)
        EXPECT_EQ(oscillator.Schedule(command), Oscillator::Scheduled::Queued);
    std::vector<float> out(frames);
    for (std::size_t done = 0; done < frames; done += block)
        oscillator.Render(out.data() + done, std::min(block, frames - done));
    return out;
}

// The clamp holds the curve at 0 before the edge and at 1 after it, so callers can pass any
// position without testing where the edge lies.
double RaisedCosine(double x)
{
    return 0.5 * (1.0 - std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)));
}

TEST(Oscillator, EdgesAreRaisedCosinesCentredOnTheirInstants)
{
    // From silence the tone starts at phase zero where its edge starts, so the envelope can be read off
    // every sample by dividing out the known sine.
    constexpr double kOn = 1000.3, kOff = 4000.7;
    constexpr std::uint16_t kHz = 600;
    const std::vector<float> out = Render({{true, kHz, kOn}, {false, 0, kOff}}, 6000);
    const double step = 2.0 * std::numbers::pi * kHz / kRate;
    // With kOn at 1000.3 the edge begins at 880.3, so samples 0 to 880 must be exactly zero and
    // 881 is the first that may sound.
    const double start = kOn - kRamp / 2.0;
    int checked = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double n = static_cast<double>(i);
        const double carrier = std::sin(step * (n - start));
        // Rise minus fall gives the whole envelope in one expression: 0 before the mark, 1 within
        // it, and 0 again once the falling edge ends at 4120.7.
        const double wanted =
            RaisedCosine((n - start) / kRamp) - RaisedCosine((n - (kOff - kRamp / 2.0)) / kRamp);
        if (n < start) {
            ASSERT_EQ(out[i], 0.0f) << "sample " << i;
            continue;
        }
        // Near a zero crossing the division would magnify float rounding beyond the tolerance, so
        // those samples are passed over.
        if (std::abs(carrier) < 0.3)
            continue;
        ASSERT_NEAR(out[i] / (Oscillator::kAmplitude * carrier), wanted, 1e-4) << "sample " << i;
        ++checked;
    }
    // Guards against the skips leaving too little to compare; roughly four fifths of the samples
    // after the start should count.
    EXPECT_GT(checked, 3000);
    // The 50 % points are the instants themselves.
    EXPECT_DOUBLE_EQ(RaisedCosine((kOn - start) / kRamp), 0.5);
}

TEST(Oscillator, RenderingDoesNotDependOnTheBuffers)
{
    const std::vector<ToneCommand> keying = {{true, 600, 500.5},
                                             {false, 0, 3000.25},
                                             {true, 700, 3700.0},
                                             {true, 1000, 9000.9},
                                             {false, 0, 60000.1}};
    const std::vector<float> whole = Render(keying, 70000, 70000);
    // Blocks of 1, 7 and 120 split the 240-sample edges over several calls, and 997 and 4096 leave
    // a short last block. The comparison has no tolerance: even a last-bit difference fails.
    for (std::size_t block : {1u, 7u, 120u, 997u, 4096u}) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        EXPECT_EQ(Render(keying, 70000, block), whole);
    }
}

TEST(Oscillator, ALongToneKeepsItsPhaseAndLevel)
{
    // Two minutes of one tone: each sample is the exact sine to within float precision, however far
    // from the start, so the phasor neither drifts in phase nor grows or shrinks.
    constexpr double kOn = 1000.3;
    constexpr std::uint16_t kHz = 733;
    constexpr std::size_t kFrames = 120 * 48000;
    const std::vector<float> out = Render({{true, kHz, kOn}}, kFrames, 997);
    const double step = 2.0 * std::numbers::pi * kHz / kRate;
    const double start = kOn - kRamp / 2.0;
    double largest = 0.0;
    // Starts at sample 1240, clear of the edge that ends at 1120.3, so the expected signal needs
    // no envelope. Keeping just the largest error gives one failure message instead of possibly
    // millions.
    for (std::size_t i = static_cast<std::size_t>(kOn + kRamp); i < kFrames; ++i) {
        const double wanted = Oscillator::kAmplitude * std::sin(step * (static_cast<double>(i) - start));
        largest = std::max(largest, std::abs(static_cast<double>(out[i]) - wanted));
    }
    EXPECT_LT(largest, 1e-6);
}

// Nothing is rendered between the calls, so a command has to be compared with the last one queued,
// not with what is sounding. A new pitch during a tone counts as a change, while the same pitch
// again does not.
TEST(Oscillator, CommandsThatChangeNothingAreIgnored)
{
    Oscillator oscillator(kRate);
    EXPECT_EQ(oscillator.Schedule({false, 0, 100.0}), Oscillator::Scheduled::Ignored);
    EXPECT_EQ(oscillator.Schedule({true, 600, 300.0}), Oscillator::Scheduled::Queued);
    EXPECT_EQ(oscillator.Schedule({true, 600, 400.0}), Oscillator::Scheduled::Ignored);
    EXPECT_EQ(oscillator.Schedule({true, 800, 500.0}), Oscillator::Scheduled::Queued);
    EXPECT_EQ(oscillator.Schedule({false, 0, 900.0}), Oscillator::Scheduled::Queued);
    EXPECT_EQ(oscillator.Schedule({false, 0, 950.0}), Oscillator::Scheduled::Ignored);
    EXPECT_FALSE(oscillator.ScheduledOn());
}

TEST(Oscillator, FullQueueRefusesUntilRenderingPlaysSome)
{
    Oscillator oscillator(kRate);
    // On and off alternate because a repeated state would be ignored and take no place in the
    // queue.
    for (std::size_t i = 0; i < Oscillator::kCapacity; ++i)
        ASSERT_EQ(oscillator.Schedule({i % 2 == 0, 600, 1000.0 * static_cast<double>(i + 1)}),
                  Oscillator::Scheduled::Queued);
    EXPECT_EQ(oscillator.Schedule({true, 600, 1.0e6}), Oscillator::Scheduled::Full);
    // These 2000 samples pass the edge starts of the first two commands, at 880 and 1880, which
    // frees room.
    std::vector<float> out(2000);
    oscillator.Render(out.data(), out.size());
    // The refused command is offered again unchanged. A refusal must therefore leave the scheduled
    // state alone; had it been recorded as on, this call would return Ignored.
    EXPECT_EQ(oscillator.Schedule({true, 600, 1.0e6}), Oscillator::Scheduled::Queued);
}

TEST(Oscillator, ALateCommandStartsItsEdgeAtOnce)
{
    Oscillator oscillator(kRate);
    std::vector<float> out(1000);
    oscillator.Render(out.data(), out.size());
    // Its edge should have begun 380 samples ago; it begins now and keeps its full length.
    ASSERT_EQ(oscillator.Schedule({true, 600, 740.0}), Oscillator::Scheduled::Queued);
    oscillator.Render(out.data(), out.size());
    float peakAfterEdge = 0.0f;
    // Index 0 here is sample 1000 of the stream. The edge fills indexes 0 to 239, so from 300 on
    // the tone must be at full level.
    for (std::size_t i = 300; i < 1000; ++i)
        peakAfterEdge = std::max(peakAfterEdge, std::abs(out[i]));
    EXPECT_NEAR(peakAfterEdge, Oscillator::kAmplitude, 1e-3);
    float peakInEdge = 0.0f;
    // A quarter of the way into the edge the envelope has reached only 0.5 * (1 - cos 45°), about
    // 0.15. An edge cut short to catch up would exceed the limit of 0.2.
    for (std::size_t i = 0; i < 60; ++i)
        peakInEdge = std::max(peakInEdge, std::abs(out[i]));
    EXPECT_LT(peakInEdge, 0.2f * Oscillator::kAmplitude);
}

TEST(Oscillator, RepitchIsPhaseContinuousWithoutAGap)
{
    constexpr double kChange = 10000.37;
    const std::vector<float> out =
        Render({{true, 600, 1000.0}, {true, 1000, kChange}, {false, 0, 20000.0}}, 22000);
    // No step: between samples the signal moves no more than a 1000 Hz sine can.
    const double largestStep = Oscillator::kAmplitude * 2.0 * std::sin(std::numbers::pi * 1000.0 / kRate);
    // The range keeps clear of the first edge, which ends at 1120, and of the last, which begins
    // at 19880.
    for (std::size_t i = 2000; i + 1 < 19000; ++i)
        ASSERT_LE(std::abs(out[i + 1] - out[i]), largestStep * 1.0001) << "sample " << i;
    // No gap: every half period around the change still reaches full level.
    for (std::size_t from = 9000; from < 11000; from += 40) {
        // Half a period is 40 samples at 600 Hz and 24 at 1000 Hz, so a 40-sample window holds a
        // crest at either pitch.
        float peak = 0.0f;
        for (std::size_t i = from; i < from + 40; ++i)
            peak = std::max(peak, std::abs(out[i]));
        ASSERT_GT(peak, 0.95f * Oscillator::kAmplitude) << "from sample " << from;
    }
    // One mark, at the old pitch before the change and the new one after it.
    const std::vector<Mark> marks = FindMarks(out, kRate);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].endSeconds - marks[0].startSeconds, 19000.0 / kRate, 0.05 / kRate);
    // Both pieces stay about 500 samples away from the change, so each holds a single pitch.
    const std::vector<float> before(out.begin() + 2000, out.begin() + 9500);
    const std::vector<float> after(out.begin() + 10500, out.begin() + 19000);
    int upBefore = 0, upAfter = 0;
    for (std::size_t i = 0; i + 1 < before.size(); ++i)
        upBefore += before[i] < 0.0f && before[i + 1] >= 0.0f;
    for (std::size_t i = 0; i + 1 < after.size(); ++i)
        upAfter += after[i] < 0.0f && after[i + 1] >= 0.0f;
    // Upward zero crossings count periods: 7500 samples at 600 Hz make 93.75 and 8500 at 1000 Hz
    // make 177.1. The tolerance of 1 covers where in a period the piece begins.
    EXPECT_NEAR(upBefore, 600.0 * before.size() / kRate, 1.0);
    EXPECT_NEAR(upAfter, 1000.0 * after.size() / kRate, 1.0);
}

} // namespace
} // namespace platform
