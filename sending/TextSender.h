#pragma once

#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"

#include <string_view>

namespace sending {

/// What SendLine tells its caller as it goes, and where the caller may stop it.
class LineSendHooks
{
public:
    virtual ~LineSendHooks() = default;
    /// c is about to be sounded.
    virtual void CharacterStarting(char c) = 0;
    /// While true, characters play nothing (a cancelled sending runs silently on to its next check).
    [[nodiscard]] virtual bool Cancelled() const = 0;
    /// Asked after each character has sounded, before its character gap: true stops the line there.
    [[nodiscard]] virtual bool StopAfterCharacter() = 0;
    /// The line's characters are done; its line-end word gap follows.
    virtual void LineEnding() = 0;
};

enum class LineOutcome
{
    Sent,    ///< every character and the line-end word gap
    Stopped, ///< StopAfterCharacter asked to stop
};

/// What SendCharacter reads from the character selection.
[[nodiscard]] engine::CharacterOptions CharacterOptionsOf(const generation::CharacterSelection& selection);

/// Sends one line of text as text translation does: each character through the table of the code set,
/// a character gap after it unless it is a space, a bracket of a prosign, inside a prosign, or (with
/// NoPause) an unrecognized character, and a character gap at ">". Then the line-end word gap, which is
/// sent whatever NoPause says. The selection is read afresh for every character; inProsign and
/// wordGapDue carry from character to character and from line to line.
[[nodiscard]] LineOutcome SendLine(engine::CodeEngine& code, std::string_view line,
                                   const generation::CharacterSelection& selection, bool& inProsign,
                                   bool& wordGapDue, LineSendHooks& hooks);
/// The characters of a part of a line as SendLine sends them, without the line's end: a line sent in
/// parts, the last through SendLine, sounds as the whole line does.
[[nodiscard]] LineOutcome SendCharacters(engine::CodeEngine& code, std::string_view characters,
                                         const generation::CharacterSelection& selection, bool& inProsign,
                                         bool& wordGapDue, LineSendHooks& hooks);

} // namespace sending
