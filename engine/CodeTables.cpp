#include "engine/CodeTables.h"

#include <array>

namespace engine {

namespace {

using Table = std::array<CodeEntry, 256>;

constexpr CodeEntry Play(std::string_view elements)
{
    return {CodeAction::Elements, elements};
}

// International Morse Code letters a..z and digits 0..9.
constexpr std::array<std::string_view, 26> kLetters = {
    ".-", "-...", "-.-.", "-..",  ".",   "..-.", "--.", "....", "..",   ".---", "-.-",  ".-..", "--",
    "-.", "---",  ".--.", "--.-", ".-.", "...",  "-",   "..-",  "...-", ".--",  "-..-", "-.--", "--.."};
constexpr std::array<std::string_view, 10> kDigits = {"-----", ".----", "..---", "...--", "....-",
                                                      ".....", "-....", "--...", "---..", "----."};

// Builds what both tables share. Codes not set here keep the default action None and stay silent.
// Capitals are left out because the two tables treat them differently.
constexpr Table CommonEntries()
{
    Table t{};
    t[20] = Play(".-.-..");
    t[182] = Play(".-.-..");
    t[' '] = {CodeAction::Space, {}};
    t['"'] = Play(".-..-.");
    t['$'] = Play("...-..-");
    t['\''] = Play(".----.");
    t['('] = Play("-.--.");
    t[')'] = Play("-.--.-");
    t['+'] = Play(".-.-.");
    t[','] = Play("--..--");
    t['-'] = Play("-....-");
    t['.'] = Play(".-.-.-");
    t['/'] = Play("-..-.");
    t[':'] = Play("---...");
    t[';'] = Play("-.-.-.");
    t['='] = Play("-...-");
    t['?'] = Play("..--..");
    t['_'] = Play("..--.-");
    // The digit and letter loops rely on 0..9, a..z and A..Z each having consecutive codes, as in
    // ASCII.
    for (std::size_t i = 0; i < kDigits.size(); ++i)
        t['0' + i] = Play(kDigits[i]);
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        t['a' + i] = Play(kLetters[i]);
    return t;
}

// Adds capitals that sound like their small letters, and accented letters at their Latin-1
// positions. Text must therefore arrive with one byte per character: the two bytes of a UTF-8
// letter would be looked up as two separate characters.
constexpr Table StandardCodeTable()
{
    Table t = CommonEntries();
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        t['A' + i] = Play(kLetters[i]);
    for (std::size_t code : {192, 193, 194, 197, 224, 225, 226, 229})
        t[code] = Play(".--.-");
    for (std::size_t code : {196, 228})
        t[code] = Play(".-.-");
    for (std::size_t code : {199, 231})
        t[code] = Play("-.-..");
    for (std::size_t code : {200, 201, 232, 233})
        t[code] = Play("..-..");
    for (std::size_t code : {209, 241})
        t[code] = Play("--.--");
    for (std::size_t code : {211, 214, 243, 246})
        t[code] = Play("---.");
    // Ü and ü share the sign of Û, as the Morse alphabet gives them.
    for (std::size_t code : {219, 220, 251, 252})
        t[code] = Play("..--");
    return t;
}

// Gives capitals signs of their own. The accented codes of the standard table are not added, so
// they play nothing here.
constexpr Table BarChrUpperCaseCodeTable()
{
    Table t = CommonEntries();
    // The barred characters. I and T have none; R, S and V have variants instead.
    struct Barred
    {
        char Letter;
        std::string_view Elements;
    };
    constexpr Barred kBarred[] = {
        {'A', ".-.-"},  {'B', "-...-"}, {'C', "-.-.."}, {'D', ".--.."}, {'E', "..-.."}, {'F', "..-.-"},
        {'G', "--.-."}, {'H', "----"},  {'J', "-.---"}, {'K', "-.-.-"}, {'L', ".-..-"}, {'M', "..--."},
        {'N', "--.--"}, {'O', "---."},  {'P', ".--.-"}, {'Q', "---.-"}, {'U', "..--"},  {'W', ".---."},
        {'X', "-..--"}, {'Y', "-.--."}, {'Z', "--..-"}};
    for (const Barred& b : kBarred)
        t[static_cast<unsigned char>(b.Letter)] = Play(b.Elements);
    // The pattern depends on options known only when sending, so the entry just marks the letter
    // and SendCharacter resolves it.
    for (std::size_t code : {'R', 'S', 'V'})
        t[code] = {CodeAction::Variant, {}};
    return t;
}

// The entries hold views of string literals, which last as long as the program, so a returned
// CodeEntry stays valid.
constexpr Table kStandard = StandardCodeTable();
constexpr Table kBarChrUpperCase = BarChrUpperCaseCodeTable();

} // namespace

// An unsigned char cannot exceed 255, so indexing the 256 entries needs no range check.
CodeEntry LookUpCode(CodeTable table, unsigned char code)
{
    switch (table) {
    case CodeTable::Standard:
        return kStandard[code];
    case CodeTable::BarChrUpperCase:
        return kBarChrUpperCase[code];
    }
    return {};
}

std::string_view BarredVariantElements(char letter, int variant)
{
    switch (letter) {
    case 'R':
        return variant == 1 ? ".-.-." : variant == 2 ? ".-...-" : "";
    case 'S':
        return variant == 1 ? ".-..." : variant == 2 ? "...---" : variant == 3 ? ".-.--" : "";
    case 'V':
        return variant == 1 ? "...-." : variant == 2 ? "...-..." : "";
    default:
        return "";
    }
}

// The match is exact, including case: "standard" gives no table.
std::optional<CodeTable> CodeTableForCodeSet(std::string_view codeSet)
{
    if (codeSet == "Standard")
        return CodeTable::Standard;
    if (codeSet == "BarChrUpperCase")
        return CodeTable::BarChrUpperCase;
    return std::nullopt;
}

namespace {

// Whatever is not a dot is sent as a dash, so patterns may contain only these two signs. Each
// element brings its own pause after it; no character gap is added at the end.
void PlayElements(CodeEngine& engine, std::string_view elements)
{
    for (char symbol : elements) {
        if (symbol == '.')
            engine.SendDot();
        else
            engine.SendDash();
    }
}

std::optional<int> SelectedVariant(char letter, const CharacterOptions& options)
{
    switch (letter) {
    case 'R':
        return options.VariantR;
    case 'S':
        return options.VariantS;
    case 'V':
        return options.VariantV;
    default:
        return std::nullopt;
    }
}

} // namespace

bool SoundsCharacter(CodeTable table, unsigned char ch, const CharacterOptions& options)
{
    switch (LookUpCode(table, ch).Action) {
    case CodeAction::None:
        return false;
    case CodeAction::Elements:
    case CodeAction::Space:
        return true;
    case CodeAction::Variant:
        return SelectedVariant(static_cast<char>(ch), options).has_value();
    }
    return false;
}

void SendCharacter(CodeEngine& engine, unsigned char ch, CodeTable table, bool cancelled,
                   const CharacterOptions& options)
{
    // The engine's flag goes in by reference, so a change made here holds for the next character.
    SendCharacter(engine, ch, table, cancelled, options, engine.WordGapDue);
}

void SendCharacter(CodeEngine& engine, unsigned char ch, CodeTable table, bool cancelled,
                   const CharacterOptions& options, bool& wordGapDue)
{
    if (cancelled)
        return;
    if (options.NoPause && ch != ' ')
        wordGapDue = true;
    const CodeEntry entry = LookUpCode(table, ch);
    switch (entry.Action) {
    case CodeAction::None:
        return;
    case CodeAction::Elements:
        PlayElements(engine, entry.Elements);
        return;
    case CodeAction::Space:
        // With NoPause on, a run of spaces gives one gap. For "a", two spaces and "b", the a sets
        // the flag, the first space sends the gap and clears it, the second sends nothing, and the
        // b sets it again. Spaces before the first character send nothing if the flag starts
        // false.
        if (!options.NoPause) {
            engine.WordGap();
        } else if (wordGapDue) {
            engine.WordGap();
            wordGapDue = false;
        }
        return;
    case CodeAction::Variant:
        // With no variant selected the letter is silent, though it has already set the flag under
        // NoPause.
        if (const std::optional<int> variant = SelectedVariant(static_cast<char>(ch), options))
            PlayElements(engine, BarredVariantElements(static_cast<char>(ch), *variant));
        return;
    }
}

} // namespace engine
