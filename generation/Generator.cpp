#include "generation/Generator.h"

#include <array>
#include <chrono>
#include <ctime>

namespace generation {

namespace {

/// What one drawn value does to the current group. Only prosigns depend on the group: they are taken
/// while it holds at most one character.
struct Admission
{
    enum class Kind : std::uint8_t
    {
        None,
        Character,
        Prosign,
    };
    Kind What = Kind::None;
    bool AppendSpace = false;      ///< a custom prosign in a prosigns-only selection fills its group
    std::array<char, 4> Text = {}; ///< Character: Text[0]; Prosign: all four
};

using AdmissionTable = std::array<Admission, 255>;

Admission Character(unsigned char code, bool terminalFont)
{
    Admission a;
    a.What = Admission::Kind::Character;
    // Rule C: the paragraph mark shows as a pilcrow at code 20 only in the Terminal font.
    a.Text[0] = static_cast<char>(code == ParagraphMark && !terminalFont ? kAnsiParagraphMark : code);
    return a;
}

Admission Prosign(std::string_view text, bool lowerCase, bool appendSpace)
{
    Admission a;
    a.What = Admission::Kind::Prosign;
    a.AppendSpace = appendSpace;
    for (std::size_t i = 0; i < a.Text.size(); ++i) {
        char c = text[i];
        if (lowerCase && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        a.Text[i] = c;
    }
    return a;
}

bool IsIn(const CharSet& set, int v)
{
    return set.test(static_cast<std::size_t>(v));
}

/// AcceptDraw for one value v, its steps in order; the group-length condition of prosigns is left to
/// the draw loop.
Admission AcceptDraw(const CharacterSelection& s, int v, bool terminalFont)
{
    const auto code = static_cast<unsigned char>(v);
    // 1. Prosign draw in group mode (rule P); nothing else can take such a value there.
    if (!s.BarredOnly && !s.CustomActive && v >= 1 && v <= kProsignCount) {
        if (!s.Prosigns)
            return {};
        const bool lowerCase = s.CodeSet == kBarChrUpperCaseCodeSet;
        if (s.CompleteProsigns)
            return Prosign(ProsignTable[static_cast<std::size_t>(v)], lowerCase, false);
        if (v <= 4)
            return Prosign(AbbreviatedProsigns[static_cast<std::size_t>(v)], lowerCase, false);
        return {};
    }
    // 2. Barred only.
    if (s.BarredOnly)
        return IsIn(s.BarredSet(), v) ? Character(code, terminalFont) : Admission{};
    // 3. Barred mix-in.
    if (s.BarredActive && !s.CustomOnly && IsIn(s.BarredSet(), v))
        return Character(code, terminalFont);
    // 4. Custom mode: the group settings do not apply.
    if (s.CustomActive) {
        if (!IsIn(s.CustomSet(), v))
            return {};
        if (v >= 1 && v <= kProsignCount) {
            // A stale CustomProsignsOnly (boxes changed and the dialog closed by its close box) must not
            // leave a set of prosigns alone unable to fill its groups.
            const bool prosignsOnly = s.CustomProsignsOnly || s.CustomSetHoldsProsignsOnly();
            const bool appendSpace = prosignsOnly && (s.CustomOnly || s.BarredSet().none());
            return Prosign(ProsignTable[static_cast<std::size_t>(v)], true, appendSpace);
        }
        return Character(code, terminalFont);
    }
    // 5. Letters: lower case while barred characters are in use.
    if (s.Letters && (s.BarredActive ? (v >= 'a' && v <= 'z') : (v >= 'A' && v <= 'Z')))
        return Character(code, terminalFont);
    // 6. Digits.
    if (s.Numbers && v >= '0' && v <= '9')
        return Character(code, terminalFont);
    // 7. Punctuation.
    if (s.Punctuation) {
        const char mode = s.PunctuationMode;
        if (((mode == 'C' || mode == 'c') && IsIn(CompletePunctuation(), v)) ||
            ((mode == 'A' || mode == 'a') && IsIn(AbbreviatedPunctuation(), v)))
            return Character(code, terminalFont);
    }
    return {};
}

constexpr std::size_t kBatch = 8;

/// The seed i + 1 steps on: seed * Multiplier[i] + Increment[i], modulo 2^32.
struct JumpAhead
{
    std::array<std::uint32_t, kBatch> Multiplier;
    std::array<std::uint32_t, kBatch> Increment;
};

constexpr JumpAhead MakeJumpAhead()
{
    JumpAhead jump{};
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
    for (std::size_t i = 0; i < kBatch; ++i) {
        multiplier *= PracticeRandom::kMultiplier;
        increment = increment * PracticeRandom::kMultiplier + 1u;
        jump.Multiplier[i] = multiplier;
        jump.Increment[i] = increment;
    }
    return jump;
}

constexpr JumpAhead kJumps = MakeJumpAhead();

/// The draws of a page, taken eight at a time. Every seed of a batch is computed from the batch's first
/// one by jumping ahead, so the eight multiplications do not wait for each other; a narrow selection
/// rejects almost every draw and would otherwise be bound by the latency of that one chain. Before a
/// draw's value is worked out, the top byte of its seed tells whether any value it can yield is
/// admitted at all. The draws and their order are exactly those of PracticeRandom.
class DrawStream
{
public:
    DrawStream(std::uint32_t seed, const AdmissionTable& table) : m_seed(seed)
    {
        for (std::uint32_t top = 0; top < 256; ++top) {
            const auto first = static_cast<std::size_t>((std::uint64_t{top} << 24) * 255u >> 32);
            const auto last = static_cast<std::size_t>((((std::uint64_t{top} + 1) << 24) - 1) * 255u >> 32);
            bool admitted = false;
            for (std::size_t v = first; v <= last; ++v)
                admitted = admitted || table[v].What != Admission::Kind::None;
            m_mayAdmit[top] = admitted ? 1 : 0;
        }
    }

    /// The value of the next draw that may be admitted; every draw before it is passed over.
    int NextCandidate()
    {
        std::uint32_t seed = m_seed;
        for (;;) {
            std::uint8_t any = 0;
#pragma GCC unroll 8
            for (std::size_t i = 0; i < kBatch; ++i)
                any |= m_mayAdmit[(kJumps.Multiplier[i] * seed + kJumps.Increment[i]) >> 24];
            if (any != 0)
                break;
            seed = kJumps.Multiplier[kBatch - 1] * seed + kJumps.Increment[kBatch - 1];
        }
        // The batch holds a candidate: find it one draw at a time.
        do
            seed = seed * PracticeRandom::kMultiplier + 1u;
        while (m_mayAdmit[seed >> 24] == 0);
        m_seed = seed;
        return static_cast<int>((static_cast<std::uint64_t>(seed) * 255u) >> 32);
    }

private:
    std::uint32_t m_seed;
    std::array<std::uint8_t, 256> m_mayAdmit{};
};

/// A group can be completed when some ordinary character is admitted (one fits at any length), or when
/// prosigns are and every one of them fills its group with a space. A prosign alone leaves 4 characters
/// that nothing else can complete.
bool CanCompleteAGroup(const AdmissionTable& table)
{
    bool anyProsign = false;
    bool everyProsignFills = true;
    for (const Admission& a : table) {
        if (a.What == Admission::Kind::Character)
            return true;
        if (a.What == Admission::Kind::Prosign) {
            anyProsign = true;
            everyProsignFills = everyProsignFills && a.AppendSpace;
        }
    }
    return anyProsign && everyProsignFills;
}

std::string WhyNoGroup(const CharacterSelection& s)
{
    if (s.BarredOnly)
        return "No practice text was generated: 'Generate Barred Characters Only' is checked, but no barred "
               "character is selected.\r\n\r\nSelect barred characters under Options > Code Generation > "
               "Barred Characters - Uppercase, or uncheck 'Generate Barred Characters Only' there.";
    if (s.CustomActive)
        return "No practice text was generated: the custom selection holds no character that can complete a "
               "group of five.\r\n\r\nSelect characters under Options > Code Generation > Standard - Custom "
               "Selection, or choose 'Unselect' there to use the group selection again.";
    return "No practice text was generated: the group selection admits no character that can complete a "
           "group of five.\r\n\r\nSelect letters, numbers or punctuation under Options > Code Generation > "
           "Standard - Group Selection, or barred characters under Barred Characters - Uppercase.";
}

} // namespace

TimeOfDay LocalTimeOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

std::uint32_t SeedFromTimeOfDay(const TimeOfDay& time)
{
    const auto low = static_cast<std::uint32_t>(time.Hours * 256 + time.Minutes) & 0xFFFFu;
    const auto high = static_cast<std::uint32_t>(time.Seconds * 256 + time.Hundredths) & 0xFFFFu;
    return (high << 16) | low;
}

GenerationResult GeneratePracticeText(const CharacterSelection& selection, std::string_view fontName)
{
    return GeneratePracticeText(selection, fontName, SeedFromTimeOfDay(LocalTimeOfDay()));
}

GenerationResult GeneratePracticeText(const CharacterSelection& selection, std::string_view fontName,
                                      std::uint32_t seed)
{
    return GeneratePracticeText(selection, fontName, seed, Emphasis{});
}

GenerationResult GeneratePracticeText(const CharacterSelection& selection, std::string_view fontName,
                                      std::uint32_t seed, const Emphasis& emphasis)
{
    return GeneratePracticeText(selection, fontName, seed, std::span<const Emphasis>(&emphasis, 1));
}

GenerationResult GeneratePracticeText(const CharacterSelection& selection, std::string_view fontName,
                                      std::uint32_t seed, std::span<const Emphasis> emphases)
{
    const bool terminalFont = fontName == "Terminal";
    AdmissionTable table;
    for (int v = 0; v < static_cast<int>(table.size()); ++v)
        table[static_cast<std::size_t>(v)] = AcceptDraw(selection, v, terminalFont);
    // Each value of a draw is equally likely, so every discarded value given to a character adds its own
    // weight once more. Prosign values (1..11) are left alone: their rule looks at the group.
    struct Extra
    {
        Admission What;
        int Left = 0;
    };
    std::vector<Extra> extras;
    for (const Emphasis& e : emphases)
        if (e.Any() && e.Code < table.size() && table[e.Code].What == Admission::Kind::Character)
            extras.push_back({table[e.Code], e.ExtraWeight});
    std::size_t turn = 0;
    for (std::size_t v = kProsignCount + 1; v < table.size() && !extras.empty(); ++v) {
        if (table[v].What != Admission::Kind::None)
            continue;
        turn %= extras.size();
        table[v] = extras[turn].What;
        if (--extras[turn].Left == 0)
            extras.erase(extras.begin() + static_cast<std::ptrdiff_t>(turn));
        else
            ++turn;
    }
    if (!CanCompleteAGroup(table))
        return {false, WhyNoGroup(selection), {}};

    DrawStream draws(seed, table);
    std::vector<std::string> page;
    page.reserve(kPracticeLines);
    for (int n = 1; n <= kPracticeLines; ++n) {
        std::string line;
        line.reserve(kGroupsPerLine * (kGroupLength + 1));
        for (int g = 0; g < kGroupsPerLine; ++g) {
            if (g > 0)
                line += ' ';
            std::array<char, kGroupLength> group;
            int length = 0;
            while (length < kGroupLength) {
                const Admission& a = table[static_cast<std::size_t>(draws.NextCandidate())];
                switch (a.What) {
                case Admission::Kind::None:
                    break;
                case Admission::Kind::Character:
                    group[static_cast<std::size_t>(length++)] = a.Text[0];
                    break;
                case Admission::Kind::Prosign:
                    if (length > 1)
                        break;
                    for (char c : a.Text)
                        group[static_cast<std::size_t>(length++)] = c;
                    // After one character the prosign has filled the group and the space is dropped.
                    if (a.AppendSpace && length < kGroupLength)
                        group[static_cast<std::size_t>(length++)] = ' ';
                    break;
                }
            }
            line.append(group.data(), group.size());
        }
        page.push_back(std::move(line));
    }
    return {true, {}, std::move(page)};
}

} // namespace generation
