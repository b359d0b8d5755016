#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace codepage {

/// What a character outside code page 1252 becomes: DEL (127). It is plain ASCII, so it survives a save
/// in either encoding, and neither code table sounds it; with NoPause on it also gets no character gap,
/// like every other unsounded code from 124 up.
inline constexpr char kUnmappableCharacter = '\x7f';

/// Code page 1252 text as UTF-8. The five codes that the code page leaves undefined (129, 141, 143, 144,
/// 157) become the control characters of the same number, so that they come back unchanged.
[[nodiscard]] std::string Cp1252ToUtf8(std::string_view cp1252);

/// UTF-8 text as code page 1252. A character outside the code page, and each byte of a malformed
/// sequence, becomes kUnmappableCharacter.
[[nodiscard]] std::string Utf8ToCp1252(std::string_view utf8);

/// As Utf8ToCp1252, but each byte of a malformed sequence shows as a backslash, "x" and two hexadecimal
/// digits (\xFF), so that a file name that is not UTF-8 can be read in a message.
[[nodiscard]] std::string Utf8ToCp1252ShowingBadBytes(std::string_view utf8);

/// True when the UTF-8 text survives the trip to code page 1252 and back: every character is one of the
/// code page's.
[[nodiscard]] bool FitsCp1252(std::string_view utf8);

/// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), one byte at a time: the
/// one rule that IsValidUtf8, the decoders here and the readers that check a file as it streams in follow.
/// Narrowing the range of the byte after the lead is what refuses overlong forms (E0, F0), surrogates (ED)
/// and codes above U+10FFFF (F4).
class Utf8Checker
{
public:
    /// Takes the next byte; false when it cannot stand there in well-formed UTF-8. After a false the next
    /// byte is taken as the start of a character.
    constexpr bool Take(unsigned char byte) noexcept
    {
        if (m_pending > 0) {
            const bool fits = byte >= m_low && byte <= m_high;
            m_low = 0x80;
            m_high = 0xBF;
            m_pending = fits ? m_pending - 1 : 0;
            return fits;
        }
        if (byte < 0x80)
            return true;
        if (byte >= 0xC2 && byte <= 0xDF)
            m_pending = 1;
        else if (byte >= 0xE0 && byte <= 0xEF)
            m_pending = 2;
        else if (byte >= 0xF0 && byte <= 0xF4)
            m_pending = 3;
        else
            return false;
        m_low = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
        m_high = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
        return true;
    }
    /// True between characters: no character begun and not yet complete.
    [[nodiscard]] constexpr bool AtCharacterStart() const noexcept { return m_pending == 0; }

private:
    int m_pending = 0; ///< continuation bytes still to come
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

/// The UTF-8 byte order mark that may open a UTF-8 file; it is no character of the text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

/// True when text is well-formed UTF-8 (see Utf8Checker).
[[nodiscard]] bool IsValidUtf8(std::string_view text);

/// True when a text is read as UTF-8 rather than code page 1252: it is well-formed UTF-8 and holds a
/// character outside ASCII (plain ASCII reads the same either way and is taken as the code page).
[[nodiscard]] bool ReadsAsUtf8(std::string_view text);

/// The first count characters of well-formed UTF-8 text, never cutting a character in two.
[[nodiscard]] std::string_view Utf8Prefix(std::string_view utf8, std::size_t count);

/// A path as it appears in a message: the file system's UTF-8 converted to code page 1252; a byte that is
/// not part of valid UTF-8 shows as "\xFF".
[[nodiscard]] std::string PathForMessage(const std::string& path);

} // namespace codepage
