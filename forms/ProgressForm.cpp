/*
 * Shows how copying accuracy develops, as a summary line and two plots, by day and by character.
 * ShowHistory reads the history file into m_history, and ShowRecords draws from that. The check
 * box for cancelled copies calls ShowRecords again, so switching it does not read the file. A
 * problem met in reading appears in red beside whatever records were read.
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
#include <iterator>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace forms {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Uses its own flags in place of kPracticeWindowFlags: this window can be maximised and does not
// stay on top of the others.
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
    m_problemLabel->setPalette(red);
    // Hidden until ShowHistory has a problem to report, so that it takes no room in the layout.
    m_problemLabel->hide();
    layout->addWidget(m_summaryLabel);
    layout->addWidget(m_problemLabel);
    layout->addWidget(MakeLabel(this, "DayPlotLabel",
                                tr("Accuracy by day (dashed: 90 %, the mark that passes a Koch "
                                   "lesson)"),
                                heading));
    m_dayPlot = new DayAccuracyPlot(this);
    m_dayPlot->setFont(text);
    // Both plots have stretch 1, so they share any extra height equally.
    layout->addWidget(m_dayPlot, 1);
    layout->addWidget(
        MakeLabel(this, "CharacterPlotLabel", tr("Accuracy per character, over all copies"), heading));
    m_characterPlot = new CharacterAccuracyPlot(this);
    m_characterPlot->setFont(text);
    layout->addWidget(m_characterPlot, 1);

    auto* buttons = new QHBoxLayout;
    m_includeCancelled = new QCheckBox(tr("&Include cancelled copies"), this);
    m_includeCancelled->setObjectName(QStringLiteral("IncludeCancelledCheckBox"));
    m_includeCancelled->setFont(text);
    m_includeCancelled->setToolTip(
        tr("A cancelled copy is scored over what was heard before the Cancel; check to plot it too."));
    buttons->addWidget(m_includeCancelled);
    QPushButton* close =
        MakePracticeButton(this, "CloseBitBtn", tr("&Close"), tr("Close this window."), "ok");
    QPushButton* helpButton =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on the Progress window"), "help");
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(helpButton);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_includeCancelled, &QCheckBox::toggled, this, &TProgressForm::ShowRecords);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (m_help)
            m_help(kHelpContext);
    });
    // Only F1 needs a shortcut here: Esc is left to QDialog, whose own handling hides the window.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, helpButton, &QPushButton::click);
    // The wrapped labels ask for little width: the plots say how wide the window should be.
    const QMargins margins = layout->contentsMargins();
    // The width is the larger of the layout's own hint and the day plot's hint with the margins
    // added: a plot asking for 600 with margins of 9 on each side gives at least 618.
    resize(std::max(sizeHint().width(), m_dayPlot->sizeHint().width() + margins.left() + margins.right()),
           sizeHint().height());
}

// Replaces the stored history and redraws. The records are shown even when there is a problem, and
// an empty problem text hides the label left from an earlier reading.
void TProgressForm::ShowHistory(const std::string& historyFile)
{
    m_history = practice::ReadHistory(historyFile);
    ShowRecords();
    m_problemLabel->setText(QString::fromStdString(codepage::Cp1252ToUtf8(m_history.Problem)));
    m_problemLabel->setVisible(!m_history.Problem.empty());
}

// Draws both plots and the summary from m_history under one choice about cancelled copies. The
// same value goes to each calculation, so the plots and the counts in the text agree.
void TProgressForm::ShowRecords()
{
    const practice::CancelledCopies cancelled = m_includeCancelled->isChecked()
                                                    ? practice::CancelledCopies::Included
                                                    : practice::CancelledCopies::LeftOut;
    // Sending practice has a history of its own in the same file; this window draws the copies.
    std::vector<practice::HistoryRecord> records;
    // Filtered before anything is counted, so sending records enter neither the plots nor the
    // number of copies left out.
    std::copy_if(m_history.Records.begin(), m_history.Records.end(), std::back_inserter(records),
                 [](const practice::HistoryRecord& r) { return !r.Sending; });
    const std::vector<practice::DayAccuracy> days = practice::AccuracyByDay(records, cancelled);
    m_dayPlot->SetDays(days);
    m_characterPlot->SetCounts(practice::CountsByCharacter(records, cancelled));
    const auto shown = static_cast<int>(std::count_if(
        records.begin(), records.end(), [&](const auto& r) { return practice::Counts(r, cancelled); }));
    // With 12 copies, 3 of them cancelled and the box unchecked, 9 are shown and 3 are left out.
    const int leftOut = static_cast<int>(records.size()) - shown;
    // Searches from the back, so it finds the last record in stored order that counts under the
    // current choice.
    const auto last = std::find_if(records.rbegin(), records.rend(),
                                   [&](const auto& r) { return practice::Counts(r, cancelled); });
    QString summary;
    // The empty case must come first: with no records the search also ends at rend(), and the text
    // would speak of unfinished copies where there are none at all.
    if (records.empty()) {
        summary = tr("No scored copies yet.");
    } else if (last == records.rend()) {
        summary = tr("No finished copies yet.");
    } else {
        const QString practice = QString::fromStdString(codepage::Cp1252ToUtf8(last->Practice));
        const QString copies = shown == 1 ? tr("1 scored copy") : tr("%1 scored copies").arg(shown);
        const QString over = days.size() == 1 ? tr("1 day") : tr("%1 days").arg(days.size());
        // All four texts go in through one arg call, so a percent sign and digit inside the
        // practice name is not taken for a place to fill.
        summary =
            tr("%1 over %2 of practice; the last: %3 (%4).")
                .arg(copies, over, QString::fromStdString(practice::AccuracyText(last->AccuracyPercent())),
                     last->Cancelled ? tr("%1, cancelled").arg(practice) : practice);
    }
    // Added to whichever summary was chosen. With two cancelled copies and no others it reads "No
    // finished copies yet. 2 cancelled copies left out."
    if (leftOut > 0)
        summary += QLatin1Char(' ') + (leftOut == 1 ? tr("1 cancelled copy left out.")
                                                    : tr("%1 cancelled copies left out.").arg(leftOut));
    m_summaryLabel->setText(summary);
}

} // namespace forms
