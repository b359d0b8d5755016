#pragma once

#include "generation/CharacterSelection.h"
#include "sources/PracticePage.h"
#include "sources/QsoGenerator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rendering {

/// A practice text that vntlw-render makes itself instead of reading one: words, calls, QSOs or the
/// groups of a Koch lesson.
struct GeneratedText
{
    sources::SourceKind kind = sources::SourceKind::Groups;
    sources::QsoStyle style = sources::QsoStyle::Ragchew;
    std::optional<int> count;      ///< calls or contacts; none: a page
    std::optional<int> kochLesson; ///< words and calls use only its characters; alone, its groups
    std::optional<std::uint64_t> seed;
};

/// The lines of a generated text and what the user should know of it.
struct GeneratedLines
{
    std::vector<std::string> lines;
    std::string note;  ///< empty, or the fall-back to groups (for standard error)
    std::string title; ///< what the text is, with its seed, for the title tag
};

/// Makes the text from seed; groups (also the fall-back to them) are drawn from selection, or from the
/// lesson's characters with its new one emphasised.
[[nodiscard]] GeneratedLines MakeGeneratedText(const GeneratedText& text,
                                               const generation::CharacterSelection& selection,
                                               std::uint64_t seed);

} // namespace rendering
