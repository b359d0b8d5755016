// How closely the window followed the sound in a recording of Translate > Text: for each echo into the
// code window, its moment against the moment its sound was heard; the end of the sending against the end
// of its sound; the click against the first tone; and, for a run with a Pause, Pause to silence, Start to
// sound, and whether any mark was skipped or repeated.
//
//   analyse_echo RECORDING TIMEBASE KEYING ECHOES
//
// RECORDING and TIMEBASE are what record_monitor wrote, KEYING the model's keying (send_text --expected)
// and ECHOES what send_text --echoes wrote. The recording's marks are matched to the model's one by one;
// an echo's sound is the first mark at or after its moment in the model, moved back by the model's
// distance. Prints one figure a line; exits with 1 when the recording does not match the model.

#include "KeyingFile.h"
#include "KeyingSpaces.h"

#include "RecordingFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Echo
{
    double model;
    double real;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RECORDING TIMEBASE KEYING ECHOES\n", argv[0]);
        return 2;
    }
    const std::optional<bench::TimedRecording> recording = bench::ReadTimedRecording(argv[1], argv[2]);
    if (!recording)
        return 1;
    const std::vector<std::int16_t>& samples = recording->samples;
    const double origin = recording->origin;
    const auto keying = bench::ReadKeying(argv[3]);
    if (!keying) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    std::vector<Echo> echoes;
    double click = 0.0, modelEnd = 0.0, realEnd = 0.0, pause = -1.0, pauseHeard = 0.0, start = -1.0;
    std::ifstream log(argv[4]);
    for (std::string line; std::getline(log, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "echo") {
            Echo e{};
            fields >> e.model >> e.real;
            echoes.push_back(e);
        } else if (kind == "end") {
            fields >> modelEnd >> realEnd;
        } else if (kind == "click") {
            fields >> click;
        } else if (kind == "pause") {
            fields >> pause >> pauseHeard;
        } else if (kind == "start") {
            fields >> start;
        }
    }

    const std::vector<platform::Mark> heard = platform::FindMarks(samples, 48000.0);
    const std::vector<platform::KeyedMark> model = platform::MarksOfKeying(*keying);
    if (heard.empty() || (pause < 0.0 && heard.size() != model.size())) {
        std::printf("analysis failed: %zu marks heard, %zu in the model (marks skipped or repeated)\n",
                    heard.size(), model.size());
        return 1;
    }
    std::printf("click to first tone: %.1f ms\n", 1000.0 * (origin + heard.front().startSeconds - click));

    if (pause < 0.0) {
        // Where the model's moment m is heard: from the first mark at or after it.
        auto heardAt = [&](double m) {
            const auto next =
                std::lower_bound(model.begin(), model.end(), m - 1e-6,
                                 [](const platform::KeyedMark& k, double t) { return k.startSeconds < t; });
            if (next == model.end())
                return origin + heard.back().endSeconds + (m - model.back().endSeconds);
            const std::size_t k = static_cast<std::size_t>(next - model.begin());
            return origin + heard[k].startSeconds - (model[k].startSeconds - m);
        };
        double sum = 0.0, largest = 0.0;
        for (const Echo& e : echoes) {
            const double offset = e.real - heardAt(e.model);
            sum += offset;
            largest = std::max(largest, std::abs(offset));
        }
        if (!echoes.empty()) {
            std::printf("echoes: %zu\n", echoes.size());
            std::printf("echo to sound offset mean: %.1f ms\n",
                        1000.0 * sum / static_cast<double>(echoes.size()));
            std::printf("echo to sound offset largest: %.1f ms\n", 1000.0 * largest);
        }
        std::printf("end of sending shown after the end of its sound: %.1f ms\n",
                    1000.0 * (realEnd - heardAt(modelEnd)));
        return 0;
    }

    // The mark heard at the Pause (in the recording: the last one begun by the click; in the model: the
    // one the output said it was playing) is cut; the first mark after Start is the model's next one. The
    // recording's clock may run a few milliseconds ahead of the sender's, so a mark cut at the click can
    // end just before it.
    std::size_t cut = heard.size();
    for (std::size_t i = 0; i < heard.size() && origin + heard[i].startSeconds <= pause; ++i)
        cut = i;
    std::size_t resumed = heard.size();
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (origin + heard[i].startSeconds >= start) {
            resumed = i;
            break;
        }
    const auto modelCut = static_cast<std::size_t>(
        std::lower_bound(model.begin(), model.end(), pauseHeard,
                         [](const platform::KeyedMark& k, double t) { return k.endSeconds < t; }) -
        model.begin());
    if (cut >= heard.size() || resumed >= heard.size() || resumed <= cut || modelCut + 1 >= model.size()) {
        std::printf("analysis failed: no mark at or after the Pause\n");
        return 1;
    }
    // Start sounds the cut sign again from its first mark, after a character's silence: the sign's marks
    // are no more than an element's pause apart, and a character's silence is the shortest space between
    // signs.
    const bench::KeyingSpaces spaces = bench::SpacesOf(model);
    const double characterSilence = spaces.signSeconds;
    std::size_t signStart = modelCut;
    while (signStart > 0 &&
           model[signStart].startSeconds - model[signStart - 1].endSeconds <= 1.5 * spaces.elementSeconds)
        --signStart;
    // Marks played after the Pause (held by the output and not dropped): they sound again after Start.
    const std::size_t again = resumed - cut - 1;
    int wrong = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (i == cut || (i > cut && i < resumed))
            continue;
        const std::size_t m = i < cut ? i : signStart + (i - resumed);
        if (m >= model.size() || std::abs((heard[i].endSeconds - heard[i].startSeconds) -
                                          (model[m].endSeconds - model[m].startSeconds)) > 0.001)
            ++wrong;
    }
    const std::size_t after = model.size() - signStart;
    const std::size_t skipped = after - std::min(after, heard.size() - resumed);
    std::printf("pause to silence: %.1f ms\n", 1000.0 * (origin + heard[resumed - 1].endSeconds - pause));
    std::printf("mark cut by the pause heard for: %.1f of %.1f ms (the output said %.1f)\n",
                1000.0 * (heard[cut].endSeconds - heard[cut].startSeconds),
                1000.0 * (model[modelCut].endSeconds - model[modelCut].startSeconds),
                1000.0 * (pauseHeard - model[modelCut].startSeconds));
    // On the sound's own time line, free of any offset between the two clocks: how much longer the cut
    // mark sounded than it had when the Pause was clicked.
    std::printf("pause to silence on the sound's time line: %.1f ms\n",
                1000.0 * ((heard[cut].endSeconds - heard[cut].startSeconds) -
                          (pauseHeard - model[modelCut].startSeconds)));
    std::printf("start to sound after the character gap: %.1f ms\n",
                1000.0 * (origin + heard[resumed].startSeconds - start - characterSilence));
    std::printf("marks played on by the server after Pause, heard again after Start: %zu\n", again);
    std::printf("marks skipped: %zu\n", skipped);
    std::printf("marks of the wrong length: %d\n", wrong);
    return wrong == 0 && skipped == 0 ? 0 : 1;
}
