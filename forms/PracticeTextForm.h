#pragma once

#include "sources/SourceSettings.h"
#include "sources/WeakCharacters.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace forms {

/// Options > Code Generation > Practice Text...: what File > New fills the code window with (random
/// groups, words, callsigns or QSOs), the word lists, the kind of QSO, and the weighting of weak
/// characters with their table. Nothing changes until OK; Cancel or Esc drops the changes. Not modal, on
/// top of the main window.
class TPracticeTextForm final : public QDialog
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const sources::SourceSettings&)> confirm; ///< OK
        /// The Open dialog for the user's word list, starting at the given file; none when cancelled.
        std::function<std::optional<std::string>(const std::string& current)> chooseList;
        /// The weak-character table from the history, for the characters in practice now.
        std::function<std::vector<sources::CharacterWeight>()> weights;
        std::function<void(int context)> help;
    };

    static constexpr int kHelpContext = 64;

    explicit TPracticeTextForm(Actions actions, QWidget* parent = nullptr);

    /// Shows the dialog with the settings in force.
    void Open(const sources::SourceSettings& settings);
    /// The settings as the dialog shows them.
    [[nodiscard]] sources::SourceSettings Shown() const;

    void OKBitBtnClick();

    [[nodiscard]] QRadioButton* SourceButton(sources::SourceKind kind) const;
    [[nodiscard]] QCheckBox* WeakCheckBox() const { return m_weak; }
    [[nodiscard]] QTableWidget* WeightTable() const { return m_table; }
    [[nodiscard]] QLineEdit* ListEdit() const { return m_listEdit; }

private:
    void Show(const sources::SourceSettings& settings);
    void UpdateEnabled();
    void FillWeightTable();

    Actions m_actions;
    QButtonGroup* m_sourceGroup = nullptr;
    QCheckBox* m_commonWords = nullptr;
    QCheckBox* m_abbreviations = nullptr;
    QCheckBox* m_userList = nullptr;
    QLineEdit* m_listEdit = nullptr;
    QPushButton* m_browse = nullptr;
    QRadioButton* m_ragchew = nullptr;
    QRadioButton* m_contest = nullptr;
    QCheckBox* m_weak = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace forms
