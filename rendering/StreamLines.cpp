/*
 * Cuts a byte stream into lines with one fixed buffer, so memory grows with the longest line and
 * not with the text. NextLine takes bytes one by one and calls Fill when the buffer is used up.
 * End of input, a read error and Ctrl+Z all set the same sticky flag, so a caller has to ask Error
 * after the last line to tell a failure from the end.
 */
#include "rendering/StreamLines.h"

#include "codepage/Cp1252.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace rendering {

namespace {

constexpr char kCtrlZ = '\x1a';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasNonAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

StreamLines::StreamLines(int fd, std::string name) : m_fd(fd), m_name(std::move(name))
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        m_size = info.st_size;
}

bool StreamLines::Fill()
{
    if (m_ended)
        return false;
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            m_error = "cannot read " + m_name + ": " + std::strerror(errno);
        if (got <= 0) {
            m_ended = true;
            return false;
        }
        m_begin = 0;
        m_end = static_cast<std::size_t>(got);
        return true;
    }
}

std::optional<std::string> StreamLines::NextLine()
{
    std::string line;
    bool started = false;
    for (;;) {
        if (m_begin == m_end && !Fill())
            break;
        const char c = m_buffer[m_begin++];
        ++m_consumed;
        // The LF of a CR LF pair is dropped on the next byte read, which may be in a later call or
        // buffer.
        if (m_skipLf) {
            m_skipLf = false;
            if (c == '\n')
                continue;
        }
        if (c == kCtrlZ) {
            m_ended = true;
            m_begin = m_end;
            break;
        }
        if (c == '\r' || c == '\n') {
            m_skipLf = c == '\r';
            started = true;
            break;
        }
        started = true;
        line += c;
    }
    // "a\n" gives one line, not a second empty one.
    if (!started)
        return std::nullopt;
    std::string_view view = line;
    if (m_first && view.starts_with(kByteOrderMark))
        view.remove_prefix(kByteOrderMark.size());
    m_first = false;
    // Decided line by line: a lone 0xE9 at a line's end is not valid UTF-8, so that line's bytes
    // stay as they are.
    if (HasNonAscii(view) && codepage::IsValidUtf8(view))
        return codepage::Utf8ToCp1252(view);
    return std::string(view);
}

double StreamLines::Fraction() const
{
    if (m_size <= 0)
        return m_size == 0 ? 1.0 : -1.0;
    return std::min(1.0, static_cast<double>(m_consumed) / static_cast<double>(m_size));
}

} // namespace rendering
