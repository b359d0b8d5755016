#pragma once

#include "generation/CharacterSelection.h"
#include "platform/core/Beeper.h"
#include "platform/core/MessageBoxes.h"

#include <array>
#include <string>
#include <string_view>

namespace forms {

/// What the Custom Selection and Barred Characters dialogs' logic asks of its window.
class BoxSelectionView
{
public:
    virtual ~BoxSelectionView() = default;
    /// Shows every box as the selection holds it.
    virtual void ShowBoxes() = 0;
    /// Shows the check marks of the popup menu's "Generate ... Only" and "Sound Off".
    virtual void ShowMarks() = 0;
    /// The selection changed: the main window's Code Generation marks follow it.
    virtual void SelectionChanged() = 0;
    /// OK with "Generate ... Only" checked: the other dialog's "Generate ... Only" loses its mark.
    virtual void ClearOtherGenerateOnlyMark() = 0;
    /// Hides the dialog.
    virtual void CloseDialog() = 0;
};

/// The logic of a dialog of check boxes over CharacterSelection without any widget: the boxes edited at
/// once through the selection's operations, Select All, Unselect, "Generate ... Only", Sound Off, and
/// the snapshot that activation and OK take and Cancel restores. The two dialogs differ in their boxes,
/// their flags and their messages (Traits: CustomTraits, BarredTraits).
///
///   Hidden --open--> Shown --OK (accepted) / Cancel / close box--> Hidden
///   every activation and every OK takes the snapshot; Cancel restores it; the close box keeps all.
template <typename Traits> class BoxSelectionModel
{
public:
    using Box = typename Traits::Box;
    using Snapshot = typename Traits::Snapshot;

    BoxSelectionModel(generation::CharacterSelection& selection, platform::MessageBoxes& boxes,
                      platform::Beeper& beeper, BoxSelectionView& view)
        : m_selection(selection), m_boxes(boxes), m_beeper(beeper), m_view(view),
          m_snapshot(Traits::Take(selection))
    {}

    /// A box was clicked into its new state.
    void BoxClick(Box box, bool checked)
    {
        Traits::Set(m_selection, box, checked);
        m_view.ShowBoxes();
        m_view.SelectionChanged();
    }

    void SelectAll()
    {
        for (Box box : Traits::SelectAllBoxes())
            Traits::Set(m_selection, box, true);
        Traits::Active(m_selection) = true;
        m_view.ShowBoxes();
        m_view.SelectionChanged();
    }

    void Unselect()
    {
        for (Box box : Traits::AllBoxes())
            Traits::Set(m_selection, box, false);
        Traits::Active(m_selection) = false;
        Traits::Only(m_selection) = false;
        m_generateOnlyMark = false;
        m_view.ShowBoxes();
        m_view.ShowMarks();
        m_view.SelectionChanged();
    }

    void GenerateOnlyClick()
    {
        m_generateOnlyMark = !m_generateOnlyMark;
        Traits::Only(m_selection) = m_generateOnlyMark;
        m_view.ShowMarks();
        m_view.SelectionChanged();
    }

    void SoundOffClick()
    {
        m_soundOff = !m_soundOff;
        m_view.ShowMarks();
    }

    /// The dialog became the program's active window.
    void Activate()
    {
        Traits::BeforeSnapshot(m_selection);
        m_snapshot = Traits::Take(m_selection);
        m_generateOnlyMark = Traits::Only(m_selection);
        m_view.ShowBoxes();
        m_view.ShowMarks();
    }

    /// Confirms; refuses (beep and message, the dialog stays open) "Generate ... Only" with nothing
    /// selected. True when the dialog closed.
    bool OK()
    {
        Traits::Confirm(m_selection);
        m_snapshot = Traits::Take(m_selection);
        if (m_generateOnlyMark) {
            m_view.ClearOtherGenerateOnlyMark();
            Traits::OtherOnly(m_selection) = false;
        }
        m_view.SelectionChanged();
        if (Traits::Only(m_selection) && !Traits::Active(m_selection)) {
            m_beeper.Beep();
            m_boxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
                         std::string(Traits::kNothingSelectedMessage));
            return false;
        }
        m_view.CloseDialog();
        return true;
    }

