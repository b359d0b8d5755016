#pragma once

#include "practice/History.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;

namespace forms {

class CharacterAccuracyPlot;
class DayAccuracyPlot;

/// The learner's progress from the practice history: accuracy over the days of practice and the
/// accuracy of each character. Not modal; read afresh from the history each time it is shown. Cancelled
/// copies are left out unless IncludeCancelledCheckBox is checked.
class TProgressForm final : public QDialog
{
    Q_OBJECT

public:
    /// Its help topic, which Options > Code Generation > Progress... shares.
    static constexpr int kHelpContext = 62;

    TProgressForm(std::function<void(int context)> help, QWidget* parent = nullptr);

    /// Reads the history file and shows it; a damaged line is named in the window and left out.
    void ShowHistory(const std::string& historyFile);

    [[nodiscard]] DayAccuracyPlot* DayPlot() const { return m_dayPlot; }
    [[nodiscard]] CharacterAccuracyPlot* CharacterPlot() const { return m_characterPlot; }
    [[nodiscard]] QLabel* SummaryLabel() const { return m_summaryLabel; }
    [[nodiscard]] QLabel* ProblemLabel() const { return m_problemLabel; }
    [[nodiscard]] QCheckBox* IncludeCancelledCheckBox() const { return m_includeCancelled; }

private:
    /// Draws the history read last, with or without the cancelled copies as the check box says.
    void ShowRecords();

    std::function<void(int)> m_help;
    practice::HistoryReadResult m_history;
    QCheckBox* m_includeCancelled = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QLabel* m_problemLabel = nullptr;
    DayAccuracyPlot* m_dayPlot = nullptr;
    CharacterAccuracyPlot* m_characterPlot = nullptr;
};

} // namespace forms
