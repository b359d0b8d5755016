#include "sending/TextKeying.h"

#include "sending/TextSender.h"

#include "engine/TimingModel.h"
#include "platform/core/Oscillator.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace sending {
namespace {

/// Moments of a piece within this of each other are the same: they are sums of doubles.
constexpr double kTolerance = 1e-9;
/// Gaps that a stretch factor rounds to the millisecond still count as an element's pause within this.
constexpr double kSignGapTolerance = 1e-6;

/// Splits the keying into marks and groups them into signs: a silence no longer than an element's pause
/// keeps the next mark in the same sign.
void FindSigns(TextKeying& text, double pauseAfterSeconds)
{
    bool on = false;
    for (const platform::KeyingEvent& event : *text.piece.keying) {
        if (event.on == on)
            continue; // a change of pitch, or a repeated off
        on = event.on;
        if (!on) {
            text.marks.back().offSeconds = event.atSeconds;
            continue;
        }
        const bool sameSign = !text.marks.empty() && event.atSeconds - text.marks.back().offSeconds <=
                                                         pauseAfterSeconds + kSignGapTolerance;
        if (!sameSign)
            text.signStarts.push_back(event.atSeconds);
        text.marks.push_back({event.atSeconds, event.atSeconds, text.signStarts.size() - 1});
    }
}

/// The end of the wait under way at a moment of a piece (or the piece's end).
double WaitEndAfter(const engine::Piece& piece, double heardSeconds)
{
    const auto end =
        std::upper_bound(piece.waitEnds.begin(), piece.waitEnds.end(), heardSeconds + kTolerance);
    return end != piece.waitEnds.end() ? *end : piece.lengthSeconds;
}

} // namespace

PausePlan PlanPause(const TextKeying& text, double heardSeconds)
{
    constexpr double kEdge = platform::Oscillator::kRampSeconds;
    const std::vector<Mark>& marks = text.marks;
    // The mark sounding or next to sound at the moment heard.
    const auto mark = std::upper_bound(marks.begin(), marks.end(), heardSeconds + kTolerance,
                                       [](double at, const Mark& m) { return at < m.offSeconds; });
    if (mark != marks.end()) {
        // An output may fall silent a little after the end it is given: a rise that close counts as begun.
        const bool begun = heardSeconds >= mark->onSeconds - kEdge / 2.0 - platform::kEndLatenessSeconds;
        const bool afterOwnSign = mark != marks.begin() && std::prev(mark)->sign == mark->sign;
        if (begun || afterOwnSign) {
            const double end =
                begun ? std::min(std::max(heardSeconds, mark->onSeconds + kEdge), mark->offSeconds)
                      : heardSeconds;
            return {end, text.signStarts[mark->sign], true};
        }
    }
    // Between signs: the text goes on at the end of the wait heard.
    return {heardSeconds, WaitEndAfter(text.piece, heardSeconds), false};
}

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
                    m_begins = m_clock.NowSeconds();
                    m_text.echoes.push_back({m_begins, line, c, false});
                    // As the character stands when it does not sound: its bracket counted.
                    m_before = {c == '<' || (c != '>' && m_state.InProsign), m_state.WordGapDue};
                }
                [[nodiscard]] bool Cancelled() const override { return false; }
                [[nodiscard]] bool StopAfterCharacter() override
                {
                    lastCharacterEnd = m_clock.NowSeconds();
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
                text.cancelPoints.push_back(
                    {clock.NowSeconds(), hooks.lastCharacterEnd, true, i, state, state});
                hooks.lastCharacterEnd = clock.NowSeconds();
            }
        },
        start.WordGapDue);
    text.end = state;
    const double pauseAfter = engine::ScaledDuration(attributes, attributes.PauseAfterDotsDashes) / 1000.0;
    text.characterSilenceSeconds =
        pauseAfter + engine::ScaledDuration(attributes, attributes.PauseBetweenCharacters) / 1000.0;
    FindSigns(text, pauseAfter);
    return text;
}

} // namespace sending
