/*
 * Reads word lists, shipped or the user's, into upper-case words that can be sent, and picks those
 * made up of allowed characters. Both kinds of list pass through ParseWordList, which converts,
 * trims, checks and removes duplicates; ReadWordListFile adds the file checks and the message for
 * the user. IsProsignAt lets the sending check and the allowed check treat a bracketed prosign as
 * one sign.
 */
#include "sources/WordLists.h"

#include "codepage/Cp1252.h"
#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"
#include "sources/WordListData.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

namespace sources {

namespace {

// Changes a to z only; accented letters of code page 1252 stay as they are.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// i must be inside word. The search starts at the table's second entry, so the first never counts
// as a prosign. The comparison is exact: "<ar>" matches only after it was made upper case.
bool IsProsignAt(std::string_view word, std::size_t i)
{
    if (word[i] != '<' || i + 4 > word.size())
        return false;
    const std::string_view sign = word.substr(i, 4);
    return std::find(generation::ProsignTable.begin() + 1, generation::ProsignTable.end(), sign) !=
           generation::ProsignTable.end();
}

bool Sounded(std::string_view word)
{
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (IsProsignAt(word, i)) {
            // With the loop's own step this passes the four characters of the sign.
            i += 3;
            continue;
        }
        const auto code = static_cast<unsigned char>(word[i]);
        // A blank is refused by name, so a line of two words is rejected as a whole.
        if (code == ' ' ||
            engine::LookUpCode(engine::CodeTable::Standard, code).Action != engine::CodeAction::Elements)
            return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::vector<std::string> ShippedList(std::string_view text)
{
    return ParseWordList(text).Words;
}

} // namespace

const std::vector<std::string>& CommonWords()
{
    // Parsed on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> words = ShippedList(CommonWordsText());
    return words;
}

const std::vector<std::string>& CwAbbreviations()
{
    static const std::vector<std::string> words = ShippedList(CwAbbreviationsText());
    return words;
}

ParsedWordList ParseWordList(std::string_view text)
{
    std::string converted;
    // Plain ASCII is valid UTF-8 too and comes through here. converted stands outside the block
    // because text goes on viewing it in the loop.
    if (codepage::IsValidUtf8(text)) {
        converted = codepage::Utf8ToCp1252(text);
        text = converted;
    }
    ParsedWordList list;
    std::set<std::string, std::less<>> seen;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before any line is skipped, so that rejected numbers match what an editor shows,
        // comments and empty lines included.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        std::string word;
        std::transform(line.begin(), line.end(), std::back_inserter(word), Upper);
        if (!Sounded(word)) {
            list.RejectedLines.push_back(number);
            continue;
        }
        // A repeated word is dropped silently and is not a rejected line.
        if (seen.insert(word).second)
            list.Words.push_back(std::move(word));
    }
    return list;
}

WordListFile ReadWordListFile(const std::string& path)
{
    const std::string name = codepage::PathForMessage(path);
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return {{}, "The word list " + name + " cannot be read:\r\n" + std::strerror(errno)};
    if (!S_ISREG(info.st_mode))
        return {{}, "The word list " + name + " is not a file."};
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (static_cast<std::size_t>(info.st_size) > kMostWordListBytes)
        return {{}, "The word list " + name + " is larger than 1 MB."};
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        return {{}, "The word list " + name + " cannot be read:\r\n" + std::strerror(errno)};
    ParsedWordList parsed = ParseWordList(text);
    WordListFile file{std::move(parsed.Words), {}};
    // Having no words outranks rejected lines: a file with nothing but bad lines, or an empty one,
    // gets this message.
    if (file.Words.empty())
        file.Problem = "The word list " + name + " holds no word that can be sent.";
    else if (!parsed.RejectedLines.empty()) {
        file.Problem = "The word list " + name + " has " + std::to_string(parsed.RejectedLines.size()) +
                       " lines that are not one word of sendable characters; the first is line " +
                       std::to_string(parsed.RejectedLines.front()) + ".";
    }
    return file;
}

// An empty text passes. A prosign must be in allowed as a whole: "<AR>" does not fit "AR", though
// both letters are there.
bool UsesOnly(std::string_view text, std::string_view allowed)
{
    std::string upperAllowed;
    std::transform(allowed.begin(), allowed.end(), std::back_inserter(upperAllowed), Upper);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsProsignAt(text, i)) {
            if (upperAllowed.find(text.substr(i, 4)) == std::string::npos)
                return false;
            i += 3;
            continue;
        }
        if (upperAllowed.find(Upper(text[i])) == std::string::npos)
            return false;
    }
    return true;
}

// Keeps the order of words; the result is empty when none fits.
std::vector<std::string> WordsUsingOnly(const std::vector<std::string>& words, std::string_view allowed)
{
    std::vector<std::string> fitting;
    std::copy_if(words.begin(), words.end(), std::back_inserter(fitting),
                 [allowed](const std::string& word) { return UsesOnly(word, allowed); });
    return fitting;
}

} // namespace sources
