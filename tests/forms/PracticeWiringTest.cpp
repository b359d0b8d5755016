#include "MainWindowWithCourse.h"
#include "forms/Custom.h"
#include "forms/Kbcopy.h"
#include "forms/KochForm.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "forms/PracticeWindows.h"
#include "forms/ProgressForm.h"
#include "forms/ProgressPlots.h"
#include "forms/ResultsForm.h"
#include "forms/VNTLMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using forms::TResultsForm;

// The copy view as text: a wrong character as [c], a missed one as (c), an extra one as ~c, by the
// formats the user sees; a line break as "|".
std::string Marked(const QTextEdit& view)
{
    std::string text;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        // The bar goes before the second and later blocks, so a text that ends in a bar means the
        // view's last block is empty.
        if (block != view.document()->begin())
            text += '|';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            for (const QChar c : fragment.text()) {
                const std::string ch = QString(c).toStdString();
                if (format.background().color() == TResultsForm::kWrongBackground &&
                    format.foreground().color() == TResultsForm::kWrongText)
                    text += "[" + ch + "]";
                else if (format.background().color() == TResultsForm::kMissedBackground)
                    text += "(" + ch + ")";
                else if (format.fontStrikeOut() && format.foreground().color() == TResultsForm::kExtraText)
                    text += "~" + ch;
                else
                    text += ch;
            }
        }
    }
    return text;
}

class PracticeWiringTest : public testing_support::MainWindowWithCourse
{
protected:
    [[nodiscard]] bool Checked(const char* mainName) const
    {
        const QAction* item = form->Menus().MenuItem(mainName);
        return item->isChecked() && form->Menus().Twin(item)->isChecked();
    }
};

TEST_F(PracticeWiringTest, TheResultsViewMarksEveryErrorInItsPlace)
{
    form->Practice().ScoreKeyboardCopy({"KMRSU AKMRU", "PTLOW"}, true, {"kmrsu akmsuu", "ptow"});
    TResultsForm* results = form->Practice().ResultsForm();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(Marked(*results->CopyView()), "kmrsu akm[s]u~u|pt(L)ow|");
    EXPECT_EQ(results->AccuracyLabel()->text().toStdString(), "Accuracy 81.2 %"); // 13 of 16
    EXPECT_NE(results->TroubleLabel()->text().indexOf(QStringLiteral("taken for <b>S ")), -1);
    EXPECT_FALSE(results->NextLessonBitBtn()->isVisibleTo(results)) << "no Koch lesson is practised";
    EXPECT_TRUE(services.messageBoxes.Shown().empty());

    // Shown again from the last score; the copy itself was never touched.
    results->hide();
    form->Practice().ShowLastResults();
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(app.course.LastScore()->Copy, (std::vector<std::string>{"kmrsu akmsuu", "ptow"}));
}

TEST_F(PracticeWiringTest, ASendingWithTheCopyWindowIsScoredWhenItEnds)
{
    forms::TKBForm& copy = form->KBForm();
    QAction* results = copy.PopupMenu1()->findChild<QAction*>(QStringLiteral("Results1"));
    ASSERT_NE(results, nullptr);
    form->Menus().MenuItem("KeyboardCopy1")->trigger();
    form->Memo1()->setPlainText(QStringLiteral("ee te"));
    // The learner types while it is sent: "e" for the first group, "tt" for the second.
    services.At(2.0, [&] {
        for (const QChar c : QStringLiteral("e tt")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
            QApplication::sendEvent(copy.CpyWithKBMemo(), &press);
        }
    });
    form->Menus().MenuItem("Text1")->trigger();

    forms::TResultsForm* shown = form->Practice().ResultsForm();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(Marked(*shown->CopyView()), "e(e) t[t]|");
    EXPECT_EQ(copy.CpyWithKBMemo()->toPlainText(), "e tt") << "the copy is not changed";
    ASSERT_TRUE(app.course.LastScore());
    EXPECT_TRUE(app.course.LastScore()->Finished);
    EXPECT_EQ(app.course.LastScore()->CodeSpeed, app.codeAttributes.CodeSpeed);
    EXPECT_EQ(practice::ReadHistory(File("data/history.txt")).Records.size(), 1u);

    // The copy window's popup menu shows it again.
    shown->hide();
    emit copy.PopupMenu1()->aboutToShow();
    EXPECT_TRUE(results->isEnabled());
    results->trigger();
    EXPECT_TRUE(shown->isVisible());
}

