/*
 * Converts float samples to 16-bit values and writes and reads them as mono PCM WAVE files.
 * Writing builds the 44-byte header and the samples in memory, saves them under a temporary name
 * and then renames that file. Reading loads the whole file and walks its chunks until the first
 * data chunk. Both directions share the little-endian helpers, and failures come back as a message
 * in the result.
 */
#include "platform/core/WavFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Appends the lowest bytes of value, low byte first: 0x1234 in 2 bytes gives 0x34, 0x12. Higher
// bytes are dropped.
void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Reads from the last byte down, so that the first one ends up lowest. The caller makes sure that
// this many bytes can be read.
std::uint32_t GetLe(const unsigned char* in, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// Call it straight after the failing step, since a later library call may change errno.
std::string SystemError()
{
    return std::strerror(errno);
}

} // namespace

namespace {

// 0.5 scales to 16383.5 and gives 16384; 1.0 gives 32767 and -1.0 gives -32767. Only samples below
// -1.0 can reach -32768. The limits must be applied before the cast, as a float outside the range
// of int has no defined conversion.
std::int16_t ToPcm16(float sample)
{
    // Clipped after the half is added, which gives the same values as clipping before: in this order the
    // compiler keeps it free of branches, and converts many samples at once.
    const float scaled = sample * 32767.0f;
    float rounded = scaled + std::copysign(0.5f, scaled);
    rounded = rounded < -32768.0f ? -32768.0f : rounded;
    rounded = rounded > 32767.0f ? 32767.0f : rounded;
    return static_cast<std::int16_t>(static_cast<int>(rounded));
}

} // namespace

// The caller provides room in out for samples.size() values.
void ToPcm16(std::span<const float> samples, std::int16_t* out)
{
    // Rounded half away from zero by truncating after adding a half, which is several times faster than
    // std::round: audio export converts every sample of a long text. Groups of a fixed size let the
    // compiler convert a whole group in a few vector instructions.
    constexpr std::size_t kGroup = 16;
    std::size_t i = 0;
    for (; i + kGroup <= samples.size(); i += kGroup) {
        for (std::size_t j = 0; j < kGroup; ++j)
            out[i + j] = ToPcm16(samples[i + j]);
    }
    // The rest that fills no group: of 35 samples, 32 go through the groups and 3 through here.
    for (; i < samples.size(); ++i)
        out[i] = ToPcm16(samples[i]);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples)
{
    std::vector<std::int16_t> pcm(samples.size());
    ToPcm16(std::span<const float>(samples), pcm.data());
    return pcm;
}

std::array<unsigned char, 44> WavHeader(int sampleRateHz, std::uint32_t dataBytes)
{
    std::vector<unsigned char> bytes;
    const auto tag = [&bytes](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    // The size after this tag counts what follows it, which is 36 more header bytes and the data:
    // 1000 data bytes give 1036.
    tag("RIFF");
    // A stream of unknown length says so with the largest sizes, as streaming readers expect.
    PutLe(bytes, dataBytes > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu : 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2); // PCM
    PutLe(bytes, 1, 2); // mono
    PutLe(bytes, static_cast<std::uint32_t>(sampleRateHz), 4);
    // Bytes per second, at 2 bytes a sample: 48000 Hz gives 96000. The next two fields are the
    // bytes per sample frame and the bits per sample.
    PutLe(bytes, static_cast<std::uint32_t>(sampleRateHz) * 2, 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    tag("data");
    PutLe(bytes, dataBytes, 4);
    std::array<unsigned char, 44> header{};
    // The fields above add up to exactly 44 bytes; a field added or widened needs a larger array,
    // or this copy runs past its end.
    std::copy(bytes.begin(), bytes.end(), header.begin());
    return header;
}

WavWriteResult WriteWav(const std::string& path, const WavAudio& audio)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    const std::array<unsigned char, 44> header = WavHeader(audio.sampleRateHz, dataBytes);
    std::vector<unsigned char> bytes(header.begin(), header.end());
    bytes.reserve(44 + dataBytes);
    for (std::int16_t sample : audio.samples)
        PutLe(bytes, static_cast<std::uint16_t>(sample), 2);

    // The temporary file lies beside the target, so that the rename stays within one directory and
    // a failed write leaves an existing file at path untouched.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return {false, "Could not create \"" + temporary + "\": " + SystemError()};
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, because buffered bytes may be written only now and a full disk
        // may show only here.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            return {false, "Could not write \"" + temporary + "\"."};
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Taken before the remove, which may overwrite errno.
        const std::string reason = SystemError();
        std::remove(temporary.c_str());
        return {false, "Could not replace \"" + path + "\": " + reason};
    }
    return {true, {}};
}

WavReadResult ReadWav(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {std::nullopt, "Could not open \"" + path + "\": " + SystemError()};
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return {std::nullopt, "\"" + path + "\" is not a WAVE file."};

    bool haveFormat = false;
    WavAudio audio;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = GetLe(chunk + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap. A header
        // with the largest size, as WavHeader writes for a stream of unknown length, normally ends
        // here as cut short.
        if (size > bytes.size() - body)
            return {std::nullopt, "\"" + path + "\" is cut short."};
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 15 of the chunk body.
            if (size < 16)
                return {std::nullopt, "\"" + path + "\" has a damaged format chunk."};
            const unsigned char* format = bytes.data() + body;
            const std::uint32_t tagValue = GetLe(format, 2);
            const std::uint32_t channels = GetLe(format + 2, 2);
            const std::uint32_t bits = GetLe(format + 14, 2);
            if (tagValue != 1 || channels != 1 || bits != 16)
                return {std::nullopt, "\"" + path + "\" is not 16-bit mono PCM."};
            audio.sampleRateHz = static_cast<int>(GetLe(format + 4, 4));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return {std::nullopt, "\"" + path + "\" has its data before its format."};
            // An odd last byte is dropped: a size of 5 gives 2 samples.
            audio.samples.resize(size / 2);
            for (std::size_t i = 0; i < audio.samples.size(); ++i)
                audio.samples[i] = static_cast<std::int16_t>(GetLe(bytes.data() + body + 2 * i, 2));
            return {std::move(audio), {}};
        }
        // Chunks of other kinds are skipped here. A size of 5 moves on by 8 + 5 + 1 = 14 bytes; a
        // position past the end of the file just ends the loop.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return {std::nullopt, "\"" + path + "\" holds no audio data."};
}

} // namespace platform
