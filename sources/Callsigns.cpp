/*
 * Builds random callsigns from a weighted prefix table, optionally limited to a set of characters.
 * The CallsignMaker constructor does the filtering once, leaving pools of digits, letters, prefix
 * indexes and portable suffix indexes. Make then only draws positions from these pools, so it
 * never has to reject a result and try again. The index pools refer to table positions, which ties
 * them to the order of the two tables in this file.
 */
#include "sources/Callsigns.h"

#include "sources/WordLists.h"

#include <array>
#include <cassert>

namespace sources {

namespace {

// The weights follow roughly how often each country's calls are heard on the CW bands.
constexpr std::array kPrefixes = std::to_array<CallPrefix>({
    {"K", "United States", 12},  {"W", "United States", 12}, {"N", "United States", 8},
    {"AA", "United States", 2},  {"AB", "United States", 1}, {"AC", "United States", 1},
    {"AD", "United States", 1},  {"AE", "United States", 1}, {"AF", "United States", 1},
    {"AG", "United States", 1},  {"AI", "United States", 1}, {"AJ", "United States", 1},
    {"AK", "United States", 1},  {"KL", "Alaska", 1},        {"VE", "Canada", 4},
    {"VA", "Canada", 2},         {"VO", "Canada", 1},        {"XE", "Mexico", 1},
    {"PY", "Brazil", 2},         {"PU", "Brazil", 1},        {"LU", "Argentina", 1},
    {"CE", "Chile", 1},          {"CX", "Uruguay", 1},       {"HK", "Colombia", 1},
    {"YV", "Venezuela", 1},      {"OA", "Peru", 1},          {"CO", "Cuba", 1},
    {"G", "England", 6},         {"M", "England", 4},        {"2E", "England", 1},
    {"GM", "Scotland", 1},       {"GW", "Wales", 1},         {"GI", "Northern Ireland", 1},
    {"EI", "Ireland", 1},        {"F", "France", 4},         {"DL", "Germany", 8},
    {"DJ", "Germany", 2},        {"DK", "Germany", 2},       {"DM", "Germany", 1},
    {"DO", "Germany", 1},        {"PA", "Netherlands", 3},   {"PD", "Netherlands", 1},
    {"ON", "Belgium", 2},        {"LX", "Luxembourg", 1},    {"HB", "Switzerland", 2},
    {"OE", "Austria", 2},        {"I", "Italy", 4},          {"IK", "Italy", 2},
    {"IZ", "Italy", 2},          {"EA", "Spain", 4},         {"EB", "Spain", 1},
    {"CT", "Portugal", 1},       {"OZ", "Denmark", 2},       {"LA", "Norway", 2},
    {"SM", "Sweden", 3},         {"SA", "Sweden", 1},        {"OH", "Finland", 3},
    {"TF", "Iceland", 1},        {"ES", "Estonia", 1},       {"YL", "Latvia", 1},
    {"LY", "Lithuania", 1},      {"SP", "Poland", 3},        {"SQ", "Poland", 1},
    {"OK", "Czech Republic", 3}, {"OM", "Slovakia", 1},      {"HA", "Hungary", 2},
    {"YO", "Romania", 2},        {"LZ", "Bulgaria", 2},      {"SV", "Greece", 1},
    {"TA", "Turkey", 1},         {"9A", "Croatia", 1},       {"S5", "Slovenia", 1},
    {"YU", "Serbia", 1},         {"UR", "Ukraine", 2},       {"UT", "Ukraine", 1},
    {"UA", "Russia", 4},         {"RA", "Russia", 2},        {"RU", "Russia", 1},
    {"EW", "Belarus", 1},        {"4X", "Israel", 1},        {"4Z", "Israel", 1},
    {"JA", "Japan", 4},          {"JH", "Japan", 2},         {"JR", "Japan", 1},
    {"JE", "Japan", 1},          {"BY", "China", 1},         {"BG", "China", 1},
    {"BV", "Taiwan", 1},         {"HL", "South Korea", 1},   {"DS", "South Korea", 1},
    {"VU", "India", 1},          {"HS", "Thailand", 1},      {"DU", "Philippines", 1},
    {"YB", "Indonesia", 1},      {"VK", "Australia", 3},     {"ZL", "New Zealand", 2},
    {"ZS", "South Africa", 1},   {"5Z", "Kenya", 1},         {"CN", "Morocco", 1},
    {"SU", "Egypt", 1},          {"V5", "Namibia", 1},
});

constexpr std::array<std::string_view, 4> kPortable = {"P", "M", "MM", "QRP"};

// One call in twelve is away from home.
constexpr int kPortablePercent = 8;

} // namespace

// The span views a table with static storage, so callers may keep it for as long as the program
// runs.
std::span<const CallPrefix> CallPrefixes()
{
    return kPrefixes;
}

std::span<const std::string_view> PortableSuffixes()
{
    return kPortable;
}

CallsignMaker::CallsignMaker(std::string_view allowed)
{
    // An empty set lets everything through, so an unrestricted maker takes the same path as a
    // restricted one.
    const auto fits = [allowed](std::string_view text) { return allowed.empty() || UsesOnly(text, allowed); };
    for (char c = '0'; c <= '9'; ++c)
        if (fits(std::string_view(&c, 1)))
            m_digits += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (fits(std::string_view(&c, 1)))
            m_letters += c;
    // Weighting by repetition: K with weight 12 puts index 0 in the pool twelve times and N with
    // weight 8 puts index 2 in eight times, so an even draw from the pool favours K by 12 to 8.
    // Each index is kept in one char, and Make widens it again, so the table must not grow past
    // 128 entries where char is signed: a higher index would turn negative and then into a huge
    // position.
    for (std::size_t i = 0; i < kPrefixes.size(); ++i)
        if (fits(kPrefixes[i].Prefix))
            m_prefixIndex.append(static_cast<std::size_t>(kPrefixes[i].Weight), static_cast<char>(i));
    // The slash must be allowed as well as the suffix itself; without it the pool stays empty and
    // Make adds no suffix.
    for (std::size_t i = 0; i < kPortable.size(); ++i)
        if (fits("/") && fits(kPortable[i]))
            m_portable += static_cast<char>(i);
    // A set such as "KM" has letters and a prefix but no digit, so no call can be made. The
    // portable pool is not needed, as that part is optional.
    m_canMake = !m_digits.empty() && !m_letters.empty() && !m_prefixIndex.empty();
}

std::string CallsignMaker::Make(SourceRandom& random) const
{
    // With an empty pool the draws below would have nothing to index, so callers ask CanMake
    // first.
    assert(m_canMake && "a call needs a prefix, a digit and a letter");
    const CallPrefix& prefix =
        kPrefixes[static_cast<std::size_t>(m_prefixIndex[random.Below(m_prefixIndex.size())])];
    std::string call(prefix.Prefix);
    call += m_digits[random.Below(m_digits.size())];
    // Two- and three-letter suffixes are the usual ones; a single letter belongs to a short "1x1" call.
    const std::size_t draw = random.Below(10);
    // Of the ten draws, 0 gives one letter, 1 to 4 give two and 5 to 9 give three: 10, 40 and 50
    // percent.
    const int letters = draw == 0 ? 1 : draw < 5 ? 2 : 3;
    for (int i = 0; i < letters; ++i)
        call += m_letters[random.Below(m_letters.size())];
    // The empty check comes first, as it guards the draw from the pool two lines down.
    if (!m_portable.empty() && random.Chance(kPortablePercent)) {
        call += '/';
        call += kPortable[static_cast<std::size_t>(m_portable[random.Below(m_portable.size())])];
    }
    return call;
}

} // namespace sources
