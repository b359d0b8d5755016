/*
 * Renders key edges to audio with SidetoneAudio and finds the tones again with FindMarks, to
 * compare their times and pitch with the keying.
 */
#include "keying/SidetoneRecording.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <gtest/gtest.h>

namespace {

using keying::AtSeconds;
using keying::KeyEdge;

TEST(SidetoneRecording, SoundsEveryMarkAsKeyed)
{
    // An "N" and an "E" as a learner keyed them, far from the clock's origin.
    const keying::Instant t = AtSeconds(3600.0);
    const std::vector<KeyEdge> edges = {{true, t},
                                        {false, t + keying::Seconds(0.200)},
                                        {true, t + keying::Seconds(0.270)},
                                        {false, t + keying::Seconds(0.330)},
                                        {true, t + keying::Seconds(0.550)},
                                        {false, t + keying::Seconds(0.610)}};
    const platform::WavAudio audio = keying::SidetoneAudio(edges, 700, 48000);
    EXPECT_EQ(audio.sampleRateHz, 48000);
    // A quarter of a second of silence stands before the first mark and after the last, 1.11 s in
    // all.
    EXPECT_NEAR(static_cast<double>(audio.samples.size()) / 48000, 0.25 + 0.610 + 0.25, 1e-3);
    const std::vector<platform::Mark> marks = platform::FindMarks(audio.samples, 48000);
    // Times count from the first key-down, plus the lead-in: the mark keyed at 0.55 s sounds at
    // 0.80 s.
    const double expected[][2] = {{0.25, 0.45}, {0.52, 0.58}, {0.80, 0.86}};
    ASSERT_EQ(marks.size(), std::size(expected));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(marks[i].startSeconds, expected[i][0], 0.001);
        EXPECT_NEAR(marks[i].endSeconds, expected[i][1], 0.001);
        EXPECT_NEAR(marks[i].frequencyHz, 700, 5);
    }
}

TEST(SidetoneRecording, NothingKeyedIsNoAudio)
{
    EXPECT_TRUE(keying::SidetoneAudio({}, 700, 48000).samples.empty());
    // A key-up without a key-down makes no mark, and then the silence around the marks is left out
    // too.
    EXPECT_TRUE(keying::SidetoneAudio({{false, AtSeconds(10)}}, 700, 48000).samples.empty());
}

} // namespace
