#pragma once

#include "models/CodeGenModel.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace forms {

/// What the Group Selection dialog works through, besides the selection.
struct CodeGenServices
{
    generation::CharacterSelection& selection;
    platform::MessageBoxes& boxes;
    platform::Beeper& beeper;
    std::function<void(int context)> showHelp; ///< opens a help topic
    std::function<void()> selectionChanged;    ///< the main window's Code Generation marks follow
    std::function<void()> openCustomSelection; ///< shows the Custom Selection dialog
};

/// The Group Selection dialog: which character types practice text is made of, random text or the
/// keyboard, and the no-pause sending option, held as pending copies until OK. Not modal; above the main
/// window; created on first use and hidden, not destroyed, when closed. Escape and the close box cancel.
class TCodeGenForm final : public QDialog, private CodeGenView
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 55;

    TCodeGenForm(CodeGenServices services, QWidget* parent);

    /// Options > Code Generation > Standard - Group Selection: shows the dialog, brings it to the front
    /// and loads it from the selection.
    void StandardGroupSelection1Click();

    void RandomCharBtnClick() { m_model.RandomCharBtnClick(); }
    void CharFromKeybdBtnClick() { m_model.CharFromKeybdBtnClick(); }
    void NoProsignBtnClick() { m_model.NoProsignBtnClick(); }
    void CompleteProsignBtnClick() { m_model.CompleteProsignBtnClick(); }
    void AbbrevProsignBtnClick() { m_model.AbbrevProsignBtnClick(); }
    void LetterCheckBoxClick(bool checked) { m_model.LetterCheckBoxClick(checked); }
    void NumberCheckBoxClick(bool checked) { m_model.NumberCheckBoxClick(checked); }
    void NoPauseCheckBoxClick(bool checked) { m_model.NoPauseCheckBoxClick(checked); }
    void CompletePunctuationBtnClick() { m_model.CompletePunctuationBtnClick(); }
    void AbbrevPunctuationBtnClick() { m_model.AbbrevPunctuationBtnClick(); }
    void NoPunctuationBtnClick() { m_model.NoPunctuationBtnClick(); }
    void PunctuationCheckBoxClick(bool checked) { m_model.PunctuationCheckBoxClick(checked); }
    void OKBitBtnClick() { m_model.OK(); }
    void CancelBitBtnClick() { m_model.Cancel(); }
    void HelpBitBtnClick();
    void Customselection1Click() { m_model.Customselection1Click(); }

    [[nodiscard]] const CodeGenModel& Model() const { return m_model; }
    [[nodiscard]] QMenu* CharacterTypesPopupMenu() const { return m_popupMenu; }

    /// Escape and the close box: Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* AddRadio(QGroupBox* group, const char* name, const char* caption,
                           void (TCodeGenForm::*handler)());
    QCheckBox* AddCheck(QGroupBox* group, const char* name, const char* caption,
                        void (TCodeGenForm::*handler)(bool));

    // CodeGenView
    void ShowControls() override;
    void SelectionChanged() override;
    void CloseDialog() override { hide(); }
    void OpenCustomSelection() override;

    CodeGenServices m_services;
    CodeGenModel m_model;
    QMenu* m_popupMenu = nullptr;
    QPushButton* m_okBitBtn = nullptr;
    bool m_shownBefore = false;
};

} // namespace forms
