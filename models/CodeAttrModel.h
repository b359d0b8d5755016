#pragma once

#include "engine/CodeAttributes.h"
#include "platform/core/MessageBoxes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

/// The nine rows of the Code Attributes dialog, top to bottom.
enum class AttrField
{
    CodeSpeed,
    CharSpeed,
    DelayForFastCPU,
    FreqOfTone,
    DurationOfDots,
    DurationOfDashes,
    PauseAfterDotsDashes,
    PauseBetweenCharacters,
    PauseBetweenWords,
};
inline constexpr std::size_t kAttrFieldCount = 9;

/// What the dialog's logic asks of its window.
class CodeAttrView
{
public:
    virtual ~CodeAttrView() = default;
    /// Puts text into the field's edit as the program does: the edit's change handler runs (calling
    /// CodeAttrModel::EditChanged with typed false) before this returns.
    virtual void SetEditText(AttrField field, const std::string& text) = 0;
    /// Greys the character speed (silver) when its value no longer describes the elements, else black.
    virtual void SetCharSpeedSilver(bool silver) = 0;
    /// Checks or clears the standard-timing box as the program does (no change handler runs).
    virtual void SetStandardTiming(bool standard) = 0;
    /// Hides the dialog.
    virtual void CloseDialog() = 0;
    /// Clears the sender's InProsign flag, so the pattern's gaps are not swallowed by a pending prosign.
    virtual void ClearInProsign() = 0;
    /// Plays "ABC DEF" with the applied record; the event loop runs meanwhile.
    virtual void SendTestPattern() = 0;
};

/// The logic of the Code Attributes dialog without any widget: the working copy kept equal to the edits,
/// the spin steps, OK, Cancel and Test with the snapshot of the applied record.
///
///   Hidden --open--> Open --OK (valid) / Cancel--> Hidden;  Test runs any number of times while open.
class CodeAttrModel
{
public:
    /// Ranges and wrap values of the spin buttons.
    struct Range
    {
        double low;
        double high;
    };

    CodeAttrModel(engine::CodeAttributes& applied, platform::MessageBoxes& boxes, CodeAttrView& view)
        : m_applied(applied), m_boxes(boxes), m_view(view)
    {}

    /// Fills the edits from the applied record (the dialog is already shown).
    void Open();
    /// An edit's text changed; typed tells a user's change from one the program made.
    void EditChanged(AttrField field, std::string_view text, bool typed);
    /// One step of a spin button from the edit's current text, wrapping at the range's ends.
    void SpinUp(AttrField field, std::string_view currentText) { Spin(field, currentText, +1); }
    void SpinDown(AttrField field, std::string_view currentText) { Spin(field, currentText, -1); }
    /// The standard-timing box was checked or cleared: standard PARIS timing from the two speeds instead
    /// of the seed's model, for OK and Test.
    void StandardTimingChanged(bool standard) { m_working.StandardTiming = standard; }
    /// Validates, applies the working copy and derives, then closes; stays open on invalid values.
    void OK();
    /// Closes without applying.
    void Cancel();
    /// Validates, derives in the working copy, plays the pattern with it and puts the applied record back.
    void Test();

    [[nodiscard]] const engine::CodeAttributes& Working() const { return m_working; }
    [[nodiscard]] const engine::CodeAttributes& Snapshot() const { return m_snapshot; }
    [[nodiscard]] bool SnapshotDue() const { return m_snapshotDue; }
    /// Which way OK and Test derive: true, the code speed from the five durations; false, the durations
    /// from the two speeds. Set by editing a duration, kept from one opening of the dialog to the next,
    /// never saved.
    [[nodiscard]] bool DurationsEdited() const { return m_durationsEdited; }
    /// As the dialog was left when it was last closed.
    void SetDurationsEdited(bool edited) { m_durationsEdited = edited; }

    [[nodiscard]] static Range RangeOf(AttrField field);

private:
    void Spin(AttrField field, std::string_view currentText, int step);
    void ShowWorkingDurations();

    engine::CodeAttributes& m_applied;
    platform::MessageBoxes& m_boxes;
    CodeAttrView& m_view;
    engine::CodeAttributes m_working;
    engine::CodeAttributes m_snapshot;
    bool m_snapshotDue = true;
    bool m_durationsEdited = false;
    int m_testDepth = 0;
    bool m_okDuringTest = false;
};

/// An edit's whole number: leading blanks, an optional sign and decimal digits; anything else, or a value
/// that does not fit 16 bits, reads as 0.
[[nodiscard]] std::int16_t ReadEditInteger(std::string_view text);
/// The factor edit's real number: leading blanks, an optional sign, digits with an optional fraction and
/// exponent; anything else reads as 0.
[[nodiscard]] double ReadEditReal(std::string_view text);
/// The factor as the dialog writes it, with one decimal ("1.0", "3.0").
[[nodiscard]] std::string FormatFactor(double factor);

} // namespace forms
