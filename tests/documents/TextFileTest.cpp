/*
 * Runs the text file reader and writers against real files, mostly in a fresh temporary directory
 * per test, and compares lines, bytes, encodings and exact error texts. Reading tests cover line
 * ends, length and count limits, encoding detection and paths that cannot be read; writing tests
 * cover what lands on disk and what survives a failed save. Scenarios that give up root or lower a
 * hard limit cannot be undone, so they run in a child process and report through its exit code, 0
 * meaning success.
 */
#include "documents/TextFile.h"

#include "TempDirectory.h"
#include "codepage/Cp1252.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace documents {
namespace {

using documents_test::BecomeUnprivileged;
using documents_test::HandToUnprivileged;
using documents_test::NumberedLines;
using documents_test::ReadBytes;
using documents_test::TempDirectory;
using Lines = std::vector<std::string>;

// The longest line the reader is asked to keep, counted in characters rather than bytes, as the
// UTF-8 tests below show.
constexpr std::size_t kOpenLength = 255;

// CR LF is one line end, but LF followed by CR is two: the LF ends "one" and the CR ends an empty
// line. Text without a final line end still yields its last line, and an empty file yields no
// lines at all, unlike a lone CR LF, which yields one empty line.
TEST(ReadTextFile, EndsLinesAtCrCrLfOrLoneLfAndStopsAtCtrlZ)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: "\x1ae" would be read as one oversized character, not as Ctrl+Z and an "e".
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

// The 180 characters fit and come back whole. Of the 300, the 255 "b" are kept and the 45 "c" are
// dropped; were they carried over into a line of their own, "next" would not come third.
TEST(ReadTextFile, CutsLongLinesAndSkipsTheirRest)
{
    TempDirectory dir;
    const std::string long180(180, 'a');
    const std::string long300 = std::string(255, 'b') + std::string(45, 'c');
    const ReadResult result =
        ReadTextFile(dir.Write("long.txt", long180 + "\r\n" + long300 + "\r\nnext\n"), 300, kOpenLength);
    EXPECT_EQ(result.lines, (Lines{long180, std::string(255, 'b'), "next"}));
}

// With a limit of 300 lines, moreInFile must tell a file that just fits from one that goes on. An
// empty 301st line counts as left over, but anything behind Ctrl+Z does not, since the text ends
// there.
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
        // An assertion, because back() on an empty result would be undefined.
        ASSERT_EQ(result.lines.size(), c.lines);
        EXPECT_EQ(result.lines.back(), "300");
        EXPECT_EQ(result.moreInFile, c.more);
    }
}

TEST(ReadTextFile, ConvertsUtf8AndKeepsCodePage1252)
{
    // The macro is joined to the literal after it, so it has to expand to a string literal itself.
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

// One decision holds for the whole file: the stray 0xE9 in the second line also keeps the valid
// pair C3 A9 in the first line as two characters. Plain ASCII is reported as code page 1252, and
// asking for UTF-8 falls back to it when the bytes do not decode.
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
    // C0 AF would be a slash spelled in two bytes, which UTF-8 forbids. C3 and A9 would form an e
    // acute if line ends were taken out before the check, so that case proves the bytes are judged
    // with the line ends in place.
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
        {"forced UTF-8",
         "plain\ncaf\xC3\xA9\n",
         ReadEncoding::Utf8,
         TextEncoding::Utf8,
         {"plain", "caf\xE9"}},
        {"forced UTF-8 that is not", "caf\xE9\n", ReadEncoding::Utf8, TextEncoding::Cp1252, {"caf\xE9"}},
    };
    TempDirectory dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadTextFile(dir.Write("enc.txt", c.bytes), 300, kOpenLength, c.encoding);
        EXPECT_EQ(result.encoding, c.expected);
        EXPECT_EQ(result.lines, c.lines);
    }
}

// The line is 600 bytes long. A limit counted in bytes would keep 127 characters and half of
// another; counted in characters it keeps 255, each a single 0xE9 in the result.
TEST(ReadTextFile, CutsUtf8LinesByCharacters)
{
    TempDirectory dir;
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += "\xC3\xA9"; // e acute, two bytes each
    const ReadResult result = ReadTextFile(dir.Write("wide.txt", line + "\nnext\n"), 300, kOpenLength);
    EXPECT_EQ(result.lines, (Lines{std::string(255, '\xE9'), "next"}));
}

