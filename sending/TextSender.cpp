#include "sending/TextSender.h"

namespace sending {

engine::CharacterOptions CharacterOptionsOf(const generation::CharacterSelection& selection)
{
    return {selection.NoPause, selection.BarredVariant('R'), selection.BarredVariant('S'),
            selection.BarredVariant('V')};
}

LineOutcome SendLine(engine::CodeEngine& code, std::string_view line,
                     const generation::CharacterSelection& selection, bool& inProsign, bool& wordGapDue,
                     LineSendHooks& hooks)
{
    for (const char c : line) {
        hooks.CharacterStarting(c);
        if (c == '<')
            inProsign = true;
        if (c == '>') {
            inProsign = false;
            code.CharacterGap();
        }
        const auto table = engine::CodeTableForCodeSet(selection.CodeSet);
        if (table)
            engine::SendCharacter(code, static_cast<unsigned char>(c), *table, hooks.Cancelled(),
                                  CharacterOptionsOf(selection), wordGapDue);
        if (hooks.StopAfterCharacter())
            return LineOutcome::Stopped;
        const bool unrecognized =
            selection.NoPause && !(table && engine::SoundsCharacter(*table, static_cast<unsigned char>(c),
                                                                    CharacterOptionsOf(selection)));
        if (c != ' ' && c != '<' && c != '>' && !inProsign && !unrecognized)
            code.CharacterGap();
    }
    hooks.LineEnding();
    code.WordGap();
    return LineOutcome::Sent;
}

} // namespace sending
