#include "codepage/Cp1252.h"

#include <algorithm>
#include <array>

namespace codepage {

namespace {

// Codes 128 to 159 of the code page; 0 marks the five codes it leaves undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F a code equals its Unicode number. Inside, 0x80 gives U+20AC, while the
// undefined 0x81 passes through as U+0081 so that it isn't lost.
char32_t ToUnicode(unsigned char code)
{
    if (code < 0x80 || code >= 0xA0)
        return code;
    const char32_t mapped = kHighControls[code - 0x80];
    return mapped != 0 ? mapped : code;
}

char FromUnicode(char32_t point)
{
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF))
        return static_cast<char>(point);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        const char32_t mapped = kHighControls[i];
        // The second test reverses that pass-through: U+0081 returns to 0x81, but U+0080 finds no
        // match because its slot holds U+20AC.
        if (mapped == point || (mapped == 0 && point == 0x80 + i))
            return static_cast<char>(0x80 + i);
    }
    return kUnmappableCharacter;
}

// U+20AC, for example, takes the last branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        // The code page reaches no further than the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Decodes one well-formed sequence at text[pos]; returns its length, or 0 when it is malformed.
std::size_t DecodeOne(std::string_view text, std::size_t pos, char32_t& point)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    Utf8Checker checker;
    const unsigned char lead = byte(0);
    if (!checker.Take(lead))
        return 0;
    point = lead < 0x80 ? lead : lead >= 0xF0 ? (lead & 0x07) : lead >= 0xE0 ? (lead & 0x0F) : (lead & 0x1F);
    std::size_t length = 1;
    for (; !checker.AtCharacterStart(); ++length) {
        if (pos + length >= text.size() || !checker.Take(byte(length)))
            return 0;
        point = (point << 6) | (byte(length) & 0x3F);
    }
    return length;
}

// True when text is well-formed UTF-8 and every character passes test.
template <typename Test> bool AllCharacters(std::string_view text, Test test)
{
    // Empty text passes.
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t point = 0;
        const std::size_t length = DecodeOne(text, pos, point);
        if (length == 0 || !test(point))
            return false;
        pos += length;
    }
    return true;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252)
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t point = 0;
        const std::size_t length = DecodeOne(utf8, pos, point);
        if (length == 0) {
            out += kUnmappableCharacter;
            // Only one byte is skipped, so a valid character right after a broken sequence
            // survives: E2 82 41 gives two markers, then "A".
            ++pos;
            continue;
        }
        out += FromUnicode(point);
        pos += length;
    }
    return out;
}

std::string Utf8ToCp1252ShowingBadBytes(std::string_view utf8)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t point = 0;
        const std::size_t length = DecodeOne(utf8, pos, point);
        if (length == 0) {
            // A stray byte 0xE9 appears as the four characters \xE9. A well-formed character that
            // the code page lacks still becomes the plain marker.
            const auto byte = static_cast<unsigned char>(utf8[pos]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            ++pos;
            continue;
        }
        out += FromUnicode(point);
        pos += length;
    }
    return out;
}

bool FitsCp1252(std::string_view utf8)
{
    // U+007F converts to itself, so it is accepted explicitly, whatever the marker comparison
    // says.
    return AllCharacters(
        utf8, [](char32_t point) { return FromUnicode(point) != kUnmappableCharacter || point == 0x7F; });
}

bool IsValidUtf8(std::string_view text)
{
    Utf8Checker checker;
    for (const char c : text)
        if (!checker.Take(static_cast<unsigned char>(c)))
            return false;
    return checker.AtCharacterStart();
}

bool ReadsAsUtf8(std::string_view text)
{
    const bool nonAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return nonAscii && IsValidUtf8(text);
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        // A continuation byte belongs to the character before it.
        if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80)
            continue;
        if (characters++ == count)
            return utf8.substr(0, pos);
    }
    return utf8;
}

std::string PathForMessage(const std::string& path)
{
    return Utf8ToCp1252ShowingBadBytes(path);
}

} // namespace codepage
