#include "practice/CopyScore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace practice {
namespace {

using engine::CodeTable;

/// One scored character: its scored form and the byte as it stands in the text.
struct Token
{
    unsigned char Form = 0;
    char Original = 0;
    bool EndsGroup = false; ///< the last character of its group
    std::size_t Group = 0;  ///< the index of its group among its text's groups
};

struct Group
{
    std::vector<Token> Tokens;
    bool EndsLine = false; ///< the last group of its line (sent text only)
};

std::vector<Group> SplitIntoGroups(const std::vector<std::string>& lines, CodeTable table)
{
    std::vector<Group> groups;
    for (const std::string& line : lines) {
        const std::size_t first = groups.size();
        Group current;
        const auto close = [&] {
            if (!current.Tokens.empty())
                groups.push_back(std::move(current));
            current = {};
        };
        for (const char c : line) {
            if (c == ' ' || c == '\t') {
                close();
                continue;
            }
            if (const unsigned char form = ScoredForm(c, table); form != 0)
                current.Tokens.push_back({form, c});
        }
        close();
        if (groups.size() > first)
            groups.back().EndsLine = true;
        for (std::size_t g = first; g < groups.size(); ++g) {
            groups[g].Tokens.back().EndsGroup = true;
            for (Token& t : groups[g].Tokens)
                t.Group = g;
        }
    }
    return groups;
}

int EditDistance(const std::vector<Token>& a, const std::vector<Token>& b)
{
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] =
                std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1].Form == b[j - 1].Form ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// One step of an alignment: a pair, an item of the first sequence alone, or one of the second alone.
enum class Step : std::uint8_t
{
    Pair,
    FirstOnly,
    SecondOnly,
};

/// How far an alignment may wander from the diagonal beyond the difference of the two lengths.
/// Outside that band nothing is computed: a page by its copy would otherwise take a million pairings.
constexpr std::ptrdiff_t kBandMargin = 64;

/// The cheapest alignment of n items with m items, as steps from the start. cost(i, j) is the cost of
/// pairing item i with item j; firstCost(i) and secondCost(j) those of leaving one alone. Among equally
/// cheap alignments the one that pairs items as early as possible is taken (a wrong character where it
/// was sent rather than an extra one before it), then the one that leaves items of the first sequence
/// alone before those of the second. Only alignments within kBandMargin of the band between the
/// diagonal and the shift that the lengths' difference asks for are considered: one that stops early,
/// starts late or leaves out stretches in between is inside it.
template <typename PairCost, typename FirstCost, typename SecondCost>
std::vector<Step> Align(std::size_t n, std::size_t m, PairCost cost, FirstCost firstCost,
                        SecondCost secondCost)
{
    // The table runs over both sequences from their ends, so that walking it back from its far corner
    // goes through them from their starts and its preferences apply there first. The band is the same
    // read either way round.
    const auto shift = static_cast<std::ptrdiff_t>(m) - static_cast<std::ptrdiff_t>(n);
    const std::ptrdiff_t low = std::min<std::ptrdiff_t>(shift, 0) - kBandMargin;
    const std::ptrdiff_t high = std::max<std::ptrdiff_t>(shift, 0) + kBandMargin;
    const auto inBand = [&](std::size_t i, std::size_t j) {
        const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(j) - static_cast<std::ptrdiff_t>(i);
        return d >= low && d <= high;
    };
    constexpr long long kUnreached = std::numeric_limits<long long>::max() / 4;
    const std::size_t width = m + 1;
    std::vector<long long> total((n + 1) * width, kUnreached);
    std::vector<Step> from((n + 1) * width, Step::Pair);
    total[0] = 0;
    for (std::size_t i = 1; i <= n && inBand(i, 0); ++i) {
        total[i * width] = total[(i - 1) * width] + firstCost(n - i);
        from[i * width] = Step::FirstOnly;
    }
    for (std::size_t j = 1; j <= m && inBand(0, j); ++j) {
        total[j] = total[j - 1] + secondCost(m - j);
        from[j] = Step::SecondOnly;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(i) + low);
        const std::ptrdiff_t last =
            std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(m), static_cast<std::ptrdiff_t>(i) + high);
        for (std::ptrdiff_t jj = first; jj <= last; ++jj) {
            const auto j = static_cast<std::size_t>(jj);
            const long long pair = total[(i - 1) * width + j - 1] + cost(n - i, m - j);
            const long long alone1 = total[(i - 1) * width + j] + firstCost(n - i);
            const long long alone2 = total[i * width + j - 1] + secondCost(m - j);
            Step step = Step::Pair;
            long long best = pair;
            if (alone1 < best) {
                best = alone1;
                step = Step::FirstOnly;
            }
            if (alone2 < best) {
                best = alone2;
                step = Step::SecondOnly;
            }
            total[i * width + j] = best;
            from[i * width + j] = step;
        }
    }
    std::vector<Step> steps;
    steps.reserve(n + m);
    for (std::size_t i = n, j = m; i > 0 || j > 0;) {
        const Step step = from[i * width + j];
        steps.push_back(step);
        if (step != Step::SecondOnly)
            --i;
        if (step != Step::FirstOnly)
            --j;
    }
    return steps;
}

