#include "documents/TextFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace documents {
namespace {

using documents_test::NumberedLines;
using documents_test::ReadBytes;
using documents_test::TempDirectory;
using Lines = std::vector<std::string>;

constexpr std::size_t kOpenLength = 255;

TEST(ReadTextFile, EndsLinesAtCrCrLfOrLoneLfAndStopsAtCtrlZ)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case kCases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF only", "one\ntwo\n", {"one", "two"}},
        {"CR only", "one\rtwo\r", {"one", "two"}},
        {"LF then CR is two ends", "one\n\rtwo", {"one", "", "two"}},
        {"empty line between", "one\r\n\r\ntwo", {"one", "", "two"}},
        {"no line end at all", "a single line", {"a single line"}},
        {"only a line end", "\r\n", {""}},
        {"empty file", "", {}},
        {"Ctrl+Z after a line end", "one\r\n\x1aignored\r\n", {"one"}},
        {"Ctrl+Z inside a line",
         "on\x1a"
         "e\r\ntwo",
         {"on"}},
    };
    TempDirectory dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadTextFile(dir.Write("case.txt", c.bytes), 300, kOpenLength);
        EXPECT_TRUE(result.opened);
        EXPECT_TRUE(result.error.empty()) << result.error;
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_FALSE(result.moreInFile);
    }
}

TEST(ReadTextFile, CutsLongLinesAndSkipsTheirRest)
{
    TempDirectory dir;
    const std::string long180(180, 'a');
    const std::string long300 = std::string(255, 'b') + std::string(45, 'c');
    const ReadResult result =
        ReadTextFile(dir.Write("long.txt", long180 + "\r\n" + long300 + "\r\nnext\n"), 300, kOpenLength);
    EXPECT_EQ(result.lines, (Lines{long180, std::string(255, 'b'), "next"}));
}

TEST(ReadTextFile, TellsWhetherLinesWereLeftOver)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::size_t lines;
        bool more;
    };
    const Case kCases[] = {
        {"300 lines", NumberedLines(300), 300, false},
        {"301 lines", NumberedLines(301), 300, true},
        {"300 lines and an empty one", NumberedLines(300) + "\r\n", 300, true},
        {"300 lines, then Ctrl+Z", NumberedLines(300) + "\x1a more", 300, false},
        {"300 lines, the last without its end", NumberedLines(299) + "300", 300, false},
    };
    TempDirectory dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadTextFile(dir.Write("many.txt", c.bytes), 300, kOpenLength);
        ASSERT_EQ(result.lines.size(), c.lines);
        EXPECT_EQ(result.lines.back(), "300");
        EXPECT_EQ(result.moreInFile, c.more);
    }
}

TEST(ReadTextFile, ConvertsUtf8AndKeepsCodePage1252)
{
    const ReadResult utf8 = ReadTextFile(VNTL_TEST_DATA "/documents/utf8-lf.txt", 300, kOpenLength);
    EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
    // The Polish letters other than o acute are outside the code page.
    EXPECT_EQ(utf8.lines, (Lines{"Gr\xfc\xdf"
                                 "e aus K\xf6ln",
                                 "\xc0 bient\xf4t \x97 5 \x80", "Za\x7f\xf3\x7f\x7f"}));

    const ReadResult cp1252 = ReadTextFile(VNTL_TEST_DATA "/documents/cp1252-crlf.txt", 300, kOpenLength);
    EXPECT_EQ(cp1252.encoding, TextEncoding::Cp1252);
    EXPECT_EQ(cp1252.lines, (Lines{"Gr\xfc\xdf"
                                   "e aus K\xf6ln",
                                   "\xc0 bient\xf4t \x97 5 \x80"}));
}

TEST(ReadTextFile, ChoosesTheEncodingFromTheWholeText)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        ReadEncoding encoding;
        TextEncoding expected;
        Lines lines;
    };
    const Case kCases[] = {
        {"ASCII", "plain\n", ReadEncoding::Detect, TextEncoding::Cp1252, {"plain"}},
        {"byte order mark dropped",
         "\xEF\xBB\xBFok\xC3\xA9\n",
         ReadEncoding::Detect,
         TextEncoding::Utf8,
         {"ok\xE9"}},
        {"one stray byte makes it code page 1252",
         "caf\xC3\xA9\ncaf\xE9\n",
         ReadEncoding::Detect,
         TextEncoding::Cp1252,
         {"caf\xC3\xA9", "caf\xE9"}},
        {"overlong form is not UTF-8",
         "\xC0\xAF\n",
         ReadEncoding::Detect,
         TextEncoding::Cp1252,
         {"\xC0\xAF"}},
        {"sequence broken by a line end",
         "\xC3\r\n\xA9\r\n",
         ReadEncoding::Detect,
         TextEncoding::Cp1252,
         {"\xC3", "\xA9"}},
        {"forced code page 1252",
         "caf\xC3\xA9\n",
         ReadEncoding::Cp1252,
         TextEncoding::Cp1252,
         {"caf\xC3\xA9"}},
    };
    TempDirectory dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadTextFile(dir.Write("enc.txt", c.bytes), 300, kOpenLength, c.encoding);
        EXPECT_EQ(result.encoding, c.expected);
        EXPECT_EQ(result.lines, c.lines);
    }
}

