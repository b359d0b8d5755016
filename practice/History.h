#pragma once

#include "practice/CopyScore.h"

#include <compare>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace practice {

/// A local calendar day.
struct CalendarDay
{
    int Year = 0;
    int Month = 0; ///< 1..12
    int Day = 0;   ///< 1..31

    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

/// One scored copy as the history keeps it.
struct HistoryRecord
{
    CalendarDay Date;
    int Hour = 0;   ///< local time of the score, 0..23
    int Minute = 0; ///< 0..59
    /// What was practised: "Koch lesson 5", or the selection in force ("Custom selection", "Group
    /// selection", "Barred characters"); no tabs or line ends.
    std::string Practice;
    int CodeSpeed = 0; ///< words per minute
    int CharSpeed = 0; ///< words per minute
    int Correct = 0;
    int Missed = 0;
    int Wrong = 0;
    int Extra = 0;
    /// Per sent character, in the order of their codes, each code once.
    std::vector<std::pair<unsigned char, CharacterCounts>> PerCharacter;
    /// The sending was cancelled: the copy is scored over what had been heard by then.
    bool Cancelled = false;
    /// Sending practice: the learner keyed the text, and the decoded keying was scored as the copy.
    bool Sending = false;

    /// As CopyScore::AccuracyPercent: correct out of sent and extra characters.
    [[nodiscard]] double AccuracyPercent() const;

    friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

/// The record of a score.
[[nodiscard]] HistoryRecord RecordOf(const CopyScore& score, const CalendarDay& date, int hour, int minute,
                                     std::string practice, int codeSpeed, int charSpeed, bool cancelled);

/// One line of the history file: tab-separated date, time, practice, code and character speed, accuracy
/// in per cent, the four counts, then one "CC:sent:correct:missed:wrong" per character (CC its code in
/// two hexadecimal digits), separated by spaces. A cancelled copy's practice ends in " (cancelled)", and
/// sending practice's in " (sending)", so that a reader that knows no such mark still takes the line.
[[nodiscard]] std::string FormatHistoryLine(const HistoryRecord& record);
/// A line of the history file, or none when it is damaged (any field missing, out of range or not a
/// number, a date that is no day of the calendar, or counts that do not add up).
[[nodiscard]] std::optional<HistoryRecord> ParseHistoryLine(std::string_view line);

/// The most records ReadHistory takes: the newest win. Twenty copies a day for thirteen years.
inline constexpr std::size_t kMostHistoryRecords = 100'000;

/// What reading the history file gave.
struct HistoryReadResult
{
    std::vector<HistoryRecord> Records; ///< in the file's order
    /// Records older than the ones taken that were not read: the file holds more than the reader takes.
    std::size_t LeftOut = 0;
    /// A message for the user when something was skipped or the file could not be read; else empty.
    std::string Problem;
};

/// Reads the newest records, at most mostRecords of them (older lines are counted in LeftOut and named in
/// Problem); a damaged line is skipped and named in Problem. A missing file is an empty history without a
/// problem.
[[nodiscard]] HistoryReadResult ReadHistory(const std::string& path,
                                            std::size_t mostRecords = kMostHistoryRecords);
/// Appends one record as a line at the end of the file, creating it when there is none; the error for
/// the user with its reason ("No space left on device"), or empty. Only the new line can suffer from a
/// failed write: the lines before it stay.
[[nodiscard]] std::string AppendHistory(const std::string& path, const HistoryRecord& record);

/// Whether the sums of the history take in cancelled copies. They are scored over only what was heard,
/// so by default they are left out.
enum class CancelledCopies
{
    LeftOut,
    Included,
};

/// The accuracy of one day of practice, over all its copies together.
struct DayAccuracy
{
    CalendarDay Date;
    double AccuracyPercent = 0;
    int Copies = 0;
};
/// One entry per day with practice, oldest first.
[[nodiscard]] std::vector<DayAccuracy> AccuracyByDay(const std::vector<HistoryRecord>& records,
                                                     CancelledCopies cancelled = CancelledCopies::LeftOut);

/// Each character's counts over the whole history.
[[nodiscard]] std::map<unsigned char, CharacterCounts>
CountsByCharacter(const std::vector<HistoryRecord>& records,
                  CancelledCopies cancelled = CancelledCopies::LeftOut);

/// The records the sums take in: copies, not sending practice.
[[nodiscard]] inline bool Counts(const HistoryRecord& record, CancelledCopies cancelled)
{
    return !record.Sending && (!record.Cancelled || cancelled == CancelledCopies::Included);
}

} // namespace practice
