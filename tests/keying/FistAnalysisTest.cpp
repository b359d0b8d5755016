#include "keying/FistAnalysis.h"
#include "keying/KeyDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using keying::AtSeconds;
using keying::Seconds;

// "AN A", a break, "E", keyed at a dot of 100 ms with known errors (milliseconds from the start):
//   A: dot 90, gap 110, dash 330; character gap 310
//   N: dash 270, gap 90, dot 110; word gap 730
//   A: dot 100, gap 100, dash 300; a break of 2 000
//   E: dot 100
// Marks and element gaps add up to 1 600 ms over 16 dots: the sender's dot is 100 ms.
struct Mark
{
    double DownMs, UpMs;
};
constexpr Mark kFixture[] = {{0, 90},      {200, 530},   {840, 1110}, {1200, 1310},
                             {2040, 2140}, {2240, 2540}, {4540, 4640}};

std::vector<keying::KeyedCharacter> KeyedFixture()
{
    const keying::Instant start = AtSeconds(86'400.125);
    keying::KeyDecoder decoder(12);
    for (const Mark& m : kFixture) {
        decoder.KeyDown(start + Seconds(m.DownMs / 1000));
        decoder.KeyUp(start + Seconds(m.UpMs / 1000));
    }
    decoder.Finish();
    return decoder.Characters();
}

TEST(FistAnalysis, MeasuresTheFixtureAgainstTheTimingModel)
{
    const std::vector<keying::KeyedCharacter> keyed = KeyedFixture();
    ASSERT_EQ(keyed.size(), 4u);
    EXPECT_EQ(keyed[0].Text + keyed[1].Text + keyed[2].Text + keyed[3].Text, "ANAE");

    const keying::FistFigures f = keying::AnalyseFist(keyed, 2);
    EXPECT_NEAR(f.Dot.count(), 0.100, 1e-9);
    EXPECT_NEAR(f.WordsPerMinute, 12.0, 1e-6);
    struct Expected
    {
        const char* name;
        keying::Spread actual;
        int count;
        double mean, deviation;
    };
    const Expected spreads[] = {
        {"dots", f.Dots, 4, 1.0, 0.0816497},          {"dashes", f.Dashes, 3, 3.0, 0.3},
        {"element gaps", f.ElementGaps, 3, 1.0, 0.1}, {"character gaps", f.CharacterGaps, 1, 3.1, 0.0},
        {"word gaps", f.WordGaps, 1, 7.3, 0.0},
    };
    for (const Expected& e : spreads) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.actual.Count, e.count);
        EXPECT_NEAR(e.actual.MeanDots, e.mean, 1e-6);
        EXPECT_NEAR(e.actual.DeviationDots, e.deviation, 1e-6);
    }
    EXPECT_NEAR(f.DashDotRatio, 3.0, 1e-6);

    // N is off by 0.3 + 0.1 + 0.1 dots over three parts, A by 0.5 over six, E not at all.
    ASSERT_EQ(f.Worst.size(), 2u);
    EXPECT_EQ(f.Worst[0].Text, "N");
    EXPECT_NEAR(f.Worst[0].MeanErrorDots, 0.5 / 3, 1e-6);
    EXPECT_EQ(f.Worst[1].Text, "A");
    EXPECT_EQ(f.Worst[1].Keyed, 2);
    EXPECT_NEAR(f.Worst[1].MeanErrorDots, 0.5 / 6, 1e-6);

    // The bars of lengths off a bar's edge: the 0.9 dot, the 2.7 and 3.3 dashes; the 0.9 element gap,
    // the 3.1 character gap and the 7.3 word gap. The break is in no bar.
    ASSERT_EQ(f.MarkHistogram.size(), keying::kHistogramBins);
    EXPECT_EQ(f.MarkHistogram[3], 1);
    EXPECT_EQ(f.MarkHistogram[10], 1);
    EXPECT_EQ(f.MarkHistogram[13], 1);
    EXPECT_EQ(f.GapHistogram[3], 1);
    EXPECT_EQ(f.GapHistogram[12], 1);
    EXPECT_EQ(f.GapHistogram[29], 1);
    int marks = 0, gaps = 0;
    for (std::size_t i = 0; i < keying::kHistogramBins; ++i) {
        marks += f.MarkHistogram[i];
        gaps += f.GapHistogram[i];
    }
    EXPECT_EQ(marks, 7);
    EXPECT_EQ(gaps, 5);
}

TEST(FistAnalysis, PutsLengthsPastTheLastBarIntoIt)
{
    // A dash held for six seconds (a stuck key) among thirty dots of 100 ms.
    keying::KeyedCharacter dot;
    dot.Text = "E";
    dot.Pattern = ".";
    dot.Marks = {Seconds(0.1)};
    std::vector<keying::KeyedCharacter> keyed(30, dot);
    keying::KeyedCharacter stuck;
    stuck.Text = "T";
    stuck.Pattern = "-";
    stuck.Marks = {Seconds(6.0)};
    keyed.push_back(stuck);
    const keying::FistFigures f = keying::AnalyseFist(keyed, 6);
    EXPECT_EQ(f.MarkHistogram.back(), 1);
    EXPECT_EQ(f.Worst.front().Text, "T");
}

TEST(FistAnalysis, RatioNeedsDotsAndDashes)
{
    keying::KeyedCharacter dash;
    dash.Text = "T";
    dash.Pattern = "-";
    dash.Marks = {Seconds(0.3)};
    const keying::FistFigures f = keying::AnalyseFist({dash, dash}, 6);
    EXPECT_FALSE(f.Empty());
    EXPECT_EQ(f.Dashes.Count, 2);
    EXPECT_EQ(f.DashDotRatio, 0.0);
}

TEST(FistAnalysis, NothingKeyedGivesEmptyFigures)
{
    const keying::FistFigures f = keying::AnalyseFist({}, 6);
    EXPECT_TRUE(f.Empty());
    EXPECT_EQ(f.WordsPerMinute, 0.0);
    EXPECT_TRUE(f.Worst.empty());
}

} // namespace
