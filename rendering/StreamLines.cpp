/*
 * Cuts the bytes of a descriptor into pieces of lines and gives them out in code page 1252.
 * NextPiece takes bytes from a buffer that Fill refills, and flags carry the state from one piece
 * to the next. A read error ends the text just as its end does, so Error must be asked afterwards.
 */
#include "rendering/StreamLines.h"

#include "codepage/Cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace rendering {

namespace {

constexpr char kCtrlZ = '\x1a';

// The bytes at the end of text that begin a UTF-8 character without finishing it: 0 to 3.
std::size_t IncompleteUtf8Tail(std::string_view text)
{
    // For a text ending in E2 82, the first step skips the continuation byte 82; the second finds
    // E2, an unfinished character, and returns 2. Bytes that cannot be UTF-8 give 0.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
        const std::string_view tail = text.substr(text.size() - back);
        if ((static_cast<unsigned char>(tail.front()) & 0xC0) == 0x80)
            continue; // a continuation byte: its lead byte is further back
        codepage::Utf8Checker checker;
        for (const char c : tail)
            if (!checker.Take(static_cast<unsigned char>(c)))
                return 0;
        return checker.AtCharacterStart() ? 0 : back;
    }
    return 0;
}

} // namespace

StreamLines::StreamLines(int fd, std::string name) : m_fd(fd), m_name(std::move(name))
{
    struct stat info
    {
    };
    // Pipes and terminals have no useful size and keep -1.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        m_size = info.st_size;
}

bool StreamLines::Fill()
{
    // Once ended, the descriptor is not read again, even if more could arrive.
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

std::optional<LinePiece> StreamLines::NextPiece()
{
    std::string bytes = std::move(m_carry);
    m_carry.clear();
    // Tells an empty line from the end of the text. After a cut part the line is still open, so
    // one more piece, perhaps empty, closes it.
    bool started = m_inLine || !bytes.empty();
    bool endsLine = true;
    for (;;) {
        if (bytes.size() >= kPieceBytes) {
            endsLine = false;
            break;
        }
        if (m_begin == m_end && !Fill())
            break;
        const char c = m_buffer[m_begin++];
        ++m_consumed;
        // The LF of a CR LF may only arrive with the next call or buffer.
        if (m_skipLf) {
            m_skipLf = false;
            if (c == '\n')
                continue;
        }
        if (c == kCtrlZ) {
            m_ended = true;
            // Drops what is buffered after Ctrl+Z.
            m_begin = m_end;
            break;
        }
        if (c == '\r' || c == '\n') {
            m_skipLf = c == '\r';
            started = true;
            break;
        }
        started = true;
        bytes += c;
    }
    if (!started)
        return std::nullopt;
    if (!endsLine) {
        // The start of a UTF-8 character at the end waits for the rest of it in the next part.
        const std::size_t held = IncompleteUtf8Tail(bytes);
        m_carry.assign(bytes, bytes.size() - held, held);
        bytes.resize(bytes.size() - held);
    }
    m_inLine = !endsLine;
    std::string_view view = bytes;
    if (m_first && view.starts_with(codepage::kUtf8ByteOrderMark))
        view.remove_prefix(codepage::kUtf8ByteOrderMark.size());
    m_first = false;
    if (codepage::ReadsAsUtf8(view))
        return LinePiece{codepage::Utf8ToCp1252(view), endsLine};
    return LinePiece{std::string(view), endsLine};
}

double StreamLines::Fraction() const
{
    // An empty file counts as fully read, which avoids dividing by zero; -1 means unknown.
    if (m_size <= 0)
        return m_size == 0 ? 1.0 : -1.0;
    return std::min(1.0, static_cast<double>(m_consumed) / static_cast<double>(m_size));
}

} // namespace rendering
