/*
 * Scores copied text against sent text and compares the result with totals worked out by hand. The
 * table of small cases also renders the score's cells as one string, so that a failure shows where
 * the alignment went astray. Later tests check what is derived from a score: accuracy, counts per
 * character, confusions and the list of troublesome characters. The last two use 5000 sent
 * characters, to check totals when nothing matches and when only part of a page was copied.
 */
#include "practice/CopyScore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::CodeTable;
using practice::CellKind;
using practice::CopyScore;
using practice::ScoreCopy;

std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    // The iterators point to const char*, which cannot become strings themselves, so the braces
    // pick the vector's range constructor and each literal is converted to a string.
    return {lines.begin(), lines.end()};
}

// The cells as text: a correct character as itself, a wrong one as [sent>copied], a missed one as (sent),
// an extra one as +copied, a group end as a space and a line end as "|".
std::string Picture(const CopyScore& score)
{
    std::string text;
    for (const practice::ScoreCell& c : score.Cells) {
        switch (c.Kind) {
        case CellKind::Correct:
            // Shows the copied form, not the sent one, so a match in the other case stays visible:
            // "KMRSU" copied as "kmrsu" gives "kmrsu".
            text += c.Copied;
            break;
        case CellKind::Wrong:
            // Starting from a std::string makes each + a concatenation; a bare literal plus a char
            // would be pointer arithmetic.
            text += std::string("[") + c.Sent + ">" + c.Copied + "]";
            break;
        case CellKind::Missed:
            text += std::string("(") + c.Sent + ")";
            break;
        case CellKind::Extra:
            text += std::string("+") + c.Copied;
            break;
        case CellKind::GroupEnd:
            text += ' ';
            break;
        case CellKind::LineEnd:
            text += '|';
            break;
        }
    }
    return text;
}

TEST(ScoreCopy, CountsEachKindOfError)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> sent;
        std::vector<std::string> copy;
        // The rows give their numbers in this order, missed before wrong. Correct, missed and
        // wrong add up to the characters sent, as in 9 + 5 + 1 = 15 for the lost group with an
        // error beside it; extra ones come on top.
        int correct, missed, wrong, extra;
        const char* picture;
    };
    // Several rows fix the choice between alignments of equal cost. For "EE TE" copied as "E TT",
    // pairing the second E with a T and missing the last E would also make two errors, but would
    // carry an error across the group boundary. Spaces and line ends come from the sent text, so
    // extra characters after its end follow the last "|" without a gap, and blank sent lines leave
    // no mark.
    const Case kCases[] = {
        {"exact, in the other case", Lines({"KMRSU AKMRU"}), Lines({"kmrsu akmru"}), 10, 0, 0, 0,
         "kmrsu akmru|"},
        {"a substitution", Lines({"KMRSU AKMRU"}), Lines({"KMRSU AKMSU"}), 9, 0, 1, 0, "KMRSU AKM[R>S]U|"},
        {"an insertion", Lines({"KMRSU AKMRU"}), Lines({"KMRSU AKTMRU"}), 10, 0, 0, 1, "KMRSU AK+TMRU|"},
        {"a deletion", Lines({"KMRSU AKMRU"}), Lines({"KMSU AKMRU"}), 9, 1, 0, 0, "KM(R)SU AKMRU|"},
        {"a lost group", Lines({"KMRSU PPPPP AKMRU"}), Lines({"KMRSU AKMRU"}), 10, 5, 0, 0,
         "KMRSU (P)(P)(P)(P)(P) AKMRU|"},
        {"a lost group with an error beside it", Lines({"KMRSU PPPPP AKMRU"}), Lines({"KMRSU AKMSU"}), 9, 5,
         1, 0, "KMRSU (P)(P)(P)(P)(P) AKM[R>S]U|"},
        {"a shifted group boundary", Lines({"KMRSU AKMRU"}), Lines({"KMRS UAKMRU"}), 10, 0, 0, 0,
         "KMRSU AKMRU|"},
        {"errors stay in the groups they were made in", Lines({"EE TE"}), Lines({"E TT"}), 2, 1, 1, 0,
         "E(E) T[E>T]|"},
        {"a copy that starts a group late", Lines({"PPPPP KMRSU", "AKMRU"}), Lines({"KMRSU AKMRU"}), 10, 5, 0,
         0, "(P)(P)(P)(P)(P) KMRSU|AKMRU|"},
        {"an empty copy", Lines({"KM MK", "RS"}), Lines({}), 0, 6, 0, 0, "(K)(M) (M)(K)|(R)(S)|"},
        {"a copy longer than the text", Lines({"KMRSU"}), Lines({"KMRSU AKMRU"}), 5, 0, 0, 5,
         "KMRSU|+A+K+M+R+U"},
        {"lines and groups of the copy need not match the text's", Lines({"KMR SUA", "PTL"}),
         Lines({"KMR", "SUA PTL"}), 9, 0, 0, 0, "KMR SUA|PTL|"},
        {"prosign brackets and unsounded characters are not scored", Lines({"<AR> K~M"}), Lines({"AR KM"}), 4,
         0, 0, 0, "AR KM|"},
        {"the two paragraph marks are one character", Lines({"K\x14"}), Lines({"K\xb6"}), 2, 0, 0, 0,
         "K\xb6|"},
        {"nothing sent", Lines({"", "  "}), Lines({"KM"}), 0, 0, 0, 2, "+K+M"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const CopyScore score = ScoreCopy(c.sent, c.copy, CodeTable::Standard);
        EXPECT_EQ(score.Correct, c.correct);
        EXPECT_EQ(score.Missed, c.missed);
        EXPECT_EQ(score.Wrong, c.wrong);
        EXPECT_EQ(score.Extra, c.extra);
        EXPECT_EQ(Picture(score), c.picture);
    }
}

