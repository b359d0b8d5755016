/*
 * Checks the built-in word lists and the path a user's list takes from text to words.
 * ParseWordList turns text into upper-case words and the numbers of the lines it refused,
 * ReadWordListFile does the same from disk and puts its complaint into Problem, and WordsUsingOnly
 * narrows a list to the characters allowed. The file tests write their input to a temporary
 * directory first.
 */
#include "sources/WordLists.h"

#include "documents/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(WordLists, TheShippedListsAreWholeAndSendable)
{
    const std::vector<std::string>& common = sources::CommonWords();
    // The set drops repeats, so equal sizes below mean that no word is listed twice.
    EXPECT_EQ(common.size(), 500u);
    EXPECT_EQ(std::set<std::string>(common.begin(), common.end()).size(), common.size());
    for (const std::string& w : common)
        ASSERT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << w;
    const std::vector<std::string>& cw = sources::CwAbbreviations();
    for (const char* expected :
         {"CQ", "DE", "ES", "FB", "OM", "TNX", "UR", "RST", "QTH", "QRM", "QSB", "73", "599"})
        EXPECT_NE(std::find(cw.begin(), cw.end(), expected), cw.end()) << expected;
}

TEST(WordLists, ParsesOneWordALine)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
        std::vector<int> rejected;
    };
    // Refused lines are counted from 1. Comments, empty lines and repeats are left out without
    // being reported, so the second text yields one word and no refused line.
    const Case kCases[] = {
        {"the\r\nOf\n  and \n", {"THE", "OF", "AND"}, {}},
        {"# my words\n\nqth\nQTH\n", {"QTH"}, {}},         // comments, empty lines and repeats skipped
        {"two words\nok\n", {"OK"}, {1}},                  // one word a line
        {"C\xC3\x9c\nHI~\n", {"CÜ"}, {2}},                 // UTF-8 read as such; "~" is not sounded
        {"<AR>\n<ZZ>\nCQ<KN>\n", {"<AR>", "CQ<KN>"}, {2}}, // prosigns in brackets
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const sources::ParsedWordList parsed = sources::ParseWordList(c.text);
        std::vector<std::string> expected;
        // Parsed words hold one byte per character: the UTF-8 pair C3 9C is U+00DC and comes out
        // as the single byte DC. The literal in the table is UTF-8, so it is swapped for that form
        // before comparing.
        for (const std::string& w : c.words)
            expected.push_back(w == "CÜ" ? std::string("C\xDC") : w);
        EXPECT_EQ(parsed.Words, expected);
        EXPECT_EQ(parsed.RejectedLines, c.rejected);
    }
}

TEST(WordLists, RestrictsToAllowedCharactersInEitherCase)
{
    const std::vector<std::string> words = {"KM", "MAK", "ROAM", "A", "<AR>", "MA<AR>"};
    // ROAM falls out for its O. The prosign <AR> falls out although A and R are both allowed,
    // because it counts as one character of its own; the next call allows it by naming it in
    // brackets.
    EXPECT_EQ(sources::WordsUsingOnly(words, "kmra"), (std::vector<std::string>{"KM", "MAK", "A"}));
    EXPECT_EQ(sources::WordsUsingOnly(words, "KMRAO<AR>"), words);
}

class WordListFile : public testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& text) const
    {
        return m_dir.Write(name, text);
    }
    documents_test::TempDirectory m_dir;
};

TEST_F(WordListFile, ReadsWordsAndSaysWhatWasSkipped)
{
    const sources::WordListFile good = sources::ReadWordListFile(Write("good.txt", "rig\nant\n"));
    EXPECT_EQ(good.Words, (std::vector<std::string>{"RIG", "ANT"}));
    EXPECT_TRUE(good.Problem.empty()) << good.Problem;

    // A refused line leaves the good ones usable, so Words and Problem can both be filled.
    const sources::WordListFile some = sources::ReadWordListFile(Write("some.txt", "rig\nno no\n"));
    EXPECT_EQ(some.Words, std::vector<std::string>{"RIG"});
    EXPECT_NE(some.Problem.find("line 2"), std::string::npos) << some.Problem;
}

TEST_F(WordListFile, AFileThatGivesNoWordsSaysWhy)
{
    struct Case
    {
        std::string path;
        const char* reason;
    };
    // The last file is one byte over the limit, the smallest size that must be refused. The files
    // are written while this table is being built, before the loop reads them.
    const Case kCases[] = {
        {m_dir.File("missing.txt"), "No such file or directory"},
        {m_dir.Path().string(), "is not a file"},
        {Write("empty.txt", "# nothing\n"), "holds no word"},
        {Write("large.txt", std::string(sources::kMostWordListBytes + 1, 'A')), "larger than 1 MB"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const sources::WordListFile file = sources::ReadWordListFile(c.path);
        EXPECT_TRUE(file.Words.empty());
        EXPECT_NE(file.Problem.find(c.reason), std::string::npos) << file.Problem;
    }
}

} // namespace
