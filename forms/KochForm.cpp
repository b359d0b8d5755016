/*
 * Shows the lessons of a Koch course in a list and hands the chosen one to a callback. Each row
 * stands for one lesson in order, so row and lesson number differ by a fixed offset, which
 * ChooseLesson and ChosenLesson convert in opposite directions. A change of row rewrites the label
 * below the list. Nothing outside the dialog changes until OK; since Open selects the current
 * lesson anew each time, a choice left with Cancel is forgotten.
 */
#include "forms/KochForm.h"

#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"
#include "forms/ResultsForm.h"
#include "practice/CopyScore.h"
#include "practice/KochCourse.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {
namespace {

QString Spaced(std::string_view characters)
{
    // "ABC" becomes "A B C"; the space goes before each character but the first, so none trails.
    QString text;
    for (const char c : characters) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QLatin1Char(c);
    }
    return text;
}

} // namespace

TKochForm::TKochForm(Actions actions, QWidget* parent)
    : QDialog(parent, kPracticeWindowFlags), m_actions(std::move(actions))
{
    SetPracticeWindowLook(*this, "KochForm", tr("Koch Lesson"));

    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(tr("Each lesson adds one character, sent at full character speed. Copy a page in the "
                      "Keyboard Copy window; a copy of 90 % or better offers the next lesson."),
                   this);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    intro->setWordWrap(true);
    intro->setFont(InterfaceFont(PointsForCharacterHeight(12), false));
    layout->addWidget(intro);

    m_lessonList = new QListWidget(this);
    m_lessonList->setObjectName(QStringLiteral("LessonList"));
    m_lessonList->setFont(FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(14)));
    // The number is padded to two places, which lines up the characters of lessons 9 and 10 in a
    // fixed-pitch font. Adding the rows in lesson order is what makes the row number usable as a
    // lesson number.
    for (int lesson = practice::kFirstKochLesson; lesson <= practice::kLastKochLesson; ++lesson)
        m_lessonList->addItem(
            QStringLiteral("%1  %2").arg(lesson, 2).arg(Spaced(practice::LessonCharacters(lesson))));
    // Lessons only gain characters, so the last row is the longest and sets the width for all of
    // them.
    const QFontMetrics fm(m_lessonList->font());
    m_lessonList->setMinimumWidth(
        fm.horizontalAdvance(m_lessonList->item(practice::kLastKochLesson - 1)->text()) +
        fm.averageCharWidth() * 6);
    m_lessonList->setMinimumHeight(fm.lineSpacing() * 12);
    layout->addWidget(m_lessonList, 1);

    // Must exist before the first ChooseLesson call below, which writes its text.
    m_lessonLabel = new QLabel(this);
    m_lessonLabel->setObjectName(QStringLiteral("LessonLabel"));
    m_lessonLabel->setFont(InterfaceFont(PointsForCharacterHeight(13), true));
    layout->addWidget(m_lessonLabel);

    auto* buttons = new QHBoxLayout;
    QPushButton* progress = MakePracticeButton(this, "ProgressBitBtn", tr("&Progress..."),
                                               tr("Accuracy over the days and per character"));
    QPushButton* ok = MakePracticeButton(this, "OKBitBtn", tr("&OK"), tr("Practise the chosen lesson"), "ok");
    QPushButton* cancel =
        MakePracticeButton(this, "CancelBitBtn", tr("&Cancel"), tr("Keep the selection as it is"), "cancel");
    QPushButton* help =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on Koch lessons"), "help");
    // Enter takes the chosen lesson.
    ok->setDefault(true);
    buttons->addWidget(progress);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(m_lessonList, &QListWidget::currentRowChanged, this, &TKochForm::LessonListChange);
    // The first press of a double click has already made the row current, so OK reads the right
    // lesson.
    connect(m_lessonList, &QListWidget::itemDoubleClicked, this, &TKochForm::OKBitBtnClick);
    connect(ok, &QPushButton::clicked, this, &TKochForm::OKBitBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(progress, &QPushButton::clicked, this, [this] {
        if (m_actions.progress)
            m_actions.progress();
    });
    ConnectEscapeAndHelp(*this, *cancel, *help, m_actions.help, kHelpContext);
    // Fills the label before sizeHint is read, so that the opening size allows for its text.
    ChooseLesson(practice::kFirstKochLesson);
    resize(sizeHint());
}

void TKochForm::Open(std::optional<int> currentLesson)
{
    // Without a current lesson the list starts at the first one.
    ChooseLesson(currentLesson.value_or(practice::kFirstKochLesson));
    ShowPracticeWindow(*this);
    // The arrow keys move through the lessons at once.
    m_lessonList->setFocus();
}

int TKochForm::ChosenLesson() const
{
    // currentRow is -1 when no row is current; that counts as row 0, the first lesson.
    return std::max(0, m_lessonList->currentRow()) + practice::kFirstKochLesson;
}

void TKochForm::ChooseLesson(int lesson)
{
    m_lessonList->setCurrentRow(lesson - practice::kFirstKochLesson);
    m_lessonList->scrollToItem(m_lessonList->currentItem());
    // Called directly because the list emits no change signal when the row was already current.
    LessonListChange();
}

void TKochForm::LessonListChange()
{
    const int lesson = ChosenLesson();
    // Gives a character followed by its code pattern, taken from the standard code table.
    const auto withPattern = [](char c) {
        return QStringLiteral("%1 %2")
            .arg(QLatin1Char(c))
            .arg(
                PatternText(practice::PatternOf(static_cast<unsigned char>(c), engine::CodeTable::Standard)));
    };
    // Both characters of the first lesson are new.
    const QString added = lesson == practice::kFirstKochLesson
                              ? withPattern(practice::kKochOrder[0]) + tr(" and ") +
                                    withPattern(practice::LessonNewCharacter(lesson))
                              : withPattern(practice::LessonNewCharacter(lesson));
    // A lesson has one character more than its number: lesson 1 has 2, lesson 5 has 6. The added
    // text goes in last, so nothing in it can be taken for a placeholder.
    m_lessonLabel->setText(tr("Lesson %1: %2 characters; new: %3").arg(lesson).arg(lesson + 1).arg(added));
}

void TKochForm::OKBitBtnClick()
{
    // The list keeps its row while hidden, so the lesson can still be read afterwards, and the
    // callback runs with this window already out of the way.
    hide();
    if (m_actions.choose)
        m_actions.choose(ChosenLesson());
}

} // namespace forms
