#pragma once

#include "forms/BoxSelectionForm.h"

#include <array>

class QCheckBox;

namespace forms {

/// The Custom Selection dialog: 52 characters and 11 prosigns, each with its box and its panel that shows
/// and sounds the character. The boxes edit the selection at once; OK confirms the flags, Cancel restores
/// the snapshot of the last activation or OK.
class TCustomSelectForm final : public BoxSelectionForm
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 58;
    static constexpr int kPopupHelpContext = 59;

    TCustomSelectForm(generation::CharacterSelection& selection, platform::MessageBoxes& boxes,
                      platform::Beeper& beeper, BoxSelectionServices services, QWidget* parent);

    /// Options > Code Generation > Standard - Custom Selection, and Group Selection's "Custom selection".
    void StandardCustomSelection1Click() { ShowDialog(); }

    void CustomChkBoxClick(generation::CustomBox box, bool checked) { m_model.BoxClick(box, checked); }
    void SelectAll2Click() { m_model.SelectAll(); }
    void Unselect2Click() { m_model.Unselect(); }
    void GenerateCustomCharactersOnlyClick() { m_model.GenerateOnlyClick(); }
    void SoundOff2Click() { m_model.SoundOffClick(); }
    void FormActivate() override { m_model.Activate(); }
    void OKBitBtnClick() override { m_model.OK(); }
    void CancelBitBtnClick() override { m_model.Cancel(); }
    /// The Barred Characters dialog confirmed its "Generate Barred Characters Only".
    void ClearGenerateOnlyMark() { m_model.ClearGenerateOnlyMark(); }

    [[nodiscard]] const CustomSelectModel& Model() const { return m_model; }
    [[nodiscard]] QCheckBox* Box(generation::CustomBox box) const
    {
        return m_boxes[static_cast<std::size_t>(box)];
    }

private:
    [[nodiscard]] bool SoundOff() const override { return m_model.SoundOff(); }
    [[nodiscard]] bool GenerateOnlyMark() const override { return m_model.GenerateOnlyMark(); }
    void ShowBoxes() override;

    CustomSelectModel m_model;
    std::array<QCheckBox*, generation::kCustomBoxCount> m_boxes{};
};

} // namespace forms
