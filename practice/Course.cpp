/*
 * Ties together the current Koch lesson, the scoring of a copy and the practice history. Open
 * takes the file paths and loads the kept lesson, on which ResumeLesson, PractisedLesson and
 * OfferedLesson then depend. Score compares a copy with the sent text, keeps the result in m_last
 * and only then appends a record to the history file, so a failed write still leaves a score to
 * show or to offer the next lesson from. The free functions at the end turn a score into text.
 */
#include "practice/Course.h"

#include "codepage/Cp1252.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace practice {
namespace {

/// The user's folders for the course may not exist before its first file is written; why one could not
/// be made, or empty.
std::string MakeFolderOf(const std::string& path)
{
    // With an error_code, create_directories reports a failure instead of throwing it; folders
    // that already exist are no error.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return error ? error.message() : std::string();
}

} // namespace

LocalMoment Now()
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: a tm_year of 100 with a tm_mon of 0 gives year
    // 2000, month 1.
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min};
}

std::string Course::Open(const PracticeFiles& files)
{
    m_files = files;
    // Cleared before the early return, so that opening without a lesson file leaves no lesson from
    // an earlier Open.
    m_lesson.reset();
    if (m_files.LessonFile.empty())
        return {};
    LessonFileResult read = ReadLessonFile(m_files.LessonFile);
    m_lesson = read.Lesson;
    return read.Error;
}

void Course::ResumeLesson(generation::CharacterSelection& selection) const
{
    if (m_lesson)
        ApplyLesson(selection, *m_lesson);
}

std::string Course::ChooseLesson(generation::CharacterSelection& selection, int lesson)
{
    // The lesson takes effect in the selection and in m_lesson before anything is written, so a
    // failed write costs only its being remembered.
    ApplyLesson(selection, lesson);
    m_lesson = lesson;
    if (m_files.LessonFile.empty())
        return {};
    (void)MakeFolderOf(m_files.LessonFile); // a failure shows in the write that follows
    if (std::string error = WriteLessonFile(m_files.LessonFile, lesson); !error.empty())
        return "Koch lesson " + std::to_string(lesson) +
               " is in use, but it could not be kept for the next start.\r\n" + error;
    return {};
}

std::optional<int> Course::PractisedLesson(const generation::CharacterSelection& selection) const
{
    // The selection is compared afresh at each call: once the user changes it, the practice no
    // longer counts as the lesson's, though m_lesson stays set.
    if (m_lesson && IsLessonSelection(selection, *m_lesson))
        return m_lesson;
    return std::nullopt;
}

std::string Course::PracticeName(const generation::CharacterSelection& selection) const
{
    // The lesson is asked for first, because it works through the custom selection and the
    // CustomActive test below could otherwise hide its number.
    if (const auto lesson = PractisedLesson(selection))
        return "Koch lesson " + std::to_string(*lesson);
    if (selection.BarredOnly)
        return "Barred characters";
    if (selection.CustomActive)
        return "Custom selection";
    return "Group selection";
}

ScoreOutcome Course::Score(const std::vector<std::string>& sent, const std::vector<std::string>& copy,
                           const generation::CharacterSelection& selection, int codeSpeed, int charSpeed,
                           bool finished, const LocalMoment& when)
{
    // A code set without a table of its own is scored under the Standard table.
    const engine::CodeTable table =
        engine::CodeTableForCodeSet(selection.CodeSet).value_or(engine::CodeTable::Standard);
    CopyScore score = ScoreCopy(sent, copy, table);
    // Returns before m_last is touched, so the previous score stays the last one.
    if (score.Empty())
        return {false, {}};
    // The lesson and the practice name are worked out now and stored, as the selection may change
    // while the score is still in use. The local score is moved from here, which is why the
    // history record below is built from m_last.
    ScoredCopy scored{std::move(score),
                      table,
                      sent,
                      copy,
                      codeSpeed,
                      charSpeed,
                      finished,
                      PractisedLesson(selection),
                      PracticeName(selection),
                      when};
    m_last = std::move(scored);
    if (m_files.HistoryFile.empty())
        return {true, {}};
    if (const std::string reason = MakeFolderOf(m_files.HistoryFile); !reason.empty())
        return {true, "The score could not be added to the practice history \"" +
                          codepage::PathForMessage(m_files.HistoryFile) +
                          "\".\r\nIts folder could not be made: " + reason + "."};
    const HistoryRecord record = RecordOf(m_last->Score, when.Date, when.Hour, when.Minute, m_last->Practice,
                                          codeSpeed, charSpeed, !finished);
    return {true, AppendHistory(m_files.HistoryFile, record)};
}

std::optional<int> Course::OfferedLesson() const
{
    // The offer holds only while the scored lesson is still the current one: after a copy of
    // lesson 5, choosing lesson 6 withdraws it.
    if (!m_last || !m_last->Lesson || !m_lesson || *m_last->Lesson != *m_lesson)
        return std::nullopt;
    if (!OffersNextLesson(*m_last->Lesson, m_last->Score.AccuracyPercent(), m_last->Finished))
        return std::nullopt;
    return *m_last->Lesson + 1;
}

std::string AccuracyText(double percent)
{
    return AccuracyFigure(percent) + " %";
}

// The accuracy counts extras in its divisor, while the closing figure does not: 8 correct, 1
// missed, 1 wrong and 2 extra give 8 of 12, shown as "66.6 %", but "of 10 sent".
std::string ScoreSummary(const CopyScore& score)
{
    return AccuracyText(score.AccuracyPercent()) + ": " + std::to_string(score.Correct) + " correct, " +
           std::to_string(score.Missed) + " missed, " + std::to_string(score.Wrong) + " wrong, " +
           std::to_string(score.Extra) + " extra of " + std::to_string(score.SentCharacters()) + " sent";
}

std::vector<std::string> CopyWithScore(const ScoredCopy& scored)
{
    std::vector<std::string> lines = scored.Copy;
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", scored.When.Date.Year,
                  scored.When.Date.Month, scored.When.Date.Day, scored.When.Hour, scored.When.Minute);
    lines.push_back("");
    lines.push_back("----- Score -----");
    lines.push_back("Accuracy " + ScoreSummary(scored.Score));
    lines.push_back("Sent at " + std::to_string(scored.CodeSpeed) + " wpm, characters at " +
                    std::to_string(scored.CharSpeed) + " wpm; " + scored.Practice + "; " + when +
                    (scored.Finished ? "" : "; cancelled"));
    // The table kept with the score is used, not the one selected now, so the patterns are those
    // the copy was scored under.
    const std::vector<TroubleCharacter> trouble = MostMissed(scored.Score, scored.Table, kMostMissedListed);
    if (!trouble.empty()) {
        lines.push_back("Most missed or confused:");
        for (const TroubleCharacter& t : trouble) {
            // An H missed once and copied wrongly twice in 9, mostly as S, reads "  H  ....
            // missed 1, wrong 2 of 9, taken for S ...".
            std::string line = "  " + std::string(1, static_cast<char>(t.Character)) + "  " + t.Pattern +
                               "  missed " + std::to_string(t.Missed) + ", wrong " + std::to_string(t.Wrong) +
                               " of " + std::to_string(t.Sent);
            if (t.ConfusedWith != 0)
                line += ", taken for " + std::string(1, static_cast<char>(t.ConfusedWith)) + " " +
                        PatternOf(t.ConfusedWith, scored.Table);
            lines.push_back(line);
        }
    }
    lines.push_back("Sent:");
    lines.insert(lines.end(), scored.Sent.begin(), scored.Sent.end());
    return lines;
}

} // namespace practice
