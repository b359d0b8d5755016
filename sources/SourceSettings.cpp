/*
 * Keeps the practice-text settings, the sprint settings and the sprint scores in small text files,
 * and gathers the words that the source settings choose. ReadFields turns a settings file into a
 * map of names to texts, and a FieldReader then overwrites the defaults value by value;
 * WriteFields goes the other way. A score is one line of its own, appended after a sprint and
 * parsed back by ParseScoreLine. The readers return whatever they could use and share one problem
 * string, in which the first bad line or value reported stays.
 */
#include "sources/SourceSettings.h"

#include "codepage/Cp1252.h"
#include "documents/TextFile.h"
#include "sources/WordLists.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>

namespace sources {

namespace {

using Fields = std::map<std::string, std::string, std::less<>>;

/// The lines of a small settings file, none for a missing one; the problem for one that is there but
/// cannot be read.
std::vector<std::string> ReadLines(const std::string& path, std::string& problem)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        // ENOENT is the normal case before anything was saved, so it leaves problem empty and the
        // caller goes on with defaults. Other errors, such as a folder that may not be searched,
        // are reported.
        if (errno != ENOENT)
            problem = codepage::PathForMessage(path) + " cannot be read:\r\n" + std::strerror(errno);
        return {};
    }
    // Turns away a folder or a pipe before it is opened; opening a pipe without a writer would
    // block. stat follows links, so a link to a regular file passes.
    if (!S_ISREG(info.st_mode)) {
        problem = codepage::PathForMessage(path) + " is not a file.";
        return {};
    }
    std::ifstream in(path);
    if (!in) {
        problem = codepage::PathForMessage(path) + " cannot be read:\r\n" + std::strerror(errno);
        return {};
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed. In a file with CR LF ends the value would otherwise
        // be "1\r", which Flag does not take for "1".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Keeps a problem that is already there, so the user is told of the first bad line only. number
// counts from 1, while the callers' loops count from 0.
void NoteBadLine(std::string& problem, const std::string& path, std::size_t number)
{
    if (problem.empty())
        problem = codepage::PathForMessage(path) + ": line " + std::to_string(number) +
                  " is not understood and was skipped.";
}

// Cuts each line at its first "=", so "user-list=a=b.txt" gives the value "a=b.txt". Blanks are
// not trimmed, empty lines pass silently, and of two lines with the same name the later wins.
// Names that no reader asks for stay in the map without a message.
Fields ReadFields(const std::string& path, std::string& problem)
{
    Fields fields;
    const std::vector<std::string> lines = ReadLines(path, problem);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t equals = lines[i].find('=');
        if (equals == std::string::npos) {
            if (!lines[i].empty())
                NoteBadLine(problem, path, i + 1);
            continue;
        }
        fields[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
    }
    return fields;
}

// The whole text must be one number within low..high, both included. from_chars takes no leading
// blank or plus sign and reports overflow, and the check of end refuses "20x", where it stops
// after the 0.
std::optional<int> Number(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

/// Makes the folder of path when it is missing; a failure shows in the write that follows.
void MakeFolderOf(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}

// Returns an empty string on success, else the error of the write. A name must hold no "=",
// because ReadFields cuts at the first one; a value may.
std::string WriteFields(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& fields)
{
    MakeFolderOf(path);
    std::vector<std::string> lines;
    for (const auto& [name, value] : fields)
        lines.push_back(name + "=" + value);
    const documents::WriteResult written = documents::WriteTextFile(path, lines);
    return written.ok ? std::string() : written.error;
}

// The names under which the kinds stand in the file, used for both reading and writing. Every
// SourceKind needs a row, since WriteSourceSettings uses the row it finds without testing for the
// end; renaming one makes the value in existing files unknown.
constexpr std::array<std::pair<SourceKind, std::string_view>, 4> kKinds = {
    {{SourceKind::Groups, "groups"},
     {SourceKind::Words, "words"},
     {SourceKind::Callsigns, "callsigns"},
     {SourceKind::Qsos, "qsos"}}};

/// Reads a field that is one of a few names, or a yes/no, or a number, noting a bad value.
class FieldReader
{
public:
    // Holds references only, so the fields, the path and the problem string must outlive the
    // reader.
    FieldReader(const Fields& fields, const std::string& path, std::string& problem)
        : m_fields(fields), m_path(path), m_problem(problem)
    {}
    // A missing field leaves value as it was, which is how the defaults of the settings struct
    // survive. Anything but "1" or "0" does the same, but is noted.
    void Flag(std::string_view name, bool& value)
    {
        if (const std::string* text = Find(name)) {
            if (*text == "1" || *text == "0")
                value = *text == "1";
            else
                Bad(name);
        }
    }
    // A number out of range is not clamped to the nearest limit: value keeps its default and the
    // field is noted.
    void Integer(std::string_view name, int& value, int low, int high)
    {
        if (const std::string* text = Find(name)) {
            if (const std::optional<int> n = Number(*text, low, high))
                value = *n;
            else
                Bad(name);
        }
    }
    const std::string* Find(std::string_view name) const
    {
        const auto it = m_fields.find(name);
        return it == m_fields.end() ? nullptr : &it->second;
    }
    void Bad(std::string_view name)
    {
        if (m_problem.empty())
            m_problem = codepage::PathForMessage(m_path) + ": the value of " + std::string(name) +
                        " is not understood; the default is used.";
    }

private:
    const Fields& m_fields;
    const std::string& m_path;
    std::string& m_problem;
};

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Reads the line that AppendSprintScore writes; nullopt for anything else, an empty line included.
std::optional<SprintScore> ParseScoreLine(const std::string& line)
{
    SprintScore s;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char tail = 0;
    // Exactly 8 conversions must succeed. The last %c is there to catch a character after the
    // final number: "28x" makes it 9, and a line that lacks a field gives fewer than 8.
    if (std::sscanf(line.c_str(), "%4d-%2d-%2d %2d:%2d\t%d\t%d\t%d%c", &year, &month, &day, &hour, &minute,
                    &s.Score, &s.RightCalls, &s.TopWpm, &tail) != 8)
        return std::nullopt;
    // A line with a value out of range is refused whole rather than corrected, so a damaged score
    // cannot reach the table of best scores.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || s.Score < 0 || s.RightCalls < 0 || s.RightCalls > kSprintCalls || s.TopWpm < 0 ||
        s.TopWpm > kSprintHighestWpm)
        return std::nullopt;
    s.When = {{year, month, day}, hour, minute};
    return s;
}

} // namespace

SettingsRead<SourceSettings> ReadSourceSettings(const std::string& path)
{
    SettingsRead<SourceSettings> read;
    // ReadFields runs first and shares read.Problem with the reader, so a line it could not split
    // takes precedence over a bad value found below.
    const Fields fields = ReadFields(path, read.Problem);
    FieldReader reader(fields, path, read.Problem);
    SourceSettings& s = read.Value;
    if (const std::string* kind = reader.Find("source")) {
        const auto it =
            std::find_if(kKinds.begin(), kKinds.end(), [kind](const auto& k) { return k.second == *kind; });
        if (it != kKinds.end())
            s.Kind = it->first;
        else
            reader.Bad("source");
    }
    reader.Flag("common-words", s.CommonWords);
    reader.Flag("cw-abbreviations", s.CwAbbreviations);
    // Any text is accepted here, as whether the list can be read shows only when ChosenWords opens
    // it.
    if (const std::string* file = reader.Find("user-list"))
        s.UserListFile = *file;
    if (const std::string* style = reader.Find("qso")) {
        if (*style == "ragchew" || *style == "contest")
            s.Style = *style == "contest" ? QsoStyle::Contest : QsoStyle::Ragchew;
        else
            reader.Bad("qso");
    }
    reader.Flag("weak-characters", s.WeakCharacters);
    return read;
}

std::string WriteSourceSettings(const std::string& path, const SourceSettings& s)
{
    const auto kind =
        std::find_if(kKinds.begin(), kKinds.end(), [&s](const auto& k) { return k.first == s.Kind; });
    return WriteFields(path, {{"source", std::string(kind->second)},
                              {"common-words", s.CommonWords ? "1" : "0"},
                              {"cw-abbreviations", s.CwAbbreviations ? "1" : "0"},
                              {"user-list", s.UserListFile},
                              {"qso", s.Style == QsoStyle::Contest ? "contest" : "ragchew"},
                              {"weak-characters", s.WeakCharacters ? "1" : "0"}});
}

SettingsRead<SprintSettings> ReadSprintSettings(const std::string& path)
{
    SettingsRead<SprintSettings> read;
    const Fields fields = ReadFields(path, read.Problem);
    FieldReader reader(fields, path, read.Problem);
    // The limits belong to the file's check alone; WriteSprintSettings writes its values
    // unchecked, so a value outside them would come back as the default.
    reader.Integer("start-wpm", read.Value.StartWpm, kSprintLowestWpm, kSprintHighestWpm);
    reader.Integer("tone-hz", read.Value.ToneHz, 100, 1000);
    reader.Integer("attempts", read.Value.AttemptsPerCall, 1, 3);
    return read;
}

std::string WriteSprintSettings(const std::string& path, const SprintSettings& s)
{
    return WriteFields(path, {{"start-wpm", std::to_string(s.StartWpm)},
                              {"tone-hz", std::to_string(s.ToneHz)},
                              {"attempts", std::to_string(s.AttemptsPerCall)}});
}

// One set of seen words spans all three lists: a word that is in several comes out once, at the
// place of its first list.
std::vector<std::string> ChosenWords(const SourceSettings& settings, std::string& problem)
{
    std::vector<std::string> words;
    std::set<std::string, std::less<>> seen;
    const auto add = [&](const std::vector<std::string>& list) {
        for (const std::string& w : list)
            if (seen.insert(w).second)
                words.push_back(w);
    };
    if (settings.CommonWords)
        add(CommonWords());
    if (settings.CwAbbreviations)
        add(CwAbbreviations());
    if (!settings.UserListFile.empty()) {
        WordListFile file = ReadWordListFile(settings.UserListFile);
        // problem is assigned only when a user list is named; otherwise the caller's string stays
        // untouched. The words are added even when there is a problem, because a list with some
        // rejected lines still gives its good ones.
        problem = std::move(file.Problem);
        add(file.Words);
    }
    return words;
}

SettingsRead<std::vector<SprintScore>> ReadSprintScores(const std::string& path)
{
    SettingsRead<std::vector<SprintScore>> read;
    const std::vector<std::string> lines = ReadLines(path, read.Problem);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::optional<SprintScore> score = ParseScoreLine(lines[i]))
            read.Value.push_back(*score);
        else if (!lines[i].empty())
            NoteBadLine(read.Problem, path, i + 1);
    }
    return read;
}