// Cancelled in the gap after the first "e" of "ee te": the copy is scored over that "e" alone, recorded
// as cancelled, and Progress leaves it out until its check box brings it in.
TEST_F(PracticeWiringTest, ACancelledCopyIsScoredOverWhatWasHeardAndLeftOutOfProgress)
{
    forms::TKBForm& copy = form->KBForm();
    form->Menus().MenuItem("KeyboardCopy1")->trigger();
    form->Memo1()->setPlainText(QStringLiteral("ee te"));
    const double start = services.clock.NowSeconds();
    services.eventPump.At(start + 1.7, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("e"));
        QApplication::sendEvent(copy.CpyWithKBMemo(), &press);
    });
    services.eventPump.At(start + 2.5, [&] { form->CancelBitBtn()->click(); });
    form->Menus().MenuItem("Text1")->trigger();

    ASSERT_TRUE(app.course.LastScore());
    EXPECT_FALSE(app.course.LastScore()->Finished);
    EXPECT_EQ(app.course.LastScore()->Sent, (std::vector<std::string>{"e"}));
    EXPECT_EQ(app.course.LastScore()->Score.AccuracyPercent(), 100.0);
    std::vector<practice::HistoryRecord> history = practice::ReadHistory(File("data/history.txt")).Records;
    ASSERT_EQ(history.size(), 1u);
    EXPECT_TRUE(history[0].Cancelled);
    EXPECT_EQ(history[0].Correct + history[0].Missed + history[0].Wrong, 1);

    form->Practice().ScoreKeyboardCopy({"KMRSU"}, true, {"kmrsx"});
    form->Practice().Progress1Click();
    forms::TProgressForm* progress = form->Practice().ProgressForm();
    ASSERT_NE(progress, nullptr);
    QCheckBox* include = progress->IncludeCancelledCheckBox();
    EXPECT_FALSE(include->isChecked());
    ASSERT_EQ(progress->DayPlot()->Days().size(), 1u);
    EXPECT_EQ(progress->DayPlot()->Days()[0].Copies, 1);
    EXPECT_DOUBLE_EQ(progress->DayPlot()->Days()[0].AccuracyPercent, 80.0);
    EXPECT_EQ(progress->CharacterPlot()->Order(), (std::vector<unsigned char>{'K', 'M', 'R', 'S', 'U'}));
    EXPECT_NE(progress->SummaryLabel()->text().indexOf(QStringLiteral("1 scored copy over 1 day")), -1);
    EXPECT_NE(progress->SummaryLabel()->text().indexOf(QStringLiteral("1 cancelled copy left out")), -1)
        << progress->SummaryLabel()->text().toStdString();

    include->click();
    ASSERT_EQ(progress->DayPlot()->Days().size(), 1u);
    EXPECT_EQ(progress->DayPlot()->Days()[0].Copies, 2);
    EXPECT_DOUBLE_EQ(progress->DayPlot()->Days()[0].AccuracyPercent, 5.0 / 6.0 * 100.0);
    EXPECT_EQ(progress->CharacterPlot()->Order(), (std::vector<unsigned char>{'K', 'M', 'R', 'S', 'U', 'E'}));
    EXPECT_EQ(progress->SummaryLabel()->text().indexOf(QStringLiteral("left out")), -1);
}

