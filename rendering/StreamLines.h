#pragma once

#include "rendering/TextRenderer.h"

#include <array>
#include <cstdint>
#include <string>

namespace rendering {

/// The lines of a text read from a file descriptor as they are needed, so that neither a whole book nor
/// a whole line is ever held: a line longer than kPieceBytes comes in parts of about that size. Lines
/// end at CR, CR LF or a lone LF, Ctrl+Z ends the text, and lines are not cut. A line (of a long line,
/// each part) that is valid UTF-8 holding non-ASCII characters is converted from UTF-8 (a byte order
/// mark at the start dropped); any other is taken as code page 1252. A part never ends inside a UTF-8
/// character.
class StreamLines final : public LineSource
{
public:
    /// name appears in the error message; the descriptor stays the caller's.
    StreamLines(int fd, std::string name);

    /// The longest part of a line that is held.
    static constexpr std::size_t kPieceBytes = 65536;

    [[nodiscard]] std::optional<LinePiece> NextPiece() override;
    [[nodiscard]] double Fraction() const override;
    [[nodiscard]] std::string Error() const override { return m_error; }

private:
    bool Fill();

    int m_fd;
    std::string m_name;
    std::int64_t m_size = -1; ///< of a regular file, for the fraction
    std::int64_t m_consumed = 0;
    std::array<char, 65536> m_buffer{};
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_ended = false;
    bool m_skipLf = false;
    bool m_first = true;
    bool m_inLine = false; ///< the last piece given did not end its line
    std::string m_carry;   ///< the start of a UTF-8 character that the last piece would have cut
    std::string m_error;
};

} // namespace rendering
