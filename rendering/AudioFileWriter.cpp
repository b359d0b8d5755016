/*
 * Encodes mono samples as 16-bit WAV, FLAC, Ogg Vorbis or MP3 into a descriptor the caller owns.
 * Open picks one of three routes: raw WAV bytes for a pipe, LAME for MP3, libsndfile for the rest.
 * Write and WriteSilence fill one PCM buffer, and Flush sends it down the chosen route whenever it
 * is full. The first error stays in m_error and stops further output, so callers may check it
 * late. Close must come last: it flushes the remainder and completes what could not be known
 * before the end.
 */
#include "rendering/AudioFileWriter.h"

#include "rendering/Mp3Encoder.h"

#include "platform/core/WavFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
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
    // Open takes its MP3 branch before it asks for a libsndfile format, so the 0 below does not
    // reach the library.
    case AudioFormat::Mp3: // encoded with LAME itself
        break;
    }
    return 0;
}

// Sockets and character devices, such as a terminal, count as pipes too. When fstat fails the
// answer is false, and the lseek in Open then reports the bad descriptor.
bool IsPipe(int fd)
{
    struct stat info
    {
    };
    return ::fstat(fd, &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode));
}

/// The Ogg pages' checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting from 0.
std::uint32_t OggCrc(std::uint32_t crc, const unsigned char* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            // Each entry is the remainder of one byte placed in the top bits. For i = 1 seven
            // shifts bring the bit to the top and the eighth pushes it out, which leaves
            // 0x04C11DB7.
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
    return crc;
}

// Reads exactly size bytes or fails, going on after short reads and interruptions; the end of the
// file before that is a failure. pread leaves the descriptor's own position alone.
bool ReadAt(int fd, unsigned char* into, std::size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

/// libsndfile gives every Ogg stream a serial number drawn from the clock, so two exports of one text
/// differed in every page. Each page of the file from start on gets the one serial number instead, with
/// its checksum made again: the same export is then byte-identical, as WAV, FLAC and MP3 are. Empty, or
/// why the file could not be rewritten.
std::string SetOggSerial(int fd, off_t start, std::uint32_t serial)
{
    constexpr std::size_t kHeader = 27;
    std::vector<unsigned char> page;
    for (off_t at = start;;) {
        page.resize(kHeader);
        // Reading nothing exactly at a page boundary is the regular end of the file. A partial
        // header is an error, as is one without the "OggS" mark. The descriptor must be open for
        // reading as well as writing.
        const ssize_t got = ::pread(fd, page.data(), kHeader, at);
        if (got == 0)
            return {};
        if (got != static_cast<ssize_t>(kHeader) || std::memcmp(page.data(), "OggS", 4) != 0)
            return "the Ogg file could not be read back";
        const std::size_t segments = page[26];
        page.resize(kHeader + segments);
        if (!ReadAt(fd, page.data() + kHeader, segments, at + static_cast<off_t>(kHeader)))
            return "the Ogg file could not be read back";
        // The segment table holds one length byte per segment, and their sum is the size of the
        // page's body: 255, 255 and 10 make 520 bytes.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += page[kHeader + i];
        const std::size_t head = page.size();
        page.resize(head + body);
        if (!ReadAt(fd, page.data() + head, body, at + static_cast<off_t>(head)))
            return "the Ogg file could not be read back";
        // The serial number is at bytes 14 to 17 and the checksum at 22 to 25, both lowest byte
        // first. The checksum is defined over the page with its own field zero, so that field must
        // be cleared before OggCrc runs.
        for (int i = 0; i < 4; ++i) {
            page[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
            page[22 + i] = 0;
        }
        const std::uint32_t crc = OggCrc(0, page.data(), page.size());
        for (int i = 0; i < 4; ++i)
            page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        // Only the header changes: the serial number and the checksum.
        if (::pwrite(fd, page.data(), head, at) != static_cast<ssize_t>(head))
            return std::strerror(errno);
        at += static_cast<off_t>(page.size());
    }
}

} // namespace

// The callbacks through which libsndfile reaches the descriptor; user is the m_io given to
// sf_open_virtual. Positions are counted from where the descriptor stood at Open, so the library
// sees a file beginning at 0 even when other bytes precede it.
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
        // Only an absolute offset needs the start added; the other two kinds are already relative
        // to a real position. With a start of 100, seeking to 44 goes to 144 and reports 44.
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
                // The first errno is kept here because libsndfile sees only the short count
                // returned below. A write that takes nothing sets no errno, so it is recorded as a
                // full disk.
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

// Releases the libsndfile handle when Close was not reached, as after a cancelled render. Samples
// still in the buffer are dropped, and the descriptor stays open for its owner.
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
        // Flush writes the 16-bit samples to the stream just as they lie in memory.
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
        // The encoder may already have produced bytes at Open, and the audio begins after them.
        // Their size must be taken before WriteEncoded empties the buffer; Close overwrites the
        // first frame at this position.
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
    // Filled in before the open call, since libsndfile may use the callbacks while opening.
    m_io = {fd, static_cast<long long>(start), 0};
    m_ogg = format == AudioFormat::OggVorbis;
    static SF_VIRTUAL_IO io = DescriptorIo(); // libsndfile keeps a pointer to it
    m_file = sf_open_virtual(&io, SFM_WRITE, &info, &m_io);
    if (m_file == nullptr)
        return m_error = SndfileError(sf_strerror(nullptr));
    // The tags are set before any samples are written, so that they can go into the file's header.
    // Empty ones are left out.
    for (const auto& [kind, text] :
         {std::pair{SF_STR_TITLE, &tags.title}, std::pair{SF_STR_COMMENT, &tags.comment},
          std::pair{SF_STR_SOFTWARE, &tags.software}}) {
        if (!text->empty())
            sf_set_string(m_file, kind, text->c_str());
    }
    return {};
}

