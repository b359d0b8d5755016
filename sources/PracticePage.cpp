/*
 * Turns a page request into lines of practice text, choosing one maker by the kind of source.
 * Words and calls are drawn item by item and laid out by ItemLines, while contacts arrive as
 * finished lines. When a lesson leaves too little to draw from, both words and calls hand over to
 * Groups with a notice, so a request with lesson characters needs a selection even if its kind is
 * not groups.
 */
#include "sources/PracticePage.h"

#include "sources/Callsigns.h"
#include "sources/SourceRandom.h"
#include "sources/WordLists.h"

#include <cassert>

namespace sources {

namespace {

/// Lines of perLine items drawn by next, count items in all.
template <typename Next> std::vector<std::string> ItemLines(int count, int perLine, Next next)
{
    // Calls next once per item, in reading order. Ten items at eight per line open a line at i = 0
    // and i = 8, giving lines of 8 and 2; a count of zero or less gives no lines.
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        if (i % perLine == 0)
            lines.emplace_back();
        else
            lines.back() += ' ';
        lines.back() += next();
    }
    return lines;
}

PageResult Groups(const PageRequest& request, std::string notice)
{
    assert(request.Selection && "groups need a selection");
    // Only the low 32 bits of the seed are used here, so seeds that differ above them give the
    // same groups. The request's Count has no effect on groups.
    generation::GenerationResult groups = generation::GeneratePracticeText(
        *request.Selection, request.FontName, static_cast<std::uint32_t>(request.Seed), request.Emphases);
    // A fall-back that fails as well shows both texts: first why groups were tried, then why they
    // failed.
    if (!groups.Generated)
        return {false, {}, notice.empty() ? groups.Message : notice + "\r\n\r\n" + groups.Message};
    return {true, std::move(groups.Lines), std::move(notice)};
}

std::string LessonNotice(std::string_view what)
{
    return "Too few " + std::string(what) +
           " can be made from the characters of the Koch lesson in force, so the practice text is random "
           "groups of its characters instead.";
}

PageResult Words(const PageRequest& request)
{
    if (!request.Words || request.Words->empty())
        return {false,
                {},
                "No word list is chosen, or the chosen lists hold no words.\r\n\r\nChoose a list "
                "under Options > Code Generation > Practice Text."};
    // Declared out here because words may point to it until the lines are drawn.
    std::vector<std::string> fitting;
    const std::vector<std::string>* words = request.Words;
    if (request.LessonCharacters) {
        fitting = WordsUsingOnly(*request.Words, *request.LessonCharacters);
        if (fitting.size() < kFewestLessonWords)
            return Groups(request, LessonNotice("words"));
        words = &fitting;
    }
    SourceRandom random(request.Seed);
    const int count = request.Count.value_or(generation::kPracticeLines * kWordsPerLine);
    return {true, ItemLines(count, kWordsPerLine, [&] { return (*words)[random.Below(words->size())]; }), {}};
}

PageResult Calls(const PageRequest& request)
{
    const CallsignMaker maker(request.LessonCharacters.value_or(std::string_view{}));
    if (!maker.CanMake())
        return Groups(request, LessonNotice("callsigns"));
    SourceRandom random(request.Seed);
    const int count = request.Count.value_or(generation::kPracticeLines * kCallsPerLine);
    return {true, ItemLines(count, kCallsPerLine, [&] { return maker.Make(random); }), {}};
}

PageResult Qsos(const PageRequest& request)
{
    if (request.Count)
        return {true, GenerateQsos(request.Style, *request.Count, request.Seed), {}};
    SourceRandom random(request.Seed);
    std::vector<std::string> lines;
    for (;;) {
        std::vector<std::string> qso = GenerateQso(request.Style, random);
        // The blank separator counts too: with 92 lines held, a contact of 7 makes 92 + 1 + 7 =
        // 100 and fits, while one of 8 makes 101 and is dropped whole. The first contact is taken
        // whatever its length, so a page is not left empty by a long one.
        if (!lines.empty() && static_cast<int>(lines.size() + 1 + qso.size()) > kQsoPageLines)
            break;
        if (!lines.empty())
            lines.emplace_back();
        lines.insert(lines.end(), qso.begin(), qso.end());
    }
    return {true, std::move(lines), {}};
}

} // namespace

PageResult MakePage(const PageRequest& request)
{
    switch (request.Kind) {
    case SourceKind::Groups:
        return Groups(request, {});
    case SourceKind::Words:
        return Words(request);
    case SourceKind::Callsigns:
        return Calls(request);
    case SourceKind::Qsos:
        return Qsos(request);
    }
    // Reached only by a value outside the enumeration; the result then says nothing was generated
    // and carries no notice.
    return {};
}

} // namespace sources
