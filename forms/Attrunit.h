#pragma once

#include "engine/CodeAttributes.h"
#include "models/CodeAttrModel.h"
#include "platform/core/MessageBoxes.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace engine {
class CodeEngine;
}

namespace forms {

class SpinButton;

/// What the Code Attributes dialog works on.
struct CodeAttrServices
{
    engine::CodeAttributes& applied; ///< the applied record, which the code engine reads
    platform::MessageBoxes& boxes;
    engine::CodeEngine& code;                  ///< plays the test pattern over the applied record
    std::function<void()> clearInProsign;      ///< clears the sender's InProsign
    std::function<void(int context)> showHelp; ///< opens a help topic
    /// After OK: the timing model in force now (kept with the band's settings, not in the options file).
    std::function<void(bool standardTiming)> timingApplied;
};

/// The Code Attributes dialog: edits a working copy of the code attributes; OK applies it, Test plays
/// "ABC DEF" with it and puts the applied values back, Cancel closes. Not modal; stays above its parent,
/// the main window. Created on first use and hidden, not destroyed, when closed.
class TCodeAttrForm final : public QDialog, private CodeAttrView
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 8;

    TCodeAttrForm(CodeAttrServices services, QWidget* parent);

    /// Shows the dialog, brings it to the front and fills it from the applied record
    /// (the body of Options > Code Attributes...).
    void Codeattributes1Click();

    void OKBitBtnClick();
    void CancelBitBtnClick();
    void TestBitBtnClickClick();
    void HelpBitBtnClick();

    void CodeSpeedEditChange() { EditChange(AttrField::CodeSpeed); }
    void CharSpeedEditChange() { EditChange(AttrField::CharSpeed); }
    void DelayForFastCPUEditChange() { EditChange(AttrField::DelayForFastCPU); }
    void FreqOfToneEditChange() { EditChange(AttrField::FreqOfTone); }
    void DurationOfDotsEditChange() { EditChange(AttrField::DurationOfDots); }
    void DurationOfDashesEditChange() { EditChange(AttrField::DurationOfDashes); }
    void PauseAfterDotsDashesEditChange() { EditChange(AttrField::PauseAfterDotsDashes); }
    void PauseBetweenCharactersEditChange() { EditChange(AttrField::PauseBetweenCharacters); }
    void PauseBetweenWordsEditChange() { EditChange(AttrField::PauseBetweenWords); }

    void CodeSpeedSpinButtonUpClick() { SpinUp(AttrField::CodeSpeed); }
    void CodeSpeedSpinButtonDownClick() { SpinDown(AttrField::CodeSpeed); }
    void CharSpeedSpinButtonUpClick() { SpinUp(AttrField::CharSpeed); }
    void CharSpeedSpinButtonDownClick() { SpinDown(AttrField::CharSpeed); }
    void DelayForFastCPUSpinButtonUpClick() { SpinUp(AttrField::DelayForFastCPU); }
    void DelayForFastCPUSpinButtonDownClick() { SpinDown(AttrField::DelayForFastCPU); }
    void FreqOfToneSpinButtonUpClick() { SpinUp(AttrField::FreqOfTone); }
    void FreqOfToneSpinButtonDownClick() { SpinDown(AttrField::FreqOfTone); }
    void DurationOfDotsSpinButtonUpClick() { SpinUp(AttrField::DurationOfDots); }
    void DurationOfDotsSpinButtonDownClick() { SpinDown(AttrField::DurationOfDots); }
    void DurationOfDashesSpinButtonUpClick() { SpinUp(AttrField::DurationOfDashes); }
    void DurationOfDashesSpinButtonDownClick() { SpinDown(AttrField::DurationOfDashes); }
    void PauseAfterDotsDashesSpinButtonUpClick() { SpinUp(AttrField::PauseAfterDotsDashes); }
    void PauseAfterDotsDashesSpinButtonDownClick() { SpinDown(AttrField::PauseAfterDotsDashes); }
    void PauseBetweenCharactersSpinButtonUpClick() { SpinUp(AttrField::PauseBetweenCharacters); }
    void PauseBetweenCharactersSpinButtonDownClick() { SpinDown(AttrField::PauseBetweenCharacters); }
    void PauseBetweenWordsSpinButtonUpClick() { SpinUp(AttrField::PauseBetweenWords); }
    void PauseBetweenWordsSpinButtonDownClick() { SpinDown(AttrField::PauseBetweenWords); }

    [[nodiscard]] const CodeAttrModel& Model() const { return m_model; }
    /// Sets which way OK and Test derive (from loaded options).
    void SetDurationsEdited(bool edited) { m_model.SetDurationsEdited(edited); }
    [[nodiscard]] QLineEdit* Edit(AttrField field) const { return m_rows[Index(field)].edit; }
    [[nodiscard]] SpinButton* Spin(AttrField field) const { return m_rows[Index(field)].spin; }
    [[nodiscard]] QCheckBox* StandardTimingCheckBox() const { return m_standardTiming; }

    /// Escape and the title bar's close button act as Cancel.
    void reject() override;

private:
    struct Row
    {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        SpinButton* spin = nullptr;
    };

    static std::size_t Index(AttrField field) { return static_cast<std::size_t>(field); }

    void BuildRows(QGroupBox* group);
    QPushButton* MakeButton(const char* name, const QString& caption, const QString& hint);
    void EditChange(AttrField field);
    void SpinUp(AttrField field);
    void SpinDown(AttrField field);

    // CodeAttrView
    void SetEditText(AttrField field, const std::string& text) override;
    void SetCharSpeedSilver(bool silver) override;
    void SetStandardTiming(bool standard) override;
    void CloseDialog() override;
    void ClearInProsign() override;
    void SendTestPattern() override;

    CodeAttrServices m_services;
    CodeAttrModel m_model;
    std::array<Row, kAttrFieldCount> m_rows{};
    QFrame* m_panel1 = nullptr;
    QGroupBox* m_groupBox1 = nullptr;
    QPushButton* m_okBitBtn = nullptr;
    QPushButton* m_cancelBitBtn = nullptr;
    QPushButton* m_helpBitBtn = nullptr;
    QPushButton* m_testBitBtn = nullptr;
    QCheckBox* m_standardTiming = nullptr;
    bool m_shownBefore = false;
};

} // namespace forms
