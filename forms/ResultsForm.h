#pragma once

#include "practice/Course.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

namespace forms {

/// The results of a scored copy: the accuracy, the speeds, the copy laid over the sent text with every
/// error marked, and the characters most often missed or confused with their dots and dashes. Not modal;
/// made once and shown again for each score.
class TResultsForm final : public QDialog
{
    Q_OBJECT

public:
    /// What the window's buttons ask of the program.
    struct Actions
    {
        std::function<void(int lesson)> nextLesson; ///< go on to this Koch lesson
        std::function<void()> progress;             ///< show the Progress window
        std::function<void()> save;                 ///< save the copy with its score
        std::function<void(int context)> help;
    };

    // How the copy's characters are marked.
    static inline const QColor kWrongBackground{204, 0, 0};
    static inline const QColor kWrongText{255, 255, 255};
    static inline const QColor kMissedBackground{255, 226, 150};
    static inline const QColor kMissedText{110, 110, 110};
    static inline const QColor kExtraText{0, 90, 200};

    /// Its help topic, which the Keyboard Copy window's Results item shares.
    static constexpr int kHelpContext = 61;

    TResultsForm(Actions actions, QWidget* parent = nullptr);

    /// Fills the window from a score; offeredLesson is the next Koch lesson when the score earned it.
    void ShowScore(const practice::ScoredCopy& scored, std::optional<int> offeredLesson);

    [[nodiscard]] QTextEdit* CopyView() const { return m_copyView; }
    [[nodiscard]] QLabel* AccuracyLabel() const { return m_accuracyLabel; }
    [[nodiscard]] QLabel* TroubleLabel() const { return m_troubleLabel; }
    [[nodiscard]] QLabel* CountsLabel() const { return m_countsLabel; }
    [[nodiscard]] QPushButton* NextLessonBitBtn() const { return m_nextLessonBitBtn; }
    [[nodiscard]] QLabel* NextLessonLabel() const { return m_nextLessonLabel; }

    void NextLessonBitBtnClick();

private:
    /// A lesson's new character in bold with its dots and dashes, as rich text.
    [[nodiscard]] static QString NewCharacterText(int lesson);
    void FillCopy(const practice::ScoredCopy& scored);

    Actions m_actions;
    QLabel* m_accuracyLabel = nullptr;
    QLabel* m_speedsLabel = nullptr;
    QLabel* m_countsLabel = nullptr;
    QTextEdit* m_copyView = nullptr;
    QLabel* m_troubleLabel = nullptr;
    QWidget* m_nextLessonPanel = nullptr;
    QLabel* m_nextLessonLabel = nullptr;
    QPushButton* m_nextLessonBitBtn = nullptr;
    std::optional<int> m_offeredLesson;
};

/// The dots and dashes of a pattern as the practice windows show them: "·" and an en dash, thin spaces
/// between.
[[nodiscard]] QString PatternText(const std::string& elements);

} // namespace forms
