#include "documents/TextFile.h"

#include "codepage/Cp1252.h"
#include "documents/DocumentFileName.h"
#include "documents/FileDescriptor.h"
#include "documents/ReplacingFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace documents {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';
// A character of code page 1252 takes at most three bytes in UTF-8, any other character four.
constexpr std::size_t kMaxUtf8Bytes = 4;

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string AccessError(const std::string& path, const std::string& reason)
{
    return "Could not access file \"" + codepage::PathForMessage(path) + "\".\r\n" + reason + ".";
}

// Why a file that opened is no text file to read, or empty when it is a regular file.
std::string NotARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return Reason(EISDIR);
    if (S_ISFIFO(mode))
        return "It is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "It is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "It is a socket, not a regular file";
    return "It is not a regular file";
}

std::string ReadError(const std::string& path, int error)
{
    return "Could not read file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) + ".";
}

std::string CreateError(const std::string& path, int error)
{
    return "Cannot create file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) + ".";
}

std::string WriteError(const std::string& path, int error, bool existed = true)
{
    return "Could not write file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) +
           (existed ? ".\r\nThe file on disk was left as it was." : ".\r\nNo file was written.");
}

std::string DamagedError(const std::string& path, int error, int restoreError)
{
    return "Could not write file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) +
           ".\r\nIts old content could not be put back either: " + Reason(restoreError) + ".";
}

// Splits the byte stream into raw lines and watches whether it is well-formed UTF-8. With keepBytes it also
// keeps each line's bytes as the file holds them, and where the lines end.
class LineSplitter
{
public:
    LineSplitter(std::size_t maxLines, std::size_t rawLimit, bool keepBytes)
        : m_maxLines(maxLines), m_rawLimit(rawLimit), m_keep(keepBytes)
    {}

    /// Takes the next bytes; false when reading is to stop (enough lines, or Ctrl+Z). Then StopOffset is
    /// where in bytes the part that no line takes begins.
    bool Feed(std::string_view bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (m_skipLf) {
                m_skipLf = false;
                if (c == kLf) {
                    Keep(m_keptLines.empty() ? m_keptCurrent : m_keptLines.back(), c);
                    continue;
                }
            }
            if (!m_lineStarted && m_lines.size() == m_maxLines) {
                m_moreInFile = c != kCtrlZ;
                m_stopOffset = i;
                return false;
            }
            if (c == kCtrlZ) {
                Finish();
                m_stopOffset = i;
                return false;
            }
            WatchUtf8(c);
            Keep(m_keptCurrent, c);
            if (c == kCr || c == kLf) {
                EndLine();
                m_skipLf = c == kCr;
                continue;
            }
            m_lineStarted = true;
            if (m_current.size() < m_rawLimit) {
                m_current += c;
            } else if (++m_skippedBytes > kMaxLineBytes) {
                m_cut = true;
                EndLine();
                DropKept();
                return false;
            }
        }
        return true;
    }

    /// The end of the file: a last line without a line end still counts.
    void Finish()
    {
        if (m_lineStarted)
            EndLine();
    }

    /// What the lines do not take, when Feed stopped before the end: kept as it is, while there is room.
    void KeepRest(std::string_view bytes)
    {
        if (!m_keep)
            return;
        if (m_keptBytes + bytes.size() > kMaxKeptBytes) {
            DropKept();
            return;
        }
        m_keptBytes += bytes.size();
        m_rest += bytes;
    }

    [[nodiscard]] bool ValidUtf8() const { return m_utf8Valid && m_utf8.AtCharacterStart(); }
    [[nodiscard]] bool HasNonAscii() const { return m_nonAscii; }
    [[nodiscard]] bool MoreInFile() const { return m_moreInFile; }
    [[nodiscard]] bool Cut() const { return m_cut; }
    [[nodiscard]] std::size_t StopOffset() const { return m_stopOffset; }
    [[nodiscard]] bool Keeping() const { return m_keep; }
    [[nodiscard]] std::vector<std::string>& Lines() { return m_lines; }
    /// Whether bytes of line i were skipped beyond the raw limit.
    [[nodiscard]] bool Overlong(std::size_t i) const { return m_overlong[i]; }
    /// The file's bytes as FileBytes has them, the byte order mark still in the first line.
    [[nodiscard]] FileBytes TakeKept()
    {
        FileBytes kept;
        if (m_keep) {
            kept.lines = std::move(m_keptLines);
            kept.rest = std::move(m_rest);
            kept.whole = true;
        }
        return kept;
    }

