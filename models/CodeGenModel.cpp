/*
 * Works on a dialog's choices in two stages: clicks on the controls act on pending copies and
 * checked states, and OK alone writes the selection. The handlers of the controls end in Changed,
 * which has the view show the new states. Load fills both sides from the selection, on
 * construction and at each Open, so whatever Cancel leaves behind is overwritten next time. The
 * radio buttons are plain flags that do not exclude each other, so the handlers clear the
 * neighbours themselves.
 */
#include "models/CodeGenModel.h"

#include <string>

namespace forms {

void CodeGenModel::Load()
{
    const generation::CharacterSelection& s = m_selection;
    // The values are matched by position, so their order must follow the members of GroupPending;
    // two swapped flags would still compile.
    m_pending = {s.RandomCharacters, s.Prosigns,    s.CompleteProsigns, s.Letters,
                 s.Numbers,          s.Punctuation, s.PunctuationMode,  s.NoPause};
    GroupControls& c = m_controls;
    c.RandomCharBtn.Checked = s.RandomCharacters;
    c.CharFromKeybdBtn.Checked = !s.RandomCharacters;
    // Prosigns decides first: with Prosigns false and CompleteProsigns true, only NoProsignBtn is
    // checked, while the pending CompleteProsigns stays true.
    c.NoProsignBtn.Checked = !s.Prosigns;
    c.CompleteProsignBtn.Checked = s.Prosigns && s.CompleteProsigns;
    c.AbbrevProsignBtn.Checked = s.Prosigns && !s.CompleteProsigns;
    if (s.Punctuation) {
        // "c" admits the complete set in the generator too, so the dialog shows it as such.
        const bool complete = s.PunctuationMode == 'C' || s.PunctuationMode == 'c';
        c.CompletePunctuationBtn.Checked = complete;
        c.AbbrevPunctuationBtn.Checked = !complete;
        // Any letter but 'C' and 'c' becomes 'A', and OK stores this letter even when nothing was
        // clicked.
        m_pending.PunctuationMode = complete ? 'C' : 'A';
        SetPunctuationBox(true);
    } else {
        SetPunctuationBox(false);
        c.NoPunctuationBtn.Checked = true;
    }
    c.LetterCheckBox.Checked = s.Letters;
    c.NumberCheckBox.Checked = s.Numbers;
    c.NoPauseCheckBox.Checked = s.NoPause;
}

void CodeGenModel::Open()
{
    // Load does not call the view, since the constructor runs it too, so the redraw is requested
    // separately.
    Load();
    Changed();
}

void CodeGenModel::RandomCharBtnClick()
{
    m_pending.RandomCharacters = true;
    m_controls.RandomCharBtn.Checked = true;
    m_controls.CharFromKeybdBtn.Checked = false;
    Changed();
}

void CodeGenModel::CharFromKeybdBtnClick()
{
    m_pending.RandomCharacters = false;
    m_controls.RandomCharBtn.Checked = false;
    m_controls.CharFromKeybdBtn.Checked = true;
    Changed();
}

void CodeGenModel::NoProsignBtnClick()
{
    m_pending.Prosigns = false;
    m_controls.NoProsignBtn.Checked = true;
    m_controls.CompleteProsignBtn.Checked = false;
    m_controls.AbbrevProsignBtn.Checked = false;
    Changed();
}

void CodeGenModel::CompleteProsignBtnClick()
{
    m_pending.Prosigns = true;
    m_pending.CompleteProsigns = true;
    m_controls.NoProsignBtn.Checked = false;
    m_controls.CompleteProsignBtn.Checked = true;
    m_controls.AbbrevProsignBtn.Checked = false;
    Changed();
}

void CodeGenModel::AbbrevProsignBtnClick()
{
    m_pending.Prosigns = true;
    m_pending.CompleteProsigns = false;
    m_controls.NoProsignBtn.Checked = false;
    m_controls.CompleteProsignBtn.Checked = false;
    m_controls.AbbrevProsignBtn.Checked = true;
    Changed();
}

void CodeGenModel::LetterCheckBoxClick(bool checked)
{
    m_pending.Letters = checked;
    m_controls.LetterCheckBox.Checked = checked;
    Changed();
}

void CodeGenModel::NumberCheckBoxClick(bool checked)
{
    m_pending.Numbers = checked;
    m_controls.NumberCheckBox.Checked = checked;
    Changed();
}

void CodeGenModel::NoPauseCheckBoxClick(bool checked)
{
    m_pending.NoPause = checked;
    m_controls.NoPauseCheckBox.Checked = checked;
    Changed();
}

void CodeGenModel::CompletePunctuationBtnClick()
{
    m_pending.Punctuation = true;
    m_pending.PunctuationMode = 'C';
    m_controls.CompletePunctuationBtn.Checked = true;
    m_controls.AbbrevPunctuationBtn.Checked = false;
    Changed();
}

void CodeGenModel::AbbrevPunctuationBtnClick()
{
    m_pending.Punctuation = true;
    m_pending.PunctuationMode = 'A';
    m_controls.CompletePunctuationBtn.Checked = false;
    m_controls.AbbrevPunctuationBtn.Checked = true;
    Changed();
}

// The button is enabled only while the punctuation box is unchecked, when SetPunctuationBox has
// already set the pending Punctuation to false, so only the controls are touched here.
void CodeGenModel::NoPunctuationBtnClick()
{
    m_controls.NoPunctuationBtn.Checked = true;
    m_controls.CompletePunctuationBtn.Checked = false;
    m_controls.AbbrevPunctuationBtn.Checked = false;
    Changed();
}

void CodeGenModel::PunctuationCheckBoxClick(bool checked)
{
    SetPunctuationBox(checked);
    Changed();
}

// "None" is enabled exactly while the box is unchecked, "Complete" and "Abbreviated" exactly while it
// is checked; checking the box with neither mode chosen chooses "Abbreviated".
void CodeGenModel::SetPunctuationBox(bool checked)
{
    GroupControls& c = m_controls;
    c.PunctuationCheckBox.Checked = checked;
    m_pending.Punctuation = checked;
    c.NoPunctuationBtn = {.Checked = !checked, .Enabled = !checked};
    c.CompletePunctuationBtn.Enabled = checked;
    c.AbbrevPunctuationBtn.Enabled = checked;
    if (checked) {
        if (!c.CompletePunctuationBtn.Checked && !c.AbbrevPunctuationBtn.Checked) {
            c.AbbrevPunctuationBtn.Checked = true;
            m_pending.PunctuationMode = 'A';
        }
    } else {
        // The pending letter is kept although both buttons are cleared. Starting from 'C',
        // unchecking and then OK stores Punctuation false with 'C', but unchecking and checking
        // again finds neither button checked and ends at 'A'.
        c.CompletePunctuationBtn.Checked = false;
        c.AbbrevPunctuationBtn.Checked = false;
    }
}

void CodeGenModel::OK()
{
    generation::CharacterSelection& s = m_selection;
    // The barred upper-case set survives OK; any other code set is replaced by the standard one.
    if (s.CodeSet != generation::kBarChrUpperCaseCodeSet)
        s.CodeSet = generation::kStandardCodeSet;
    s.RandomCharacters = m_pending.RandomCharacters;
    s.Prosigns = m_pending.Prosigns;
    s.CompleteProsigns = m_pending.CompleteProsigns;
    s.Letters = m_pending.Letters;
    s.Numbers = m_pending.Numbers;
    s.Punctuation = m_pending.Punctuation;
    s.PunctuationMode = m_pending.PunctuationMode;
    s.NoPause = m_pending.NoPause;
    m_view.SelectionChanged();
    // The notice is asked for after the commit because it is worked out from the selection itself,
    // which must already hold the new values.
    if (const auto notice = s.OverrideNotice()) {
        m_beeper.Beep();
        m_boxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
                     std::string(*notice));
    }
    m_view.CloseDialog();
}

void CodeGenModel::Cancel()
{
    m_view.CloseDialog();
}

// Pending clicks are not committed, and the dialog closes before the other one opens.
void CodeGenModel::Customselection1Click()
{
    m_view.CloseDialog();
    m_view.OpenCustomSelection();
}

} // namespace forms
