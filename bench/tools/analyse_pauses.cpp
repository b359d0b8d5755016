// Decodes a recording of a text sent with Pause and Start at random moments (send_text --pauses) against
// the keying of the same text sent straight through, and prints, as "figure: value unit", the letters that
// a Pause changed (a letter heard otherwise than sent, heard twice, or not heard) and the sound fragments
// shorter than an edge.
//
//   analyse_pauses RECORDING EXPECTED [--list]
//
// RECORDING is raw signed 16-bit little-endian mono at 48 kHz as record_monitor writes it; EXPECTED is the
// keying file that send_text wrote. --list prints every sign decoded. Exits with 1 when a letter was
// changed or a fragment found.
//
// The decoder works from mark and space lengths alone. The expected keying gives the element lengths: a
// mark longer than twice the shortest is a dash, and a space longer than the midpoint between the
// element's pause and the next larger space ends a sign. A sign that a Pause cut is heard as the start of
// that sign (its last element perhaps cut short), then a silence longer than the text's own gap there,
// then the whole sign again: that is the mended behaviour and counts as no change. The signs heard are
// aligned with the signs sent so that the fewest letters count as changed (heard otherwise, extra, or
// missing).

#include "KeyingFile.h"
#include "KeyingSpaces.h"
#include "RecordingFile.h"

#include "platform/core/Oscillator.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kRateHz = 48000.0;
/// send_text --pauses holds each pause at least this long: a silence this long after a sign is a Pause.
constexpr double kShortestPauseSeconds = 0.6;

/// A sign as heard: its elements, and the silence after it (infinite for the last).
struct Sign
{
    std::string elements;
    double startSeconds = 0.0;
    double spaceAfterSeconds = 0.0;
};

struct Thresholds
{
    double dashSeconds;    ///< a mark at least this long is a dash
    double signGapSeconds; ///< a space at least this long ends a sign
};

Thresholds ThresholdsOf(const std::vector<platform::KeyedMark>& marks)
{
    double shortestMark = 1e9;
    for (const platform::KeyedMark& m : marks)
        shortestMark = std::min(shortestMark, m.endSeconds - m.startSeconds);
    const bench::KeyingSpaces spaces = bench::SpacesOf(marks);
    return {2.0 * shortestMark, (spaces.elementSeconds + spaces.signSeconds) / 2.0};
}

template <typename MarkList, typename Start, typename End>
std::vector<Sign> Signs(const MarkList& marks, const Thresholds& t, Start start, End end)
{
    std::vector<Sign> signs;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double length = end(marks[i]) - start(marks[i]);
        const double space = i + 1 < marks.size() ? start(marks[i + 1]) - end(marks[i]) : 1e9;
        if (signs.empty() || signs.back().spaceAfterSeconds >= t.signGapSeconds)
            signs.push_back({"", start(marks[i]), 0.0});
        signs.back().elements += length >= t.dashSeconds ? '-' : '.';
        signs.back().spaceAfterSeconds = space;
    }
    return signs;
}

/// Whether heard is the start of whole as a Pause leaves it: the same elements, the last maybe a dash cut
/// to a dot.
bool CutFrom(const std::string& heard, const std::string& whole)
{
    if (heard.empty() || heard.size() > whole.size())
        return false;
    for (std::size_t i = 0; i + 1 < heard.size(); ++i)
        if (heard[i] != whole[i])
            return false;
    const char last = heard.back();
    const char wanted = whole[heard.size() - 1];
    return last == wanted || (last == '.' && wanted == '-');
}

/// Runs of sound in the recording shorter than an edge: bursts that a mark never is. With list, each is
/// printed.
int Fragments(const std::vector<std::int16_t>& samples, bool list)
{
    // Sound is a sample above 2 % of full scale; a run ends after a silence longer than a period of the
    // lowest tone (100 Hz).
    constexpr int kLevel = 655;
    const auto hold = static_cast<std::size_t>(kRateHz / 100.0);
    const double shortest = platform::Oscillator::kRampSeconds;
    int fragments = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    bool inRun = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) < kLevel)
            continue;
        if (inRun && i - last > hold) {
            if (static_cast<double>(last - first) / kRateHz < shortest) {
                ++fragments;
                if (list)
                    std::printf("fragment at %.4f s: %.2f ms\n", static_cast<double>(first) / kRateHz,
                                1000.0 * static_cast<double>(last - first) / kRateHz);
            }
            inRun = false;
        }
        if (!inRun) {
            inRun = true;
            first = i;
        }
        last = i;
    }
    if (inRun && static_cast<double>(last - first) / kRateHz < shortest)
        ++fragments;
    return fragments;
}

} // namespace

