#include "rendering/AudioFileWriter.h"

#include "platform/core/WavFile.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rendering {

namespace {

int SndfileFormat(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case AudioFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case AudioFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

bool IsPipe(int fd)
{
    struct stat info
    {
    };
    return ::fstat(fd, &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode));
}

} // namespace

AudioFileWriter::~AudioFileWriter()
{
    if (m_file != nullptr)
        sf_close(m_file);
}

std::string AudioFileWriter::Open(int fd, AudioFormat format, int sampleRateHz, const AudioTags& tags)
{
    m_fd = fd;
    if (IsPipe(fd)) {
        // A pipe cannot be rewound to complete a header, so it gets a WAV stream that says its length is
        // unknown, as streaming readers (sox, ffmpeg, aplay) take it.
        if (format != AudioFormat::Wav)
            return m_error = "only WAV can be written to a pipe";
        static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
        m_stream = true;
        const auto header = platform::WavHeader(sampleRateHz, 0xFFFFFFFFu);
        WriteStream(header.data(), header.size());
        return m_error;
    }
    SF_INFO info{};
    info.samplerate = sampleRateHz;
    info.channels = 1;
    info.format = SndfileFormat(format);
    m_file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (m_file == nullptr)
        return m_error = sf_strerror(nullptr);
    if (format == AudioFormat::Mp3) {
        // The fastest setting the encoder has; a pure tone needs none of the bits it would add.
        double level = 1.0;
        sf_command(m_file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    for (const auto& [kind, text] :
         {std::pair{SF_STR_TITLE, &tags.title}, std::pair{SF_STR_COMMENT, &tags.comment},
          std::pair{SF_STR_SOFTWARE, &tags.software}}) {
        if (!text->empty())
            sf_set_string(m_file, kind, text->c_str());
    }
    return {};
}

void AudioFileWriter::WriteStream(const void* data, std::size_t bytes)
{
    const auto* from = static_cast<const char*>(data);
    while (bytes > 0 && m_error.empty()) {
        const ssize_t written = ::write(m_fd, from, bytes);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_error = std::strerror(errno);
            return;
        }
        from += written;
        bytes -= static_cast<std::size_t>(written);
    }
}

void AudioFileWriter::WritePcm(const std::int16_t* pcm, std::size_t frames)
{
    if (m_stream) {
        WriteStream(pcm, frames * sizeof(std::int16_t));
    } else if (m_file != nullptr && m_error.empty()) {
        const auto count = static_cast<sf_count_t>(frames);
        if (sf_write_short(m_file, pcm, count) != count)
            m_error = sf_strerror(m_file);
    }
}

void AudioFileWriter::Write(std::span<const float> samples)
{
    while (!samples.empty() && m_error.empty()) {
        const std::size_t n = std::min(samples.size(), m_pcm.size());
        platform::ToPcm16(samples.first(n), m_pcm.data());
        WritePcm(m_pcm.data(), n);
        samples = samples.subspan(n);
    }
}

void AudioFileWriter::WriteSilence(std::size_t frames)
{
    static const std::array<std::int16_t, 4096> kZeros{};
    while (frames > 0 && m_error.empty()) {
        const std::size_t n = std::min(frames, kZeros.size());
        WritePcm(kZeros.data(), n);
        frames -= n;
    }
}

std::string AudioFileWriter::Close()
{
    if (m_file != nullptr) {
        const int status = sf_close(m_file);
        m_file = nullptr;
        if (status != SF_ERR_NO_ERROR && m_error.empty())
            m_error = sf_error_number(status);
    }
    return m_error;
}

} // namespace rendering
