#pragma once

#include "engine/CodeTables.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace practice {

/// What became of one character of the sent text, or where the sent text's groups and lines end.
enum class CellKind
{
    Correct,  ///< copied as sent
    Wrong,    ///< another character was copied in its place
    Missed,   ///< sent, not copied
    Extra,    ///< copied, never sent there
    GroupEnd, ///< the end of a sent group (a space of the sent text)
    LineEnd,  ///< the end of a sent line
};

/// One step of the copy laid over the sent text. Characters are code page 1252 bytes as they were sent
/// and as they were typed.
struct ScoreCell
{
    CellKind Kind = CellKind::Correct;
    char Sent = 0;   ///< Correct, Wrong, Missed
    char Copied = 0; ///< Correct, Wrong, Extra

    friend bool operator==(const ScoreCell&, const ScoreCell&) = default;
};

/// How one character of the sent text fared, over every time it was sent.
struct CharacterCounts
{
    int Sent = 0;
    int Correct = 0;
    int Missed = 0;
    int Wrong = 0;

    friend bool operator==(const CharacterCounts&, const CharacterCounts&) = default;
};

/// A copy compared with the text that was sent.
///
/// Only characters that the code table sounds are scored: spaces, line ends and anything the table has no
/// sign for (the brackets of a prosign, for one) are left out on both sides. Under the Standard table a
/// letter's case does not count, as both cases sound alike.
struct CopyScore
{
    int Correct = 0;
    int Missed = 0;
    int Wrong = 0;
    int Extra = 0;
    /// The sent text in order with the copy laid over it: every sent character once (Correct, Wrong or
    /// Missed), every extra copied character where it was typed, and the ends of the sent groups and lines.
    std::vector<ScoreCell> Cells;
    /// Per sent character, keyed by its scored form (upper case under the Standard table).
    std::map<unsigned char, CharacterCounts> PerCharacter;
    /// How often a sent character (first) was copied as another (second), in scored forms.
    std::map<std::pair<unsigned char, unsigned char>, int> Confusions;

    /// The sent characters that were scored.
    [[nodiscard]] int SentCharacters() const { return Correct + Missed + Wrong; }
    /// Nothing was sent that could be scored.
    [[nodiscard]] bool Empty() const { return SentCharacters() == 0; }
    /// Correct characters out of every sent and every extra character, in per cent (0 when empty):
    /// missing, wrong and extra characters all cost.
    [[nodiscard]] double AccuracyPercent() const;
};

/// Compares copy with sent, both as lines of code page 1252 text. The texts are split into groups at
/// spaces and line ends; the groups are aligned first (the edit distance of two groups is the cost of
/// pairing them), so that a lost or an added group costs only its own characters; then each stretch
/// between two groups copied exactly is aligned character by character, so that a group boundary typed
/// in the wrong place costs nothing.
[[nodiscard]] CopyScore ScoreCopy(const std::vector<std::string>& sent, const std::vector<std::string>& copy,
                                  engine::CodeTable table);

/// The scored form of a character: the upper-case letter under the Standard table, the ANSI paragraph
/// mark for either of its codes; 0 for a character that is not scored (not sounded by the table).
[[nodiscard]] unsigned char ScoredForm(char c, engine::CodeTable table);

/// A character that gave trouble, with what the learner heard it as most often.
struct TroubleCharacter
{
    unsigned char Character = 0;
    int Sent = 0;
    int Missed = 0;
    int Wrong = 0;
    unsigned char ConfusedWith = 0; ///< the character most often copied for it; 0 when never confused
    std::string Pattern;            ///< its dots and dashes, "." and "-"

    [[nodiscard]] int Errors() const { return Missed + Wrong; }
};

/// The characters of a score with the most errors (missed plus wrong), most first, at most limit of them;
/// characters copied without error are left out.
[[nodiscard]] std::vector<TroubleCharacter> MostMissed(const CopyScore& score, engine::CodeTable table,
                                                       std::size_t limit);

/// The accuracy as every window, a saved copy and the history show it: one decimal, rounded down, so that
/// a copy below 90 % never shows as 90.0 (the pass mark) nor an imperfect one as 100.0. "91.0", no sign.
/// Inline, so that a reader of the history needs nothing else of the scoring.
[[nodiscard]] inline std::string AccuracyFigure(double percent)
{
    char text[32];
    // The small addition keeps a whole tenth that the division left just below itself (81.8 as 81.7999...).
    std::snprintf(text, sizeof text, "%.1f", std::floor(percent * 10.0 + 1e-9) / 10.0);
    return text;
}

/// How many of the most missed characters the Results window and a saved copy list.
inline constexpr std::size_t kMostMissedListed = 6;

/// The dots and dashes ("." and "-") that table sends for a character; empty when it sends none. Barred
/// R, S and V show their first variant.
[[nodiscard]] std::string PatternOf(unsigned char c, engine::CodeTable table);

} // namespace practice