private:
    void EndLine()
    {
        m_lines.push_back(std::move(m_current));
        m_current.clear();
        m_overlong.push_back(m_skippedBytes > 0);
        m_lineStarted = false;
        m_skippedBytes = 0;
        if (m_keep) {
            m_keptLines.push_back(std::move(m_keptCurrent));
            m_keptCurrent.clear();
        }
    }

    void Keep(std::string& into, char c)
    {
        if (!m_keep)
            return;
        if (++m_keptBytes > kMaxKeptBytes) {
            DropKept();
            return;
        }
        into += c;
    }

    // The file is not kept whole, so none of it is kept.
    void DropKept()
    {
        m_keep = false;
        m_keptLines = {};
        m_keptCurrent = {};
        m_rest = {};
    }

    void WatchUtf8(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            m_nonAscii = true;
        if (m_utf8Valid)
            m_utf8Valid = m_utf8.Take(b);
    }

    std::size_t m_maxLines;
    std::size_t m_rawLimit;
    bool m_keep;
    std::vector<std::string> m_lines;
    std::vector<bool> m_overlong;
    std::string m_current;
    bool m_lineStarted = false;
    bool m_skipLf = false;
    std::size_t m_skippedBytes = 0; ///< of the current line, beyond the raw limit
    bool m_moreInFile = false;
    bool m_cut = false;
    std::size_t m_stopOffset = 0;
    std::vector<std::string> m_keptLines;
    std::string m_keptCurrent;
    std::string m_rest;
    std::size_t m_keptBytes = 0;
    codepage::Utf8Checker m_utf8;
    bool m_utf8Valid = true;
    bool m_nonAscii = false;
};

// Cuts a raw line to maxLength characters and gives it in both forms of ReadResult; true when it was cut.
bool AddLine(ReadResult& result, const std::string& raw, bool utf8, bool first, std::size_t maxLength)
{
    if (utf8) {
        std::string_view view = raw;
        if (first && view.starts_with(codepage::kUtf8ByteOrderMark))
            view.remove_prefix(codepage::kUtf8ByteOrderMark.size());
        const std::string_view shown = codepage::Utf8Prefix(view, maxLength);
        result.unicodeLines.emplace_back(shown);
        result.lines.push_back(codepage::Utf8ToCp1252(shown));
        return shown.size() < view.size();
    }
    std::string line = raw.substr(0, std::min(raw.size(), maxLength));
    const bool cut = line.size() < raw.size();
    result.unicodeLines.push_back(codepage::Cp1252ToUtf8(line));
    result.lines.push_back(std::move(line));
    return cut;
}

bool WriteAll(int fd, std::string_view data, int& error)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// How much old content WriteInPlace keeps in memory to put back; a larger file is not rewritten in place.
constexpr std::size_t kMaxInPlaceBytes = 64 * 1024 * 1024;

bool ReadAll(int fd, std::string& into, int& error)
{
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (got == 0)
            return true;
        if (into.size() + static_cast<std::size_t>(got) > kMaxInPlaceBytes) {
            error = EFBIG;
            return false;
        }
        into.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// Puts data at the start of the open file and cuts it there.
bool Rewrite(int fd, std::string_view data, int& error)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        error = errno;
        return false;
    }
    if (!WriteAll(fd, data, error))
        return false;
    if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0 || ::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// Rewrites the file itself, for when it cannot be replaced: its old content is put back when the new
