/*
 * Drives a practice course through choosing a lesson, scoring copies against what was sent, and
 * keeping both on disk. Tests that need files put them in a temporary directory and open the
 * course on them. A second course opened on the same files shows what outlives the first. Scoring
 * hands its result on twice, as the course's last score and as a record in the history file, so
 * the tests read both. The later tests score without opening files and compare the text made from
 * that last score.
 */
#include "practice/Course.h"
#include "practice/History.h"

#include "../documents/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A fixed moment instead of the clock, so the recorded date and time are the same on every run.
const practice::LocalMoment kMorning{{2026, 12, 22}, 9, 30};

TEST(Course, KeepsTheLessonAndScoresIntoTheHistory)
{
    const documents_test::TempDirectory dir;
    const practice::PracticeFiles files{dir.File("koch-lesson"), dir.File("history.txt")};
    generation::CharacterSelection selection;
    {
        // The inner scope ends this course before the next one opens, so lesson 2 can only come
        // back through the file.
        practice::Course course;
        EXPECT_EQ(course.Open(files), "");
        EXPECT_FALSE(course.Lesson());
        EXPECT_EQ(course.ChooseLesson(selection, 2), "");
    }
    practice::Course course;
    EXPECT_EQ(course.Open(files), "");
    EXPECT_EQ(course.Lesson(), 2);
    // ChooseLesson has set the selection to the lesson's characters; PractisedLesson names the
    // lesson only while the two still agree.
    EXPECT_EQ(course.PractisedLesson(selection), 2);

    // 9 of 10, finished: 90 %, lesson 3 is offered; cancelled at 100 %: no offer; 9 of 11: 81.8 %, none.
    EXPECT_TRUE(course.Score({"KMRKM RMKRM"}, {"KMRKM RMKR"}, selection, 20, 25, true, kMorning).Scored);
    // Ten characters were sent, blanks not counted, and the last M is missing from the copy: 9 /
    // 10 is exactly the 90 % that earns the offer.
    EXPECT_NEAR(course.LastScore()->Score.AccuracyPercent(), 90.0, 1e-9);
    EXPECT_EQ(course.OfferedLesson(), 3);
    EXPECT_TRUE(course.Score({"KMRKM RMKRM"}, {"KMRKM RMKRM"}, selection, 20, 25, false, kMorning).Scored);
    EXPECT_FALSE(course.OfferedLesson());
    EXPECT_TRUE(course.Score({"KMRKM RMKRM K"}, {"KMRKM RMKR"}, selection, 20, 25, true, kMorning).Scored);
    EXPECT_LT(course.LastScore()->Score.AccuracyPercent(), 90.0);
    // 9 / 11 is 81.818..., shown with one decimal.
    EXPECT_EQ(practice::AccuracyText(course.LastScore()->Score.AccuracyPercent()), "81.8 %");
    EXPECT_FALSE(course.OfferedLesson());

    // Nothing scorable sent: no score, nothing recorded.
    EXPECT_FALSE(course.Score({"   "}, {"KM"}, selection, 20, 25, true, kMorning).Scored);
    const practice::HistoryReadResult history = practice::ReadHistory(files.HistoryFile);
    // Three of the four calls scored. The cancelled copy is among the records, the blank one is
    // not.
    ASSERT_EQ(history.Records.size(), 3u);
    EXPECT_EQ(history.Records[0].Practice, "Koch lesson 2");
    EXPECT_EQ(history.Records[0].CharSpeed, 25);
    EXPECT_FALSE(history.Records[0].Cancelled);
    EXPECT_TRUE(history.Records[1].Cancelled);

    // A selection changed by hand is no longer the lesson.
    selection.SetCustomBox(generation::CustomBox::A, true);
    // Adding one custom box is enough, although lesson 2 is still the course's chosen lesson.
    EXPECT_FALSE(course.PractisedLesson(selection));
    EXPECT_EQ(course.PracticeName(selection), "Custom selection");
}

TEST(Course, AKeptLessonIsInForceAgainAtTheNextStart)
{
    const documents_test::TempDirectory dir;
    const practice::PracticeFiles files{dir.File("koch-lesson"), dir.File("history.txt")};
    {
        practice::Course course;
        generation::CharacterSelection before;
        ASSERT_EQ(course.Open(files), "");
        course.ResumeLesson(before);
        EXPECT_EQ(before, generation::CharacterSelection{}) << "no lesson kept: the start selection stays";
        ASSERT_EQ(course.ChooseLesson(before, 4), "");
    }
    practice::Course course;
    generation::CharacterSelection selection; // the start selection of a new run
    ASSERT_EQ(course.Open(files), "");
    // Open does not get the selection, so a new run has to call ResumeLesson after it to bring the
    // lesson's characters back.
    course.ResumeLesson(selection);
    EXPECT_EQ(course.PractisedLesson(selection), 4);
    EXPECT_EQ(course.PracticeName(selection), "Koch lesson 4");
}

