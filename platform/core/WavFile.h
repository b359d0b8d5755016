#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// Mono 16-bit PCM audio.
struct WavAudio
{
    int sampleRateHz = 48000;
    std::vector<std::int16_t> samples;
};

/// What writing a WAV file came to: error is empty on success.
struct WavWriteResult
{
    bool ok = false;
    std::string error;
};

/// What reading a WAV file came to: audio when it is a mono 16-bit PCM file, else what is wrong.
struct WavReadResult
{
    std::optional<WavAudio> audio;
    std::string error;
};

/// Writes audio as a RIFF WAVE file (PCM, 16-bit, mono). The file is written beside the old one and
/// replaces it only when the whole write succeeded.
[[nodiscard]] WavWriteResult WriteWav(const std::string& path, const WavAudio& audio);
/// Reads a RIFF WAVE file of 16-bit mono PCM; any other layout is refused with a reason.
[[nodiscard]] WavReadResult ReadWav(const std::string& path);

/// Converts samples of full scale 1.0 to 16-bit, rounded and clipped.
[[nodiscard]] std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);
/// The same conversion into out, which holds at least samples.size() values.
void ToPcm16(std::span<const float> samples, std::int16_t* out);

/// The 44-byte header of a 16-bit mono PCM WAVE file holding dataBytes of samples.
[[nodiscard]] std::array<unsigned char, 44> WavHeader(int sampleRateHz, std::uint32_t dataBytes);

} // namespace platform
