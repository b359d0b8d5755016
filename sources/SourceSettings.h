#pragma once

#include "practice/Course.h"
#include "sources/CallsignSprint.h"
#include "sources/PracticePage.h"

#include <string>
#include <vector>

namespace sources {

/// The practice-text source as the Practice Text dialog sets it.
struct SourceSettings
{
    SourceKind Kind = SourceKind::Groups;
    bool CommonWords = true;
    bool CwAbbreviations = true;
    std::string UserListFile; ///< empty: none
    QsoStyle Style = QsoStyle::Ragchew;
    /// Weak characters come up more often in groups and Koch lessons.
    bool WeakCharacters = false;

    friend bool operator==(const SourceSettings&, const SourceSettings&) = default;
};

/// What reading a settings file gave: the settings (the defaults for what it lacks) and, for a file that
/// is there but unusable, a message for the user.
template <typename Settings> struct SettingsRead
{
    Settings Value;
    std::string Problem;
};

/// One "name=value" a line; a missing file gives the defaults without a problem. A line that is not
/// understood is skipped and named in Problem.
[[nodiscard]] SettingsRead<SourceSettings> ReadSourceSettings(const std::string& path);
/// Writes the file, replacing the old one only when the whole write succeeded; the error, or empty.
[[nodiscard]] std::string WriteSourceSettings(const std::string& path, const SourceSettings& settings);

[[nodiscard]] SettingsRead<SprintSettings> ReadSprintSettings(const std::string& path);
[[nodiscard]] std::string WriteSprintSettings(const std::string& path, const SprintSettings& settings);

/// The words the settings choose: the shipped lists checked, then the user's list; the problem with the
/// user's list, if any, in problem.
[[nodiscard]] std::vector<std::string> ChosenWords(const SourceSettings& settings, std::string& problem);

/// One finished sprint.
struct SprintScore
{
    practice::LocalMoment When;
    int Score = 0;
    int RightCalls = 0;
    int TopWpm = 0;

    friend bool operator==(const SprintScore& a, const SprintScore& b)
    {
        return a.When.Date == b.When.Date && a.When.Hour == b.When.Hour && a.When.Minute == b.When.Minute &&
               a.Score == b.Score && a.RightCalls == b.RightCalls && a.TopWpm == b.TopWpm;
    }
};

/// The scores of a scores file, in the file's order; a damaged line is skipped and named in Problem.
[[nodiscard]] SettingsRead<std::vector<SprintScore>> ReadSprintScores(const std::string& path);
/// Adds one score as a line at the end of the file (made, with its folder, when missing); the error, or
/// empty.
[[nodiscard]] std::string AppendSprintScore(const std::string& path, const SprintScore& score);
/// The best count scores, highest first (the earlier of two equal ones first).
[[nodiscard]] std::vector<SprintScore> BestScores(std::vector<SprintScore> scores, std::size_t count);

} // namespace sources
