// A text read as it is needed: its lines, a long line in parts that never cut a character, and a long
// line rendered exactly as the whole line would be.

#include "rendering/StreamLines.h"
#include "documents/TempDirectory.h"
#include "engine/TimingModel.h"
#include "rendering/AudioExport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace rendering {
namespace {

using TempFolder = documents_test::TempDirectory;
constexpr std::size_t kPiece = StreamLines::kPieceBytes;

/// The lines that StreamLines gives for bytes, each put together from its parts; parts counts them.
std::vector<std::string> LinesOf(const std::string& bytes, std::size_t& parts)
{
    TempFolder folder;
    const std::string path = folder.Write("text.txt", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    StreamLines text(fd, "text.txt");
    std::vector<std::string> lines;
    std::string line;
    parts = 0;
    while (const std::optional<LinePiece> piece = text.NextPiece()) {
        ++parts;
        EXPECT_LE(piece->text.size(), kPiece) << "a part of a line holds at most kPieceBytes";
        line += piece->text;
        if (piece->endsLine) {
            lines.push_back(line);
            line.clear();
        }
    }
    EXPECT_TRUE(line.empty()) << "the last part of the text ends its line";
    EXPECT_TRUE(text.Error().empty()) << text.Error();
    ::close(fd);
    return lines;
}

std::string Repeated(std::string_view unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

TEST(StreamLines, LongLinesComeInPartsThatMakeUpTheLineAndNeverCutACharacter)
{
    const std::string longAscii(2 * kPiece + 3, 'E');
    // An odd offset puts a two-byte character across every part's end.
    const std::string eAcuteUtf8 = "a" + Repeated("\xC3\xA9", kPiece);
    const std::string eAcute = "a" + std::string(kPiece, '\xE9');
    // Code page 1252 bytes that begin UTF-8 sequences, one at a part's end: taken as they stand.
    const std::string cp1252 = std::string(kPiece - 1, 'x') + "\xC4" + "B\xE9";
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::size_t parts;
    };
    const Case kCases[] = {
        {"short lines, each one part", "PARIS\r\nCQ\nDE\r", {"PARIS", "CQ", "DE"}, 3},
        {"a long line, then a short one", longAscii + "\r\nCQ\n", {longAscii, "CQ"}, 4},
        {"a line of exactly one part, its end in the next",
         std::string(kPiece, 'E') + "\n",
         {std::string(kPiece, 'E')},
         2},
        {"a long UTF-8 line", eAcuteUtf8 + "\n", {eAcute}, 3},
        {"a byte order mark and a long UTF-8 line", "\xEF\xBB\xBF" + eAcuteUtf8 + "\n", {eAcute}, 3},
        {"a long code page 1252 line", cp1252 + "\n", {cp1252}, 2},
        {"a long last line without a line end", longAscii, {longAscii}, 3},
        {"Ctrl+Z inside a long line ends the text", longAscii + "\x1a" + "more\n", {longAscii}, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::size_t parts = 0;
        const std::vector<std::string> lines = LinesOf(c.bytes, parts);
        EXPECT_TRUE(lines == c.lines);
        EXPECT_EQ(parts, c.parts);
    }
}

/// A sink that keeps only a digest of the samples, so that hours of audio need no memory.
class DigestSink final : public SampleSink
{
public:
    void Write(std::span<const float> samples) override
    {
        for (const float sample : samples) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &sample, sizeof bits);
            Add(bits);
        }
    }
    void WriteSilence(std::size_t frames) override
    {
        for (std::size_t i = 0; i < frames; ++i)
            Add(0);
    }
    std::uint64_t digest = 1469598103934665603ULL;
    std::size_t count = 0;

private:
    void Add(std::uint32_t bits)
    {
        digest = (digest ^ bits) * 1099511628211ULL;
        ++count;
    }
};

TEST(StreamLines, ALongLineRendersAsTheWholeLineWould)
{
    // Mostly "#", which costs nothing with NoPause, so that the audio stays short; at each part's end a
    // prosign, a run of spaces or a silent character carries its state into the next part.
    std::string line(3 * kPiece + 100, '#');
    line.replace(kPiece - 2, 4, "<AR>");
    line.replace(2 * kPiece - 3, 6, "E    T");
    line.replace(3 * kPiece - 1, 3, "E{S");
    line.replace(0, 6, "PARIS ");
    line.back() = 'K';
    const std::string bytes = line + "\r\n" + "CQ\r\n";

    RenderSettings settings;
    engine::Update_Code_Attributes(settings.attributes, 50, 50);
    settings.attributes.CodeSpeed = 50;
    settings.attributes.CharSpeed = 50;
    settings.selection.NoPause = true;
    TempFolder folder;
    const std::string path = folder.Write("text.txt", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    StreamLines streamed(fd, "text.txt");
    DigestSink fromParts;
    ASSERT_EQ(RenderText(streamed, settings, 48000, fromParts, {}, {}), RenderOutcome::Done);
    ::close(fd);
    LinesInMemory whole({line, "CQ"});
    DigestSink fromWhole;
    ASSERT_EQ(RenderText(whole, settings, 48000, fromWhole, {}, {}), RenderOutcome::Done);
    EXPECT_GT(fromWhole.count, 48000u) << "the text sounds for more than a second";
    EXPECT_EQ(fromParts.count, fromWhole.count);
    EXPECT_EQ(fromParts.digest, fromWhole.digest);
}

} // namespace
} // namespace rendering
