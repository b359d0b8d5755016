#pragma once

// The monitor's recording as record_monitor writes it (raw signed 16-bit little-endian mono samples) and
// its time base (the sender's clock at the first sample, one number in a text file).

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// The samples of a raw recording; nothing when the file cannot be opened.
inline std::optional<std::vector<std::int16_t>> ReadRawSamples(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

/// The sender's clock reading at the recording's first sample; nothing when the file holds no number.
inline std::optional<double> ReadTimeBase(const std::string& path)
{
    double origin = 0.0;
    if (!(std::ifstream(path) >> origin))
        return std::nullopt;
    return origin;
}

/// The command line of an analyser of a recording against a keying: RECORDING EXPECTED [--list]. False,
/// with the usage on standard error, when it is not that.
inline bool RecordingAndKeyingArguments(int argc, char** argv, bool& list)
{
    list = argc == 4 && std::string(argv[3]) == "--list";
    if (argc == 3 || list)
        return true;
    std::fprintf(stderr, "usage: %s RECORDING EXPECTED [--list]\n", argv[0]);
    return false;
}

/// A recording with its time base, as the analysers of timing against the sender's clock take them.
struct TimedRecording
{
    std::vector<std::int16_t> samples;
    double origin = 0.0; ///< the sender's clock at the first sample
};

/// Reads both files. An unreadable recording counts as an empty one, as it always has: the analysis then
/// reports no tone. Nothing (and a message on standard error) without a time base.
inline std::optional<TimedRecording> ReadTimedRecording(const std::string& recording,
                                                        const std::string& timeBase)
{
    const std::optional<double> origin = ReadTimeBase(timeBase);
    if (!origin) {
        std::fprintf(stderr, "no time base in %s\n", timeBase.c_str());
        return std::nullopt;
    }
    return TimedRecording{ReadRawSamples(recording).value_or(std::vector<std::int16_t>{}), *origin};
}

} // namespace bench
