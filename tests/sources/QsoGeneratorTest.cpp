/*
 * Generates contacts in both styles from fixed seeds and checks the text: its characters, line
 * lengths, typical parts and the empty lines between contacts. The characters are looked up in the
 * same Standard table and prosign table that the program uses, so a contact with a sign that
 * cannot be sounded fails here.
 */
#include "sources/QsoGenerator.h"

#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using sources::QsoStyle;

// The line breaks stay in, so a part searched for in the result must stand within one line.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Every character is one the Standard table sounds, or a space, or part of one of the prosigns.
void ExpectOnlySoundedCharacters(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '<') {
            // A prosign is four characters, such as <KN>. Adding 3 here and 1 in the loop moves
            // past the closing bracket. One cut short at the line's end is not found in the table
            // and fails.
            const std::string sign = line.substr(i, 4);
            ASSERT_NE(std::find(generation::ProsignTable.begin() + 1, generation::ProsignTable.end(), sign),
                      generation::ProsignTable.end())
                << line;
            i += 3;
            continue;
        }
        if (line[i] == ' ')
            continue;
        ASSERT_EQ(engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(line[i])).Action,
                  engine::CodeAction::Elements)
            << "'" << line[i] << "' in " << line;
    }
}

TEST(QsoGenerator, HoldsOnlyWhatTheCodeTablesSoundInLinesThatASendingNeverCuts)
{
    for (const QsoStyle style : {QsoStyle::Ragchew, QsoStyle::Contest}) {
        // Two styles, 200 seeds and three contacts each make 1200 contacts, so that rare phrases
        // get their turn.
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            for (const std::string& line : sources::GenerateQsos(style, 3, seed)) {
                // A failed assertion in there ends that function alone; this loop goes on with the
                // next line.
                ExpectOnlySoundedCharacters(line);
                ASSERT_LE(line.size(), sources::kQsoLineLength) << line;
            }
        }
    }
}

TEST(QsoGenerator, TheSameSeedGivesTheSameTextAndAnotherSeedAnother)
{
    for (const QsoStyle style : {QsoStyle::Ragchew, QsoStyle::Contest}) {
        EXPECT_EQ(sources::GenerateQsos(style, 5, 42), sources::GenerateQsos(style, 5, 42));
        EXPECT_NE(sources::GenerateQsos(style, 5, 42), sources::GenerateQsos(style, 5, 43));
    }
}

TEST(QsoGenerator, ARagchewRunsFromTheCqToTheSignOffAndAContestIsAShortExchange)
{
    const std::string ragchew = Joined(sources::GenerateQsos(QsoStyle::Ragchew, 1, 9));
    for (const char* part : {"CQ CQ CQ DE", "<KN>", "RST", "NAME", "QTH", "73", "<SK>"})
        EXPECT_NE(ragchew.find(part), std::string::npos) << part << " in\n" << ragchew;
    const std::string contest = Joined(sources::GenerateQsos(QsoStyle::Contest, 1, 9));
    for (const char* part : {"CQ TEST", "5NN", "TU"})
        EXPECT_NE(contest.find(part), std::string::npos) << part << " in\n" << contest;
    EXPECT_LT(contest.size() * 4, ragchew.size()) << contest << ragchew;
}

TEST(QsoGenerator, ContactsAreSeparatedByOneEmptyLine)
{
    const std::vector<std::string> lines = sources::GenerateQsos(QsoStyle::Contest, 4, 5);
    // Four contacts have three gaps. As the first and last lines are not empty, no separator
    // stands at either end.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 3);
    EXPECT_FALSE(lines.front().empty());
    EXPECT_FALSE(lines.back().empty());
    EXPECT_TRUE(sources::GenerateQsos(QsoStyle::Ragchew, 0, 5).empty());
}

} // namespace
