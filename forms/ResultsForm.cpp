/*
 * Builds a results dialog once and refills it from a new scored copy each time ShowScore runs. The
 * constructor makes the labels, the copy view and the buttons; ShowScore writes the figures, has
 * FillCopy lay out the score's cells, and lists the troublesome characters. Copied and sent
 * characters come as Windows-1252 bytes, pass through FromCp1252 on their way to Qt, and are
 * escaped where they enter a rich-text label. The lesson on offer waits in m_offeredLesson from
 * ShowScore until NextLessonBitBtnClick uses it up. The other buttons only call the functions
 * handed over in Actions, or hide the window.
 */
#include "forms/ResultsForm.h"

#include "codepage/Cp1252.h"
#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace forms {
namespace {


// Goes by way of UTF-8, because QString::fromStdString reads its bytes as UTF-8 and would misread
// a Windows-1252 byte above 127.
QString FromCp1252(std::string_view text)
{
    return QString::fromStdString(codepage::Cp1252ToUtf8(text));
}

// The view is given its length of 1, since the single character has no terminating zero. The
// result is not escaped; callers that put it in rich text do that themselves.
QString CharacterText(unsigned char c)
{
    const char ch = static_cast<char>(c);
    return FromCp1252(std::string_view(&ch, 1));
}

// Rich text is set outright rather than left to Qt's guess, so a caller must escape plain text
// that may hold "<" or "&".
QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setTextFormat(Qt::RichText);
    return label;
}

// Returns plain text; ShowScore escapes it before it goes into the label.
QString Speeds(const practice::ScoredCopy& s)
{
    QString text = QObject::tr("Sent at %1 wpm, characters at %2 wpm").arg(s.CodeSpeed).arg(s.CharSpeed);
    // The practice name is appended after the speeds are filled in, so a "%1" inside the name is
    // not taken for a place to fill.
    text += QStringLiteral(" \u2014 ") + FromCp1252(s.Practice);
    if (!s.Finished)
        text += QObject::tr(" (cancelled: scored as far as it was heard)");
    return text;
}

} // namespace

// A '.' becomes a middle dot and any other character an en dash: ".-" gives a dot, a thin space
// and a dash. An empty pattern gives an empty string.
QString PatternText(const std::string& elements)
{
    QString text;
    for (const char e : elements) {
        // The text is empty only before the first element, so the thin space comes between
        // elements and not in front.
        if (!text.isEmpty())
            text += QChar(0x2009);
        text += e == '.' ? QChar(0x00B7) : QChar(0x2013);
    }
    return text;
}

