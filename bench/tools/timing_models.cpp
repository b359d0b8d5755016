// The marks and spaces of rendered "PARIS" words against the formulas of the two timing models, as
// heard: the samples are those the sound output plays, and the marks are found in them at the 50 % points
// of their edges. Prints, as "figure: value unit", the largest errors of standard PARIS timing against
// 1200/W ms at several speeds (Farnsworth included), and of the seed's model with an exact fist against
// its five durations.
//
//   timing_models [WORDS]      WORDS "PARIS" words at each speed (default 20)

#include "engine/TimingModel.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "rendering/AudioExport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Samples final : public rendering::SampleSink
{
public:
    void Write(std::span<const float> samples) override
    {
        all.insert(all.end(), samples.begin(), samples.end());
    }
    void WriteSilence(std::size_t frames) override { all.insert(all.end(), frames, 0.0f); }
    std::vector<float> all;
};

/// The marks that "PARIS " repeated asks for, from the lengths of a dot, a dash, and the element,
/// character and word gaps (each the whole silence), in seconds.
std::vector<platform::KeyedMark> Expected(int words, double dot, double dash, double element,
                                          double character, double word)
{
    const char* letters[] = {".--.", ".-", ".-.", "..", "..."};
    std::vector<platform::KeyedMark> marks;
    double at = 0.0;
    for (int w = 0; w < words; ++w) {
        for (int l = 0; l < 5; ++l) {
            for (const char* e = letters[l]; *e != '\0'; ++e) {
                const double length = *e == '.' ? dot : dash;
                marks.push_back({at, at + length, 0});
                at += length + element;
            }
            at += (l == 4 ? word : character) - element;
        }
    }
    return marks;
}

/// The largest mark and space errors of rendering words at the speeds, in milliseconds.
platform::KeyingComparison Measure(const engine::CodeAttributes& attributes, int words,
                                   const std::vector<platform::KeyedMark>& expected)
{
    std::vector<std::string> lines;
    std::string line;
    for (int w = 0; w < words; ++w)
        line += w + 1 < words ? "PARIS " : "PARIS";
    lines.push_back(line);
    rendering::LinesInMemory text(lines);
    rendering::RenderSettings settings;
    settings.attributes = attributes;
    Samples sink;
    if (rendering::RenderText(text, settings, 48000, sink, {}, {}) != rendering::RenderOutcome::Done) {
        std::fprintf(stderr, "timing_models: the rendering failed\n");
        std::exit(1);
    }
    const platform::KeyingComparison comparison =
        platform::CompareMarks(platform::FindMarks(sink.all, 48000.0), expected);
    if (!comparison.mismatch.empty()) {
        std::fprintf(stderr, "timing_models: %s\n", comparison.mismatch.c_str());
        std::exit(1);
    }
    return comparison;
}

struct Speeds
{
    std::int16_t code, chr;
};

engine::CodeAttributes AttributesAt(const Speeds& s, bool standard)
{
    engine::CodeAttributes a;
    engine::Update_Code_Attributes(a, s.code, s.chr);
    a.CodeSpeed = s.code;
    a.CharSpeed = s.chr;
    a.StandardTiming = standard;
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    const int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    constexpr Speeds kSpeeds[] = {{5, 18}, {10, 25}, {13, 13}, {20, 20}, {25, 35}, {35, 35}, {50, 50}};
    double largestMark = 0.0;
    double largestSpace = 0.0;
    for (const Speeds& s : kSpeeds) {
        const engine::CodeAttributes a = AttributesAt(s, true);
        // The formulas: PARIS timing at the character speed, the gaps of the ARRL's Farnsworth timing.
        const double dot = 1.2 / s.chr;
        const double gaps = (60.0 * s.chr - 37.2 * s.code) / (s.code * s.chr);
        const double character = s.code < s.chr ? 3.0 * gaps / 19.0 : 3.0 * dot;
        const double word = s.code < s.chr ? 7.0 * gaps / 19.0 : 7.0 * dot;
        const platform::KeyingComparison c =
            Measure(a, words, Expected(words, dot, 3.0 * dot, dot, character, word));
        std::printf("standard timing %d/%d wpm, largest mark error against 1200/W: %.4f ms\n", s.code, s.chr,
                    c.marks.largestSeconds * 1000.0);
        largestMark = std::max(largestMark, c.marks.largestSeconds);
        largestSpace = std::max(largestSpace, c.spaces.largestSeconds);
    }
    std::printf("standard timing, largest mark error at every speed: %.4f ms\n", largestMark * 1000.0);
    std::printf("standard timing, largest space error at every speed: %.4f ms\n", largestSpace * 1000.0);

    // The seed's model with an exact fist: the five durations, as before.
    double modelMark = 0.0;
    double modelSpace = 0.0;
    for (const Speeds& s : kSpeeds) {
        const engine::CodeAttributes a = AttributesAt(s, false);
        const double ms = 1e-3;
        const double element = a.PauseAfterDotsDashes * ms;
        const platform::KeyingComparison c =
            Measure(a, words,
                    Expected(words, a.DurationOfDots * ms, a.DurationOfDashes * ms, element,
                             element + a.PauseBetweenCharacters * ms,
                             element + (a.PauseBetweenCharacters + a.PauseBetweenWords) * ms));
        modelMark = std::max(modelMark, c.marks.largestSeconds);
        modelSpace = std::max(modelSpace, c.spaces.largestSeconds);
    }
    std::printf("seed model, exact fist, largest mark error against its durations: %.4f ms\n",
                modelMark * 1000.0);
    std::printf("seed model, exact fist, largest space error against its durations: %.4f ms\n",
                modelSpace * 1000.0);
    return 0;
}
