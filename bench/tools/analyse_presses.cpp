// What a Pause and a Start pressed through the X server did to the sound, from the sound server's
// monitor: the time from each Pause to the end of the tone it stopped, and from each Start to the next
// tone, on the steady clock of both the presses and the recording.
//
//   analyse_presses RECORDING TIMEBASE TIMES LEAD_MS
//
// RECORDING and TIMEBASE are what record_monitor wrote, TIMES what press_x wrote. The text sent is one
// letter over and over (with or without a space after it), so that every whole mark has the same length
// and every gap between characters is the same waits: LEAD_MS is the part of such a gap before its last
// wait (the pause after the element, and the character gap before a space's word gap). A Pause in an
// earlier wait resumes with the rest of the gap.
// - A Pause heard during a tone: "to silence" is from the press to the end of the last tone that sounded
//   after it (a tone that began after the press counts: the Pause was late for it).
// - A Pause heard in the last wait of a gap between characters (a silence longer than LEAD_MS and a
//   margin before it, no tone near it): the next character is due at once on Start, so "to sound after Start"
//   is from the Start to the next tone's onset. After a Pause inside a character a Start is followed by a gap
//   of the sending's own (where it goes on depends on the resume rule), which is not measured here.
// The recording's clock may run up to a monitor block early (the server mixes ahead), so a latency can
// come out a few milliseconds below zero, and a mark cut short may seem to end just before its Pause.
// Edges are the 50 % points of the envelope. Prints one figure a line (means and the largest, signed);
// exits with 1 when a Pause did not silence the tone for the rest of its hold, or a Start brought no
// tone before the next Pause.

#include "RecordingFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Cycle
{
    double pause = 0.0;
    double start = 0.0;
};

struct Figures
{
    std::vector<double> seconds;

    void Print(const char* name) const
    {
        if (seconds.empty()) {
            std::printf("%s: no press\n", name);
            return;
        }
        double sum = 0.0;
        for (const double s : seconds)
            sum += s;
        const double largest = *std::max_element(seconds.begin(), seconds.end());
        // The 95th percentile: the press below which 95 % of them lie (nearest rank).
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size())));
        std::printf("%s mean: %.1f ms\n", name, 1000.0 * sum / static_cast<double>(seconds.size()));
        std::printf("%s 95th percentile: %.1f ms\n", name,
                    1000.0 * sorted[std::max<std::size_t>(rank, 1) - 1]);
        std::printf("%s largest: %.1f ms\n", name, 1000.0 * largest);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RECORDING TIMEBASE TIMES LEAD_MS\n", argv[0]);
        return 2;
    }
    const double lead = std::atof(argv[4]) / 1000.0;
    const std::optional<bench::TimedRecording> recording = bench::ReadTimedRecording(argv[1], argv[2]);
    if (!recording)
        return 1;
    std::vector<Cycle> cycles;
    std::ifstream times(argv[3]);
    for (std::string kind; times >> kind;) {
        double at = 0.0;
        if (!(times >> at))
            break;
        if (kind == "pause")
            cycles.push_back({at, 0.0});
        else if (kind == "start" && !cycles.empty())
            cycles.back().start = at;
    }
    if (cycles.empty() || cycles.back().start == 0.0) {
        std::printf("analysis failed: no Pause and Start in %s\n", argv[3]);
        return 1;
    }
    // On the presses' clock.
    std::vector<platform::Mark> marks = platform::FindMarks(recording->samples, 48000.0);
    for (platform::Mark& mark : marks) {
        mark.startSeconds += recording->origin;
        mark.endSeconds += recording->origin;
    }

    // How far the recording's clock may be ahead of the presses' (a block of the monitor and more).
    constexpr double kAhead = 0.025;
    // A press this near a tone's edge may have been taken for either side of it.
    constexpr double kEdge = 0.015;
    // The program places a press on its own time line of what is heard, which was measured to differ
    // from the recording's by 10 to 40 ms (the monitor runs ahead, the output estimates its latency): a
    // press this far past the end of a gap's lead is past it for the program as well.
    constexpr double kLeadMargin = 0.060;
    // A mark this much shorter than a whole one was cut short.
    constexpr double kCut = 0.003;
    std::vector<double> lengths;
    for (const platform::Mark& mark : marks)
        lengths.push_back(mark.endSeconds - mark.startSeconds);
    if (lengths.empty()) {
        std::printf("analysis failed: no tone in the recording\n");
        return 1;
    }
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                     lengths.end());
    const double whole = lengths[lengths.size() / 2];

    Figures toSilence;
    Figures toSound;
    int failures = 0;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const Cycle& cycle = cycles[i];
        const double next = i + 1 < cycles.size() ? cycles[i + 1].pause - kAhead : 1e300;
        const double held = cycle.start - kAhead;
        std::optional<double> stopped; // the end of the last tone after the press
        double endBefore = -1e300;     // of the last tone that ended before the press
        bool nearPress = false;
        std::optional<double> afterStart;
        for (const platform::Mark& mark : marks) {
            const double length = mark.endSeconds - mark.startSeconds;
            const bool cutJustBefore = mark.endSeconds > cycle.pause - kAhead &&
                                       mark.endSeconds <= cycle.pause && length < whole - kCut;
            if ((mark.endSeconds > cycle.pause && mark.startSeconds < held) || cutJustBefore) {
                stopped = std::max(stopped.value_or(-1e300), mark.endSeconds);
                // Half the hold is far longer than any lateness: a tone that begins so late was never
                // paused.
                if (mark.startSeconds > cycle.pause + (cycle.start - cycle.pause) / 2) {
                    std::printf("analysis failed: Pause %zu did not silence the sending\n", i + 1);
                    ++failures;
                }
            } else if (mark.endSeconds <= cycle.pause) {
                endBefore = std::max(endBefore, mark.endSeconds);
            }
            if (mark.endSeconds > cycle.pause - kAhead && mark.startSeconds < cycle.pause + kEdge)
                nearPress = true;
            if (!afterStart && mark.startSeconds >= held && mark.startSeconds < next)
                afterStart = mark.startSeconds;
        }
        if (!afterStart) {
            std::printf("analysis failed: Start %zu brought no tone\n", i + 1);
            ++failures;
            continue;
        }
        if (stopped)
            toSilence.seconds.push_back(*stopped - cycle.pause);
        else if (!nearPress && cycle.pause - endBefore > lead + kLeadMargin)
            toSound.seconds.push_back(*afterStart - cycle.start);
    }
    std::printf("presses: %zu Pause and %zu Start, %zu Pause in a tone, %zu in a gap between characters\n",
                cycles.size(), cycles.size(), toSilence.seconds.size(), toSound.seconds.size());
    toSilence.Print("to silence");
    toSound.Print("to sound after Start");
    return failures == 0 ? 0 : 1;
}