// Widgets are made here without results; ShowScore must run before the window has anything to say.
// They are children of the dialog, directly or through a panel, so Qt deletes them with it.
TResultsForm::TResultsForm(Actions actions, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_actions(std::move(actions))
{
    SetPracticeWindowLook(*this, "ResultsForm", tr("Results"));

    auto* layout = new QVBoxLayout(this);
    m_accuracyLabel = MakeLabel(this, "AccuracyLabel", InterfaceFont(PointsForCharacterHeight(22), true));
    m_speedsLabel = MakeLabel(this, "SpeedsLabel", InterfaceFont(PointsForCharacterHeight(13), false));
    m_countsLabel = MakeLabel(this, "CountsLabel", InterfaceFont(PointsForCharacterHeight(13), false));
    m_speedsLabel->setWordWrap(true);
    layout->addWidget(m_accuracyLabel);
    layout->addWidget(m_speedsLabel);
    layout->addWidget(m_countsLabel);

    m_copyView = new QTextEdit(this);
    m_copyView->setObjectName(QStringLiteral("CopyView"));
    m_copyView->setReadOnly(true);
    // The font is set before the minimum sizes below, which are measured from it.
    m_copyView->setFont(FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(16)));
    m_copyView->setLineWrapMode(QTextEdit::WidgetWidth);
    m_copyView->setMinimumHeight(m_copyView->fontMetrics().lineSpacing() * 8);
    // Room for a whole practice line of ten groups.
    m_copyView->setMinimumWidth(m_copyView->fontMetrics().horizontalAdvance(QString(64, QLatin1Char('0'))));
    layout->addWidget(m_copyView, 1);

    auto* legend = MakeLabel(this, "LegendLabel", InterfaceFont(PointsForCharacterHeight(12), false));
    // The colours come from the same constants as FillCopy's formats, so the legend and the marks
    // change together.
    legend->setText(
        tr("<span style='background:%1;color:%2'>&nbsp;X&nbsp;</span> copied wrong &nbsp; "
           "<span style='background:%3;color:%4'>&nbsp;X&nbsp;</span> missed, shown where it was sent &nbsp; "
           "<span style='color:%5'><s>X</s></span> copied but never sent")
            .arg(kWrongBackground.name(), kWrongText.name(), kMissedBackground.name(), kMissedText.name(),
                 kExtraText.name()));
    layout->addWidget(legend);

    m_troubleLabel = MakeLabel(this, "TroubleLabel", InterfaceFont(PointsForCharacterHeight(13), false));
    layout->addWidget(m_troubleLabel);

    // The label and the button of the offer share one panel, so that ShowScore can show or hide
    // the offer in one step.
    m_nextLessonPanel = new QFrame(this);
    m_nextLessonPanel->setObjectName(QStringLiteral("NextLessonPanel"));
    auto* nextLayout = new QHBoxLayout(m_nextLessonPanel);
    nextLayout->setContentsMargins(0, 0, 0, 0);
    m_nextLessonLabel =
        MakeLabel(m_nextLessonPanel, "NextLessonLabel", InterfaceFont(PointsForCharacterHeight(13), true));
    m_nextLessonBitBtn = MakePracticeButton(m_nextLessonPanel, "NextLessonBitBtn", tr("&Next Lesson"),
                                            tr("Go on to the next Koch lesson"));
    nextLayout->addWidget(m_nextLessonLabel, 1);
    nextLayout->addWidget(m_nextLessonBitBtn);
    layout->addWidget(m_nextLessonPanel);
    m_nextLessonPanel->hide();

    auto* buttons = new QHBoxLayout;
    QPushButton* save =
        MakePracticeButton(this, "SaveBitBtn", tr("&Save..."), tr("Save the copy with its score"));
    QPushButton* progress = MakePracticeButton(this, "ProgressBitBtn", tr("&Progress..."),
                                               tr("Accuracy over the days and per character"));
    QPushButton* close =
        MakePracticeButton(this, "CloseBitBtn", tr("&Close"), tr("Close this window."), "ok");
    QPushButton* help =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on the Results window"), "help");
    buttons->addWidget(save);
    buttons->addWidget(progress);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // An action may be left empty, and calling an empty std::function throws, hence the test here
    // and in the handlers below.
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_actions.save)
            m_actions.save();
    });
    connect(progress, &QPushButton::clicked, this, [this] {
        if (m_actions.progress)
            m_actions.progress();
    });
    // Closing only hides the window; its widgets stay for the next ShowScore.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_actions.help)
            m_actions.help(kHelpContext);
    });
    connect(m_nextLessonBitBtn, &QPushButton::clicked, this, &TResultsForm::NextLessonBitBtnClick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 goes through the Help button, so key and button take the same path.
    connect(f1, &QShortcut::activated, help, &QPushButton::click);
    resize(sizeHint());
}

// Overwrites everything left by the previous score, including its lesson offer, so it can be
// called any number of times.
void TResultsForm::ShowScore(const practice::ScoredCopy& scored, std::optional<int> offeredLesson)
{
    const practice::CopyScore& score = scored.Score;
    m_accuracyLabel->setText(
        tr("Accuracy %1").arg(QString::fromStdString(practice::AccuracyText(score.AccuracyPercent()))));
    m_speedsLabel->setText(Speeds(scored).toHtmlEscaped());
    const int sent = score.SentCharacters();
    m_countsLabel->setText(tr("%1 correct, %2 missed, %3 wrong, %4 extra, %5")
                               .arg(score.Correct)
                               .arg(score.Missed)
                               .arg(score.Wrong)
                               .arg(score.Extra)
                               .arg(sent == 1 ? tr("of 1 character sent") : tr("of %1 characters sent").arg(sent)));
    FillCopy(scored);

    // The copy's own code table is passed on, so the patterns shown belong to the code that was
    // scored.
    const std::vector<practice::TroubleCharacter> trouble =
        practice::MostMissed(score, scored.Table, practice::kMostMissedListed);
    if (trouble.empty()) {
        m_troubleLabel->setText(tr("No character was missed or confused."));
    } else {
        QString rows;
        for (const practice::TroubleCharacter& t : trouble) {
            QString confused;
            // A ConfusedWith of 0 stands for no confusion; the fourth table cell then stays empty.
            if (t.ConfusedWith != 0)
                confused = tr("taken for <b>%1 %2</b>")
                               .arg(CharacterText(t.ConfusedWith).toHtmlEscaped(),
                                    PatternText(practice::PatternOf(t.ConfusedWith, scored.Table)));
            // The four texts are filled in by one arg call, which does not search inserted text
            // for markers, so a "%" among the characters does no harm.
            rows +=
                QStringLiteral(
                    "<tr><td><b>%1</b></td><td style='padding-left:8px'><b>%2</b></td>"
                    "<td style='padding-left:12px'>%3</td><td style='padding-left:12px'>%4</td></tr>")
                    .arg(CharacterText(t.Character).toHtmlEscaped(), PatternText(t.Pattern),
                         tr("%1 of %2 missed, %3 wrong").arg(t.Missed).arg(t.Sent).arg(t.Wrong), confused);
        }
        m_troubleLabel->setText(tr("Most often missed or confused:") + QStringLiteral("<table>") + rows +
                                QStringLiteral("</table>"));
    }

    // Stored even when empty, so an offer from an earlier score cannot be taken after a score that
    // earned none.
    m_offeredLesson = offeredLesson;
    m_nextLessonPanel->setVisible(offeredLesson.has_value());
    // NextLessonBitBtnClick hides the button itself, and showing the panel would not bring it
    // back.
    m_nextLessonBitBtn->show();
    if (offeredLesson)
        m_nextLessonLabel->setText(
            tr("Well done! Lesson %1 adds %2.").arg(*offeredLesson).arg(NewCharacterText(*offeredLesson)));
}

