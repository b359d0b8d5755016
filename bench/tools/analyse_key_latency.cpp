// The time from each key press (or due moment) to the onset of its tone in the recording, for keyboard
// translation and for sounds due at a moment.
//
//   analyse_key_latency RECORDING TIMEBASE KEYTIMES
//
// RECORDING and TIMEBASE are what record_monitor wrote; KEYTIMES holds one steady-clock time a line, the
// moments send_text pressed its keys. The onset is the 50 % point of the tone's rise. Prints the mean
// and the largest latency, one figure a line; exits with 1 when a key has no tone of its own.

#include "RecordingFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RECORDING TIMEBASE KEYTIMES\n", argv[0]);
        return 2;
    }
    const std::optional<bench::TimedRecording> recording = bench::ReadTimedRecording(argv[1], argv[2]);
    if (!recording)
        return 1;
    const std::vector<std::int16_t>& samples = recording->samples;
    const double origin = recording->origin;
    std::vector<double> presses;
    std::ifstream times(argv[3]);
    for (double t = 0.0; times >> t;)
        presses.push_back(t);

    const std::vector<platform::Mark> marks = platform::FindMarks(samples, 48000.0);
    if (presses.empty()) {
        std::printf("analysis failed: no key presses in %s\n", argv[3]);
        return 1;
    }
    if (marks.size() != presses.size()) {
        std::printf("analysis failed: %zu key presses but %zu tones\n", presses.size(), marks.size());
        return 1;
    }
    double sum = 0.0;
    double largest = 0.0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double latency = origin + marks[i].startSeconds - presses[i];
        const double next = i + 1 < presses.size() ? presses[i + 1] : 1e300;
        // The monitor may see a sound a few milliseconds before it is due: a server that mixes ahead
        // hands it on as it mixes.
        if (latency < -0.010 || origin + marks[i].startSeconds >= next) {
            std::printf("analysis failed: tone %zu does not follow its key press (%.1f ms after it)\n", i,
                        1000.0 * latency);
            return 1;
        }
        sum += latency;
        largest = std::max(largest, std::abs(latency));
    }
    std::printf("key presses: %zu\n", presses.size());
    std::printf("key press to tone onset mean: %.1f ms\n", 1000.0 * sum / static_cast<double>(marks.size()));
    std::printf("key press to tone onset largest: %.1f ms\n", 1000.0 * largest);
    return 0;
}
