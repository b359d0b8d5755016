#pragma once

#include "engine/CodeEngine.h"

#include <optional>
#include <string_view>

namespace engine {

/// The two character code tables. Under Standard upper- and lower-case letters sound alike; under
/// BarChrUpperCase an upper-case letter is a barred character.
enum class CodeTable
{
    Standard,
    BarChrUpperCase
};

/// What a table does with one character code.
enum class CodeAction
{
    None,     ///< no entry: nothing is played
    Elements, ///< play Elements, "." a dot and "-" a dash
    Space,    ///< the space action (a word gap, subject to NoPause)
    Variant,  ///< barred R, S or V: the selected variant's elements
};

struct CodeEntry
{
    CodeAction Action = CodeAction::None;
    std::string_view Elements; ///< for Elements only
};

/// The entry of code in table, for every code 0..255.
[[nodiscard]] CodeEntry LookUpCode(CodeTable table, unsigned char code);

/// The elements of barred 'R' (variants 1, 2), 'S' (1..3) or 'V' (1, 2); empty for anything else.
[[nodiscard]] std::string_view BarredVariantElements(char letter, int variant);

/// The table that text translation uses for a code set: "Standard" or "BarChrUpperCase"; none for any
/// other value, which sends nothing.
[[nodiscard]] std::optional<CodeTable> CodeTableForCodeSet(std::string_view codeSet);

/// What SendCharacter reads from the character selection, taken afresh for each call.
struct CharacterOptions
{
    bool NoPause = false;
    std::optional<int> VariantR; ///< the checked variant box of barred R (1 or 2), if any
    std::optional<int> VariantS; ///< 1, 2 or 3
    std::optional<int> VariantV; ///< 1 or 2
};

/// Whether SendCharacter plays anything for ch from table: elements, the selected variant of a barred
/// R, S or V, or a space's word gap. A character it does not sound gets no character gap with NoPause.
[[nodiscard]] bool SoundsCharacter(CodeTable table, unsigned char ch, const CharacterOptions& options);

/// Plays one character from table: its elements, or a word gap for a space (with NoPause on, only the
/// first space after a word, see CodeEngine::WordGapDue). Adds no character gap. While cancelled it
/// plays nothing and leaves WordGapDue as it is, so a caller walking a text runs silently on to its next
/// check.
void SendCharacter(CodeEngine& engine, unsigned char ch, CodeTable table, bool cancelled,
                   const CharacterOptions& options);
/// SendCharacter with a WordGapDue of the caller's own, for a sending that must leave the engine's
/// state alone (rendering a text to a file).
void SendCharacter(CodeEngine& engine, unsigned char ch, CodeTable table, bool cancelled,
                   const CharacterOptions& options, bool& wordGapDue);

} // namespace engine
