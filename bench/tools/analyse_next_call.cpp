// The time from each Enter of the callsign sprint to the onset of the next call's first tone, from the
// sound server's monitor, on the steady clock of both the presses and the recording.
//
//   analyse_next_call RECORDING TIMEBASE TIMES
//
// RECORDING and TIMEBASE are what record_monitor wrote; TIMES holds one steady-clock time a line, the
// moments Enter was pressed. A press is measured only when the call before it had ended (no tone in the
// 0.2 s before it), so that the first tone after it can only be the next call's. The onset is the 50 %
// point of the tone's rise. Prints the number measured, the mean and the largest, one figure a line;
// exits with 1 when a press brought no call, or none could be measured.

#include "RecordingFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RECORDING TIMEBASE TIMES\n", argv[0]);
        return 2;
    }
    const std::optional<bench::TimedRecording> recording = bench::ReadTimedRecording(argv[1], argv[2]);
    if (!recording)
        return 1;
    std::vector<double> presses;
    std::ifstream times(argv[3]);
    for (double t = 0.0; times >> t;)
        presses.push_back(t);
    const std::vector<platform::Mark> marks = platform::FindMarks(recording->samples, 48000.0);
    constexpr double kQuietBefore = 0.2;
    std::vector<double> latencies;
    for (const double press : presses) {
        const auto sounding = std::find_if(marks.begin(), marks.end(), [&](const platform::Mark& m) {
            return recording->origin + m.endSeconds > press - kQuietBefore;
        });
        if (sounding == marks.end()) {
            std::printf("analysis failed: no call after the press at %.3f s\n", press);
            return 1;
        }
        // A monitor that mixes ahead may hand a sound on a few milliseconds before it is due.
        if (recording->origin + sounding->startSeconds < press - 0.010)
            continue; // the call before was still sounding
        latencies.push_back(recording->origin + sounding->startSeconds - press);
    }
    if (latencies.empty()) {
        std::printf("analysis failed: every press came while a call sounded\n");
        return 1;
    }
    double sum = 0.0;
    for (const double l : latencies)
        sum += l;
    std::printf("enter presses measured: %zu of %zu\n", latencies.size(), presses.size());
    std::printf("sprint enter to next call mean: %.1f ms\n",
                1000.0 * sum / static_cast<double>(latencies.size()));
    std::printf("sprint enter to next call largest: %.1f ms\n",
                1000.0 * *std::max_element(latencies.begin(), latencies.end()));
    return 0;
}
