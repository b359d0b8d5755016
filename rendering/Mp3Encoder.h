#pragma once

#include "rendering/AudioFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct lame_global_struct;

namespace rendering {

/// Encodes 16-bit mono samples as MP3 with LAME: variable bit rate and the encoder's fast settings, which
/// lose nothing on a keyed sine. The stream starts with an ID3v2 tag (title, comment, software); its first
/// frame is a placeholder for the LAME tag, which tells players the exact length once it is known. The
/// encoder only makes bytes: the caller writes them.
class Mp3Encoder
{
public:
    Mp3Encoder() = default;
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;
    ~Mp3Encoder();

    /// Readies the encoder and appends the ID3v2 tag to out; empty, or why not.
    [[nodiscard]] std::string Open(int sampleRateHz, const AudioTags& tags, std::vector<unsigned char>& out);
    /// Appends the encoding of the samples to out; false when the encoder failed.
    [[nodiscard]] bool Encode(const std::int16_t* pcm, std::size_t frames, std::vector<unsigned char>& out);
    /// Appends what the encoder still holds; false when it failed.
    [[nodiscard]] bool Finish(std::vector<unsigned char>& out);
    /// After Finish: the LAME tag frame, which goes in place of the first frame after the ID3v2 tag.
    [[nodiscard]] std::vector<unsigned char> LameTag() const;

private:
    lame_global_struct* m_lame = nullptr;
};

} // namespace rendering
