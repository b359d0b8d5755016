#pragma once

#include "forms/BoxSelectionForm.h"

#include <array>

class QCheckBox;

namespace forms {

/// The Barred Characters dialog: the 28 barred characters (variants of R, S and V among them), each with
/// its box and its letter panel that shows and sounds the barred sign. The boxes edit the selection at
/// once; OK confirms BarredActive and the code set, Cancel restores the snapshot of the last activation
/// or OK.
class TBarChrFrm final : public BoxSelectionForm
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 56;
    static constexpr int kPopupHelpContext = 53;

    TBarChrFrm(generation::CharacterSelection& selection, platform::MessageBoxes& boxes,
               platform::Beeper& beeper, BoxSelectionServices services, QWidget* parent);

    /// Options > Code Generation > Barred Characters - Uppercase.
    void BarredCharactersUppercase1Click() { ShowDialog(); }

    void BCCheckBoxClick(generation::BarredBox box, bool checked) { m_model.BoxClick(box, checked); }
    void SelectAll1Click() { m_model.SelectAll(); }
    void Unselect1Click() { m_model.Unselect(); }
    void GenerateBarredCharactersOnlyClick() { m_model.GenerateOnlyClick(); }
    void SoundOffClick() { m_model.SoundOffClick(); }
    void FormActivate() override { m_model.Activate(); }
    void OKBitBtnClick() override { m_model.OK(); }
    void CancelBitBtnClick() override { m_model.Cancel(); }
    /// The Custom Selection dialog confirmed its "Generate Custom Characters Only".
    void ClearGenerateOnlyMark() { m_model.ClearGenerateOnlyMark(); }

    [[nodiscard]] const BarChrModel& Model() const { return m_model; }
    [[nodiscard]] QCheckBox* Box(generation::BarredBox box) const
    {
        return m_boxes[static_cast<std::size_t>(box)];
    }

private:
    [[nodiscard]] bool SoundOff() const override { return m_model.SoundOff(); }
    [[nodiscard]] bool GenerateOnlyMark() const override { return m_model.GenerateOnlyMark(); }
    void ShowBoxes() override;

    BarChrModel m_model;
    std::array<QCheckBox*, generation::kBarredBoxCount> m_boxes{};
};

} // namespace forms
