// The time from each key press to its sidetone's onset and from each release to the end of that tone, in
// a recording of the sound server's monitor.
//
//   analyse_key_edges RECORDING TIMEBASE EDGETIMES
//
// RECORDING and TIMEBASE are what record_monitor wrote; EDGETIMES holds "down T" and "up T" lines in
// steady-clock seconds (press_key_x). The onset and the end are the 50 % points of the tone's rise and
// fall, the instants the output keys at (the fall is over some 2.5 ms after its 50 % point). Prints each
// press's two figures on standard error, and the
// mean and the largest of both, one figure a line; exits with 1 when a press has no tone of its own.

#include "RecordingFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RECORDING TIMEBASE EDGETIMES\n", argv[0]);
        return 2;
    }
    const std::optional<bench::TimedRecording> recording = bench::ReadTimedRecording(argv[1], argv[2]);
    if (!recording)
        return 1;
    std::vector<double> downs;
    std::vector<double> ups;
    std::ifstream times(argv[3]);
    std::string kind;
    for (double t = 0; times >> kind >> t;)
        (kind == "down" ? downs : ups).push_back(t);
    const std::vector<platform::Mark> marks = platform::FindMarks(recording->samples, 48000.0);
    if (downs.empty() || downs.size() != ups.size() || marks.size() != downs.size()) {
        std::printf("analysis failed: %zu presses, %zu releases, %zu tones\n", downs.size(), ups.size(),
                    marks.size());
        return 1;
    }
    double onsetSum = 0, onsetLargest = 0, endSum = 0, endLargest = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double onset = recording->origin + marks[i].startSeconds - downs[i];
        const double end = recording->origin + marks[i].endSeconds - ups[i];
        // The monitor may see a sound a few milliseconds early: a server that mixes ahead hands it on then.
        if (onset < -0.010 || end < -0.010 ||
            (i + 1 < downs.size() && recording->origin + marks[i].startSeconds >= downs[i + 1])) {
            std::printf("analysis failed: tone %zu does not follow its key\n", i);
            return 1;
        }
        onsetSum += onset;
        endSum += end;
        std::fprintf(stderr, "press %zu: onset %.1f ms, end %.1f ms\n", i + 1, 1000.0 * onset, 1000.0 * end);
        onsetLargest = std::max(onsetLargest, std::abs(onset));
        endLargest = std::max(endLargest, std::abs(end));
    }
    const double n = static_cast<double>(marks.size());
    std::printf("key presses: %zu\n", marks.size());
    std::printf("key press to sidetone onset mean: %.1f ms\n", 1000.0 * onsetSum / n);
    std::printf("key press to sidetone onset largest: %.1f ms\n", 1000.0 * onsetLargest);
    std::printf("key release to sidetone end mean: %.1f ms\n", 1000.0 * endSum / n);
    std::printf("key release to sidetone end largest: %.1f ms\n", 1000.0 * endLargest);
    return 0;
}