// Uses the standard code table whatever table the scored copy used, as the lesson is not tied to
// that copy.
QString TResultsForm::NewCharacterText(int lesson)
{
    const auto added = static_cast<unsigned char>(practice::LessonNewCharacter(lesson));
    return QStringLiteral("<b>%1</b> %2")
        .arg(CharacterText(added).toHtmlEscaped(),
             PatternText(practice::PatternOf(added, engine::CodeTable::Standard)));
}

// Walks the cells in order and inserts the text for each with the format of its kind. The view is
// cleared first, so nothing of an earlier copy remains.
void TResultsForm::FillCopy(const practice::ScoredCopy& scored)
{
    m_copyView->clear();
    QTextCursor cursor(m_copyView->document());
    QTextCharFormat plain;
    QTextCharFormat wrong;
    wrong.setBackground(kWrongBackground);
    wrong.setForeground(kWrongText);
    wrong.setFontWeight(QFont::Bold);
    QTextCharFormat missed;
    missed.setBackground(kMissedBackground);
    missed.setForeground(kMissedText);
    QTextCharFormat extra;
    extra.setForeground(kExtraText);
    extra.setFontStrikeOut(true);
    // The edit block joins the many insertions into one change of the document, instead of one for
    // each character.
    cursor.beginEditBlock();
    for (const practice::ScoreCell& cell : scored.Score.Cells) {
        switch (cell.Kind) {
        case practice::CellKind::Correct:
            cursor.insertText(CharacterText(static_cast<unsigned char>(cell.Copied)), plain);
            break;
        case practice::CellKind::Wrong: {
            // Works on a copy of the format, because the tooltip names the character sent for this
            // one cell.
            QTextCharFormat f = wrong;
            f.setToolTip(tr("sent %1").arg(CharacterText(static_cast<unsigned char>(cell.Sent))));
            cursor.insertText(CharacterText(static_cast<unsigned char>(cell.Copied)), f);
            break;
        }
        // Nothing was copied here, so the sent character is shown in its place.
        case practice::CellKind::Missed:
            cursor.insertText(CharacterText(static_cast<unsigned char>(cell.Sent)), missed);
            break;
        case practice::CellKind::Extra:
            cursor.insertText(CharacterText(static_cast<unsigned char>(cell.Copied)), extra);
            break;
        case practice::CellKind::GroupEnd:
            cursor.insertText(QStringLiteral(" "), plain);
            break;
        case practice::CellKind::LineEnd:
            cursor.insertBlock();
            break;
        }
    }
    cursor.endEditBlock();
    // Brings a long copy back to its beginning for reading.
    m_copyView->moveCursor(QTextCursor::Start);
}

// Does nothing without an offer or a nextLesson action, which matters because the method is
// public.
void TResultsForm::NextLessonBitBtnClick()
{
    if (!m_offeredLesson || !m_actions.nextLesson)
        return;
    // The number is copied out before the offer is cleared, and the offer is cleared before the
    // action runs, so a repeated call cannot move on twice.
    const int lesson = *m_offeredLesson;
    m_offeredLesson.reset();
    m_actions.nextLesson(lesson);
    // Said where the button was, so that the learner sees the step was taken and what it brought.
    m_nextLessonBitBtn->hide();
    m_nextLessonLabel->setText(
        tr("Lesson %1 is now in force; its new character: %2.").arg(lesson).arg(NewCharacterText(lesson)));
}

} // namespace forms
