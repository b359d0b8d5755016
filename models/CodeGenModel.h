#pragma once

#include "generation/CharacterSelection.h"
#include "platform/core/Beeper.h"
#include "platform/core/MessageBoxes.h"

namespace forms {

/// The eight fields that the Group Selection dialog edits, as pending copies until OK.
struct GroupPending
{
    bool RandomCharacters = true;
    bool Prosigns = false;
    bool CompleteProsigns = false;
    bool Letters = true;
    bool Numbers = true;
    bool Punctuation = true;
    char PunctuationMode = 'A';
    bool NoPause = false;

    friend bool operator==(const GroupPending&, const GroupPending&) = default;
};

/// A radio button or check box as the dialog shows it.
struct Toggle
{
    bool Checked = false;
    bool Enabled = true;

    friend bool operator==(const Toggle&, const Toggle&) = default;
};

/// Every control of the Group Selection dialog that its logic sets.
struct GroupControls
{
    Toggle RandomCharBtn;
    Toggle CharFromKeybdBtn;
    Toggle NoPunctuationBtn;
    Toggle CompletePunctuationBtn;
    Toggle AbbrevPunctuationBtn;
    Toggle NoProsignBtn;
    Toggle CompleteProsignBtn;
    Toggle AbbrevProsignBtn;
    Toggle LetterCheckBox;
    Toggle NumberCheckBox;
    Toggle PunctuationCheckBox;
    Toggle NoPauseCheckBox;
};

/// What the Group Selection dialog's logic asks of its window.
class CodeGenView
{
public:
    virtual ~CodeGenView() = default;
    /// Shows the controls as the model holds them.
    virtual void ShowControls() = 0;
    /// The selection changed: the main window's Code Generation marks follow it.
    virtual void SelectionChanged() = 0;
    virtual void CloseDialog() = 0;
    /// Opens the Custom Selection dialog.
    virtual void OpenCustomSelection() = 0;
};

/// The logic of the Group Selection dialog without any widget: the controls and the pending copies they
/// edit, the enabling rule of the Punctuation box, and OK with the code set rule and the override notice.
///
///   Hidden --Open (loads the pending copies)--> Shown --OK (commits) / Cancel (drops)--> Hidden
class CodeGenModel
{
public:
    CodeGenModel(generation::CharacterSelection& selection, platform::MessageBoxes& boxes,
                 platform::Beeper& beeper, CodeGenView& view)
        : m_selection(selection), m_boxes(boxes), m_beeper(beeper), m_view(view)
    {
        Load();
    }

    /// Loads the controls and the pending copies from the selection (the dialog is already shown).
    void Open();

    void RandomCharBtnClick();
    void CharFromKeybdBtnClick();
    void NoProsignBtnClick();
    void CompleteProsignBtnClick();
    void AbbrevProsignBtnClick();
    void LetterCheckBoxClick(bool checked);
    void NumberCheckBoxClick(bool checked);
    void NoPauseCheckBoxClick(bool checked);
    void CompletePunctuationBtnClick();
    void AbbrevPunctuationBtnClick();
    void NoPunctuationBtnClick();
    void PunctuationCheckBoxClick(bool checked);

    /// Commits the pending copies (CodeSet "Standard" unless it is "BarChrUpperCase"), beeps and shows the
    /// override notice when custom or barred-only settings take precedence, and closes.
    void OK();
    /// Closes; the pending copies are dropped.
    void Cancel();
    /// The "Custom selection" popup entry: closes without committing and opens the Custom Selection dialog.
    void Customselection1Click();

    [[nodiscard]] const GroupControls& Controls() const { return m_controls; }
    [[nodiscard]] const GroupPending& Pending() const { return m_pending; }

private:
    void Load();
    void SetPunctuationBox(bool checked);
    void Changed() { m_view.ShowControls(); }

    generation::CharacterSelection& m_selection;
    platform::MessageBoxes& m_boxes;
    platform::Beeper& m_beeper;
    CodeGenView& m_view;
    GroupPending m_pending;
    GroupControls m_controls;
};

} // namespace forms
