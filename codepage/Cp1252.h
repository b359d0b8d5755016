#pragma once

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

/// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view text);

/// A path as it appears in a message: the file system's UTF-8 converted to code page 1252; a byte that is
/// not part of valid UTF-8 shows as "\xFF".
[[nodiscard]] std::string PathForMessage(const std::string& path);

} // namespace codepage
