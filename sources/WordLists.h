#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sources {

/// The 500 most common English words, upper case, one per entry: the shipped list common-words.txt.
[[nodiscard]] const std::vector<std::string>& CommonWords();
/// The abbreviations and Q-codes of CW contacts (CQ, DE, 73, 5NN ...): the shipped list cw-abbreviations.txt.
[[nodiscard]] const std::vector<std::string>& CwAbbreviations();

/// A word list read from its text.
struct ParsedWordList
{
    std::vector<std::string> Words; ///< upper case, in the order of the lines, each word once
    /// The numbers (from 1) of the lines that held no usable word: more than one word, or a character that
    /// the Standard code table does not sound.
    std::vector<int> RejectedLines;
};

/// One word a line, in code page 1252 (a text that is valid UTF-8 is converted first). Blanks around a
/// word are dropped and letters made upper case; empty lines and lines that begin with "#" are skipped.
/// A prosign is written in angle brackets ("<AR>") and counts as one sign.
[[nodiscard]] ParsedWordList ParseWordList(std::string_view text);

/// The longest user word list that is read (ten thousand words of ten letters and more).
inline constexpr std::size_t kMostWordListBytes = 1 << 20;

/// What reading a user's word list file gave.
struct WordListFile
{
    std::vector<std::string> Words;
    /// For the user: why the file gave no words, or which lines were skipped; empty when all was read.
    std::string Problem;
};

/// Reads a user's word list: a regular file of at most kMostWordListBytes.
[[nodiscard]] WordListFile ReadWordListFile(const std::string& path);

/// The words whose every character is in allowed (letters compared in upper case; a prosign "<AR>" fits
/// when it is in allowed as written).
[[nodiscard]] std::vector<std::string> WordsUsingOnly(const std::vector<std::string>& words,
                                                      std::string_view allowed);

/// True when every character of text is in allowed, letters compared in upper case.
[[nodiscard]] bool UsesOnly(std::string_view text, std::string_view allowed);

} // namespace sources