// The same read gives two forms of the text: unicodeLines loses nothing within the length limit,
// while lines has 0x7F for what the code page lacks. The four-byte emoji becomes one 0x7F, not
// four.
TEST(ReadTextFile, KeepsEveryCharacterInTheUnicodeLines)
{
    TempDirectory dir;
    // Chinese, an emoji and Cyrillic are outside the code page; the line is cut by characters.
    const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xD0\x96";
    std::string long300;
    for (int i = 0; i < 300; ++i)
        long300 += "\xE4\xB8\xAD";
    const ReadResult utf8 =
        ReadTextFile(dir.Write("wide.txt", wide + "\r\n" + long300 + "\r\n"), 300, kOpenLength);
    EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
    ASSERT_EQ(utf8.unicodeLines.size(), 2U);
    EXPECT_EQ(utf8.unicodeLines[0], wide);
    // Three bytes per character: 765 of the 900 bytes remain, and no character is split.
    EXPECT_EQ(utf8.unicodeLines[1], long300.substr(0, 255 * 3));
    EXPECT_EQ(utf8.lines[0], "\x7F\x7F \x7F \x7F") << "the text store's code page 1252";

    // A code page 1252 file gets its Unicode lines by conversion: 0xFC becomes C3 BC, and 0x80,
    // the euro sign, becomes E2 82 AC.
    const ReadResult cp1252 = ReadTextFile(dir.Write("old.txt", "Gr\xFC\xDF"
                                                                "e \x80\r\n"),
                                           300, kOpenLength);
    EXPECT_EQ(cp1252.unicodeLines, Lines{"Gr\xC3\xBC\xC3\x9F"
                                         "e \xE2\x82\xAC"});
}

// The kind of file has to be found out without waiting on it or reading from it. All three count
// as not opened, and the message names the path and then the reason.
TEST(ReadTextFile, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    TempDirectory dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        const char* reason;
    };
    // A pipe without a writer would block the open; the device would be read forever.
    const Case kCases[] = {
        {dir.Path().string(), "Is a directory."},
        {"/dev/zero", "It is a device, not a regular file."},
        {fifo, "It is a named pipe, not a regular file."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const ReadResult result = ReadTextFile(c.path, 300, kOpenLength);
        EXPECT_FALSE(result.opened);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(result.error, "Could not access file \"" + c.path + "\".\r\n" + c.reason);
    }
}

// When a line is too long, the reader skips the rest of it, but just up to a limit. Past that it
// stops, sets cut and returns what it has, without calling it an error.
TEST(ReadTextFile, GivesUpOnALineLongerThanItCanSkip)
{
    TempDirectory dir;
    // A 2 GB sparse file reads as one line of NUL bytes; only its first megabytes are read.
    const std::string sparse = dir.File("sparse.bin");
    {
        const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // The product is 2147483648, one more than a 32-bit int can hold, hence the off_t operand.
        // ftruncate extends the file without writing data, so the test needs hardly any disk
        // space.
        ASSERT_EQ(::ftruncate(fd, off_t{2} * 1024 * 1024 * 1024), 0);
        ::close(fd);
    }
    const ReadResult huge = ReadTextFile(sparse, 300, kOpenLength);
    EXPECT_TRUE(huge.cut);
    EXPECT_TRUE(huge.error.empty()) << huge.error;
    EXPECT_EQ(huge.lines, Lines{std::string(255, '\0')});

    // 2000 bytes over the limit: "first" and the first 255 characters survive, but the reader
    // never gets to "next".
    const ReadResult endless = ReadTextFile(
        dir.Write("endless.txt", "first\n" + std::string(kMaxLineBytes + 2000, 'a') + "\nnext\n"), 300,
        kOpenLength);
    EXPECT_TRUE(endless.cut);
    EXPECT_EQ(endless.lines, (Lines{"first", std::string(255, 'a')}));

    // A line of exactly kMaxLineBytes is still skipped to its end, so "next" is read and cut stays
    // false.
    const ReadResult justShort =
        ReadTextFile(dir.Write("long.txt", std::string(kMaxLineBytes, 'a') + "\nnext\n"), 300, kOpenLength);
    EXPECT_FALSE(justShort.cut);
    EXPECT_EQ(justShort.lines, (Lines{std::string(255, 'a'), "next"}));

    // Only skipping gives up: a reader that takes whole lines (the parked keyboard text) gets them.
    const std::string whole(kMaxLineBytes + 2000, 'w');
    // With SIZE_MAX as the length nothing is skipped, so the same size that was cut above comes
    // back complete.
    const ReadResult kept =
        ReadTextFile(dir.Write("whole.txt", whole + "\n"), SIZE_MAX, SIZE_MAX, ReadEncoding::Utf8);
    EXPECT_FALSE(kept.cut);
    EXPECT_EQ(kept.unicodeLines, Lines{whole});
}

// The opened flag and the first words of the message separate two failures: "Could not access"
// when the open fails, "Could not read" when the file opens but its content cannot be fetched.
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

