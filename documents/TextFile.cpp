#include "documents/TextFile.h"

#include "codepage/Cp1252.h"

#include <array>
#include <cerrno>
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
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A character of code page 1252 takes at most three bytes in UTF-8, any other character four.
constexpr std::size_t kMaxUtf8Bytes = 4;

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string AccessError(const std::string& path, int error)
{
    return "Could not access file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) + ".";
}

std::string ReadError(const std::string& path, int error)
{
    return "Could not read file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) + ".";
}

std::string CreateError(const std::string& path, int error)
{
    return "Cannot create file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) + ".";
}

std::string WriteError(const std::string& path, int error)
{
    return "Could not write file \"" + codepage::PathForMessage(path) + "\".\r\n" + Reason(error) +
           ".\r\nThe file on disk was left as it was.";
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] int Get() const { return m_fd; }
    /// Closes now and reports the error that close found (a delayed write error shows up here).
    [[nodiscard]] int Close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Splits the byte stream into raw lines and watches whether it is well-formed UTF-8.
class LineSplitter
{
public:
    LineSplitter(std::size_t maxLines, std::size_t rawLimit) : m_maxLines(maxLines), m_rawLimit(rawLimit) {}

    /// Takes the next bytes; false when reading is to stop (enough lines, or Ctrl+Z).
    bool Feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (m_skipLf) {
                m_skipLf = false;
                if (c == kLf)
                    continue;
            }
            if (!m_lineStarted && m_lines.size() == m_maxLines) {
                m_moreInFile = c != kCtrlZ;
                return false;
            }
            if (c == kCtrlZ) {
                Finish();
                return false;
            }
            WatchUtf8(c);
            if (c == kCr || c == kLf) {
                EndLine();
                m_skipLf = c == kCr;
                continue;
            }
            m_lineStarted = true;
            if (m_current.size() < m_rawLimit)
                m_current += c;
        }
        return true;
    }

    /// The end of the file: a last line without a line end still counts.
    void Finish()
    {
        if (m_lineStarted)
            EndLine();
    }

    [[nodiscard]] bool LooksLikeUtf8() const { return m_utf8Valid && m_pending == 0 && m_nonAscii; }
    [[nodiscard]] bool MoreInFile() const { return m_moreInFile; }
    [[nodiscard]] std::vector<std::string>& Lines() { return m_lines; }

private:
    void EndLine()
    {
        m_lines.push_back(std::move(m_current));
        m_current.clear();
        m_lineStarted = false;
    }

    // The rules of IsValidUtf8, one byte at a time: the second byte of a three- or four-byte sequence has
    // a narrower range so that overlong forms, surrogates and codes above U+10FFFF are refused.
    void WatchUtf8(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            m_nonAscii = true;
        if (m_pending > 0) {
            if (b < m_low || b > m_high)
                m_utf8Valid = false;
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
            return;
        }
        if (b < 0x80)
            return;
        if (b >= 0xC2 && b <= 0xDF)
            m_pending = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            m_pending = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            m_pending = 3;
        else
            m_utf8Valid = false;
        m_low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
        m_high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    }

    std::size_t m_maxLines;
    std::size_t m_rawLimit;
    std::vector<std::string> m_lines;
    std::string m_current;
    bool m_lineStarted = false;
    bool m_skipLf = false;
    bool m_moreInFile = false;
    bool m_utf8Valid = true;
    bool m_nonAscii = false;
    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

// Cuts a line to maxLength characters, converting it from UTF-8 first when asked.
std::string FinalLine(std::string raw, bool utf8, bool first, std::size_t maxLength)
{
    if (utf8) {
        std::string_view view = raw;
        if (first && view.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            view.remove_prefix(kByteOrderMark.size());
        raw = codepage::Utf8ToCp1252(view);
    }
    if (raw.size() > maxLength)
        raw.resize(maxLength);
    return raw;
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

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a save really replaces: the target of a symbolic link, so that the link stays a link.
std::string ResolvedTarget(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path; // a dangling link: replacing the link itself is all that can be done
    std::string target = resolved;
    std::free(resolved);
    return target;
}

} // namespace

ReadResult ReadTextFile(const std::string& path, std::size_t maxLines, std::size_t maxLength,
                        ReadEncoding encoding)
{
    ReadResult result;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        result.error = AccessError(path, errno);
        return result;
    }
    struct stat info
    {
    };
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        result.error = AccessError(path, EISDIR);
        return result;
    }
    result.opened = true;

    const bool detect = encoding == ReadEncoding::Detect;
    LineSplitter splitter(maxLines, detect ? maxLength * kMaxUtf8Bytes : maxLength);
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = ReadError(path, errno);
            break;
        }
        if (got == 0) {
            splitter.Finish();
            break;
        }
        if (!splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            break;
    }

    const bool utf8 = detect && splitter.LooksLikeUtf8();
    result.encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
    result.moreInFile = splitter.MoreInFile();
    std::vector<std::string>& lines = splitter.Lines();
    result.lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        result.lines.push_back(FinalLine(std::move(lines[i]), utf8, i == 0, maxLength));
    return result;
}

WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                          TextEncoding encoding)
{
    WriteResult result;
    const std::string target = ResolvedTarget(path);

    struct stat old
    {
    };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        result.error = CreateError(path, EISDIR);
        return result;
    }
    // Replacing the file by renaming would slip past a file that is not writable; refuse as writing would.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        result.error = CreateError(path, errno);
        return result;
    }

    std::string data;
    for (const std::string& line : lines) {
        data += encoding == TextEncoding::Utf8 ? codepage::Cp1252ToUtf8(line) : line;
        data += "\r\n";
    }

    std::string temporary = target + ".XXXXXX";
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.Get() < 0) {
        result.error = CreateError(path, errno);
        return result;
    }
    int error = 0;
    if (::fchmod(file.Get(), exists ? (old.st_mode & 07777) : NewFileMode()) != 0)
        error = errno;
    if (error == 0 && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only a privileged user can give the file back its owner; for anyone else it becomes theirs.
        const int ownerKept = ::fchown(file.Get(), old.st_uid, old.st_gid);
        static_cast<void>(ownerKept);
    }
    if (error == 0 && WriteAll(file.Get(), data, error) && ::fsync(file.Get()) != 0)
        error = errno;
    if (const int closeError = file.Close(); error == 0)
        error = closeError;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        result.error = WriteError(path, error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace documents