/// A sent character with what follows it in the sent text.
struct SentToken
{
    Token Char;
    bool EndsGroup = false;
    bool EndsLine = false;
};

/// Adds the cells and counts of a stretch of the sent text and of the copy aligned with each other.
class ScoreBuilder
{
public:
    explicit ScoreBuilder(CopyScore& score) : m_score(score) {}

    /// Aligns the characters of a stretch of sent groups with a stretch of copied groups.
    /// partner[g] is the sent group that copied group g was paired with, or none. Among alignments of
    /// equally few edits the one that keeps most characters within their paired groups is taken.
    void AddStretch(const std::vector<SentToken>& sent, const std::vector<Token>& copied,
                    const std::vector<std::size_t>& partner)
    {
        constexpr long long kEdit = 1LL << 24;
        const std::vector<Step> steps = Align(
            sent.size(), copied.size(),
            [&](std::size_t i, std::size_t j) {
                const long long edit = sent[i].Char.Form == copied[j].Form ? 0 : kEdit;
                return edit + (partner[copied[j].Group] == sent[i].Char.Group ? 0 : 1);
            },
            [](std::size_t) { return kEdit; }, [](std::size_t) { return kEdit; });
        std::size_t i = 0;
        std::size_t j = 0;
        for (const Step step : steps) {
            switch (step) {
            case Step::Pair:
                AddSent(sent[i++], &copied[j++]);
                break;
            case Step::FirstOnly:
                AddSent(sent[i++], nullptr);
                break;
            case Step::SecondOnly:
                AddExtra(copied[j++]);
                break;
            }
        }
    }

    /// The end of a sent group waits for what comes next: extra characters typed in the same copied
    /// group as the one before them stay in front of it.
    void FlushSeparator()
    {
        if (m_pendingSeparator) {
            m_score.Cells.push_back({*m_pendingSeparator, 0, 0});
            m_pendingSeparator.reset();
        }
    }

private:
    void AddSent(const SentToken& s, const Token* copied)
    {
        FlushSeparator();
        if (copied != nullptr)
            m_lastCopiedEndedGroup = copied->EndsGroup;
        CharacterCounts& counts = m_score.PerCharacter[s.Char.Form];
        ++counts.Sent;
        ScoreCell cell{CellKind::Missed, s.Char.Original, 0};
        if (copied == nullptr) {
            ++counts.Missed;
            ++m_score.Missed;
        } else if (copied->Form == s.Char.Form) {
            cell = {CellKind::Correct, s.Char.Original, copied->Original};
            ++counts.Correct;
            ++m_score.Correct;
        } else {
            cell = {CellKind::Wrong, s.Char.Original, copied->Original};
            ++counts.Wrong;
            ++m_score.Wrong;
            ++m_score.Confusions[{s.Char.Form, copied->Form}];
        }
        m_score.Cells.push_back(cell);
        if (s.EndsGroup)
            m_pendingSeparator = s.EndsLine ? CellKind::LineEnd : CellKind::GroupEnd;
    }

    void AddExtra(const Token& copied)
    {
        if (m_lastCopiedEndedGroup)
            FlushSeparator();
        m_lastCopiedEndedGroup = copied.EndsGroup;
        ++m_score.Extra;
        m_score.Cells.push_back({CellKind::Extra, 0, copied.Original});
    }

    CopyScore& m_score;
    std::optional<CellKind> m_pendingSeparator;
    bool m_lastCopiedEndedGroup = true;
};

/// Above this many cells a stretch's characters are aligned group by group: a copy that matches nothing
/// would otherwise make one table of the whole page by the whole copy.
constexpr std::size_t kLargestStretch = 1u << 22;

void AppendSent(std::vector<SentToken>& into, const Group& group)
{
    for (std::size_t k = 0; k < group.Tokens.size(); ++k) {
        const bool last = k + 1 == group.Tokens.size();
        into.push_back({group.Tokens[k], last, last && group.EndsLine});
    }
}

void AppendCopied(std::vector<Token>& into, const Group& group)
{
    into.insert(into.end(), group.Tokens.begin(), group.Tokens.end());
}

} // namespace

double CopyScore::AccuracyPercent() const
{
    const int total = SentCharacters() + Extra;
    return total == 0 ? 0.0 : 100.0 * Correct / total;
}

unsigned char ScoredForm(char c, CodeTable table)
{
    auto code = static_cast<unsigned char>(c);
    const engine::CodeEntry entry = engine::LookUpCode(table, code);
    if (entry.Action != engine::CodeAction::Elements && entry.Action != engine::CodeAction::Variant)
        return 0;
    if (code == 20)
        return 182;
    if (table == CodeTable::Standard) {
        if (code >= 'a' && code <= 'z')
            return static_cast<unsigned char>(code - 'a' + 'A');
        // The accented lower-case letters of the code page sit 32 above their capitals.
        if (code >= 224 && code != 247 && code != 255)
            return static_cast<unsigned char>(code - 32);
    }
    return code;
}

