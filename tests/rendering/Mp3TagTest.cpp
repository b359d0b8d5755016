// The ID3v2 frames of an exported MP3, read as a strict reader reads them: a string in UTF-16 without its
// byte order mark makes readers drop the frame, so every string here must carry one.

#include "rendering/AudioExport.h"
#include "documents/TempDirectory.h"
#include "engine/TimingModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace rendering {
namespace {

// An empty error means the walk reached the end of the frames. After an error, frames still holds
// what was read before it.
struct Id3Read
{
    std::map<std::string, std::string> frames; ///< frame id -> its text in UTF-8 (COMM: its text)
    std::string error;                          ///< the first thing a strict reader refuses
};

// Each continuation byte carries six bits, and the lead byte carries the rest along with the
// length. U+2603 takes the three-byte branch and becomes E2 98 83.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// Reads one string of the frame's encoding from body at pos, up to its terminator or the body's end;
/// returns false with error set when it is malformed.
bool ReadString(std::string_view body, std::size_t& pos, int encoding, std::string& text, std::string& error)
{
    text.clear();
    if (encoding == 0 || encoding == 3) {
        // With no terminator, find gives npos, and the minimum turns that into the body's end.
        const std::size_t end = std::min(body.find('\0', pos), body.size());
        for (std::size_t i = pos; i < end; ++i) {
            if (encoding == 0)
                AppendUtf8(text, static_cast<unsigned char>(body[i]));
            else
                text += body[i];
        }
        // Steps over the terminator so that a following string starts at pos, but never past the
        // body's end.
        pos = end == body.size() ? end : end + 1;
        return true;
    }
    if (encoding != 1) {
        error = "encoding " + std::to_string(encoding) + " is not one of ID3v2.3";
        return false;
    }
    // An empty string needs its mark as well, so a COMM description without text still fails here
    // if the two bytes are absent.
    if (pos + 2 > body.size()) {
        error = "a UTF-16 string without its byte order mark";
        return false;
    }
    const auto b0 = static_cast<unsigned char>(body[pos]);
    const auto b1 = static_cast<unsigned char>(body[pos + 1]);
    if (!((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))) {
        error = "Incorrect BOM value";
        return false;
    }
    const bool little = b0 == 0xFF;
    pos += 2;
    char32_t high = 0;
    while (pos + 2 <= body.size()) {
        // The mark decides which byte of each pair is the low one: 03 26 after FF FE is 0x2603.
        const auto lo = static_cast<unsigned char>(body[pos + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(body[pos + (little ? 1 : 0)]);
        pos += 2;
        const char32_t unit = (char32_t{hi} << 8) | lo;
        if (unit == 0)
            return true;
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            // Joins the two halves of a surrogate pair: D834 then DD1E gives 0x10000 + 0xD000 +
            // 0x11E = 0x1D11E.
            AppendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        } else {
            AppendUtf8(text, unit);
        }
    }
    // Ending at the body's end without a terminator is allowed, but a single byte left over is
    // not.
    if (pos != body.size()) {
        error = "a UTF-16 string of an odd number of bytes";
        return false;
    }
    return true;
}

Id3Read ReadId3v2(const std::string& file)
{
    Id3Read read;
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended, which
    // would spoil the sizes put together below.
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file[i])); };
    if (file.size() < 10 || file.compare(0, 3, "ID3") != 0) {
        read.error = "no ID3v2 tag at the start";
        return read;
    }
    const std::uint32_t version = byte(3);
    // The tag size has seven bits in each byte and leaves out the ten-byte header: 00 00 02 01 is
    // 257, so the tag ends at 267.
    const std::size_t tagEnd = 10 + ((byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9));
    if (tagEnd > file.size()) {
        read.error = "the tag is longer than the file";
        return read;
    }
    // A zero byte where a frame id should start marks the padding, which ends the walk.
    for (std::size_t pos = 10; pos + 10 <= tagEnd && file[pos] != '\0';) {
        const std::string id = file.substr(pos, 4);
        // Version 4 stores frame sizes in seven-bit bytes, earlier ones in full bytes: 00 00 01 00
        // is 128 in the first form and 256 in the second.
        const std::size_t size = version >= 4
                                     ? (byte(pos + 4) << 21) | (byte(pos + 5) << 14) | (byte(pos + 6) << 7) | byte(pos + 7)
                                     : (byte(pos + 4) << 24) | (byte(pos + 5) << 16) | (byte(pos + 6) << 8) | byte(pos + 7);
        pos += 10;
        // Refusing size 0 also guarantees that body[0], the encoding byte, exists.
        if (size == 0 || pos + size > tagEnd) {
            read.error = id + ": a frame size outside the tag";
            return read;
        }
        const std::string_view body(file.data() + pos, size);
        // Moved on before the body is parsed, so that the continue below lands on the next frame.
        pos += size;
        const int encoding = static_cast<unsigned char>(body[0]);
        std::size_t at = 1;
        std::string text;
        if (id == "COMM") {
            at += 3; // the language
            std::string description;
            // The description is read only to bring at to the start of the comment's text, and is
            // then dropped.
            if (!ReadString(body, at, encoding, description, read.error)) {
                read.error = "COMM description: " + read.error;
                return read;
            }
        } else if (id.front() != 'T') {
            continue;
        }
        if (!ReadString(body, at, encoding, text, read.error)) {
            read.error = id + ": " + read.error;
            return read;
        }
        read.frames[id] = text;
    }
    return read;
}

TEST(Mp3Tags, EveryFrameReadsBackWithTheTextGiven)
{
    documents_test::TempDirectory folder;
    RenderSettings settings;
    engine::Update_Code_Attributes(settings.attributes, 20, 20);
    // Beyond Latin-1 and beyond 16 bits, as a file name can be; the comment as the renderer writes one.
    const AudioTags tags{"Grüße ☃ \xF0\x9D\x84\x9E", "Morse code: 20/20 wpm, 600 Hz", "Vantrel 1.2"};
    LinesInMemory text(std::vector<std::string>{"VVV"});
    const std::string path = folder.File("a.mp3");
    ASSERT_EQ(ExportAudio(path, text, settings, tags, {}).outcome, ExportOutcome::Written);

    const Id3Read read = ReadId3v2(documents_test::ReadBytes(path));
    // Checked before the frames, so that a malformed string is reported by its cause and not just
    // as a missing entry.
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.frames, (std::map<std::string, std::string>{
                               {"COMM", tags.comment}, {"TIT2", tags.title}, {"TSSE", tags.software}}));
}

} // namespace
} // namespace rendering
