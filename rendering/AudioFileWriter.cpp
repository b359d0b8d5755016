#include "rendering/AudioFileWriter.h"

#include "rendering/Mp3Encoder.h"

#include "platform/core/WavFile.h"

#include <algorithm>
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
    case AudioFormat::Mp3: // encoded with LAME itself
        break;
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

SF_VIRTUAL_IO AudioFileWriter::DescriptorIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t {
        const auto* file = static_cast<const AudioFileWriter::SndfileIo*>(user);
        struct stat info
        {
        };
        if (::fstat(file->fd, &info) != 0)
            return -1;
        return static_cast<sf_count_t>(info.st_size) - file->start;
    };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        const auto* file = static_cast<const AudioFileWriter::SndfileIo*>(user);
        if (whence == SEEK_SET)
            offset += file->start;
        const off_t at = ::lseek(file->fd, static_cast<off_t>(offset), whence);
        return at < 0 ? -1 : static_cast<sf_count_t>(at) - file->start;
    };
    io.read = [](void* ptr, sf_count_t count, void* user) -> sf_count_t {
        const auto* file = static_cast<const AudioFileWriter::SndfileIo*>(user);
        ssize_t got = 0;
        do
            got = ::read(file->fd, ptr, static_cast<std::size_t>(count));
        while (got < 0 && errno == EINTR);
        return got < 0 ? 0 : got;
    };
    io.write = [](const void* ptr, sf_count_t count, void* user) -> sf_count_t {
        auto* file = static_cast<AudioFileWriter::SndfileIo*>(user);
        const auto* from = static_cast<const char*>(ptr);
        sf_count_t done = 0;
        while (done < count) {
            const ssize_t written = ::write(file->fd, from + done, static_cast<std::size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                if (file->error == 0)
                    file->error = written < 0 ? errno : ENOSPC;
                break;
            }
            done += written;
        }
        return done;
    };
    io.tell = [](void* user) -> sf_count_t {
        const auto* file = static_cast<const AudioFileWriter::SndfileIo*>(user);
        const off_t at = ::lseek(file->fd, 0, SEEK_CUR);
        return at < 0 ? -1 : static_cast<sf_count_t>(at) - file->start;
    };
    return io;
}

AudioFileWriter::AudioFileWriter() = default;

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
        WriteBytes(header.data(), header.size());
        return m_error;
    }
    if (format == AudioFormat::Mp3) {
        // LAME directly, at its fast settings: through libsndfile it runs at its slowest.
        m_mp3 = std::make_unique<Mp3Encoder>();
        if (std::string error = m_mp3->Open(sampleRateHz, tags, m_encoded); !error.empty())
            return m_error = std::move(error);
        const off_t start = ::lseek(fd, 0, SEEK_CUR);
        if (start < 0)
            return m_error = std::strerror(errno);
        m_mp3AudioStart = static_cast<long long>(start) + static_cast<long long>(m_encoded.size());
        WriteEncoded();
        return m_error;
    }
    SF_INFO info{};
    info.samplerate = sampleRateHz;
    info.channels = 1;
    info.format = SndfileFormat(format);
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    if (start < 0)
        return m_error = std::strerror(errno);
    m_io = {fd, static_cast<long long>(start), 0};
    static SF_VIRTUAL_IO io = DescriptorIo(); // libsndfile keeps a pointer to it
    m_file = sf_open_virtual(&io, SFM_WRITE, &info, &m_io);
    if (m_file == nullptr)
        return m_error = SndfileError(sf_strerror(nullptr));
    for (const auto& [kind, text] :
         {std::pair{SF_STR_TITLE, &tags.title}, std::pair{SF_STR_COMMENT, &tags.comment},
          std::pair{SF_STR_SOFTWARE, &tags.software}}) {
        if (!text->empty())
            sf_set_string(m_file, kind, text->c_str());
    }
    return {};
}

void AudioFileWriter::WriteBytes(const void* data, std::size_t bytes)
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

void AudioFileWriter::WriteEncoded()
{
    WriteBytes(m_encoded.data(), m_encoded.size());
    m_encoded.clear();
}

void AudioFileWriter::Flush()
{
    if (m_mp3 != nullptr && m_error.empty() && m_buffered > 0) {
        if (!m_mp3->Encode(m_pcm.data(), m_buffered, m_encoded))
            m_error = "the MP3 encoder failed";
        WriteEncoded();
    } else if (m_stream) {
        WriteBytes(m_pcm.data(), m_buffered * sizeof(std::int16_t));
    } else if (m_file != nullptr && m_error.empty() && m_buffered > 0) {
        const auto count = static_cast<sf_count_t>(m_buffered);
        if (sf_write_short(m_file, m_pcm.data(), count) != count || m_io.error != 0)
            m_error = SndfileError(sf_strerror(m_file));
    }
    m_buffered = 0;
}

void AudioFileWriter::Write(std::span<const float> samples)
{
    while (!samples.empty() && m_error.empty()) {
        const std::size_t n = std::min(samples.size(), m_pcm.size() - m_buffered);
        platform::ToPcm16(samples.first(n), m_pcm.data() + m_buffered);
        m_buffered += n;
        samples = samples.subspan(n);
        if (m_buffered == m_pcm.size())
            Flush();
    }
}

void AudioFileWriter::WriteSilence(std::size_t frames)
{
    while (frames > 0 && m_error.empty()) {
        const std::size_t n = std::min(frames, m_pcm.size() - m_buffered);
        std::fill_n(m_pcm.begin() + static_cast<std::ptrdiff_t>(m_buffered), n, std::int16_t{0});
        m_buffered += n;
        frames -= n;
        if (m_buffered == m_pcm.size())
            Flush();
    }
}

std::string AudioFileWriter::Close()
{
    Flush();
    if (m_mp3 != nullptr && m_error.empty()) {
        if (!m_mp3->Finish(m_encoded))
            m_error = "the MP3 encoder failed";
        WriteEncoded();
        // The LAME tag takes the place of the empty first frame, now that the length is known.
        const std::vector<unsigned char> tag = m_mp3->LameTag();
        if (m_error.empty() && !tag.empty()) {
            const ssize_t written =
                ::pwrite(m_fd, tag.data(), tag.size(), static_cast<off_t>(m_mp3AudioStart));
            if (written < 0)
                m_error = std::strerror(errno);
            else if (static_cast<std::size_t>(written) != tag.size())
                m_error = "the MP3 file's first frame could not be completed";
        }
        m_mp3.reset();
    }
    if (m_file != nullptr) {
        const int status = sf_close(m_file);
        m_file = nullptr;
        if ((status != SF_ERR_NO_ERROR || m_io.error != 0) && m_error.empty())
            m_error = SndfileError(sf_error_number(status));
    }
    return m_error;
}

std::string AudioFileWriter::SndfileError(const char* words) const
{
    return m_io.error != 0 ? std::strerror(m_io.error) : words;
}

} // namespace rendering
