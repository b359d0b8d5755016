#include "models/CodeAttrModel.h"

#include "engine/TimingModel.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace forms {
namespace {

using engine::CodeAttributes;

std::int16_t& IntegerField(CodeAttributes& a, AttrField field)
{
    switch (field) {
    case AttrField::CodeSpeed:
        return a.CodeSpeed;
    case AttrField::CharSpeed:
        return a.CharSpeed;
    case AttrField::FreqOfTone:
        return a.FreqOfTone;
    case AttrField::DurationOfDots:
        return a.DurationOfDots;
    case AttrField::DurationOfDashes:
        return a.DurationOfDashes;
    case AttrField::PauseAfterDotsDashes:
        return a.PauseAfterDotsDashes;
    case AttrField::PauseBetweenCharacters:
        return a.PauseBetweenCharacters;
    case AttrField::PauseBetweenWords:
        return a.PauseBetweenWords;
    case AttrField::DelayForFastCPU:
        break;
    }
    assert(false && "the factor is not an integer field");
    return a.CodeSpeed;
}

// How a change of a field moves the two derivation flags.
enum class FlagEffect
{
    None,
    SpeedsRule,
    DurationsRuleCustom,
    DurationsRule,
    ClearEdited
};

void ApplyFlags(CodeAttributes& working, bool& durationsEdited, FlagEffect effect)
{
    switch (effect) {
    case FlagEffect::None:
        return;
    case FlagEffect::SpeedsRule:
        durationsEdited = false;
        working.CustomDurations = false;
        return;
    case FlagEffect::DurationsRuleCustom:
        durationsEdited = true;
        working.CustomDurations = true;
        return;
    case FlagEffect::DurationsRule:
        durationsEdited = true;
        return;
    case FlagEffect::ClearEdited:
        durationsEdited = false;
        return;
    }
}

// The element durations (dot, dash, pause after) describe the character speed; the two longer pauses do
// not, so editing them leaves CustomDurations alone.
FlagEffect TypedEffect(AttrField field)
{
    switch (field) {
    case AttrField::CodeSpeed:
    case AttrField::CharSpeed:
        return FlagEffect::SpeedsRule;
    case AttrField::DelayForFastCPU:
    case AttrField::FreqOfTone:
        return FlagEffect::None;
    case AttrField::DurationOfDots:
    case AttrField::DurationOfDashes:
    case AttrField::PauseAfterDotsDashes:
        return FlagEffect::DurationsRuleCustom;
    case AttrField::PauseBetweenCharacters:
    case AttrField::PauseBetweenWords:
        return FlagEffect::DurationsRule;
    }
    return FlagEffect::None;
}

// The spin buttons act like typing, except that the tone's spin button also clears DurationsEdited.
FlagEffect SpinEffect(AttrField field)
{
    return field == AttrField::FreqOfTone ? FlagEffect::ClearEdited : TypedEffect(field);
}

// Leading blanks, and a "+" sign that from_chars would not take; a "+" before another sign stays and fails.
std::string_view SkipBlanksAndPlus(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.size() >= 2 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

} // namespace

std::int16_t ReadEditInteger(std::string_view text)
{
    text = SkipBlanksAndPlus(text);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(value);
}

double ReadEditReal(std::string_view text)
{
    text = SkipBlanksAndPlus(text);
    // from_chars alone would also take "inf", "nan" and hexadecimal forms.
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
        if (!allowed)
            return 0.0;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::string FormatFactor(double factor)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", factor);
    return buffer;
}

CodeAttrModel::Range CodeAttrModel::RangeOf(AttrField field)
{
    // The ranges that applying checks (engine::FirstRangeFailure): the spin buttons wrap at their ends.
    auto range = [](const engine::AttributeRange& r) { return Range{r.low, r.high}; };
    switch (field) {
    case AttrField::CodeSpeed:
        return range(engine::kCodeSpeedRange);
    case AttrField::CharSpeed:
        return range(engine::kCharSpeedRange);
    case AttrField::DelayForFastCPU:
        return range(engine::kDelayForFastCpuRange);
    case AttrField::FreqOfTone:
        return range(engine::kFreqOfToneRange);
    case AttrField::DurationOfDots:
        return range(engine::kDurationOfDotsRange);
    case AttrField::DurationOfDashes:
        return range(engine::kDurationOfDashesRange);
    case AttrField::PauseAfterDotsDashes:
        return range(engine::kPauseAfterDotsDashesRange);
    case AttrField::PauseBetweenCharacters:
        return range(engine::kPauseBetweenCharactersRange);
    case AttrField::PauseBetweenWords:
        return range(engine::kPauseBetweenWordsRange);
    }
    return {0, 0};
}

void CodeAttrModel::Open()
{
    m_snapshotDue = true;
    // What the dialog has no edit for (the timing model's choice shown in a box, the fist of the
    // Conditions dialog) comes from the applied record too, so that OK keeps it.
    const engine::CodeAttributes edited = m_working;
    m_working = m_applied;
    m_working.CustomDurations = edited.CustomDurations;
    m_view.SetStandardTiming(m_applied.StandardTiming);
    m_view.SetEditText(AttrField::CodeSpeed, std::to_string(m_applied.CodeSpeed));
    if (m_applied.CustomDurations) {
        m_working.CustomDurations = true;
        m_view.SetCharSpeedSilver(true);
        m_durationsEdited = true;
    } else {
        // DurationsEdited keeps the value it had when the dialog was last closed.
        m_working.CustomDurations = false;
        m_view.SetCharSpeedSilver(false);
    }
    m_view.SetEditText(AttrField::CharSpeed, std::to_string(m_applied.CharSpeed));
    m_view.SetEditText(AttrField::DelayForFastCPU, FormatFactor(m_applied.DelayForFastCPU));
    m_view.SetEditText(AttrField::FreqOfTone, std::to_string(m_applied.FreqOfTone));
    m_view.SetEditText(AttrField::DurationOfDots, std::to_string(m_applied.DurationOfDots));
    m_view.SetEditText(AttrField::DurationOfDashes, std::to_string(m_applied.DurationOfDashes));
    m_view.SetEditText(AttrField::PauseAfterDotsDashes, std::to_string(m_applied.PauseAfterDotsDashes));
    m_view.SetEditText(AttrField::PauseBetweenCharacters, std::to_string(m_applied.PauseBetweenCharacters));
    m_view.SetEditText(AttrField::PauseBetweenWords, std::to_string(m_applied.PauseBetweenWords));
}

void CodeAttrModel::EditChanged(AttrField field, std::string_view text, bool typed)
{
    if (field == AttrField::DelayForFastCPU)
        m_working.DelayForFastCPU = ReadEditReal(text);
    else
        IntegerField(m_working, field) = ReadEditInteger(text);
    if (typed)
        ApplyFlags(m_working, m_durationsEdited, TypedEffect(field));
}

void CodeAttrModel::Spin(AttrField field, std::string_view currentText, int step)
{
    const Range range = RangeOf(field);
    // Down wraps to the maximum and up to the minimum, wherever outside the range the step lands.
    const double wrap = step < 0 ? range.high : range.low;
    if (field == AttrField::DelayForFastCPU) {
        const double stepped = static_cast<double>(engine::RoundHalfEven(ReadEditReal(currentText))) + step;
        const double value = stepped >= range.low && stepped <= range.high ? stepped : wrap;
        m_working.DelayForFastCPU = value;
        m_view.SetEditText(field, FormatFactor(value));
        return;
    }
    std::int16_t& working = IntegerField(m_working, field);
    const std::int32_t stepped = ReadEditInteger(currentText) + step;
    if (stepped != working)
        ApplyFlags(m_working, m_durationsEdited, SpinEffect(field));
    const bool inside = stepped >= range.low && stepped <= range.high;
    working = static_cast<std::int16_t>(inside ? stepped : static_cast<std::int32_t>(wrap));
    m_view.SetEditText(field, std::to_string(working));
}

void CodeAttrModel::OK()
{
    if (engine::TestForValidRanges(m_working, m_boxes) == engine::Validity::Invalid)
        return;
    m_snapshotDue = true;
    m_applied = m_working;
    if (m_durationsEdited)
        engine::ComputeCustomCodeSpeed(m_applied, m_applied.DurationOfDots, m_applied.DurationOfDashes,
                                       m_applied.PauseAfterDotsDashes, m_applied.PauseBetweenCharacters,
                                       m_applied.PauseBetweenWords);
    else
        engine::Update_Code_Attributes(m_applied, m_applied.CodeSpeed, m_applied.CharSpeed);
    m_view.SetCharSpeedSilver(m_working.CustomDurations);
    // A Test still playing must not put its snapshot back over what OK has just applied.
    if (m_testDepth > 0)
        m_okDuringTest = true;
    m_view.CloseDialog();
}

void CodeAttrModel::Cancel()
{
    m_snapshotDue = true;
    m_view.CloseDialog();
}

void CodeAttrModel::ShowWorkingDurations()
{
    m_view.SetEditText(AttrField::CodeSpeed, std::to_string(m_working.CodeSpeed));
    m_view.SetCharSpeedSilver(m_working.CustomDurations);
    m_view.SetEditText(AttrField::CharSpeed, std::to_string(m_working.CharSpeed));
    m_view.SetEditText(AttrField::DurationOfDots, std::to_string(m_working.DurationOfDots));
    m_view.SetEditText(AttrField::DurationOfDashes, std::to_string(m_working.DurationOfDashes));
    m_view.SetEditText(AttrField::PauseAfterDotsDashes, std::to_string(m_working.PauseAfterDotsDashes));
    m_view.SetEditText(AttrField::PauseBetweenCharacters, std::to_string(m_working.PauseBetweenCharacters));
    m_view.SetEditText(AttrField::PauseBetweenWords, std::to_string(m_working.PauseBetweenWords));
}

void CodeAttrModel::Test()
{
    if (engine::TestForValidRanges(m_working, m_boxes) == engine::Validity::Invalid)
        return;
    m_view.ClearInProsign();
    // The snapshot is also taken again when something else (loading options from the main window) has
    // changed the applied record since the last Test, so that Test never puts stale values back.
    const bool appliedMovedOn = m_testDepth == 0 && m_applied != m_snapshot;
    if (m_snapshotDue || appliedMovedOn) {
        m_snapshotDue = false;
        m_snapshot = m_applied;
        m_view.SetCharSpeedSilver(m_applied.CustomDurations);
    }
    if (m_durationsEdited)
        engine::ComputeCustomCodeSpeed(m_working, m_working.DurationOfDots, m_working.DurationOfDashes,
                                       m_working.PauseAfterDotsDashes, m_working.PauseBetweenCharacters,
                                       m_working.PauseBetweenWords);
    else
        engine::Update_Code_Attributes(m_working, m_working.CodeSpeed, m_working.CharSpeed);
    ShowWorkingDurations();

    const CodeAttributes played = m_working;
    m_applied = played;
    ++m_testDepth;
    m_view.SendTestPattern();
    --m_testDepth;
    // Put the snapshot back only over the values this Test applied: an OK, or options loaded while the
    // pattern played, stay in force.
    if (!m_okDuringTest && m_applied == played)
        m_applied = m_snapshot;
    if (m_testDepth == 0)
        m_okDuringTest = false;
}

} // namespace forms