TEST_F(PracticeWiringTest, NothingToShowBeforeTheFirstScore)
{
    form->Practice().ShowLastResults();
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1u);
    EXPECT_NE(services.messageBoxes.Shown()[0].text.find("No copy has been scored yet"), std::string::npos);
    // A sending cancelled before its first character gives nothing to score.
    form->Practice().ScoreKeyboardCopy({""}, false, {"km"});
    EXPECT_EQ(form->Practice().ResultsForm(), nullptr);
}

TEST_F(PracticeWiringTest, AKochLessonFromTheMenuToTheNextLesson)
{
    EXPECT_FALSE(Checked("KochLesson1"));
    form->Menus().MenuItem("KochLesson2")->trigger();
    forms::TKochForm* koch = form->Practice().KochForm();
    ASSERT_NE(koch, nullptr);
    EXPECT_TRUE(koch->isVisible());
    EXPECT_EQ(koch->LessonList()->count(), 39);
    EXPECT_EQ(koch->ChosenLesson(), 1);
    koch->ChooseLesson(3);
    koch->findChild<QPushButton*>(QStringLiteral("OKBitBtn"))->click();
    EXPECT_FALSE(koch->isVisible());

    // The selection, the menus and the kept lesson all see lesson 3.
    const generation::CharacterSelection& s = app.characterSelection;
    EXPECT_EQ(s.CustomSet().count(), 4u);
    for (const char c : {'k', 'm', 'r', 's'})
        EXPECT_TRUE(s.CustomSet().test(static_cast<unsigned char>(c))) << c;
    form->Dialogs().CheckOnStatusOfMenus();
    EXPECT_TRUE(Checked("StandardCustomSelection1"));
    EXPECT_FALSE(Checked("StandardGroupSelection1"));
    EXPECT_TRUE(Checked("KochLesson1"));
    EXPECT_EQ(practice::ReadLessonFile(File("config/koch-lesson.txt")).Lesson, 3);
    // The Custom Selection dialog shows the lesson, its "Generate Custom Characters Only" checked.
    ASSERT_NE(form->Dialogs().CustomSelectForm(), nullptr);
    EXPECT_TRUE(form->Dialogs().CustomSelectForm()->Box(generation::CustomBox::S)->isChecked());
    EXPECT_FALSE(form->Dialogs().CustomSelectForm()->Box(generation::CustomBox::A)->isChecked());
    EXPECT_TRUE(form->Dialogs().CustomSelectForm()->Model().GenerateOnlyMark());

    // New draws the lesson's page, its new character S twice as often as each of the others: of the page's
    // 5000 characters 2 in 5 are S, 1 in 5 each of K, M and R. The page is seeded from the time of day; the
    // bounds are six standard deviations wide, and S drawn three times as often would give 2500.
    form->Menus().MenuItem("New1")->trigger();
    std::map<QChar, int> counts;
    for (QTextBlock b = form->Memo1()->document()->begin(); b.isValid(); b = b.next())
        for (const QChar c : b.text())
            if (c != QLatin1Char(' '))
                ++counts[c];
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_NEAR(counts[QLatin1Char('s')], 2000, 210);
    for (const char c : {'k', 'm', 'r'})
        EXPECT_NEAR(counts[QLatin1Char(c)], 1000, 170) << c;

    // 9 of 10: 90 %, a finished copy: the next lesson is offered, and taken.
    form->Practice().ScoreKeyboardCopy({"KMRSK SRMKS"}, true, {"kmrsk srmk"});
    TResultsForm* results = form->Practice().ResultsForm();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->NextLessonBitBtn()->isVisibleTo(results));
    services.toneOutput.Clear();
    results->NextLessonBitBtn()->click();
    EXPECT_EQ(app.course.Lesson(), 4);
    EXPECT_TRUE(s.CustomSet().test('u'));
    EXPECT_EQ(practice::ReadLessonFile(File("config/koch-lesson.txt")).Lesson, 4);
    EXPECT_FALSE(results->NextLessonBitBtn()->isVisibleTo(results));
    // The window says what is in force now, and the new character U sounds three times, a character gap
    // between them, while the window stays free.
    EXPECT_TRUE(results->NextLessonLabel()->isVisibleTo(results));
    EXPECT_TRUE(results->NextLessonLabel()->text().startsWith(
        QStringLiteral("Lesson 4 is now in force; its new character: <b>U</b> ")))
        << results->NextLessonLabel()->text().toStdString();
    EXPECT_TRUE(services.toneOutput.Events().empty()) << "the click returns before the sound";
    const double until = services.clock.NowSeconds() + 10.0;
    while (services.clock.NowSeconds() < until)
        services.eventPump.WaitForEventsUntil(until);
    std::string heard;
    const auto& events = services.toneOutput.Events();
    for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
        // 79 ms dots and 237 ms dashes at the start speeds; more than an element's pause is a gap.
        if (i > 0 && events[i].atSeconds - events[i - 1].atSeconds > 0.1)
            heard += ' ';
        heard += events[i + 1].atSeconds - events[i].atSeconds < 0.158 ? '.' : '-';
    }
    EXPECT_EQ(heard, "..- ..- ..-");

    // 89 % does not offer it.
    form->Practice().ScoreKeyboardCopy(
        {"KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU",
         "KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU"},
        true,
        {"KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU",
         "KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU"});
    EXPECT_LT(app.course.LastScore()->Score.AccuracyPercent(), 90.0);
    EXPECT_GE(app.course.LastScore()->Score.AccuracyPercent(), 89.0);
    EXPECT_FALSE(results->NextLessonBitBtn()->isVisibleTo(results));

    // Both scores are in the history, and the Progress window plots them.
    form->Menus().MenuItem("Progress1")->trigger();
    forms::TProgressForm* progress = form->Practice().ProgressForm();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    ASSERT_EQ(progress->DayPlot()->Days().size(), 1u);
    EXPECT_EQ(progress->DayPlot()->Days()[0].Copies, 2);
    EXPECT_EQ(progress->CharacterPlot()->Order(), (std::vector<unsigned char>{'K', 'M', 'R', 'S', 'U'}));
    EXPECT_FALSE(progress->ProblemLabel()->isVisibleTo(progress));
}