int main(int argc, char** argv)
{
    bool list = false;
    if (!bench::RecordingAndKeyingArguments(argc, argv, list))
        return 2;
    const auto samples = bench::ReadRawSamples(argv[1]);
    const auto expected = bench::ReadKeying(argv[2]);
    if (!samples || !expected) {
        std::fprintf(stderr, "could not read %s\n", !samples ? argv[1] : argv[2]);
        return 1;
    }
    const std::vector<platform::KeyedMark> wanted = platform::MarksOfKeying(*expected);
    if (wanted.size() < 2) {
        std::fprintf(stderr, "the expected keying has too few marks\n");
        return 1;
    }
    const Thresholds t = ThresholdsOf(wanted);
    const std::vector<Sign> text = Signs(
        wanted, t, [](const platform::KeyedMark& m) { return m.startSeconds; },
        [](const platform::KeyedMark& m) { return m.endSeconds; });
    const std::vector<platform::Mark> found = platform::FindMarks(*samples, kRateHz);
    const std::vector<Sign> heard = Signs(
        found, t, [](const platform::Mark& m) { return m.startSeconds; },
        [](const platform::Mark& m) { return m.endSeconds; });

    if (list)
        for (const Sign& s : text)
            std::printf("sent %10.4f s %s\n", s.startSeconds, s.elements.c_str());
    // The fewest changed letters that explain what was heard: an alignment of the signs heard with the
    // signs sent, where a sign may be heard as sent (no change), heard as a Pause's cut of the sign that
    // comes next (no change: it sounds again), or be changed, left out or extra (one change each).
    enum Step : unsigned char
    {
        kNone,
        kSame,
        kCut,
        kChanged,
        kExtra,
        kMissing
    };
    const std::size_t nh = heard.size();
    const std::size_t nt = text.size();
    std::vector<int> cost((nh + 1) * (nt + 1), std::numeric_limits<int>::max());
    std::vector<Step> step(cost.size(), kNone);
    auto at = [nt](std::size_t i, std::size_t j) { return i * (nt + 1) + j; };
    cost[at(0, 0)] = 0;
    auto relax = [&](std::size_t i, std::size_t j, int c, Step s) {
        if (c < cost[at(i, j)]) {
            cost[at(i, j)] = c;
            step[at(i, j)] = s;
        }
    };
    for (std::size_t i = 0; i <= nh; ++i) {
        for (std::size_t j = 0; j <= nt; ++j) {
            const int c = cost[at(i, j)];
            if (c == std::numeric_limits<int>::max())
                continue;
            if (i < nh && j < nt) {
                const bool same = heard[i].elements == text[j].elements;
                relax(i + 1, j + 1, c + (same ? 0 : 1), same ? kSame : kChanged);
                if (heard[i].spaceAfterSeconds >= kShortestPauseSeconds &&
                    CutFrom(heard[i].elements, text[j].elements))
                    relax(i + 1, j, c, kCut);
            }
            if (i < nh)
                relax(i + 1, j, c + 1, kExtra);
            if (j < nt)
                relax(i, j + 1, c + 1, kMissing);
        }
    }
    const int changed = cost[at(nh, nt)];
    std::vector<std::string> verdicts(nh);
    int cut = 0;
    for (std::size_t i = nh, j = nt; i > 0 || j > 0;) {
        switch (step[at(i, j)]) {
        case kSame:
            verdicts[--i] = "ok";
            --j;
            break;
        case kCut:
            verdicts[--i] = "cut, sounded again";
            ++cut;
            break;
        case kChanged:
            verdicts[--i] = "changed from " + text[--j].elements;
            break;
        case kExtra:
            verdicts[--i] = "extra";
            break;
        case kMissing:
            if (list)
                std::printf("missing %s (sent at %.4f s)\n", text[j - 1].elements.c_str(),
                            text[j - 1].startSeconds);
            --j;
            break;
        case kNone:
            i = j = 0;
            break;
        }
    }
    if (list)
        for (std::size_t i = 0; i < nh; ++i)
            std::printf("%10.4f s %-8s %s\n", heard[i].startSeconds, heard[i].elements.c_str(),
                        verdicts[i].c_str());
    const int fragments = Fragments(*samples, list);
    std::printf("signs sent: %zu\n", text.size());
    std::printf("signs heard: %zu\n", heard.size());
    std::printf("signs cut by Pause and sounded again: %d\n", cut);
    std::printf("letters changed by Pause: %d\n", changed);
    std::printf("fragments shorter than the edge: %d\n", fragments);
    return changed == 0 && fragments == 0 ? 0 : 1;
}
