/*
 * Writes settings, sprint settings and sprint scores to text files and reads them back, expecting
 * equal values. The readers hand over a Value together with a Problem message, so a file that is
 * missing or partly bad still gives something usable, and the tests look at both halves. The last
 * test feeds a word file and the list switches into ChosenWords, which reports through a string
 * passed by reference. Files live in a temporary directory owned by the fixture, so tests do not
 * see one another's files.
 */
#include "sources/SourceSettings.h"

#include "documents/TempDirectory.h"
#include "sources/WordLists.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class SourceSettingsFiles : public testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_dir.File(name); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        return m_dir.Write(name, text);
    }
    documents_test::TempDirectory m_dir;
};

TEST_F(SourceSettingsFiles, SettingsComeBackAsTheyWereWritten)
{
    sources::SourceSettings source;
    source.Kind = sources::SourceKind::Qsos;
    source.CwAbbreviations = false;
    source.UserListFile = "/home/someone/my words.txt";
    source.Style = sources::QsoStyle::Contest;
    source.WeakCharacters = true;
    // The configuration folder is made when it is missing.
    ASSERT_EQ(sources::WriteSourceSettings(Path("config/vantrel/source.txt"), source), "");
    const auto readSource = sources::ReadSourceSettings(Path("config/vantrel/source.txt"));
    EXPECT_EQ(readSource.Value, source);
    EXPECT_EQ(readSource.Problem, "");

    const sources::SprintSettings sprint{35, 750, 3};
    ASSERT_EQ(sources::WriteSprintSettings(Path("sprint.txt"), sprint), "");
    EXPECT_EQ(sources::ReadSprintSettings(Path("sprint.txt")).Value, sprint);
}

TEST_F(SourceSettingsFiles, AMissingFileIsTheDefaultsAndABadValueIsNamed)
{
    const auto missing = sources::ReadSourceSettings(Path("none.txt"));
    EXPECT_EQ(missing.Value, sources::SourceSettings{});
    EXPECT_EQ(missing.Problem, "");

    struct Case
    {
        const char* text;
        const char* named;
    };
    // The second column is what the message has to contain: the key when the value is refused, the
    // line number when the line has no key at all. The starting speed is the default in all three,
    // because 99 is refused and the other two texts do not set it.
    const Case kCases[] = {{"start-wpm=99\ntone-hz=700\n", "start-wpm"},
                           {"attempts=two\n", "attempts"},
                           {"garbage\n", "line 1"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto read = sources::ReadSprintSettings(Write("bad.txt", c.text));
        EXPECT_NE(read.Problem.find(c.named), std::string::npos) << read.Problem;
        EXPECT_EQ(read.Value.StartWpm, sources::SprintSettings{}.StartWpm);
    }
    EXPECT_EQ(sources::ReadSprintSettings(Write("tone.txt", "start-wpm=99\ntone-hz=700\n")).Value.ToneHz,
              700);
}

TEST_F(SourceSettingsFiles, ScoresAreKeptLineByLineAndTheBestComeFirst)
{
    const std::string path = Path("data/vantrel/sprint-scores.txt");
    // Scores a and c tie at 4200, so the best two must be b with 5100 and then a, which is earlier
    // than c and higher in both remaining numbers.
    const sources::SprintScore a{{{2027, 1, 4}, 9, 5}, 4200, 40, 36};
    const sources::SprintScore b{{{2027, 1, 5}, 21, 30}, 5100, 45, 40};
    const sources::SprintScore c{{{2027, 1, 6}, 7, 0}, 4200, 38, 30};
    for (const auto& s : {a, b, c})
        ASSERT_EQ(sources::AppendSprintScore(path, s), "");
    const auto read = sources::ReadSprintScores(path);
    EXPECT_EQ(read.Problem, "");
    EXPECT_EQ(read.Value, (std::vector<sources::SprintScore>{a, b, c}));
    EXPECT_EQ(sources::BestScores(read.Value, 2), (std::vector<sources::SprintScore>{b, a}));

    std::ofstream(path, std::ios::app) << "2027-02-30 25:00\t1\t1\t1\n";
    const auto damaged = sources::ReadSprintScores(path);
    EXPECT_EQ(damaged.Value.size(), 3u);
    EXPECT_NE(damaged.Problem.find("line 4"), std::string::npos) << damaged.Problem;
}

TEST_F(SourceSettingsFiles, TheChosenWordsAreTheCheckedListsAndTheUsersOwn)
{
    sources::SourceSettings s;
    s.CommonWords = false;
    s.CwAbbreviations = false;
    s.UserListFile = Write("mine.txt", "rig\nant\n");
    std::string problem;
    EXPECT_EQ(sources::ChosenWords(s, problem), (std::vector<std::string>{"RIG", "ANT"}));
    EXPECT_EQ(problem, "");
    s.CwAbbreviations = true;
    s.UserListFile = Path("gone.txt");
    // A user file that cannot be read costs its own words, not those of the lists that are
    // switched on.
    EXPECT_EQ(sources::ChosenWords(s, problem), sources::CwAbbreviations());
    EXPECT_NE(problem.find("gone.txt"), std::string::npos);
}

} // namespace