TEST_F(PracticeWiringTest, SavingTheScoreWritesTheCopyUnchangedThenTheScore)
{
    // A character that code page 1252 lacks is not scored, but the saved copy keeps it.
    form->Practice().ScoreKeyboardCopy({"KMRSU"}, true, {"kmrs\u014b"});
    const std::string path = File("copy.txt");
    services.fileDialogs.Choose(path);
    form->Practice().ResultsForm()->findChild<QPushButton*>(QStringLiteral("SaveBitBtn"))->click();
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "kmrs\u014b\r");
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(rest.find("Accuracy 80.0 %: 4 correct, 1 missed"), std::string::npos) << rest;
}

TEST_F(PracticeWiringTest, ADamagedHistoryLineIsNamedInTheProgressWindow)
{
    form->Practice().ScoreKeyboardCopy({"KMRSU"}, true, {"kmrsu"});
    {
        std::ofstream history(File("data/history.txt"), std::ios::binary | std::ios::app);
        history << "2026-12-22\tnot a score\r\n";
    }
    form->Practice().Progress1Click();
    forms::TProgressForm* progress = form->Practice().ProgressForm();
    EXPECT_EQ(progress->DayPlot()->Days().size(), 1u);
    EXPECT_TRUE(progress->ProblemLabel()->isVisibleTo(progress));
    EXPECT_NE(progress->ProblemLabel()->text().indexOf(QStringLiteral("Line 2 of the practice history")), -1)
        << progress->ProblemLabel()->text().toStdString();
}

} // namespace
