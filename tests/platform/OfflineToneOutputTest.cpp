/*
 * Keys short tones into an OfflineToneOutput, renders them to samples and measures the result with
 * FindMarks, so the checks are on the sound and not on the recorded events. The tests cover the
 * lengths and edges of marks, the lowest pitch that sounds, the origin of a rendering, and a WAV
 * file read back. ToneOn and ToneOff carry their own instants, so nothing here waits for real
 * time.
 */
#include "platform/core/OfflineToneOutput.h"

#include "platform/core/Oscillator.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

constexpr double kRate = OfflineToneOutput::kSampleRateHz;
// About 20.8 microseconds. The timing checks allow a tenth of it, so an edge rounded to the
// nearest sample would usually fail them.
constexpr double kOneSample = 1.0 / kRate;

TEST(OfflineToneOutput, MarksAndSpacesKeepTheirNominalLengths)
{
    struct Case
    {
        std::uint16_t hz;
        double markMs, spaceMs;
    };
    // Instants off the sample grid on purpose; the shortest lengths are shorter than an edge.
    constexpr Case kCases[] = {{600, 79.0, 79.0},  {600, 20.0, 20.0},      {100, 60.0, 140.0},
                               {1000, 10.0, 10.0}, {600, 237.013, 2735.0}, {700, 4.0, 3.0},
                               {900, 2.0, 6.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, mark " << c.markMs << " ms, space " << c.spaceMs);
        OfflineToneOutput output;
        // At 48000 samples a second this is sample 4800590.4, so the first edge falls between two
        // samples.
        double t = 100.0123;
        for (int i = 0; i < 4; ++i) {
            output.ToneOn(c.hz, platform::ClockInstant(t));
            t += c.markMs / 1000.0;
            output.ToneOff(platform::ClockInstant(t));
            t += c.spaceMs / 1000.0;
        }
        const std::vector<Mark> marks = FindMarks(output.RenderAll(0.05), kRate);
        // Must stop the test on failure, since marks[1] is read below.
        ASSERT_EQ(marks.size(), 4u);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_NEAR(marks[i].endSeconds - marks[i].startSeconds, c.markMs / 1000.0, 0.1 * kOneSample);
            if (i > 0) {
                EXPECT_NEAR(marks[i].startSeconds - marks[i - 1].endSeconds, c.spaceMs / 1000.0,
                            0.1 * kOneSample);
            }
            // RenderAll's lead puts the first mark 0.05 s into the samples. With 79 ms marks and
            // spaces the third starts at 0.05 + 2 * 0.158 = 0.366 s. Measuring from the start also
            // catches small errors that add up.
            EXPECT_NEAR(marks[i].startSeconds, 0.05 + i * (c.markMs + c.spaceMs) / 1000.0, 0.1 * kOneSample);
            // A 2 ms mark at 900 Hz holds under two cycles, too few to measure the pitch to 0.01
            // Hz.
            if (c.markMs >= 10.0) {
                EXPECT_NEAR(marks[i].frequencyHz, c.hz, 0.01);
            }
        }
        // Full 5 ms edges where there is room, shorter ones where there is not.
        const double edge = std::min({Oscillator::kRampSeconds, c.markMs / 1000.0, c.spaceMs / 1000.0});
        // A raised cosine passes 10% where the cosine is 0.8 and 90% where it is -0.8, which is
        // about 0.59 of the edge: 2.95 ms of a full 5 ms, or 1.77 ms when a 3 ms space limits it.
        const double raisedCosine1090 = (std::acos(-0.8) - std::acos(0.8)) / std::acos(-1.0);
        EXPECT_NEAR(marks[1].riseSeconds, raisedCosine1090 * edge, 0.03e-3);
        EXPECT_NEAR(marks[1].fallSeconds, raisedCosine1090 * edge, 0.03e-3);
    }
}

TEST(OfflineToneOutput, IgnoresFrequenciesOf18HzAndBelow)
{
    OfflineToneOutput output;
    output.ToneOn(18, platform::ClockInstant(1.0));
    output.ToneOff(platform::ClockInstant(1.1));
    output.ToneOn(19, platform::ClockInstant(1.2));
    output.ToneOff(platform::ClockInstant(1.3));
    // The 18 Hz "on" leaves no event, but the "off" after it is still recorded: off, on, off.
    ASSERT_EQ(output.Events().size(), 3u);
    const std::vector<float> samples = output.Render(0.9, 1.4);
    // Takes clock times and turns them into indexes from the rendering's origin, 0.9, so 1.2
    // becomes about sample 14400. Both times must lie within the rendered 0.9 to 1.4.
    const auto loud = [&samples](double from, double to) {
        float peak = 0.0f;
        for (auto i = static_cast<std::size_t>((from - 0.9) * kRate);
             i < static_cast<std::size_t>((to - 0.9) * kRate); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak > 0.1f;
    };
    EXPECT_FALSE(loud(0.9, 1.19));
    EXPECT_TRUE(loud(1.2, 1.3));
}

TEST(OfflineToneOutput, RendersFromTheOriginItIsGiven)
{
    OfflineToneOutput output;
    output.ToneOn(600, platform::ClockInstant(10.0));
    output.ToneOff(platform::ClockInstant(10.1));
    const std::vector<float> afterTheMark = output.Render(10.2, 11.0);
    // 0.8 s at 48000 samples a second: the length follows the span asked for, even when no tone
    // falls in it.
    EXPECT_EQ(afterTheMark.size(), 38400u);
    EXPECT_TRUE(FindMarks(afterTheMark, kRate).empty());
    const std::vector<Mark> marks = FindMarks(output.Render(9.5, 11.0), kRate);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].startSeconds, 0.5, 0.1 * kOneSample);
    // With no events there is not even the lead of silence.
    EXPECT_TRUE(OfflineToneOutput().RenderAll(1.0).empty());
}

TEST(OfflineToneOutput, WritesAWavFileThatReadsBackTheSame)
{
    OfflineToneOutput output;
    output.ToneOn(600, platform::ClockInstant(0.0));
    output.ToneOff(platform::ClockInstant(0.051));
    output.ToneOn(600, platform::ClockInstant(0.102));
    output.ToneOff(platform::ClockInstant(0.255));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "vntl-offline-test.wav";
    const WavWriteResult written = output.WriteWav(path.string(), 0.02);
    ASSERT_TRUE(written.ok) << written.error;

    // The same lead as given to WriteWav, or the samples would not line up.
    const std::vector<std::int16_t> wanted = ToPcm16(output.RenderAll(0.02));
    // A 44-byte header, then two bytes for each sample of the single channel.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * wanted.size());
    const WavReadResult read = ReadWav(path.string());
    ASSERT_TRUE(read.audio) << read.error;
    EXPECT_EQ(read.audio->sampleRateHz, 48000);
    EXPECT_EQ(read.audio->samples, wanted);
    const std::vector<Mark> marks = FindMarks(read.audio->samples, read.audio->sampleRateHz);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0].endSeconds - marks[0].startSeconds, 0.051, 0.1 * kOneSample);
    EXPECT_NEAR(marks[1].endSeconds - marks[1].startSeconds, 0.153, 0.1 * kOneSample);
    std::filesystem::remove(path);
}

} // namespace
} // namespace platform