TEST(ReadTextFile, SaysWhenPermissionIsDenied)
{
    namespace fs = std::filesystem;
    TempDirectory dir;
    // mkdtemp makes the directory for its owner alone. Others need the right to pass through it,
    // or the refusal would come from the directory and not from the file under test.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec);
    const std::string path = dir.Write("secret.txt", "hidden\r\n");
    // Taken away only after writing, since an ordinary user could not write the file any more.
    fs::permissions(path, fs::perms::none);
    // Exit codes: 0 for the expected refusal, 1 for any other answer, 2 when the process could not
    // give up root and so tested nothing.
    const auto scenario = [&] {
        if (!BecomeUnprivileged())
            return 2;
        const ReadResult result = ReadTextFile(path, 300, kOpenLength);
        const bool denied =
            !result.opened && result.error == "Could not access file \"" + path + "\".\r\nPermission denied.";
        return denied ? 0 : 1;
    };
    // The statement runs in a child, so the parent keeps its user. _Exit runs no destructors or
    // exit handlers, which leaves the temporary directory for the parent to remove.
    EXPECT_EXIT(std::_Exit(scenario()), testing::ExitedWithCode(0), "");
}

// The last line gets its CR LF too, and an empty list gives an empty file rather than a lone line
// end. The three saves share one path, so they also show that nothing of a longer earlier content
// stays behind.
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

// Renaming a new file over the given path would turn the link into a regular file and leave
// real.txt with its old text. The mode 0640 must survive as well, even if the content is written
// to a newly created file first.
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
    // The iterator leaves out "." and "..", so an empty directory counts as 0; a
    // default-constructed iterator marks the end.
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
    // The one entry is "folder": no temporary file was left, and the missing directory was not
    // created.
    EXPECT_EQ(EntryCount(dir.Path()), 1U);
}

// 200 lines of 100 characters plus CR LF make 20400 bytes, far over the limit of 4096, so the
// write breaks off partway. The old 102 bytes must still be there, with no second file beside
// them.
TEST(WriteTextFile, AWriteThatFailsHalfwayLeavesTheOldFileIntact)
{
    TempDirectory dir;
    const std::string old = std::string(100, 'o') + "\r\n";
    const std::string path = dir.Write("doc.txt", old);

    // A file size limit makes the write fail part of the way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit goes down; with the hard limit as it was, the test can raise it again
    // afterwards.
    small.rlim_cur = 4096;
    // By default this signal ends the process. Ignored, it lets the write return an error instead,
    // which the save can report.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult result = WriteTextFile(path, Lines(200, std::string(100, 'n')));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit is lifted first, so that no write meets it while the signal has its former
    // handling again.
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Could not write file \"" + path +
                                "\".\r\nFile too large.\r\nThe file on disk was left as it was.");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(EntryCount(dir.Path()), 1U);
}

// A file-size limit (ulimit -f) is a failed save like a full disk, not the end of the program: without
// SIGXFSZ ignored the child would die of the signal.
TEST(WriteTextFile, AFileSizeLimitFailsTheSaveAndTheProgramGoesOn)
{
    TempDirectory dir;
    const std::string old = "old\r\n";
    const std::string path = dir.Write("doc.txt", old);
    const std::string fresh = dir.File("new.txt");
    const auto scenario = [&] {
        // The hard limit is lowered too and could not be raised again by an ordinary user, which
        // does no harm in a child that exits.
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const WriteResult result = WriteTextFile(path, Lines(200, std::string(100, 'n')));
        const bool failed = !result.ok && result.error.find("File too large") != std::string::npos;
        // The same failure on a path that did not exist has its own ending, "No file was
        // written.", and must not leave a partial new.txt: the count of 1 is doc.txt alone.
        const WriteResult created = WriteTextFile(fresh, Lines(200, std::string(100, 'n')));
        const bool notCreated =
            !created.ok && created.error == "Could not write file \"" + fresh +
                                                "\".\r\nFile too large.\r\nNo file was written.";
        return failed && notCreated && ReadBytes(path) == old && EntryCount(dir.Path()) == 1 ? 0 : 1;
    };
    EXPECT_EXIT(std::_Exit(scenario()), testing::ExitedWithCode(0), "");
}