// one cannot be written whole. unavailable is why a new file could not be used (reported when the file
// cannot be rewritten either).
WriteResult WriteInPlace(const std::string& path, const std::string& target, std::string_view data,
                         int unavailable)
{
    WriteResult result;
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    std::string old;
    int error = 0;
    if (file.Get() < 0 || !ReadAll(file.Get(), old, error)) {
        result.error = CreateError(path, unavailable);
        return result;
    }
    if (!Rewrite(file.Get(), data, error)) {
        int restoreError = 0;
        result.error = Rewrite(file.Get(), old, restoreError) ? WriteError(path, error)
                                                              : DamagedError(path, error, restoreError);
        return result;
    }
    if (const int closeError = file.Close(); closeError != 0) {
        result.error = WriteError(path, closeError);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

// Writes data in place of path (see WriteTextFile).
WriteResult WriteFileBytes(const std::string& path, std::string_view data)
{
    WriteResult result;
    ReplacingFile file;
    if (const int error = file.Open(path); error != 0) {
        if (file.CanRewriteInPlace())
            return WriteInPlace(path, file.Target(), data, error);
        result.error = CreateError(path, error);
        return result;
    }
    int error = 0;
    if (WriteAll(file.Descriptor(), data, error))
        error = file.Commit();
    if (error != 0) {
        result.error = WriteError(path, error, file.TargetExisted());
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string data;
    for (const std::string& line : lines) {
        data += line;
        data += "\r\n";
    }
    return data;
}

} // namespace

void IgnoreFileSizeSignal()
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

ReadResult ReadTextFile(const std::string& path, std::size_t maxLines, std::size_t maxLength,
                        ReadEncoding encoding, KeepBytes keep)
{
    ReadResult result;
    // Not blocking: a named pipe without a writer would hold the open forever. It is refused below, and
    // for a regular file the flag changes nothing.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        result.error = AccessError(path, Reason(errno));
        return result;
    }
    struct stat info
    {
    };
    if (::fstat(file.Get(), &info) != 0) {
        result.error = AccessError(path, Reason(errno));
        return result;
    }
    if (const std::string why = NotARegularFile(info.st_mode); !why.empty()) {
        result.error = AccessError(path, why);
        return result;
    }
    result.opened = true;

    const bool cp1252Only = encoding == ReadEncoding::Cp1252;
    const std::size_t rawLimit =
        cp1252Only || maxLength > SIZE_MAX / kMaxUtf8Bytes ? maxLength : maxLength * kMaxUtf8Bytes;
    // A file too large to keep is known by its size, before any of it is read for keeping.
    const bool keepBytes =
        keep == KeepBytes::Yes && static_cast<std::uintmax_t>(info.st_size) <= kMaxKeptBytes;
    LineSplitter splitter(maxLines, rawLimit, keepBytes);
    std::array<char, 65536> buffer{};
    // Once the lines are read, the rest of the file is read only to be kept.
    bool linesDone = false;
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = ReadError(path, errno);
            break;
        }
        if (got == 0) {
            if (!linesDone)
                splitter.Finish();
            break;
        }
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
        if (linesDone) {
            splitter.KeepRest(bytes);
        } else if (!splitter.Feed(bytes)) {
            linesDone = true;
            splitter.KeepRest(bytes.substr(splitter.StopOffset()));
        }
        if (linesDone && !splitter.Keeping())
            break;
    }

    bool utf8 = false;
    switch (encoding) {
    case ReadEncoding::Detect:
        utf8 = splitter.ValidUtf8() && splitter.HasNonAscii();
        break;
    case ReadEncoding::Cp1252:
        break;
    case ReadEncoding::Utf8:
        utf8 = splitter.ValidUtf8();
        break;
    }
    result.encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
    result.moreInFile = splitter.MoreInFile();
    result.cut = splitter.Cut();
    const std::vector<std::string>& lines = splitter.Lines();
    result.lines.reserve(lines.size());
    result.unicodeLines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (AddLine(result, lines[i], utf8, i == 0, maxLength) || splitter.Overlong(i))
            result.cutLines.push_back(i);
    result.bytes = splitter.TakeKept();
    if (utf8 && !result.bytes.lines.empty() &&
        std::string_view(result.bytes.lines.front()).starts_with(codepage::kUtf8ByteOrderMark)) {
        result.bytes.byteOrderMark = codepage::kUtf8ByteOrderMark;
        result.bytes.lines.front().erase(0, codepage::kUtf8ByteOrderMark.size());
    }
    return result;
}

WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                          TextEncoding encoding)
{
    if (encoding == TextEncoding::Cp1252)
        return WriteFileBytes(path, JoinLines(lines));
    std::vector<std::string> utf8Lines;
    utf8Lines.reserve(lines.size());
    for (const std::string& line : lines)
        utf8Lines.push_back(codepage::Cp1252ToUtf8(line));
    WriteResult result = WriteFileBytes(path, JoinLines(utf8Lines));
    result.encoding = TextEncoding::Utf8;
    return result;
}

WriteResult WriteUnicodeTextFile(const std::string& path, const std::vector<std::string>& utf8Lines,
                                 TextEncoding preferred)
{
    const bool cp1252 = preferred == TextEncoding::Cp1252 &&
                        std::all_of(utf8Lines.begin(), utf8Lines.end(),
                                    [](const std::string& line) { return codepage::FitsCp1252(line); });
    if (!cp1252) {
        WriteResult result = WriteFileBytes(path, JoinLines(utf8Lines));
        result.encoding = TextEncoding::Utf8;
        return result;
    }
    std::vector<std::string> lines;
    lines.reserve(utf8Lines.size());
    for (const std::string& line : utf8Lines)
        lines.push_back(codepage::Utf8ToCp1252(line));
    return WriteFileBytes(path, JoinLines(lines));
}

} // namespace documents
