#include "codepage/Cp1252.h"

#include <gtest/gtest.h>

namespace codepage {
namespace {

TEST(Cp1252, EveryCodeSurvivesTheWayThroughUtf8)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string one(1, static_cast<char>(code));
        const std::string utf8 = Cp1252ToUtf8(one);
        EXPECT_TRUE(IsValidUtf8(utf8));
        EXPECT_EQ(Utf8ToCp1252(utf8), one);
    }
}

TEST(Cp1252, MapsTheCodePagesOwnCharacters)
{
    struct Case
    {
        const char* cp1252;
        const char* utf8;
    };
    const Case kCases[] = {
        {"A", "A"},
        {"\x80", "\u20AC"},           // euro sign
        {"\x9F", "\u0178"},           // Y with diaeresis
        {"\x85", "\u2026"},           // ellipsis
        {"\xB6", "\u00B6"},           // paragraph mark
        {"\xC4\xE9", "\u00C4\u00E9"}, // A umlaut, e acute
        {"\x81", "\u0081"},           // undefined in the code page: kept as the control character
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Cp1252, OutsideCharactersAndBrokenBytesBecomeTheUnsoundedCode)
{
    EXPECT_EQ(Utf8ToCp1252("\u0151"), std::string(1, kUnmappableCharacter)); // o double acute
    EXPECT_EQ(Utf8ToCp1252("a\U0001F600b"), "a\x7f"
                                            "b");                            // emoji
    EXPECT_EQ(Utf8ToCp1252("\u0080"), std::string(1, kUnmappableCharacter)); // C1 control taken by the euro
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x\x7f");                               // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\x7f\x7f");                         // overlong "/"
    EXPECT_NE(kUnmappableCharacter, '?');                                    // "?" has a Morse sign
}

TEST(Cp1252, RecognisesWellFormedUtf8)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case kCases[] = {
        {"", true},
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        // The first and last characters the narrowed second byte lets through.
        {"\xE0\xA0\x80", true},      // U+0800
        {"\xED\x9F\xBF", true},      // U+D7FF, below the surrogates
        {"\xEE\x80\x80", true},      // U+E000, above them
        {"\xF0\x90\x80\x80", true},  // U+10000
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"caf\xE9", false},          // code page 1252 e acute
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong, three bytes
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE2\x82", false},         // cut short
        {"\xE2\x82Z", false},        // cut short by the next character
        {"\xF5\x80\x80\x80", false}, // no lead byte
        {"\x80", false},             // stray continuation byte
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
        // The decoder keeps to the same rule: it shows a byte as malformed only in malformed text.
        EXPECT_EQ(Utf8ToCp1252ShowingBadBytes(c.text).find("\\x") == std::string::npos, c.valid);
    }
}

TEST(Utf8Prefix, CountsCharactersNotBytes)
{
    struct Case
    {
        std::string_view text;
        std::size_t count;
        std::string_view prefix;
    };
    const Case kCases[] = {
        {"", 3, ""},
        {"abc", 0, ""},
        {"abc", 5, "abc"},
        {"a\xC3\xA9\xE2\x98\x83z", 3, "a\xC3\xA9\xE2\x98\x83"},
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.count);
        EXPECT_EQ(Utf8Prefix(c.text, c.count), c.prefix);
    }
}

TEST(PathForMessage, ShowsUtf8PathsInTheCodePageAndOtherBytesReadably)
{
    EXPECT_EQ(PathForMessage("/home/b\xC3\xA9la/a.txt"), "/home/b\xE9la/a.txt");
    EXPECT_EQ(PathForMessage("/odd/\xE9.txt"), "/odd/\\xE9.txt");
    EXPECT_EQ(PathForMessage("\xFF\xFE\xC3\xA9.txt"), "\\xFF\\xFE\xE9.txt");
}

} // namespace
} // namespace codepage
