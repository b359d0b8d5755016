/*
 * Builds a PageRequest in the fixture, gives it to MakePage and looks at the lines, the notice and
 * whether a page was generated at all. A request with a lesson is held to that lesson's
 * characters, and falls back to groups with a notice when words or calls cannot be made from them;
 * a request without a lesson is checked for its size, its dependence on the seed and the refusal
 * of an empty word list.
 */
#include "sources/PracticePage.h"

#include "practice/KochCourse.h"
#include "sources/WordLists.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using sources::PageRequest;
using sources::SourceKind;

// The first lesson whose characters (K M R S U A P T) spell enough of the shipped words and abbreviations.
constexpr int kFirstLessonWithWords = 7;

// The last word of a line has no space after it, so the end is cut to the line's length. For "KM
// RS" the ends are 2 and 5, and start then becomes 6, which stops the loop. An empty line gives no
// item, but two spaces in a row would give an empty one.
std::vector<std::string> Items(const std::vector<std::string>& lines)
{
    std::vector<std::string> items;
    for (const std::string& line : lines) {
        std::size_t start = 0;
        while (start < line.size()) {
            const std::size_t end = std::min(line.find(' ', start), line.size());
            items.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    }
    return items;
}

// Lower case letters are compared as capitals, since the allowed characters are given in capitals.
// Spaces pass.
bool AllIn(const std::string& text, std::string_view allowed)
{
    return std::all_of(text.begin(), text.end(), [allowed](char c) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return c == ' ' || allowed.find(upper) != std::string_view::npos;
    });
}

class PracticePage : public testing::Test
{
protected:
    // The request points to the fixture's word list and selection instead of holding its own, so
    // it must not outlive the test, and a second request with a lesson changes the selection that
    // the first one sees.
    PageRequest Request(SourceKind kind, std::optional<int> lesson = std::nullopt)
    {
        PageRequest r;
        r.Kind = kind;
        r.Words = &m_words;
        r.Selection = &m_selection;
        r.FontName = "Courier New";
        r.Seed = 11;
        if (lesson) {
            practice::ApplyLesson(m_selection, *lesson);
            r.LessonCharacters = practice::LessonCharacters(*lesson);
        }
        return r;
    }
    std::vector<std::string> m_words = [] {
        std::vector<std::string> w = sources::CommonWords();
        w.insert(w.end(), sources::CwAbbreviations().begin(), sources::CwAbbreviations().end());
        return w;
    }();
    generation::CharacterSelection m_selection;
};

TEST_F(PracticePage, WordsOfALessonUseOnlyItsCharacters)
{
    // Whether a lesson's page is words or its groups, it holds nothing the lesson has not taught.
    for (int lesson = practice::kFirstKochLesson; lesson <= practice::kLastKochLesson; ++lesson) {
        SCOPED_TRACE(lesson);
        const sources::PageResult page = sources::MakePage(Request(SourceKind::Words, lesson));
        ASSERT_TRUE(page.Generated);
        // Compares two truths, so it fails both ways: a notice missing before lesson 7, or one
        // given from lesson 7 on.
        EXPECT_EQ(page.Notice.empty(), lesson >= kFirstLessonWithWords) << page.Notice;
        for (const std::string& word : Items(page.Lines))
            ASSERT_TRUE(AllIn(word, practice::LessonCharacters(lesson))) << word;
    }
}

TEST_F(PracticePage, TooFewWordsOrNoCallForALessonFallsBackToItsGroupsAndSaysSo)
{
    struct Case
    {
        SourceKind kind;
        int lesson;
    };
    // Lesson 1 (K and M) makes no English word; before lesson 17 there is no digit for a call.
    constexpr Case kCases[] = {
        {SourceKind::Words, 1}, {SourceKind::Callsigns, 1}, {SourceKind::Callsigns, 16}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lesson);
        const sources::PageResult page = sources::MakePage(Request(c.kind, c.lesson));
        ASSERT_TRUE(page.Generated);
        EXPECT_NE(page.Notice.find("Koch lesson"), std::string::npos) << page.Notice;
        // The fallback must be a full page of groups of the fixed length, not the few words or
        // calls that could be made.
        ASSERT_EQ(page.Lines.size(), static_cast<std::size_t>(generation::kPracticeLines));
        for (const std::string& group : Items(page.Lines)) {
            ASSERT_EQ(group.size(), static_cast<std::size_t>(generation::kGroupLength));
            ASSERT_TRUE(AllIn(group, practice::LessonCharacters(c.lesson))) << group;
        }
    }
}

TEST_F(PracticePage, CallsOfALessonUseOnlyItsCharacters)
{
    // The first lesson with a digit, right after the last one that falls back above. The empty
    // notice shows that these are calls and not groups, which would pass the character check as
    // well.
    const sources::PageResult page = sources::MakePage(Request(SourceKind::Callsigns, 17));
    ASSERT_TRUE(page.Generated);
    EXPECT_TRUE(page.Notice.empty()) << page.Notice;
    for (const std::string& call : Items(page.Lines))
        ASSERT_TRUE(AllIn(call, practice::LessonCharacters(17))) << call;
}

TEST_F(PracticePage, ACountGivesThatManyAndAPageFillsTheWindowsLines)
{
    // A count is in items, whatever lines they take; without one the page is measured in lines.
    // The length of a page of contacts is checked as a range, above two thirds of the limit and up
    // to it.
    PageRequest calls = Request(SourceKind::Callsigns);
    calls.Count = 12;
    EXPECT_EQ(Items(sources::MakePage(calls).Lines).size(), 12u);
    PageRequest words = Request(SourceKind::Words);
    EXPECT_EQ(sources::MakePage(words).Lines.size(), static_cast<std::size_t>(generation::kPracticeLines));
    words.Count = 3;
    EXPECT_EQ(Items(sources::MakePage(words).Lines).size(), 3u);
    const sources::PageResult qsos = sources::MakePage(Request(SourceKind::Qsos));
    EXPECT_LE(qsos.Lines.size(), static_cast<std::size_t>(sources::kQsoPageLines));
    EXPECT_GT(qsos.Lines.size(), static_cast<std::size_t>(sources::kQsoPageLines) * 2 / 3);
}

TEST_F(PracticePage, TheSameSeedGivesTheSamePage)
{
    for (const SourceKind kind :
         {SourceKind::Groups, SourceKind::Words, SourceKind::Callsigns, SourceKind::Qsos}) {
        // Both requests share the words and the selection, so the seed is the one thing that can
        // make their pages differ.
        PageRequest a = Request(kind);
        PageRequest b = Request(kind);
        EXPECT_EQ(sources::MakePage(a).Lines, sources::MakePage(b).Lines);
        b.Seed = 12;
        EXPECT_NE(sources::MakePage(a).Lines, sources::MakePage(b).Lines);
    }
}

TEST_F(PracticePage, NoWordsToChooseFromSaysWhereToChooseThem)
{
    // The list is empty but the pointer to it is not null. With no lesson there are no groups to
    // fall back to, so the request is refused with a notice.
    m_words.clear();
    const sources::PageResult page = sources::MakePage(Request(SourceKind::Words));
    EXPECT_FALSE(page.Generated);
    EXPECT_NE(page.Notice.find("Practice Text"), std::string::npos) << page.Notice;
}

} // namespace