// The folder refuses new files, but the document itself is writable, so the save cannot go through
// a second file and has to overwrite the content directly. Even then a failure must bring the
// previous content back.
TEST(WriteTextFile, RewritesInPlaceWhereNoNewFileCanBeMadeBesideIt)
{
    namespace fs = std::filesystem;
    TempDirectory dir;
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string locked = dir.File("locked");
    fs::create_directory(locked);
    const std::string path = locked + "/doc.txt";
    const std::string old = "old\r\n";
    std::ofstream(path, std::ios::binary) << old;
    // As root, the file would otherwise belong to root and the unprivileged child could not write
    // to it.
    HandToUnprivileged(path);
    // Write permission goes last, since doc.txt had to be created in the folder first.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto scenario = [&] {
        // No new file can be made in the folder, as the scenario needs.
        const bool unprivileged = BecomeUnprivileged() && ::open((locked + "/probe").c_str(),
                                                                 O_CREAT | O_WRONLY | O_CLOEXEC, 0600) < 0;
        const WriteResult saved = WriteTextFile(path, {"new"});
        const bool savedOk = saved.ok && ReadBytes(path) == "new\r\n";
        // A write that fails half way puts the old content back.
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const WriteResult failed = WriteTextFile(path, Lines(200, std::string(100, 'n')));
        // The content to restore is "new" from the successful save just before, not the original
        // "old".
        const bool failedOk = !failed.ok && ReadBytes(path) == "new\r\n" &&
                              failed.error.find("was left as it was") != std::string::npos;
        return unprivileged && savedOk && failedOk && EntryCount(locked) == 1 ? 0 : 1;
    };
    EXPECT_EXIT(std::_Exit(scenario()), testing::ExitedWithCode(0), "");
    // An ordinary user needs write permission on the folder to delete doc.txt, so without this
    // TempDirectory could not clean up.
    fs::permissions(locked, fs::perms::owner_all);
}

// Putting a new file in place of the old one would break the pair: other-name.txt would keep "old"
// and the link count would fall to 1. The content therefore has to change inside the existing
// file.
TEST(WriteTextFile, KeepsHardLinksAndSavesNamesNearTheLimit)
{
    namespace fs = std::filesystem;
    TempDirectory dir;
    const std::string path = dir.Write("doc.txt", "old\r\n");
    const std::string other = dir.File("other-name.txt");
    fs::create_hard_link(path, other);
    ASSERT_TRUE(WriteTextFile(path, {"new"}).ok);
    EXPECT_EQ(ReadBytes(other), "new\r\n") << "still one file under both names";
    EXPECT_EQ(fs::hard_link_count(path), 2U);
    EXPECT_EQ(EntryCount(dir.Path()), 2U);

    // The longest names a folder takes here are 255 bytes; a temporary name must not need more.
    const std::string longName = dir.File(std::string(246, 'n') + ".txt");
    const WriteResult saved = WriteTextFile(longName, {"long"});
    EXPECT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(ReadBytes(longName), "long\r\n");
    ASSERT_TRUE(WriteTextFile(longName, {"again"}).ok);
    EXPECT_EQ(ReadBytes(longName), "again\r\n");
}

// The preferred encoding is a wish: one character outside the code page turns the whole file into
// UTF-8, and result.encoding tells which was used. UTF-8 is not turned back into code page 1252
// even where the text would fit.
TEST(WriteUnicodeTextFile, WritesCodePage1252OnlyWhenNothingIsLost)
{
    struct Case
    {
        const char* name;
        Lines lines;
        TextEncoding preferred;
        std::string bytes;
        TextEncoding written;
    };
    const Case kCases[] = {
        {"fits the code page",
         {"Gr\xC3\xBC\xC3\x9F"
          "e \xE2\x82\xAC"},
         TextEncoding::Cp1252,
         "Gr\xFC\xDF"
         "e \x80\r\n",
         TextEncoding::Cp1252},
        {"o double acute and Zhe do not",
         {"Gr\xC3\xBC\xC3\x9F"
          "e \xC3\xA9 \xC5\x91 \xD0\x96"},
         TextEncoding::Cp1252,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xC3\xA9 \xC5\x91 \xD0\x96\r\n",
         TextEncoding::Utf8},
        {"a file that was UTF-8 stays so",
         {"caf\xC3\xA9"},
         TextEncoding::Utf8,
         "caf\xC3\xA9\r\n",
         TextEncoding::Utf8},
        {"a typed DEL fits", {"a\x7F"}, TextEncoding::Cp1252, "a\x7F\r\n", TextEncoding::Cp1252},
    };
    TempDirectory dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("out.txt");
        const WriteResult result = WriteUnicodeTextFile(path, c.lines, c.preferred);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.encoding, c.written);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        // Reading uses detection, so this also shows that the bytes written are recognized as the
        // encoding they were written in.
        EXPECT_EQ(ReadTextFile(path, 300, kOpenLength).unicodeLines, c.lines) << "reads back the same";
    }
}

TEST(WriteTextFile, WhatIsWrittenReadsBackTheSame)
{
    TempDirectory dir;
    const std::string path = dir.File("round.txt");
    // The 0xB6 matters: pure ASCII saved as UTF-8 would be detected as code page 1252, and the
    // encoding check would fail. Followed by a space, a lone 0xB6 is not valid UTF-8, so the other
    // round is told apart as well.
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
