/*
 * Turns a lesson number into a custom character selection, tells later whether that selection
 * still stands, and keeps the number in a one-line file. LessonSet is the common measure:
 * ApplyLesson sets the boxes from it and IsLessonSelection compares against it, which KochEmphasis
 * needs before it favours the newest character. LessonCharacters only asserts the range 1 to 39,
 * so callers must check numbers they are unsure of.
 */
#include "practice/KochCourse.h"

#include "codepage/Cp1252.h"
#include "documents/TextFile.h"

#include <cassert>
#include <charconv>
#include <filesystem>

namespace practice {
namespace {

using generation::CharacterSelection;
using generation::CustomBox;

/// The code a character of the Koch order has in the custom set: its lower-case letter, or itself.
unsigned char CustomCode(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 'a');
    return static_cast<unsigned char>(c);
}

generation::CharSet LessonSet(int lesson)
{
    generation::CharSet set;
    for (const char c : LessonCharacters(lesson))
        set.set(CustomCode(c));
    return set;
}

} // namespace

std::string_view LessonCharacters(int lesson)
{
    assert(lesson >= kFirstKochLesson && lesson <= kLastKochLesson && "a Koch lesson 1..39");
    // Lesson 1 already has two characters, hence the + 1: lesson 3 gives "KMRS", and lesson 39 all
    // 40.
    return kKochOrder.substr(0, static_cast<std::size_t>(lesson) + 1);
}

char LessonNewCharacter(int lesson)
{
    return LessonCharacters(lesson).back();
}

void ApplyLesson(CharacterSelection& selection, int lesson)
{
    const generation::CharSet wanted = LessonSet(lesson);
    for (const CustomBox box : generation::AllCustomBoxes())
        selection.SetCustomBox(box, wanted.test(generation::CustomBoxCode(box)));
    selection.ConfirmCustomSelection();
    selection.CustomOnly = true;
    selection.BarredOnly = false;
}

bool IsLessonSelection(const CharacterSelection& selection, int lesson)
{
    // This must come before LessonSet, which would run into the assertion in LessonCharacters.
    if (lesson < kFirstKochLesson || lesson > kLastKochLesson)
        return false;
    // Barred characters count as mixed in only when they are active, not shut out by CustomOnly,
    // and at least one is chosen. Clearing CustomOnly alone therefore does not end the lesson.
    const bool barredMixedIn = selection.BarredActive && !selection.CustomOnly && selection.BarredSet().any();
    return selection.CustomActive && !selection.BarredOnly && !barredMixedIn &&
           selection.CustomSet() == LessonSet(lesson);
}

generation::Emphasis KochEmphasis(const CharacterSelection& selection, std::optional<int> lesson)
{
    if (!lesson || *lesson <= kFirstKochLesson || !IsLessonSelection(selection, *lesson))
        return {};
    // The character is given in the custom set's form, so lesson 2 emphasises 'r', not 'R'.
    return {CustomCode(LessonNewCharacter(*lesson)), 1};
}

bool OffersNextLesson(int lesson, double accuracyPercent, bool finished)
{
    // The accuracy is compared unrounded: 90.0 is enough, 89.96 is not.
    return finished && accuracyPercent >= kAdvancePercent && lesson >= kFirstKochLesson &&
           lesson < kLastKochLesson;
}

LessonFileResult ReadLessonFile(const std::string& path)
{
    const documents::ReadResult read = documents::ReadTextFile(path, 1, 40, documents::ReadEncoding::Cp1252);
    // A missing file is simply no lesson yet; one that is there but cannot be read is worth a word.
    if (!read.opened)
        return std::filesystem::exists(path) ? LessonFileResult{std::nullopt, read.error}
                                             : LessonFileResult{};
    if (!read.error.empty())
        return {std::nullopt, read.error};
    const std::string line = read.lines.empty() ? std::string() : read.lines.front();
    int lesson = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), lesson);
    // The number must fill the line, so "5 " is refused; an empty file arrives here as an empty
    // line and fails in from_chars.
    if (ec != std::errc() || end != line.data() + line.size() || lesson < kFirstKochLesson ||
        lesson > kLastKochLesson)
        return {std::nullopt, "The Koch lesson file \"" + codepage::PathForMessage(path) +
                                  "\" holds no lesson from 1 to 39; lesson 1 is used until you choose one."};
    return {lesson, {}};
}

std::string WriteLessonFile(const std::string& path, int lesson)
{
    const documents::WriteResult written = documents::WriteTextFile(path, {std::to_string(lesson)});
    return written.ok ? std::string() : written.error;
}

} // namespace practice