// Appends instead of rewriting, so the earlier lines are not touched. The layout must stay in step
// with the format in ParseScoreLine; Two pads the parts, so 9:05 is written as 09:05.
std::string AppendSprintScore(const std::string& path, const SprintScore& s)
{
    MakeFolderOf(path);
    const std::string line = std::to_string(s.When.Date.Year) + "-" + Two(s.When.Date.Month) + "-" +
                             Two(s.When.Date.Day) + " " + Two(s.When.Hour) + ":" + Two(s.When.Minute) + "\t" +
                             std::to_string(s.Score) + "\t" + std::to_string(s.RightCalls) + "\t" +
                             std::to_string(s.TopWpm) + "\n";
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return "The sprint's score cannot be kept in " + codepage::PathForMessage(path) + ":\r\n" +
               std::strerror(errno);
    const bool written = std::fputs(line.c_str(), file) >= 0;
    // Saved at once, because fclose may change errno before the message is made.
    const int writeErrno = errno;
    // Buffered text may reach the disk only in fclose, so a full disk can show up here although
    // fputs succeeded. fclose stands first in the condition so that the file is closed even after
    // a failed write.
    if (std::fclose(file) != 0 || !written)
        return "The sprint's score cannot be kept in " + codepage::PathForMessage(path) + ":\r\n" +
               std::strerror(written ? errno : writeErrno);
    return {};
}

// Sorts its own copy. With scores 300, 500, 300 and count 2 the result is 500 and the first 300,
// as the stable sort keeps equal scores in file order.
std::vector<SprintScore> BestScores(std::vector<SprintScore> scores, std::size_t count)
{
    std::stable_sort(scores.begin(), scores.end(),
                     [](const SprintScore& a, const SprintScore& b) { return a.Score > b.Score; });
    // Only ever shortens: resizing to a larger count would add scores of zero that nobody made.
    if (scores.size() > count)
        scores.resize(count);
    return scores;
}

} // namespace sources
