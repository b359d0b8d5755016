#pragma once

#include "generation/CharacterSelection.h"
#include "generation/Generator.h"

#include <optional>
#include <string>
#include <string_view>

namespace practice {

/// The characters of the Koch method in the order they are learnt.
inline constexpr std::string_view kKochOrder = "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X";
inline constexpr int kFirstKochLesson = 1;
inline constexpr int kLastKochLesson = static_cast<int>(kKochOrder.size()) - 1;
/// A finished copy scored at least this well offers the next lesson.
inline constexpr double kAdvancePercent = 90.0;

/// The characters of a lesson (1..39): lesson 1 is K and M, each later lesson adds the next character.
[[nodiscard]] std::string_view LessonCharacters(int lesson);
/// The character a lesson adds to the one before it (lesson 1: M).
[[nodiscard]] char LessonNewCharacter(int lesson);

/// Makes the custom selection exactly the lesson's characters, through the selection's own operations, as
/// the Custom Selection dialog's boxes and OK would: every other box unchecked, the lesson's checked, the
/// custom selection confirmed and made the only one ("Generate Custom Characters Only", which clears
/// "Generate Barred Characters Only").
void ApplyLesson(generation::CharacterSelection& selection, int lesson);

/// The selection is still the one ApplyLesson made for the lesson: the custom selection in force with
/// exactly its characters and nothing mixed in.
[[nodiscard]] bool IsLessonSelection(const generation::CharacterSelection& selection, int lesson);

/// What the generator emphasises for the current lesson: the lesson's new character drawn twice as often
/// as each of the others while the selection is the lesson's, nothing otherwise (and nothing in lesson 1,
/// where both characters are new).
[[nodiscard]] generation::Emphasis KochEmphasis(const generation::CharacterSelection& selection,
                                                std::optional<int> lesson);

/// A scored copy offers the next lesson: the text was sent to its end, the copy scored at least 90 %, and
/// there is a next lesson.
[[nodiscard]] bool OffersNextLesson(int lesson, double accuracyPercent, bool finished);

/// What reading the lesson file gave.
struct LessonFileResult
{
    std::optional<int> Lesson; ///< none: no file, or a file that holds no lesson number (see Error)
    std::string Error;         ///< empty unless the file was there but could not be read or understood
};

/// The current lesson kept in its own small file, one line with the lesson number. A missing file is
/// no lesson and no error.
[[nodiscard]] LessonFileResult ReadLessonFile(const std::string& path);
/// Writes the lesson number, replacing the file only when the whole write succeeded; the error for the
/// user, or empty.
[[nodiscard]] std::string WriteLessonFile(const std::string& path, int lesson);

} // namespace practice