TEST(ScoreCopy, AccuracyCountsEveryError)
{
    // 9 correct of 10 sent, one wrong, one extra: 9 of 11.
    const CopyScore score = ScoreCopy(Lines({"KMRSU AKMRU"}), Lines({"KMRSU AKMSUU"}), CodeTable::Standard);
    EXPECT_EQ(score.Extra, 1);
    EXPECT_NEAR(score.AccuracyPercent(), 100.0 * 9 / 11, 1e-9);
    // An empty copy of a real text scores 0 of 2, while a blank sent text makes the score empty
    // whatever was copied.
    EXPECT_DOUBLE_EQ(ScoreCopy(Lines({"KM"}), Lines({}), CodeTable::Standard).AccuracyPercent(), 0.0);
    EXPECT_TRUE(ScoreCopy(Lines({" "}), Lines({"K"}), CodeTable::Standard).Empty());
}

TEST(ScoreCopy, CaseCountsUnderBarredCharacters)
{
    // An upper-case letter is a barred character there: "a" for "A" is a wrong character.
    const CopyScore score = ScoreCopy(Lines({"aAb"}), Lines({"aab"}), CodeTable::BarChrUpperCase);
    EXPECT_EQ(score.Correct, 2);
    EXPECT_EQ(score.Wrong, 1);
}

TEST(ScoreCopy, PerCharacterCountsAndConfusions)
{
    const CopyScore score = ScoreCopy(Lines({"KMKMK RRRRR"}), Lines({"KMKM RRSRS"}), CodeTable::Standard);
    // The fields are sent, correct, missed and wrong. The second group goes out as RRRRR and comes
    // back as RRSRS, so R has 5 sent, 3 correct and 2 wrong; the last K of the first group is
    // missed.
    EXPECT_EQ(score.PerCharacter.at('K'), (practice::CharacterCounts{3, 2, 1, 0}));
    EXPECT_EQ(score.PerCharacter.at('M'), (practice::CharacterCounts{2, 2, 0, 0}));
    EXPECT_EQ(score.PerCharacter.at('R'), (practice::CharacterCounts{5, 3, 0, 2}));
    EXPECT_EQ(score.Confusions.at({'R', 'S'}), 2);

    const std::vector<practice::TroubleCharacter> trouble =
        practice::MostMissed(score, CodeTable::Standard, 5);
    ASSERT_EQ(trouble.size(), 2u); // M was always right
    EXPECT_EQ(trouble[0].Character, 'R');
    EXPECT_EQ(trouble[0].ConfusedWith, 'S');
    EXPECT_EQ(trouble[0].Pattern, ".-.");
    EXPECT_EQ(trouble[1].Character, 'K');
    // K was missed but never taken for another character, so there is no confusion to name and the
    // field is 0.
    EXPECT_EQ(trouble[1].ConfusedWith, 0);
    EXPECT_EQ(trouble[1].Pattern, "-.-");
    EXPECT_EQ(practice::MostMissed(score, CodeTable::Standard, 1).size(), 1u);
}

TEST(ScoreCopy, AWholePageAgainstGarbageStaysWithinBounds)
{
    // 1000 groups against a copy that matches none of them: the stretch is too large to align in one
    // piece and is aligned group by group instead, still counting every character.
    std::vector<std::string> sent(100, "KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU");
    std::vector<std::string> copy(100, "AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA");
    const CopyScore score = ScoreCopy(sent, copy, CodeTable::Standard);
    EXPECT_EQ(score.SentCharacters(), 5000);
    // 100 lines of 10 groups of 5 make 5000 characters. KMRSU has no A, so each one must be paired
    // with a wrong character rather than counted as missed plus extra.
    EXPECT_EQ(score.Wrong, 5000);
    EXPECT_EQ(score.Correct, 0);
}

TEST(ScoreCopy, ACopyOfPartOfAPageLinesUpWithItsPart)
{
    // A page of distinct groups, so that each copied group has one place in it.
    std::vector<std::string> page;
    constexpr std::string_view kLetters = "KMRSUAPTLOWINJEFYVGQZHBCDX";
    for (std::size_t line = 0; line < 100; ++line) {
        std::string text;
        for (std::size_t group = 0; group < 10; ++group) {
            const std::size_t n = line * 10 + group;
            // For n = 27 the indexes are 1, 1 and 189 % 26 = 7, which gives the group "MMOTM".
            text += (group == 0 ? "" : " ") + std::string{kLetters[n % 26], kLetters[n / 26 % 26], 'O',
                                                          kLetters[(n * 7) % 26], kLetters[n / 26 % 26]};
        }
        page.push_back(text);
    }
    struct Case
    {
        const char* what;
        // The range is half open: 30 to 40 copies ten lines, or 500 characters, and leaves 4500
        // missed.
        std::size_t from, to; // the lines copied
        int correct, missed;
    };
    const Case kCases[] = {
        {"stopped halfway", 0, 50, 2500, 2500},
        {"started late", 70, 100, 1500, 3500},
        {"the middle only", 30, 40, 500, 4500},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> copy(page.begin() + static_cast<std::ptrdiff_t>(c.from),
                                            page.begin() + static_cast<std::ptrdiff_t>(c.to));
        const CopyScore score = ScoreCopy(page, copy, CodeTable::Standard);
        EXPECT_EQ(score.Correct, c.correct);
        EXPECT_EQ(score.Missed, c.missed);
        // Lines that were not copied must count as missed only; aligning the copy at the wrong
        // place would show up here as wrong or extra characters.
        EXPECT_EQ(score.Wrong, 0);
        EXPECT_EQ(score.Extra, 0);
    }
}

} // namespace
