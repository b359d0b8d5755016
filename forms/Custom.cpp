/*
 * Builds the dialog's two grids of check boxes and its popup menu, and copies the model's state
 * into the boxes. Clicks go the other way, through small lambdas to the handlers and on to the
 * model, which holds the selection. One array, indexed by the enum's value, links each box to its
 * character.
 */
#include "forms/Custom.h"

#include "forms/CharacterPanels.h"
#include "forms/FormFonts.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

namespace forms {
namespace {

using generation::CustomBox;

constexpr int kCharacterColumns = 8;
constexpr int kProsignColumns = 6;
// Splits the enum in two: values from DN on are prosigns and the rest characters. A new character
// must therefore be placed before DN, and a new prosign after it.
constexpr auto kFirstProsign = static_cast<std::size_t>(CustomBox::DN);

} // namespace

TCustomSelectForm::TCustomSelectForm(generation::CharacterSelection& selection, platform::MessageBoxes& boxes,
                                     platform::Beeper& beeper, BoxSelectionServices services, QWidget* parent)
    : BoxSelectionForm(std::move(services),
                       {"CustomSelectForm", "Standard - Custom Selection", "CustomSelectPopupMenu", "Help",
                        "Help on Custom Selection", kHelpContext},
                       parent),
      m_model(selection, boxes, beeper, *this)
{
    QGridLayout* characters = AddGroup("GroupBox1", QStringLiteral("Select Characters"));
    QGridLayout* prosigns = AddGroup("GroupBox2", QStringLiteral("Select Prosigns"));
    QFont paragraphFont(QStringLiteral("Arial"));
    paragraphFont.setPointSizeF(PanelFont().pointSizeF());
    paragraphFont.setBold(true);
    // Subtracting kFirstProsign restarts the count, so DN takes position 0 in the second grid.
    // Each lambda captures its box by value, because the loop variable is gone by the time of a
    // click.
    for (CustomBox box : generation::AllCustomBoxes()) {
        const auto index = static_cast<std::size_t>(box);
        const bool prosign = index >= kFirstProsign;
        m_boxes[index] = AddCell(
            prosign ? prosigns : characters, static_cast<int>(prosign ? index - kFirstProsign : index),
            prosign ? kProsignColumns : kCharacterColumns, std::string(generation::CustomBoxName(box)),
            std::string(CustomPanelName(box)), CustomPanelCaption(box),
            box == CustomBox::Par ? paragraphFont : PanelFont(),
            [this, box](bool checked) { CustomChkBoxClick(box, checked); }, CustomPanelElements(box));
    }

    AddPopupEntry("SelectAll2", "&Select All", kPopupHelpContext, false, [this] { SelectAll2Click(); });
    AddPopupSeparator();
    AddPopupEntry("Unselect2", "&Unselect", kPopupHelpContext, false, [this] { Unselect2Click(); });
    AddPopupSeparator();
    QAction* generateOnly = AddPopupEntry("GenerateCustomCharactersOnly", "&Generate Custom Characters Only",
                                          0, true, [this] { GenerateCustomCharactersOnlyClick(); });
    AddPopupSeparator();
    QAction* soundOff =
        AddPopupEntry("SoundOff2", "S&ound Off", kPopupHelpContext, true, [this] { SoundOff2Click(); });
    // The two entries are handed over before the marks are shown. ShowBoxes likewise has to wait
    // until the loop above has filled the array, as it uses every pointer in it.
    SetMarkEntries(generateOnly, soundOff);
    ShowBoxes();
    ShowMarks();
}

void TCustomSelectForm::ShowBoxes()
{
    for (CustomBox box : generation::AllCustomBoxes()) {
        QCheckBox* control = Box(box);
        // Setting a box from the model is not a click. Without the blocker a changed box would
        // emit its signals and could send the state back to the model as user input. It lasts for
        // one box and ends with each pass.
        const QSignalBlocker quiet(control);
        control->setChecked(m_model.Selection().CustomBoxChecked(box));
    }
}

} // namespace forms
