// Standard PARIS timing and an imperfect fist, measured on the keying the elements make.

#include "engine/CodeEngine.h"
#include "engine/TimingModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

/// The lengths, in seconds, of the marks and the silences between them, in order.
struct MarksAndSpaces
{
    std::vector<double> marks;
    std::vector<double> spaces;
};

MarksAndSpaces Measure(const engine::Piece& piece)
{
    MarksAndSpaces out;
    const platform::Keying& events = *piece.keying;
    for (std::size_t i = 0; i + 1 < events.size(); ++i)
        (events[i].on ? out.marks : out.spaces).push_back(events[i + 1].atSeconds - events[i].atSeconds);
    return out;
}

/// "PARIS " as the text sender keys it: each character's elements, a character gap after each and the
/// word gap of the space after the last.
void Paris(engine::CodeEngine& code)
{
    const char* letters[] = {".--.", ".-", ".-.", "..", "..."};
    for (const char* letter : letters) {
        for (const char* e = letter; *e != '\0'; ++e)
            *e == '.' ? code.SendDot() : code.SendDash();
        code.CharacterGap();
    }
    code.WordGap();
    code.SendDot(); // the word gap is read as the silence before this mark
}

TEST(StandardTiming, MarksAndGapsFollowParisAndTheArrlStretch)
{
    struct Case
    {
        std::int16_t code, chr;
    };
    constexpr Case kCases[] = {{13, 13}, {20, 20}, {50, 50}, {5, 18}, {10, 25}, {3, 10}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.code << "/" << c.chr);
        engine::CodeAttributes a;
        engine::Update_Code_Attributes(a, c.code, c.chr);
        a.CodeSpeed = c.code;
        a.CharSpeed = c.chr;
        a.StandardTiming = true;
        const MarksAndSpaces got = Measure(engine::PlanPiece(a, Paris));
        // The rule: a dot of 1.2 / c seconds; gaps of the word at the code speed s take what the 31 dots
        // of marks and element gaps leave of 60 / s seconds, 3/19 of it for a character gap and 7/19
        // for a word gap (at s = c, 3 and 7 dots).
        const double dot = 1.2 / c.chr;
        const double gaps = 60.0 / c.code - 31.0 * dot;
        const std::vector<double> marks = {dot, 3 * dot, 3 * dot, dot, dot, 3 * dot, dot, 3 * dot,
                                           dot, dot,     dot,     dot, dot, dot,     dot};
        ASSERT_EQ(got.marks.size(), marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
            EXPECT_NEAR(got.marks[i], marks[i], 1e-9) << "mark " << i;
        // The silences: element gaps within a letter, character gaps between letters, the word gap last.
        const std::vector<int> kinds = {1, 1, 1, 3, 1, 3, 1, 1, 3, 1, 3, 1, 1, 7}; // 1, 3: dots; 7: word
        ASSERT_EQ(got.spaces.size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const double want = kinds[i] == 1 ? dot : kinds[i] == 3 ? 3.0 * gaps / 19.0 : 7.0 * gaps / 19.0;
            EXPECT_NEAR(got.spaces[i], want, 1e-9) << "space " << i;
        }
        // The whole word with its word gap lasts 60 / s seconds: s words a minute.
        const double word = std::accumulate(got.marks.begin(), got.marks.end() - 1, 0.0) +
                            std::accumulate(got.spaces.begin(), got.spaces.end(), 0.0);
        EXPECT_NEAR(word, 60.0 / c.code, 1e-9);
    }
}

TEST(StandardTiming, TheDelayFactorStretchesItAndTheModelStaysTheDefault)
{
    engine::CodeAttributes a;
    engine::Update_Code_Attributes(a, 20, 20);
    a.CodeSpeed = 20;
    a.CharSpeed = 20;
    // The default: the seed's model, whole milliseconds (a dot of round(1025 / 20) = 51 ms).
    EXPECT_FALSE(a.StandardTiming);
    EXPECT_NEAR(Measure(engine::PlanPiece(a, Paris)).marks.front(), 0.051, 1e-12);
    a.StandardTiming = true;
    a.DelayForFastCPU = 1.5;
    const MarksAndSpaces got = Measure(engine::PlanPiece(a, Paris));
    EXPECT_NEAR(got.marks.front(), 1.5 * 0.060, 1e-9);
    EXPECT_NEAR(got.spaces.back(), 1.5 * 7 * 0.060, 1e-9);
}