CopyScore ScoreCopy(const std::vector<std::string>& sent, const std::vector<std::string>& copy,
                    CodeTable table)
{
    const std::vector<Group> sentGroups = SplitIntoGroups(sent, table);
    const std::vector<Group> copyGroups = SplitIntoGroups(copy, table);
    const std::vector<Step> steps = Align(
        sentGroups.size(), copyGroups.size(),
        [&](std::size_t i, std::size_t j) {
            return EditDistance(sentGroups[i].Tokens, copyGroups[j].Tokens);
        },
        [&](std::size_t i) { return static_cast<int>(sentGroups[i].Tokens.size()); },
        [&](std::size_t j) { return static_cast<int>(copyGroups[j].Tokens.size()); });

    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> partner(copyGroups.size(), kNone);
    for (std::size_t i = 0, j = 0, k = 0; k < steps.size(); ++k) {
        if (steps[k] == Step::Pair)
            partner[j] = i;
        if (steps[k] != Step::SecondOnly)
            ++i;
        if (steps[k] != Step::FirstOnly)
            ++j;
    }

    CopyScore score;
    ScoreBuilder builder(score);
    // The groups between two that were copied exactly form a stretch, aligned character by character.
    std::vector<std::size_t> stretchSent;
    std::vector<std::size_t> stretchCopy;
    std::vector<Step> stretchSteps;
    const auto flush = [&] {
        std::size_t sentLength = 0;
        std::size_t copyLength = 0;
        for (const std::size_t i : stretchSent)
            sentLength += sentGroups[i].Tokens.size();
        for (const std::size_t j : stretchCopy)
            copyLength += copyGroups[j].Tokens.size();
        if ((sentLength + 1) * (copyLength + 1) <= kLargestStretch) {
            std::vector<SentToken> s;
            std::vector<Token> c;
            for (const std::size_t i : stretchSent)
                AppendSent(s, sentGroups[i]);
            for (const std::size_t j : stretchCopy)
                AppendCopied(c, copyGroups[j]);
            builder.AddStretch(s, c, partner);
        } else {
            std::size_t a = 0;
            std::size_t b = 0;
            for (const Step step : stretchSteps) {
                std::vector<SentToken> s;
                std::vector<Token> c;
                if (step != Step::SecondOnly)
                    AppendSent(s, sentGroups[stretchSent[a++]]);
                if (step != Step::FirstOnly)
                    AppendCopied(c, copyGroups[stretchCopy[b++]]);
                builder.AddStretch(s, c, partner);
            }
        }
        stretchSent.clear();
        stretchCopy.clear();
        stretchSteps.clear();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    for (const Step step : steps) {
        if (step == Step::Pair && EditDistance(sentGroups[i].Tokens, copyGroups[j].Tokens) == 0) {
            flush();
            stretchSent.push_back(i++);
            stretchCopy.push_back(j++);
            stretchSteps.push_back(step);
            flush();
            continue;
        }
        if (step != Step::SecondOnly)
            stretchSent.push_back(i++);
        if (step != Step::FirstOnly)
            stretchCopy.push_back(j++);
        stretchSteps.push_back(step);
    }
    flush();
    builder.FlushSeparator();
    return score;
}

std::string PatternOf(unsigned char c, CodeTable table)
{
    const engine::CodeEntry entry = engine::LookUpCode(table, c);
    if (entry.Action == engine::CodeAction::Elements)
        return std::string(entry.Elements);
    if (entry.Action == engine::CodeAction::Variant)
        return std::string(engine::BarredVariantElements(static_cast<char>(c), 1));
    return {};
}

std::vector<TroubleCharacter> MostMissed(const CopyScore& score, CodeTable table, std::size_t limit)
{
    std::vector<TroubleCharacter> trouble;
    for (const auto& [character, counts] : score.PerCharacter) {
        if (counts.Missed + counts.Wrong == 0)
            continue;
        TroubleCharacter t{character,    counts.Sent, counts.Missed,
                           counts.Wrong, 0,           PatternOf(character, table)};
        int most = 0;
        for (const auto& [pair, times] : score.Confusions) {
            if (pair.first == character && times > most) {
                most = times;
                t.ConfusedWith = pair.second;
            }
        }
        trouble.push_back(std::move(t));
    }
    // Most errors first; among equals the larger share of its sendings, then the character code.
    std::stable_sort(
        trouble.begin(), trouble.end(), [](const TroubleCharacter& a, const TroubleCharacter& b) {
            if (a.Errors() != b.Errors())
                return a.Errors() > b.Errors();
            return static_cast<long long>(a.Errors()) * b.Sent > static_cast<long long>(b.Errors()) * a.Sent;
        });
    if (trouble.size() > limit)
        trouble.resize(limit);
    return trouble;
}

} // namespace practice
