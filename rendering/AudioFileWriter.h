#pragma once

#include "rendering/AudioFormat.h"
#include "rendering/KeyingRenderer.h"

#include <array>
#include <cstdint>
#include <string>

struct sf_private_tag;

namespace rendering {

/// What a rendered file says about itself in its tags.
struct AudioTags
{
    std::string title;    ///< UTF-8
    std::string comment;  ///< the settings it was rendered with
    std::string software; ///< the program and its version
};

/// Encodes mono samples into an open file descriptor as WAV, FLAC, Ogg Vorbis or MP3 (libsndfile), or,
/// into a pipe, as a WAV stream of unknown length. Samples are converted to 16 bits as the WAV files of
/// the offline output are. The descriptor stays the caller's: it is not closed here.
class AudioFileWriter final : public SampleSink
{
public:
    AudioFileWriter() = default;
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;
    ~AudioFileWriter() override;

    /// Starts the file; empty, or why it cannot be written. A pipe takes WAV only.
    [[nodiscard]] std::string Open(int fd, AudioFormat format, int sampleRateHz, const AudioTags& tags);
    /// Encodes samples; after a failure it does nothing (see Error).
    void Write(std::span<const float> samples) override;
    void WriteSilence(std::size_t frames) override;
    /// Ends the file (flushes the encoder and completes the header); empty, or why it failed.
    [[nodiscard]] std::string Close();
    /// The first failure so far, or empty.
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    void WriteStream(const void* data, std::size_t bytes);
    void WritePcm(const std::int16_t* pcm, std::size_t frames);

    sf_private_tag* m_file = nullptr;
    int m_fd = -1;
    bool m_stream = false;
    std::string m_error;
    std::array<std::int16_t, 4096> m_pcm{};
};

} // namespace rendering