TEST(Course, AScoreThatCannotBeRecordedSaysWhy)
{
    const documents_test::TempDirectory dir;
    // A plain file stands where the path needs a folder, so the system refuses the path with "Not
    // a directory".
    const std::string notAFolder = dir.Write("data", "a file where the history's folder should be");
    practice::Course course;
    // Opening reports no problem here; the bad path shows only once Score tries to add its record.
    ASSERT_EQ(course.Open({"", notAFolder + "/vantrel/history.txt"}), "");
    const generation::CharacterSelection selection;
    const practice::ScoreOutcome outcome = course.Score({"KM"}, {"KM"}, selection, 20, 25, true, kMorning);
    EXPECT_TRUE(outcome.Scored);
    EXPECT_TRUE(course.LastScore()) << "the score is kept all the same";
    EXPECT_NE(outcome.Problem.find("could not be added to the practice history"), std::string::npos);
    EXPECT_NE(outcome.Problem.find("Not a directory"), std::string::npos) << outcome.Problem;
}

TEST(Course, TheCopyIsSavedUnchangedAheadOfItsScore)
{
    practice::Course course;
    generation::CharacterSelection selection;
    // Lower case counts as correct. The first group is right and "rrsrs" has S for R twice: 5 + 3
    // of 10, or 80 %.
    ASSERT_TRUE(course.Score({"KMRSU RRRRR"}, {"kmrsu", "rrsrs"}, selection, 18, 20, true, kMorning).Scored);
    const std::vector<std::string> lines = practice::CopyWithScore(*course.LastScore());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "kmrsu");
    EXPECT_EQ(lines[1], "rrsrs");
    EXPECT_EQ(lines[4], "Accuracy 80.0 %: 8 correct, 0 missed, 2 wrong, 0 extra of 10 sent");
    // R was sent once in the first group and five times in the second, hence 6.
    EXPECT_EQ(lines[7], "  R  .-.  missed 0, wrong 2 of 6, taken for S ...");
    EXPECT_EQ(lines.back(), "KMRSU RRRRR");
}

// The accuracy and the most-missed list are the same wherever a score is shown: the window, the saved copy
// and the history. Two thirds is where rounding down and rounding to the nearest part (66.6 against 66.7).
TEST(Course, TheWindowTheSavedCopyAndTheHistoryShowOneScore)
{
    practice::Course course;
    generation::CharacterSelection selection;
    ASSERT_TRUE(course.Score({"KMR"}, {"KMS"}, selection, 18, 20, true, kMorning).Scored);
    // A reference to the score the course holds, so the checks on it come before the next Score
    // call.
    const practice::ScoredCopy& third = *course.LastScore();
    EXPECT_EQ(practice::AccuracyText(third.Score.AccuracyPercent()), "66.6 %");
    EXPECT_EQ(practice::CopyWithScore(third)[3], "Accuracy 66.6 %: 2 correct, 0 missed, 1 wrong, 0 extra of 3 sent");
    const practice::HistoryRecord record =
        practice::RecordOf(third.Score, kMorning.Date, 9, 30, third.Practice, 18, 20, false);
    // The tabs make the whole field match, not digits inside another one.
    EXPECT_NE(practice::FormatHistoryLine(record).find("\t66.6\t"), std::string::npos);

    // Eight characters missed: the saved copy lists as many as the Results window, six.
    ASSERT_TRUE(course.Score({"KMRSUAPT"}, {"K"}, selection, 18, 20, true, kMorning).Scored);
    // Only K was copied, which leaves seven missed characters for a list that takes six.
    const practice::ScoredCopy& missed = *course.LastScore();
    const std::vector<std::string> lines = practice::CopyWithScore(missed);
    const auto heading = std::find(lines.begin(), lines.end(), "Most missed or confused:");
    const auto sent = std::find(lines.begin(), lines.end(), "Sent:");
    // Without the heading, find gives end(), which is not before "Sent:", and the loop below is
    // not entered.
    ASSERT_TRUE(heading < sent);
    std::string listed;
    for (auto line = heading + 1; line != sent; ++line)
        listed += line->at(2);
    // Built in the order MostMissed gives, so the comparison covers the order as well as the
    // choice of characters.
    std::string shown;
    for (const practice::TroubleCharacter& t :
         practice::MostMissed(missed.Score, missed.Table, practice::kMostMissedListed))
        shown += static_cast<char>(t.Character);
    EXPECT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed, shown);
}

} // namespace
