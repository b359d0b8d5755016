/*
 * Maps dot-and-dash patterns to signs, with one sign for each pattern. Both the constructor and
 * Prefer work by overwriting, so the sign written last is the one SignOf returns. PatternOf is the
 * way back, from a sign to its pattern, and builds a prosign by joining its letters without gaps.
 */
#include "keying/SignTable.h"

#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"

#include <cctype>

namespace keying {

namespace {

std::string ElementsOf(unsigned char c)
{
    const engine::CodeEntry entry = engine::LookUpCode(engine::CodeTable::Standard, c);
    return entry.Action == engine::CodeAction::Elements ? std::string(entry.Elements) : std::string();
}

} // namespace

SignTable::SignTable()
{
    // Filled from the least preferred to the most, each later sign taking the pattern.
    for (int i = 1; i <= generation::kProsignCount; ++i) {
        // The prosigns are read from index 1 up to and including kProsignCount.
        const std::string_view prosign = generation::ProsignTable[static_cast<std::size_t>(i)];
        m_signs[PatternOf(prosign)] = std::string(prosign);
    }
    // Counting down lets the lower character code win a pattern that two punctuation characters
    // share.
    for (int c = 255; c > ' '; --c) {
        if (std::isalnum(c) || std::islower(c))
            continue;
        if (const std::string pattern = ElementsOf(static_cast<unsigned char>(c)); !pattern.empty())
            m_signs[pattern] = std::string(1, static_cast<char>(c));
    }
    for (int c = '9'; c >= '0'; --c)
        m_signs[ElementsOf(static_cast<unsigned char>(c))] = std::string(1, static_cast<char>(c));
    for (int c = 'Z'; c >= 'A'; --c)
        m_signs[ElementsOf(static_cast<unsigned char>(c))] = std::string(1, static_cast<char>(c));
}

std::string SignTable::PatternOf(std::string_view sign)
{
    if (sign.size() == 1)
        return ElementsOf(static_cast<unsigned char>(sign[0]));
    // The shortest prosign has one character between its brackets.
    if (sign.size() < 3 || sign.front() != '<' || sign.back() != '>')
        return {};
    std::string pattern;
    for (char c : sign.substr(1, sign.size() - 2)) {
        const std::string elements = ElementsOf(static_cast<unsigned char>(c));
        // One character without a code makes the whole prosign invalid, rather than giving a
        // shortened pattern.
        if (elements.empty())
            return {};
        pattern += elements;
    }
    return pattern;
}

// When two signs of the text share a pattern, the later one wins. Letters are put in upper case
// first, so "<ar>" is stored as "<AR>".
void SignTable::Prefer(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view sign = text.substr(i, 1);
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            // A bracket that is never closed is skipped, and the characters after it are read one
            // by one.
            if (close == std::string_view::npos)
                continue;
            sign = text.substr(i, close - i + 1);
            i = close;
        }
        std::string upper(sign);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (const std::string pattern = PatternOf(upper); !pattern.empty())
            m_signs[pattern] = upper;
    }
}

std::string SignTable::SignOf(const std::string& pattern) const
{
    const auto found = m_signs.find(pattern);
    return found == m_signs.end() ? std::string() : found->second;
}

} // namespace keying
