/*
 * Plans the keying of a text ahead of time and records when things happen in it. PlanPiece
 * supplies a code engine, the ordinary sending loop keys the lines through it, and the hooks read
 * the engine's clock at the start and end of characters and at line ends. Those times become the
 * echoes and cancel points that go with the planned piece. One carried state runs through all the
 * lines and ends up in the result.
 */
#include "sending/TextKeying.h"

#include "sending/TextSender.h"

#include <cassert>
#include <string>

namespace sending {

TextKeying KeyText(const documents::TextLines& textLines, int n,
                   const generation::CharacterSelection& selection, const engine::CodeAttributes& attributes,
                   CarriedState start)
{
    assert(n >= 1 && n <= documents::TextLines::kLines && "1 to 300 lines are sent");
    TextKeying text;
    text.lines = n;
    CarriedState state = start;
    text.piece = engine::PlanPiece(
        attributes,
        [&](engine::CodeEngine& code) {
            const platform::Clock& clock = code.Waiter().Clock();
            // The moments of the sending loop itself, noted as it keys each line.
            class Hooks final : public LineSendHooks
            {
            public:
                Hooks(TextKeying& keying, CarriedState& carried, const platform::Clock& time)
                    : m_text(keying), m_state(carried), m_clock(time)
                {}
                void CharacterStarting(char c) override
                {
                    // Kept for the cancel point that StopAfterCharacter adds once this character
                    // is over.
                    m_begins = m_clock.NowSeconds();
                    m_text.echoes.push_back({m_begins, line, c, false});
                    // As the character stands when it does not sound: its bracket counted.
                    m_before = {c == '<' || (c != '>' && m_state.InProsign), m_state.WordGapDue};
                }
                [[nodiscard]] bool Cancelled() const override { return false; }
                [[nodiscard]] bool StopAfterCharacter() override
                {
                    lastCharacterEnd = m_clock.NowSeconds();
                    // Pairs the state noted at the start with the state as it is now; m_state
                    // refers to the variable that SendLine updates.
                    m_text.cancelPoints.push_back(
                        {lastCharacterEnd, m_begins, false, line, m_before, m_state});
                    return false;
                }
                void LineEnding() override
                {
                    m_text.echoes.push_back({m_clock.NowSeconds(), line, '\0', true});
                }

                int line = 1;
                double lastCharacterEnd = 0.0;

            private:
                TextKeying& m_text;
                CarriedState& m_state;
                const platform::Clock& m_clock;
                double m_begins = 0.0;
                CarriedState m_before;
            } hooks(text, state, clock);
            for (int i = 1; i <= n; ++i) {
                hooks.line = i;
                (void)SendLine(code, textLines.Line(i), selection, state.InProsign, state.WordGapDue, hooks);
                // SendLine has returned, so the clock stands after the line end. No character is
                // pending here, hence the same state before and after.
                text.cancelPoints.push_back(
                    {clock.NowSeconds(), hooks.lastCharacterEnd, true, i, state, state});
                // An empty next line has no character to set this, so its cancel point counts from
                // the end of this line.
                hooks.lastCharacterEnd = clock.NowSeconds();
            }
        },
        start.WordGapDue);
    // Read only after PlanPiece has run the callback, which is what moves the state on.
    text.end = state;
    return text;
}

} // namespace sending
