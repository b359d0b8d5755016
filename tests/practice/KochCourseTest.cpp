/*
 * Checks the Koch lessons: which characters each one holds, how a lesson is put into a character
 * selection and recognised there, when the next one is offered, and how the current lesson is kept
 * in a file. The selection tests apply a lesson and then change or compare the selection, because
 * a lesson counts as active only while the selection matches it exactly.
 */
#include "practice/KochCourse.h"

#include "../documents/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using generation::CharacterSelection;
using generation::CustomBox;

TEST(KochCourse, LessonsGrowByOneCharacterInKochOrder)
{
    EXPECT_EQ(practice::LessonCharacters(1), "KM");
    EXPECT_EQ(practice::LessonNewCharacter(1), 'M');
    EXPECT_EQ(practice::LessonCharacters(2), "KMR");
    // Lesson n holds the first n + 1 characters of the order, so lesson 12 adds the 13th, the full
    // stop, and lesson 39 reaches all 40.
    EXPECT_EQ(practice::LessonNewCharacter(12), '.');
    EXPECT_EQ(practice::kLastKochLesson, 39);
    EXPECT_EQ(practice::LessonCharacters(39), "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X");
    EXPECT_EQ(practice::LessonCharacters(39).size(), 40u);
}

TEST(KochCourse, ApplyLessonSetsTheCustomSelectionThroughItsOperations)
{
    CharacterSelection s;
    // The selection starts out with boxes and flags that do not belong to the lesson, to show that
    // applying it replaces the old state instead of adding to it.
    s.SetCustomBox(CustomBox::Z, true); // not in lesson 1: unchecked by the lesson
    s.SetCustomBox(CustomBox::AR, true);
    s.SetBarredBox(generation::BarredBox::A, true);
    s.BarredOnly = true;
    practice::ApplyLesson(s, 1);
    EXPECT_TRUE(s.CustomBoxChecked(CustomBox::K));
    EXPECT_TRUE(s.CustomBoxChecked(CustomBox::M));
    EXPECT_FALSE(s.CustomBoxChecked(CustomBox::Z));
    EXPECT_FALSE(s.CustomBoxChecked(CustomBox::AR));
    EXPECT_EQ(s.CustomSet().count(), 2u);
    // The set is indexed by lower-case codes, although the lesson's characters are written in
    // upper case.
    EXPECT_TRUE(s.CustomSet().test('k'));
    EXPECT_TRUE(s.CustomSet().test('m'));
    EXPECT_TRUE(s.CustomActive);
    EXPECT_TRUE(s.CustomOnly);
    EXPECT_FALSE(s.BarredOnly);
    EXPECT_FALSE(s.CustomProsignsOnly);
    // The menus mark the custom selection only.
    EXPECT_EQ(s.GenerationMenuMarks(), (generation::GenerationMarks{false, true, false}));
    EXPECT_TRUE(practice::IsLessonSelection(s, 1));
    EXPECT_FALSE(practice::IsLessonSelection(s, 2));

    practice::ApplyLesson(s, 39);
    EXPECT_EQ(s.CustomSet().count(), 40u);
    for (const char c : practice::kKochOrder) {
        SCOPED_TRACE(c);
        // Letters are lowered to match the set, 'K' to 'k', while digits and punctuation keep
        // their code. With the count of 40 above, finding every character proves that the set
        // holds nothing else.
        const auto code = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        EXPECT_TRUE(s.CustomSet().test(code));
    }
    EXPECT_TRUE(practice::IsLessonSelection(s, 39));

    // Changing a box by hand leaves the lesson.
    s.SetCustomBox(CustomBox::X, false);
    EXPECT_FALSE(practice::IsLessonSelection(s, 39));
}

TEST(KochCourse, TheNextLessonIsOfferedFromNinetyPerCentOfAFinishedCopy)
{
    struct Case
    {
        int lesson;
        double accuracy;
        bool finished;
        bool offered;
    };
    // The limit is compared without rounding, so 89.99 is not enough while 90.0 is. An unfinished
    // copy earns no offer even at 95, and lesson 38 is the last that leads on.
    constexpr Case kCases[] =
        {
            {5, 89.0, true, false},   {5, 89.99, true, false}, {5, 90.0, true, true},
            {5, 100.0, true, true},   {5, 95.0, false, false}, {38, 90.0, true, true},
            {39, 100.0, true, false}, // the last lesson has no next one
        };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.lesson << " " << c.accuracy << " " << c.finished);
        EXPECT_EQ(practice::OffersNextLesson(c.lesson, c.accuracy, c.finished), c.offered);
    }
}

TEST(KochCourse, EmphasisOnlyWhileTheSelectionIsTheLessons)
{
    CharacterSelection s;
    practice::ApplyLesson(s, 5);
    // Lesson 5 is KMRSUA, so the emphasis falls on its newest character, A, given as a lower-case
    // code.
    EXPECT_EQ(practice::KochEmphasis(s, 5).Code, 'a');
    EXPECT_TRUE(practice::KochEmphasis(s, 5).Any());
    EXPECT_FALSE(practice::KochEmphasis(s, std::nullopt).Any());
    // The selection holds lesson 5 here, so asking for lesson 4 gives no emphasis.
    EXPECT_FALSE(practice::KochEmphasis(s, 4).Any());
    practice::ApplyLesson(s, 1);
    EXPECT_FALSE(practice::KochEmphasis(s, 1).Any()); // both characters of lesson 1 are new
}

TEST(KochLessonFile, RoundTripAndBadContents)
{
    const documents_test::TempDirectory dir;
    const std::string path = dir.File("koch-lesson");
    EXPECT_FALSE(practice::ReadLessonFile(path).Lesson);
    EXPECT_TRUE(practice::ReadLessonFile(path).Error.empty()) << "a missing file is no lesson, no error";
    EXPECT_EQ(practice::WriteLessonFile(path, 17), "");
    EXPECT_EQ(practice::ReadLessonFile(path).Lesson, 17);
    // Lessons run from 1 to 39, so 0 and 40 lie just outside. "12x" must not be read as 12, and an
    // empty file is an error, unlike a missing one.
    for (const char* bad : {"0\r\n", "40\r\n", "seven\r\n", "12x\r\n", ""}) {
        SCOPED_TRACE(bad);
        dir.Write("koch-lesson", bad);
        const practice::LessonFileResult read = practice::ReadLessonFile(path);
        EXPECT_FALSE(read.Lesson);
        EXPECT_NE(read.Error.find("holds no lesson"), std::string::npos) << read.Error;
    }
    EXPECT_NE(practice::WriteLessonFile(dir.File("no-such-folder/koch-lesson"), 3), "");
}

} // namespace
