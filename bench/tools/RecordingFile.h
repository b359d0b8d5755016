#pragma once

// The monitor's recording as record_monitor writes it (raw signed 16-bit little-endian mono samples) and
// its time base (the sender's clock at the first sample, one number in a text file).

#include <cstdint>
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

} // namespace bench
