/*
 * Feeds text to the code engine character by character, choosing what sounds and which gaps
 * follow. SendLine runs SendCharacters and adds the line's end only if that was not stopped. The
 * caller owns inProsign and wordGapDue, so a sign left open in one call stays open in the next.
 */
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
    // A stop skips both LineEnding and the word gap, and leaves inProsign as it stood.
    if (SendCharacters(code, line, selection, inProsign, wordGapDue, hooks) == LineOutcome::Stopped)
        return LineOutcome::Stopped;
    hooks.LineEnding();
    code.WordGap();
    return LineOutcome::Sent;
}

LineOutcome SendCharacters(engine::CodeEngine& code, std::string_view characters,
                           const generation::CharacterSelection& selection, bool& inProsign, bool& wordGapDue,
                           LineSendHooks& hooks)
{
    for (const char c : characters) {
        hooks.CharacterStarting(c);
        if (c == '<')
            inProsign = true;
        if (c == '>') {
            inProsign = false;
            code.CharacterGap();
        }
        const auto table = engine::CodeTableForCodeSet(selection.CodeSet);
        const engine::CharacterOptions options = CharacterOptionsOf(selection);
        // Without a table nothing sounds, yet the hooks still run and, unless NoPause is set, the
        // gap below still follows.
        if (table)
            engine::SendCharacter(code, static_cast<unsigned char>(c), *table, hooks.Cancelled(), options,
                                  wordGapDue);
        if (hooks.StopAfterCharacter())
            return LineOutcome::Stopped;
        // The character's own options decide its gap, as they decided what it sounded.
        const bool unrecognized =
            options.NoPause &&
            !(table && engine::SoundsCharacter(*table, static_cast<unsigned char>(c), options));
        // For "<AR>" no gap follows A or R; the single one comes from the ">" branch above, so
        // both sound as one sign.
        if (c != ' ' && c != '<' && c != '>' && !inProsign && !unrecognized)
            code.CharacterGap();
    }
    return LineOutcome::Sent;
}

} // namespace sending
