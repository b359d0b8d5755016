/*
 * Fills the shared box-selection form with a cell for each barred character and with the popup
 * menu's entries, leaving the rules to the model. A tick by the user goes from the cell's callback
 * through BCCheckBoxClick to the model. ShowBoxes works the other way, copying the selection into
 * the check boxes with their signals blocked, so that a refresh is not taken for a click.
 */
#include "forms/Barchr.h"

#include "forms/CharacterPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

namespace forms {
namespace {

using generation::BarredBox;

// The 28 boxes fill four complete rows of seven.
constexpr int kColumns = 7;

} // namespace

TBarChrFrm::TBarChrFrm(generation::CharacterSelection& selection, platform::MessageBoxes& boxes,
                       platform::Beeper& beeper, BoxSelectionServices services, QWidget* parent)
    : BoxSelectionForm(std::move(services),
                       {"BarChrFrm", "Barred Characters - Uppercase", "BarChrUprCasePopupMenu", "&Help",
                        "Help on Barred Characters-Upercase", kHelpContext},
                       parent),
      m_model(selection, boxes, beeper, *this)
{
    QGridLayout* grid = AddGroup("GroupBox1", QStringLiteral("Select Barred Characters"));
    for (BarredBox box : generation::AllBarredBoxes()) {
        // The enum value serves as both the cell's position and its place in m_boxes, so the
        // values must run from 0 without gaps.
        const auto index = static_cast<std::size_t>(box);
        m_boxes[index] = AddCell(
            grid, static_cast<int>(index), kColumns, std::string(generation::BarredBoxName(box)),
            std::string(BarredPanelName(box)), BarredPanelCaption(box), PanelFont(),
            [this, box](bool checked) { BCCheckBoxClick(box, checked); }, BarredPanelElements(box));
    }

    AddPopupEntry("SelectAll1", "&Select All", kPopupHelpContext, false, [this] { SelectAll1Click(); });
    AddPopupSeparator();
    AddPopupEntry("Unselect1", "&Unselect", kPopupHelpContext, false, [this] { Unselect1Click(); });
    AddPopupSeparator();
    QAction* generateOnly =
        AddPopupEntry("GenerateBarredCharactersOnly", "&Generate Barred Characters Only", kPopupHelpContext,
                      true, [this] { GenerateBarredCharactersOnlyClick(); });
    AddPopupSeparator();
    QAction* soundOff =
        AddPopupEntry("SoundOff", "S&ound Off", kPopupHelpContext, true, [this] { SoundOffClick(); });
    // These calls come last because the marks need both menu entries and ShowBoxes needs every
    // pointer in m_boxes.
    SetMarkEntries(generateOnly, soundOff);
    ShowBoxes();
    ShowMarks();
}

void TBarChrFrm::ShowBoxes()
{
    for (BarredBox box : generation::AllBarredBoxes()) {
        QCheckBox* control = Box(box);
        // Without the blocker, setChecked could run BCCheckBoxClick and edit the selection while
        // it is being shown. It lasts for one pass of the loop, so each box answers to clicks
        // again at once.
        const QSignalBlocker quiet(control);
        control->setChecked(m_model.Selection().BarredBoxChecked(box));
    }
}

} // namespace forms
