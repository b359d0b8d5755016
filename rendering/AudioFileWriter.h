#pragma once

#include "rendering/AudioFormat.h"
#include "rendering/KeyingRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;
struct SF_VIRTUAL_IO;

namespace rendering {

class Mp3Encoder;

/// What a rendered file says about itself in its tags.
struct AudioTags
{
    std::string title;    ///< UTF-8
    std::string comment;  ///< the settings it was rendered with
    std::string software; ///< the program and its version
};

/// Encodes mono samples into an open file descriptor as WAV, FLAC or Ogg Vorbis (libsndfile) or MP3
/// (LAME, which the file must be seekable for), or, into a pipe, as a WAV stream of unknown length. Samples
/// are converted to 16 bits as the WAV files of the offline output are. The descriptor stays the caller's: it
/// is not closed here.
class AudioFileWriter final : public SampleSink
{
public:
    AudioFileWriter();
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
    void WriteBytes(const void* data, std::size_t bytes);
    /// Writes what the MP3 encoder has made.
    void WriteEncoded();
    /// Hands the buffered samples to the file and empties the buffer.
    void Flush();

    /// The descriptor as libsndfile sees it: positions count from where the file began, and the first
    /// failed write keeps its errno (the Vorbis writer drops it and says "Unspecified internal error.").
    struct SndfileIo
    {
        int fd = -1;
        long long start = 0;
        int error = 0;
    };
    /// libsndfile's access to an SndfileIo.
    static SF_VIRTUAL_IO DescriptorIo();
    /// Why the file failed: the system's reason when a write failed, else libsndfile's words.
    [[nodiscard]] std::string SndfileError(const char* words) const;

    sf_private_tag* m_file = nullptr;
    SndfileIo m_io;
    int m_fd = -1;
    bool m_stream = false;
    bool m_ogg = false;
    /// Every Ogg file's one stream number ("VNTL").
    static constexpr std::uint32_t kOggSerial = 0x4C544E56u;
    std::unique_ptr<Mp3Encoder> m_mp3;
    std::vector<unsigned char> m_encoded;
    long long m_mp3AudioStart = 0; ///< where the LAME tag goes
    std::string m_error;
    // Samples go out in large writes: a long text is mostly silence, written as a few big blocks.
    std::vector<std::int16_t> m_pcm = std::vector<std::int16_t>(std::size_t{1} << 16);
    std::size_t m_buffered = 0;
};

} // namespace rendering
