#include "sending/TextKeying.h"

#include "sending/SendState.h"

#include <cassert>
#include <string>

namespace sending {

engine::CharacterOptions CharacterOptionsOf(const generation::CharacterSelection& selection)
{
    return {selection.NoPause, selection.BarredVariant('R'), selection.BarredVariant('S'),
            selection.BarredVariant('V')};
}

TextKeying KeyText(const documents::TextLines& textLines, int n,
                   const generation::CharacterSelection& selection, const engine::CodeAttributes& attributes,
                   CarriedState start)
{
    assert(n >= 1 && n <= documents::TextLines::kLines && "1 to 300 lines are sent");
    TextKeying text;
    text.lines = n;
    const std::optional<engine::CodeTable> table = engine::CodeTableForCodeSet(selection.CodeSet);
    const engine::CharacterOptions options = CharacterOptionsOf(selection);
    CarriedState state = start;
    text.piece = engine::PlanPiece(
        attributes,
        [&](engine::CodeEngine& code) {
            const platform::Clock& clock = code.Waiter().Clock();
            double lastCharacterEnd = 0.0;
            for (int i = 1; i <= n; ++i) {
                const std::string& line = textLines.Line(i);
                for (const char c : line) {
                    const double begins = clock.NowSeconds();
                    text.echoes.push_back({begins, i, c, false});
                    if (c == '<')
                        state.InProsign = true;
                    if (c == '>') {
                        state.InProsign = false;
                        code.CharacterGap();
                    }
                    const CarriedState before{state.InProsign, code.WordGapDue};
                    if (table)
                        engine::SendCharacter(code, static_cast<unsigned char>(c), *table, false, options);
                    state.WordGapDue = code.WordGapDue;
                    lastCharacterEnd = clock.NowSeconds();
                    text.cancelPoints.push_back({lastCharacterEnd, begins, false, i, before, state});
                    const bool unrecognized =
                        selection.NoPause && UnrecognizedCharacters.test(static_cast<unsigned char>(c));
                    if (c != ' ' && c != '<' && c != '>' && !state.InProsign && !unrecognized)
                        code.CharacterGap();
                }
                // The line-end word gap is sent whatever NoPause says.
                text.echoes.push_back({clock.NowSeconds(), i, '\0', true});
                code.WordGap();
                text.cancelPoints.push_back({clock.NowSeconds(), lastCharacterEnd, true, i, state, state});
                lastCharacterEnd = clock.NowSeconds();
            }
        },
        start.WordGapDue);
    text.end = state;
    return text;
}

} // namespace sending