TEST(Fist, JitterSpreadsTheLengthsAndAWeightLengthensTheDashes)
{
    engine::CodeAttributes a;
    engine::Update_Code_Attributes(a, 20, 20);
    a.StandardTiming = true;
    a.CodeSpeed = 20;
    a.CharSpeed = 20;
    const auto many = [](engine::CodeEngine& code) {
        for (int i = 0; i < 400; ++i) {
            code.SendDot();
            code.SendDash();
        }
    };
    struct Case
    {
        double jitter;
        double ratio;
    };
    constexpr Case kCases[] = {{0.0, 3.5}, {0.1, 3.0}, {0.05, 2.5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.jitter << ", " << c.ratio);
        a.FistJitter = c.jitter;
        a.FistDashRatio = c.ratio;
        const MarksAndSpaces got = Measure(engine::PlanPiece(a, many));
        std::vector<double> dots, dashes;
        for (std::size_t i = 0; i < got.marks.size(); ++i)
            (i % 2 == 0 ? dots : dashes).push_back(got.marks[i]);
        const auto mean = [](const std::vector<double>& v) {
            return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        };
        const auto spread = [&](const std::vector<double>& v) {
            const double m = mean(v);
            double sum = 0.0;
            for (const double x : v)
                sum += (x - m) * (x - m);
            return std::sqrt(sum / static_cast<double>(v.size())) / m;
        };
        EXPECT_NEAR(mean(dashes) / mean(dots), c.ratio, 0.05 * c.ratio);
        EXPECT_NEAR(spread(dots), c.jitter, 0.2 * c.jitter + 1e-9);
        EXPECT_NEAR(spread(got.spaces), c.jitter, 0.2 * c.jitter + 1e-9);
    }
    // The roughest fist with the lightest dashes still keeps every dot shorter than every dash.
    a.FistJitter = 0.5;
    a.FistDashRatio = 2.0;
    const MarksAndSpaces rough = Measure(engine::PlanPiece(a, many));
    double longestDot = 0.0, shortestDash = 1e9;
    for (std::size_t i = 0; i < rough.marks.size(); ++i)
        (i % 2 == 0) ? void(longestDot = std::max(longestDot, rough.marks[i]))
                     : void(shortestDash = std::min(shortestDash, rough.marks[i]));
    EXPECT_LT(longestDot, shortestDash);
    // The same seed keys the same; another seed otherwise.
    a.FistJitter = 0.1;
    const std::vector<double> first = Measure(engine::PlanPiece(a, many)).marks;
    EXPECT_EQ(Measure(engine::PlanPiece(a, many)).marks, first);
    a.FistSeed = 2;
    EXPECT_NE(Measure(engine::PlanPiece(a, many)).marks, first);
}

TEST(Chirp, EachMarkStartsAboveTheToneAndSettlesOnItWithoutChangingTheTiming)
{
    engine::CodeAttributes a;
    engine::Update_Code_Attributes(a, 20, 20);
    a.FreqOfTone = 600;
    const auto dotDash = [](engine::CodeEngine& code) {
        code.SendDot();
        code.SendDash();
    };
    const engine::Piece clean = engine::PlanPiece(a, dotDash);
    a.ChirpHz = 30.0;
    const engine::Piece chirped = engine::PlanPiece(a, dotDash);
    // The marks and spaces stay as they were: a chirp changes the pitch, never the keying's instants.
    std::vector<double> onsets, offs;
    for (const platform::KeyingEvent& e : *clean.keying)
        (e.on ? onsets : offs).push_back(e.atSeconds);
    EXPECT_EQ(chirped.lengthSeconds, clean.lengthSeconds);
    // Each mark: 630 Hz at its start, then lower steps, 600 Hz within 20 ms and before its end.
    std::vector<std::vector<std::pair<double, int>>> marks;
    for (const platform::KeyingEvent& e : *chirped.keying) {
        if (!e.on)
            continue;
        if (marks.empty() || std::find(onsets.begin(), onsets.end(), e.atSeconds) != onsets.end())
            marks.emplace_back();
        marks.back().emplace_back(e.atSeconds, e.frequencyHz);
    }
    ASSERT_EQ(marks.size(), 2u);
    for (std::size_t m = 0; m < marks.size(); ++m) {
        SCOPED_TRACE(m);
        const auto& steps = marks[m];
        ASSERT_GE(steps.size(), 2u);
        EXPECT_EQ(steps.front().first, onsets[m]);
        EXPECT_EQ(steps.front().second, 630);
        EXPECT_EQ(steps.back().second, 600);
        EXPECT_LE(steps.back().first - onsets[m], 0.020 + 1e-12);
        EXPECT_LT(steps.back().first, offs[m]);
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_LT(steps[i].second, steps[i - 1].second) << "the pitch only falls";
    }
    std::vector<double> chirpedOffs;
    for (const platform::KeyingEvent& e : *chirped.keying)
        if (!e.on)
            chirpedOffs.push_back(e.atSeconds);
    EXPECT_EQ(chirpedOffs, offs);
}

} // namespace
