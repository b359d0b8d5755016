#pragma once

#include "documents/TextLines.h"
#include "engine/CodeAttributes.h"
#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"
#include "platform/core/ToneOutput.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sending {

/// The flags that a text carries from character to character and on into the next translation.
struct CarriedState
{
    bool InProsign = false;
    bool WordGapDue = false;
};

/// One mark of a piece: tone from on to off (the 50 % points of its edges), and the sign it belongs to: a
/// run of marks with no more than an element's pause between them, which the ear hears as one character.
struct Mark
{
    double onSeconds;
    double offSeconds;
    std::size_t sign;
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
/// The sound output plays it sample for sample. Export (rendering::TextRenderer) keys a text with the same
/// sender on a virtual clock straight into its own renderer, line by line, so it gives the same samples.
struct TextKeying
{
    engine::Piece piece;
    std::vector<Echo> echoes;
    std::vector<CancelPoint> cancelPoints;
    int lines = 0;
    CarriedState end;
    /// Every mark of the keying, in order, with the sign it belongs to.
    std::vector<Mark> marks;
    /// Where each sign's first mark begins (its tone-on moment).
    std::vector<double> signStarts;
    /// The silence that a sign sounded again after a Pause waits out first: the pause after the last
    /// element plus the character gap.
    double characterSilenceSeconds = 0.0;
};

/// What a Pause heard at a moment of a text does to its sound, and where Start goes on.
struct PausePlan
{
    /// The moment at which the sound ends: the moment heard, or a little later when an element has just
    /// begun, so that no fragment shorter than an edge is heard.
    double endSeconds;
    /// Where Start goes on: the start of the interrupted sign (again), or the end of the wait heard.
    double resumeSeconds;
    /// The Pause came inside a sign: Start sounds it again whole, after the character silence.
    bool again;
};

/// The Pause rule: a sign (a character, or a prosign run together) that has begun to sound when Pause
/// is heard is sounded again from its first element after Start, so that the ear never hears a changed
/// letter; in the silence between signs Start goes on with the next one. An element counts as begun from
/// platform::kEndLatenessSeconds before its rise (an earlier Pause leaves it silent), and a begun element
/// sounds for at least an edge, so that no click-like fragment is heard.
[[nodiscard]] PausePlan PlanPause(const TextKeying& text, double heardSeconds);

/// Keys TextLines 1..n (1 <= n <= 300) with the attributes and the selection's code set and NoPause, from
/// the carried state given.
[[nodiscard]] TextKeying KeyText(const documents::TextLines& textLines, int n,
                                 const generation::CharacterSelection& selection,
                                 const engine::CodeAttributes& attributes, CarriedState start);

} // namespace sending
