/*
 * Turns a choice of practice text into a page request and returns the page's lines and notice with
 * a title. One seed goes into both the request and the title, and a Koch lesson narrows the
 * request before the page is made.
 */
#include "rendering/GeneratedText.h"

#include "practice/KochCourse.h"
#include "sources/WordLists.h"

namespace rendering {

namespace {

std::string What(const GeneratedText& text)
{
    std::string what;
    switch (text.kind) {
    case sources::SourceKind::Groups:
        what = "Groups";
        break;
    case sources::SourceKind::Words:
        what = "Words";
        break;
    case sources::SourceKind::Callsigns:
        what = "Callsigns";
        break;
    case sources::SourceKind::Qsos:
        what = text.style == sources::QsoStyle::Contest ? "Contest QSOs" : "QSOs";
        break;
    }
    // Words with lesson 5 give "Words of Koch lesson 5", to which the caller adds the seed.
    if (text.kochLesson)
        what += " of Koch lesson " + std::to_string(*text.kochLesson);
    return what;
}

} // namespace

GeneratedLines MakeGeneratedText(const GeneratedText& text, const generation::CharacterSelection& selection,
                                 std::uint64_t seed)
{
    // Built on the first call and kept for later ones; the request only points to it.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w = sources::CommonWords();
        w.insert(w.end(), sources::CwAbbreviations().begin(), sources::CwAbbreviations().end());
        return w;
    }();
    // A copy, so that a lesson leaves the caller's selection alone. The request points to it, so
    // it must outlive MakePage, which then sees what ApplyLesson changed.
    generation::CharacterSelection groups = selection;
    sources::PageRequest request;
    request.Kind = text.kind;
    request.Style = text.style;
    request.Words = &words;
    request.Count = text.count;
    request.Seed = seed;
    request.Selection = &groups;
    request.FontName = "Courier New";
    if (text.kochLesson) {
        practice::ApplyLesson(groups, *text.kochLesson);
        request.LessonCharacters = practice::LessonCharacters(*text.kochLesson);
        request.Emphases.push_back(practice::KochEmphasis(groups, text.kochLesson));
    }
    sources::PageResult page = sources::MakePage(request);
    return {std::move(page.Lines), std::move(page.Notice), What(text) + ", seed " + std::to_string(seed)};
}

} // namespace rendering
