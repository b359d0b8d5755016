// Compares a recording of keyed tone with the keying that was asked for, and prints the timing figures
// of the sound, one a line as "figure: value unit".
//
//   analyse_keying RECORDING EXPECTED [--list]
//
// RECORDING is a WAV file, or raw signed 16-bit little-endian mono at 48 kHz (any other name ending);
// EXPECTED is a keying file as send_keying writes it. --list prints every mark and space with its error.
// Exits with 1 when the marks do not match.

#include "KeyingFile.h"
#include "RecordingFile.h"

#include "platform/core/WavFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::optional<platform::WavAudio> ReadRecording(const std::string& path)
{
    if (EndsWith(path, ".wav")) {
        platform::WavReadResult read = platform::ReadWav(path);
        if (!read.audio)
            std::fprintf(stderr, "%s\n", read.error.c_str());
        return read.audio;
    }
    std::optional<std::vector<std::int16_t>> samples = bench::ReadRawSamples(path);
    if (!samples)
        return std::nullopt;
    platform::WavAudio audio;
    audio.samples = std::move(*samples);
    return audio;
}

} // namespace

int main(int argc, char** argv)
{
    bool list = false;
    if (!bench::RecordingAndKeyingArguments(argc, argv, list))
        return 2;
    const std::optional<platform::WavAudio> recording = ReadRecording(argv[1]);
    const auto expected = bench::ReadKeying(argv[2]);
    if (!recording || !expected) {
        std::fprintf(stderr, "could not read %s\n", !recording ? argv[1] : argv[2]);
        return 1;
    }
    const std::vector<platform::Mark> found =
        platform::FindMarks(recording->samples, recording->sampleRateHz);
    const platform::KeyingComparison result =
        platform::CompareMarks(found, platform::MarksOfKeying(*expected));
    if (!result.mismatch.empty()) {
        std::printf("analysis failed: %s\n", result.mismatch.c_str());
        return 1;
    }
    if (list) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            std::printf("mark %zu at %.4f s: %.3f ms (error %+.4f ms), %.2f Hz\n", i, found[i].startSeconds,
                        1000.0 * (found[i].endSeconds - found[i].startSeconds),
                        1000.0 * result.markErrorsSeconds[i], found[i].frequencyHz);
            if (i + 1 < found.size())
                std::printf("space %zu: %.3f ms (error %+.4f ms)\n", i,
                            1000.0 * (found[i + 1].startSeconds - found[i].endSeconds),
                            1000.0 * result.spaceErrorsSeconds[i]);
        }
    }
    std::printf("marks: %zu\n", result.marks.count);
    std::printf("spaces: %zu\n", result.spaces.count);
    std::printf("mark length mean error: %.4f ms\n", 1000.0 * result.marks.meanSeconds);
    std::printf("mark length largest error: %.4f ms\n", 1000.0 * result.marks.largestSeconds);
    std::printf("space length mean error: %.4f ms\n", 1000.0 * result.spaces.meanSeconds);
    std::printf("space length largest error: %.4f ms\n", 1000.0 * result.spaces.largestSeconds);
    std::printf("frequency mean error: %.3f Hz\n", result.meanFrequencyErrorHz);
    std::printf("frequency largest error: %.3f Hz\n", result.largestFrequencyErrorHz);
    std::printf("rise time 10-90 %%: %.2f ms\n", 1000.0 * result.meanRiseSeconds);
    std::printf("fall time 90-10 %%: %.2f ms\n", 1000.0 * result.meanFallSeconds);
    return 0;
}
