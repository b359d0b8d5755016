#pragma once

#include "documents/TextLines.h"
#include "engine/CodeAttributes.h"
#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"
#include "platform/core/ToneOutput.h"

#include <memory>
#include <vector>

namespace sending {

/// The flags that a text carries from character to character and on into the next translation.
struct CarriedState
{
    bool InProsign = false;
    bool WordGapDue = false;
};

/// What the code window shows at a moment of the sending: one character appended to the last line, or
/// the line ended.
struct Echo
{
    double atSeconds;
    int line;       ///< 1-based
    char character; ///< for a character
    bool lineBreak; ///< the end of the line instead
};

/// A place where the sending loop acts on a Cancel: after each character's sound and after each line
/// end's word gap. A Cancel heard before it (and after the one before) is acted on here.
struct CancelPoint
{
    double atSeconds;
    /// Where the character begins (its echo): a Cancel heard from here on lets the character finish;
    /// one heard earlier, in the gap before it, stops before it sounds. For a line end, the end of the
    /// character before it: the gap runs out either way.
    double characterSeconds;
    bool lineEnd;
    int line;
    CarriedState before; ///< when the character does not sound (its brackets already counted)
    CarriedState after;
};

/// The keying of the first n lines of a text, with the moment of everything the window shows: the
/// sending loop of Translate > Text run ahead of the sound on a clock of its own, exactly as it sends.
/// Export renders the keying with platform::OfflineToneOutput::RenderKeying; the sound output plays the
/// same keying sample for sample.
struct TextKeying
{
    engine::Piece piece;
    std::vector<Echo> echoes;
    std::vector<CancelPoint> cancelPoints;
    int lines = 0;
    CarriedState end;
};

/// Keys TextLines 1..n (1 <= n <= 300) with the attributes and the selection's code set and NoPause, from
/// the carried state given.
[[nodiscard]] TextKeying KeyText(const documents::TextLines& textLines, int n,
                                 const generation::CharacterSelection& selection,
                                 const engine::CodeAttributes& attributes, CarriedState start);

} // namespace sending