    /// Every box and flag back to the snapshot, then closes.
    void Cancel()
    {
        Traits::Restore(m_selection, m_snapshot);
        m_generateOnlyMark = Traits::Only(m_selection);
        m_view.ShowBoxes();
        m_view.ShowMarks();
        m_view.SelectionChanged();
        m_view.CloseDialog();
    }

    /// The other dialog's OK confirmed its "Generate ... Only" (it clears this dialog's flag itself).
    void ClearGenerateOnlyMark()
    {
        m_generateOnlyMark = false;
        m_view.ShowMarks();
    }

    [[nodiscard]] bool GenerateOnlyMark() const { return m_generateOnlyMark; }
    [[nodiscard]] bool SoundOff() const { return m_soundOff; }
    [[nodiscard]] const Snapshot& TakenSnapshot() const { return m_snapshot; }
    [[nodiscard]] const generation::CharacterSelection& Selection() const { return m_selection; }

private:
    generation::CharacterSelection& m_selection;
    platform::MessageBoxes& m_boxes;
    platform::Beeper& m_beeper;
    BoxSelectionView& m_view;
    Snapshot m_snapshot;
    bool m_generateOnlyMark = false;
    bool m_soundOff = false;
};

/// The Custom Selection dialog's boxes and flags.
struct CustomTraits
{
    using Box = generation::CustomBox;
    using Snapshot = generation::CustomSnapshot;
    static constexpr std::string_view kNothingSelectedMessage =
        "You selected 'Generate Custom Characters Only'\r\n without selecting a character!\r\n\nPlease "
        "select a character before continuing.";

    static const auto& AllBoxes() { return generation::AllCustomBoxes(); }
    static const auto& SelectAllBoxes() { return generation::AllCustomBoxes(); }
    static void Set(generation::CharacterSelection& s, Box box, bool checked)
    {
        s.SetCustomBox(box, checked);
    }
    static bool& Active(generation::CharacterSelection& s) { return s.CustomActive; }
    static bool& Only(generation::CharacterSelection& s) { return s.CustomOnly; }
    static bool& OtherOnly(generation::CharacterSelection& s) { return s.BarredOnly; }
    static void BeforeSnapshot(generation::CharacterSelection& s) { s.RecomputeCustomProsignsOnly(); }
    static void Confirm(generation::CharacterSelection& s) { s.ConfirmCustomSelection(); }
    static Snapshot Take(const generation::CharacterSelection& s) { return s.TakeCustomSnapshot(); }
    static void Restore(generation::CharacterSelection& s, const Snapshot& snapshot)
    {
        s.RestoreCustomSnapshot(snapshot);
    }
};

/// The Barred Characters dialog's boxes and flags.
struct BarredTraits
{
    using Box = generation::BarredBox;
    using Snapshot = generation::BarredSnapshot;
    static constexpr std::string_view kNothingSelectedMessage =
        "You selected 'Generate Barred Characters Only'\r\n without selecting a barred character!\r\n\n"
        "Please select a character before continuing.";

    static const auto& AllBoxes() { return generation::AllBarredBoxes(); }
    /// One box per letter: the first variant of R, S and V.
    static const std::array<Box, 24>& SelectAllBoxes();
    static void Set(generation::CharacterSelection& s, Box box, bool checked)
    {
        s.SetBarredBox(box, checked);
    }
    static bool& Active(generation::CharacterSelection& s) { return s.BarredActive; }
    static bool& Only(generation::CharacterSelection& s) { return s.BarredOnly; }
    static bool& OtherOnly(generation::CharacterSelection& s) { return s.CustomOnly; }
    static void BeforeSnapshot(generation::CharacterSelection&) {}
    static void Confirm(generation::CharacterSelection& s) { s.ConfirmBarredSelection(); }
    static Snapshot Take(const generation::CharacterSelection& s) { return s.TakeBarredSnapshot(); }
    static void Restore(generation::CharacterSelection& s, const Snapshot& snapshot)
    {
        s.RestoreBarredSnapshot(snapshot);
    }
};

using CustomSelectModel = BoxSelectionModel<CustomTraits>;
using BarChrModel = BoxSelectionModel<BarredTraits>;

} // namespace forms