TEST(ReadTextFile, CutsUtf8LinesByCharacters)
{
    TempDirectory dir;
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += "\xC3\xA9"; // e acute, two bytes each
    const ReadResult result = ReadTextFile(dir.Write("wide.txt", line + "\nnext\n"), 300, kOpenLength);
    EXPECT_EQ(result.lines, (Lines{std::string(255, '\xE9'), "next"}));
}

TEST(ReadTextFile, ReportsFilesThatCannotBeRead)
{
    TempDirectory dir;
    const ReadResult missing = ReadTextFile(dir.File("missing.txt"), 300, kOpenLength);
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.error,
              "Could not access file \"" + dir.File("missing.txt") + "\".\r\nNo such file or directory.");

    const ReadResult directory = ReadTextFile(dir.Path().string(), 300, kOpenLength);
    EXPECT_FALSE(directory.opened);
    EXPECT_NE(directory.error.find("Is a directory"), std::string::npos) << directory.error;

    // Opening succeeds but reading fails: the first page of a process's memory is never mapped.
    const ReadResult unreadable = ReadTextFile("/proc/self/mem", 300, kOpenLength);
    EXPECT_TRUE(unreadable.opened);
    EXPECT_EQ(unreadable.error, "Could not read file \"/proc/self/mem\".\r\nInput/output error.");
}

TEST(WriteTextFile, EndsEveryLineWithCrLf)
{
    TempDirectory dir;
    const std::string path = dir.File("out.txt");
    ASSERT_TRUE(WriteTextFile(path, {"one", "", "caf\xE9"}).ok);
    EXPECT_EQ(ReadBytes(path), "one\r\n\r\ncaf\xE9\r\n");

    ASSERT_TRUE(WriteTextFile(path, {"caf\xE9 \x80"}, TextEncoding::Utf8).ok);
    EXPECT_EQ(ReadBytes(path), "caf\xC3\xA9 \xE2\x82\xAC\r\n");

    ASSERT_TRUE(WriteTextFile(path, {}).ok);
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(WriteTextFile, ReplacesTheFileBehindALinkAndKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    TempDirectory dir;
    const std::string real = dir.Write("real.txt", "old\r\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string link = dir.File("link.txt");
    fs::create_symlink(real, link);

    ASSERT_TRUE(WriteTextFile(link, {"new"}).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "new\r\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// How many entries a directory holds: a failed save leaves no half-written file behind.
std::size_t EntryCount(const std::filesystem::path& dir)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

TEST(WriteTextFile, FailsWithoutTouchingWhatWasThere)
{
    TempDirectory dir;
    std::filesystem::create_directory(dir.File("folder"));
    const WriteResult onDirectory = WriteTextFile(dir.File("folder"), {"text"});
    EXPECT_FALSE(onDirectory.ok);
    EXPECT_EQ(onDirectory.error, "Cannot create file \"" + dir.File("folder") + "\".\r\nIs a directory.");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));

    const WriteResult noDirectory = WriteTextFile(dir.File("nowhere/out.txt"), {"text"});
    EXPECT_FALSE(noDirectory.ok);
    EXPECT_EQ(noDirectory.error,
              "Cannot create file \"" + dir.File("nowhere/out.txt") + "\".\r\nNo such file or directory.");
    EXPECT_EQ(EntryCount(dir.Path()), 1U);
}

TEST(WriteTextFile, AWriteThatFailsHalfwayLeavesTheOldFileIntact)
{
    TempDirectory dir;
    const std::string old = std::string(100, 'o') + "\r\n";
    const std::string path = dir.Write("doc.txt", old);

    // A file size limit makes the write fail part of the way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult result = WriteTextFile(path, Lines(200, std::string(100, 'n')));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Could not write file \"" + path +
                                "\".\r\nFile too large.\r\nThe file on disk was left as it was.");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(EntryCount(dir.Path()), 1U);
}

TEST(WriteTextFile, WhatIsWrittenReadsBackTheSame)
{
    TempDirectory dir;
    const std::string path = dir.File("round.txt");
    const Lines lines = {"CQ CQ DE", "", "\xB6 <AR>", std::string(100, 'x')};
    for (TextEncoding encoding : {TextEncoding::Cp1252, TextEncoding::Utf8}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        ASSERT_TRUE(WriteTextFile(path, lines, encoding).ok);
        const ReadResult back = ReadTextFile(path, 300, kOpenLength);
        EXPECT_EQ(back.lines, lines);
        EXPECT_EQ(back.encoding, encoding);
    }
}

} // namespace
} // namespace documents
