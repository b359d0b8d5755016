#pragma once

#include "generation/CharacterSelection.h"
#include "generation/Generator.h"
#include "sources/QsoGenerator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sources {

/// What practice text is made of.
enum class SourceKind
{
    Groups,    ///< random groups of the character selection
    Words,     ///< words of the chosen lists
    Callsigns, ///< generated callsigns
    Qsos,      ///< generated contacts
};

/// Fewer words than this that fit a lesson make too small a vocabulary: the page falls back to groups.
inline constexpr std::size_t kFewestLessonWords = 20;
/// A page of words or calls: the lines of a page of groups, with this many on a line.
inline constexpr int kWordsPerLine = 8;
inline constexpr int kCallsPerLine = 5;
/// A page of contacts holds whole contacts up to about this many lines.
inline constexpr int kQsoPageLines = 100;

/// What a page is asked to be.
struct PageRequest
{
    SourceKind Kind = SourceKind::Groups;
    /// The words to draw from (the chosen shipped lists and the user's), for Words.
    const std::vector<std::string>* Words = nullptr;
    QsoStyle Style = QsoStyle::Ragchew;
    /// The characters of the Koch lesson in force, if one is: words and calls use only these. Contacts
    /// are not restricted.
    std::optional<std::string_view> LessonCharacters;
    /// How many words, calls or contacts; none: a page (kPracticeLines lines, or about kQsoPageLines of
    /// contacts).
    std::optional<int> Count;
    std::uint64_t Seed = 1;
    /// For groups and for the fall-back to them: the selection, the code window's font and the characters
    /// emphasised (a Koch lesson's new one, weak characters).
    const generation::CharacterSelection* Selection = nullptr;
    std::string_view FontName;
    std::vector<generation::Emphasis> Emphases;
};

/// What came of the request.
struct PageResult
{
    bool Generated = false;
    std::vector<std::string> Lines;
    /// For the user: why nothing was generated, or that the page fell back to groups; else empty.
    std::string Notice;
};

/// Makes the page. Words and calls restricted to a lesson that gives too few of them (fewer than
/// kFewestLessonWords words, or no call at all) fall back to random groups of the selection and say so.
[[nodiscard]] PageResult MakePage(const PageRequest& request);

} // namespace sources
