#pragma once

#include "engine/CodeAttributes.h"
#include "engine/Sounder.h"
#include "engine/TimedWait.h"

#include <cstdint>

namespace engine {

/// The four code elements over the applied attributes, which are read afresh on every call so that a
/// change takes effect with the next element. Every element that turns the tone on turns it off again.
class CodeEngine
{
public:
    CodeEngine(const platform::Clock& clock, platform::EventPump& pump, platform::ToneOutput& output,
               CodeAttributes& applied);

    /// Tone for the dot length, then the pause after an element.
    void SendDot();
    /// Tone for the dash length, then the pause after an element.
    void SendDash();
    /// The pause between characters (added to the pause after the last element).
    void CharacterGap();
    /// The pause for a space (added to whatever silence precedes it).
    void WordGap();
    /// "ABC DEF" straight from the elements, with no table, code set or cancel flag.
    void SendTestPattern();

    /// Silences the tone and ends every wait at once, so that an element, gap or test pattern under way
    /// runs out without sound or delay; for closing the program.
    void Abandon();

    void TimedWait(std::int32_t ms) { m_waiter.TimedWait(ms); }
    [[nodiscard]] engine::Sounder& Sounder() { return m_sounder; }
    [[nodiscard]] TimedWaiter& Waiter() { return m_waiter; }
    [[nodiscard]] CodeAttributes& Attributes() { return m_applied; }

private:
    void Element(std::int16_t toneMs);

    TimedWaiter m_waiter;
    engine::Sounder m_sounder;
    CodeAttributes& m_applied;
};

} // namespace engine
