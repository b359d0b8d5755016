/*
 * Builds the window that sums up the practice history as two plots, a summary line and a line for
 * a problem met in reading. The constructor lays out the widgets once with no data in them.
 * ShowHistory then reads the file and passes the same records to both plots and the labels, so
 * they agree with each other. It replaces what was shown before and does not itself bring the
 * window up.
 */
#include "forms/ProgressForm.h"

#include "codepage/Cp1252.h"
#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"
#include "forms/ProgressPlots.h"
#include "practice/Course.h"
#include "practice/History.h"

#include <QHBoxLayout>

#include <algorithm>

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace forms {
namespace {

constexpr int kProgressTopic = 62;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

TProgressForm::TProgressForm(std::function<void(int)> help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_help(std::move(help))
{
    SetPracticeWindowLook(*this, "ProgressForm", tr("Progress"));

    const QFont heading = InterfaceFont(PointsForCharacterHeight(13), true);
    const QFont text = InterfaceFont(PointsForCharacterHeight(12), false);
    auto* layout = new QVBoxLayout(this);
    m_summaryLabel = MakeLabel(this, "SummaryLabel", QString(), heading);
    m_problemLabel = MakeLabel(this, "ProblemLabel", QString(), text);
    QPalette red = m_problemLabel->palette();
    red.setColor(QPalette::WindowText, QColor(170, 0, 0));
    // QLabel draws its text in the WindowText role, so only that colour of the palette is changed.
    m_problemLabel->setPalette(red);
    m_problemLabel->hide();
    layout->addWidget(m_summaryLabel);
    layout->addWidget(m_problemLabel);
    layout->addWidget(MakeLabel(this, "DayPlotLabel",
                                tr("Accuracy by day (dashed: 90 %, the mark that passes a Koch "
                                   "lesson)"),
                                heading));
    m_dayPlot = new DayAccuracyPlot(this);
    // Both plots derive their size hints and axis margins from their font, so it has to be set
    // before the resize at the end of the constructor.
    m_dayPlot->setFont(text);
    layout->addWidget(m_dayPlot, 1);
    layout->addWidget(
        MakeLabel(this, "CharacterPlotLabel", tr("Accuracy per character, over all copies"), heading));
    m_characterPlot = new CharacterAccuracyPlot(this);
    m_characterPlot->setFont(text);
    layout->addWidget(m_characterPlot, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* close =
        MakePracticeButton(this, "CloseBitBtn", tr("&Close"), tr("Close this window."), "ok");
    QPushButton* helpButton =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on the Progress window"), "help");
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(helpButton);
    layout->addLayout(buttons);
    // Closing only hides the window, so its widgets stay valid for the next ShowHistory.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a help handler the button does
        // nothing.
        if (m_help)
            m_help(kProgressTopic);
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 goes through the button's click, which leaves one path to the help topic.
    connect(f1, &QShortcut::activated, helpButton, &QPushButton::click);
    // The wrapped labels ask for little width: the plots say how wide the window should be.
    const QMargins margins = layout->contentsMargins();
    // With plots 700 wide and side margins of 11 each, the window opens at least 722 wide, however
    // little the labels ask for.
    resize(std::max(sizeHint().width(), m_dayPlot->sizeHint().width() + margins.left() + margins.right()),
           sizeHint().height());
}

void TProgressForm::ShowHistory(const std::string& historyFile)
{
    const practice::HistoryReadResult history = practice::ReadHistory(historyFile);
    const std::vector<practice::DayAccuracy> days = practice::AccuracyByDay(history.Records);
    // Passed as a copy, because the summary below still needs the number of days. An empty list
    // makes the plot draw its message instead of axes.
    m_dayPlot->SetDays(days);
    m_characterPlot->SetCounts(practice::CountsByCharacter(history.Records));
    if (history.Records.empty()) {
        m_summaryLabel->setText(tr("No scored copies yet."));
    } else {
        const practice::HistoryRecord& last = history.Records.back();
        // The count fills %n and selects the plural form, and the days fill %1. The last two texts
        // go in with a single arg call, so a practice name that holds something like "%3" is not
        // taken for a marker.
        m_summaryLabel->setText(
            tr("%n scored copies over %1 days of practice; the last: %2 (%3).", nullptr,
               static_cast<int>(history.Records.size()))
                .arg(days.size())
                .arg(QString::fromStdString(practice::AccuracyText(last.AccuracyPercent())),
                     QString::fromStdString(codepage::Cp1252ToUtf8(last.Practice))));
    }
    m_problemLabel->setText(QString::fromStdString(codepage::Cp1252ToUtf8(history.Problem)));
    // Independent of the records: a history can show its plots and a problem together, and a later
    // clean read hides the line again.
    m_problemLabel->setVisible(!history.Problem.empty());
}

} // namespace forms
