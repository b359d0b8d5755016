/*
 * Gives the panels beside two kinds of boxes their object names, captions and sounds. Custom boxes
 * go by a character code, where low codes stand for prosigns; barred boxes go by a letter and a
 * variant number. Sounds are strings of dots and dashes taken from the engine's tables, and
 * PatternText turns such a string into text for display. The one table built at run time is made
 * on first use and kept.
 */
#include "forms/CharacterPanels.h"

#include "engine/CodeTables.h"

#include <array>
#include <cassert>

namespace forms {
namespace {

using generation::BarredBox;
using generation::CustomBox;

// The letter panels of the barred boxes, in box order. The custom dialog's letter and digit panels bear
// these names too, followed by those of its digits 2 to 9.
constexpr std::array<std::string_view, generation::kBarredBoxCount> kBarredPanelNames = {
    "BarAChrPanel", "BarBPanel",  "BarCPanel",  "BarDPanel",  "BarEPanel",  "BarFPanel",  "BarGPanel",
    "BarHPanel",    "BarJPanel",  "BarKPanel",  "BarLPanel",  "BarMPanel",  "BarNPanel",  "BarOPanel",
    "BarPPanel",    "BarQPanel",  "BarR1Panel", "BarR2Panel", "BarS1Panel", "BarS2Panel", "BarS3Panel",
    "BarUPanel",    "BarV1Panel", "BarV2Panel", "BarWPanel",  "BarXPanel",  "BarYPanel",  "BarZPanel"};
// Indexed by what remains after the barred names, so the numbers in the names are not the digits:
// the first custom box past them gets "Panel1", the second "Panel3".
constexpr std::array<std::string_view, 8> kDigitPanelNames = {"Panel1", "Panel3", "Panel4", "Panel5",
                                                              "Panel6", "Panel7", "Panel8", "Panel9"};

// The custom boxes' names without "CustomChkBox": the punctuation and prosign panels are "Panel" + it.
std::string_view CustomSuffix(CustomBox box)
{
    constexpr std::string_view kPrefix = "CustomChkBox";
    return generation::CustomBoxName(box).substr(kPrefix.size());
}

std::string StandardElements(unsigned char code)
{
    const engine::CodeEntry entry = engine::LookUpCode(engine::CodeTable::Standard, code);
    assert(entry.Action == engine::CodeAction::Elements && "a panel's character has a sign");
    return std::string(entry.Elements);
}

} // namespace

// The box's enumerator value decides the name: first the barred names, then the digit names, then
// "Panel" plus the suffix. The returned view points into static storage, so it stays valid after
// the call.
std::string_view CustomPanelName(CustomBox box)
{
    const auto index = static_cast<std::size_t>(box);
    if (index < kBarredPanelNames.size())
        return kBarredPanelNames[index];
    if (index < kBarredPanelNames.size() + kDigitPanelNames.size())
        return kDigitPanelNames[index - kBarredPanelNames.size()];
    static const auto kNames = [] {
        std::array<std::string, generation::kCustomBoxCount> names;
        for (CustomBox b : generation::AllCustomBoxes())
            names[static_cast<std::size_t>(b)] = "Panel" + std::string(CustomSuffix(b));
        return names;
    }();
    return kNames[index];
}

// Prosigns are tested first because their codes are table indexes, not characters. A lower-case
// letter is raised by its offset: 'd' gives 100 - 97 + 65 = 68, which is 'D'.
std::string CustomPanelCaption(CustomBox box)
{
    const unsigned char code = generation::CustomBoxCode(box);
    if (code <= generation::kProsignCount)
        return std::string(generation::ProsignTable[code]);
    if (code == generation::ParagraphMark)
        return "\u00B6";
    if (code >= 'a' && code <= 'z')
        return std::string(1, static_cast<char>(code - 'a' + 'A'));
    return std::string(1, static_cast<char>(code));
}

std::string CustomPanelElements(CustomBox box)
{
    const unsigned char code = generation::CustomBoxCode(box);
    if (code > generation::kProsignCount)
        return StandardElements(code);
    // A prosign is its two letters run together: "<AR>" is .- and .-. as one sign.
    const std::string_view text = generation::ProsignTable[code];
    // substr(1, 2) skips the "<" and leaves out the ">", so "<AR>" gives ".-" + ".-." = ".-.-.".
    std::string elements;
    for (char letter : text.substr(1, 2))
        elements += StandardElements(static_cast<unsigned char>(letter));
    return elements;
}

std::string_view BarredPanelName(BarredBox box)
{
    return kBarredPanelNames[static_cast<std::size_t>(box)];
}

std::string BarredPanelCaption(BarredBox box)
{
    return std::string(1, generation::BarredBoxLetter(box));
}

std::string BarredPanelElements(BarredBox box)
{
    const char letter = generation::BarredBoxLetter(box);
    // Variant number 0 means that the letter's sign comes from the table below; other numbers
    // select the variant's own elements.
    if (const int variant = generation::BarredBoxVariantNumber(box); variant != 0)
        return std::string(engine::BarredVariantElements(letter, variant));
    const engine::CodeEntry entry =
        engine::LookUpCode(engine::CodeTable::BarChrUpperCase, static_cast<unsigned char>(letter));
    assert(entry.Action == engine::CodeAction::Elements && "a barred letter has a sign");
    return std::string(entry.Elements);
}

// Anything but '.' comes out as a dash. The dot takes two bytes in UTF-8, so the length of the
// result is not the number of elements.
std::string PatternText(std::string_view elements)
{
    std::string text;
    for (char element : elements)
        text += element == '.' ? "\u00B7" : "-";
    return text;
}

} // namespace forms