// Goes on after partial writes and interruptions until all bytes are out. Once m_error is set it
// writes nothing, so callers need not check first.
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

// Empties the PCM buffer into the route chosen by Open. The buffer counts as empty afterwards even
// if writing failed.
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
        // Both checks are needed: a short count is libsndfile's own failure, while m_io.error
        // shows that the descriptor refused bytes, whatever count came back.
        if (sf_write_short(m_file, m_pcm.data(), count) != count || m_io.error != 0)
            m_error = SndfileError(sf_strerror(m_file));
    }
    m_buffered = 0;
}

// Converts to 16 bits in pieces that fit the buffer. With room for 100, a call with 250 samples
// converts 100, flushes, and carries on with 150. Flushing as soon as the buffer is full means the
// next piece has room, so the loop always advances.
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

// Completes the file and returns the first error of the whole run, or empty. The buffer is flushed
// first, while the encoder or the libsndfile handle still exists to take it.
std::string AudioFileWriter::Close()
{
    Flush();
    if (m_mp3 != nullptr && m_error.empty()) {
        // The encoder holds back samples of its own, so its remaining output must be fetched and
        // written before the tag is made.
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
        // Cleared at once so that the destructor does not close the handle a second time.
        m_file = nullptr;
        if ((status != SF_ERR_NO_ERROR || m_io.error != 0) && m_error.empty())
            m_error = SndfileError(sf_error_number(status));
        // This has to follow sf_close, which writes the last Ogg pages; a page written later would
        // keep its clock-drawn serial number.
        if (m_ogg && m_error.empty())
            m_error = SetOggSerial(m_fd, static_cast<off_t>(m_io.start), kOggSerial);
    }
    return m_error;
}

// Prefers the system's reason for a failed write, such as a full disk, to libsndfile's more
// general words.
std::string AudioFileWriter::SndfileError(const char* words) const
{
    return m_io.error != 0 ? std::strerror(m_io.error) : words;
}

} // namespace rendering
