#pragma once

#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"
#include "practice/CopyScore.h"
#include "practice/History.h"
#include "practice/KochCourse.h"

#include <optional>
#include <string>
#include <vector>

namespace practice {

/// Where the course keeps what lasts between runs. An empty path keeps nothing there.
struct PracticeFiles
{
    std::string LessonFile;  ///< the current Koch lesson, beside the options file
    std::string HistoryFile; ///< one line per scored copy
};

/// A local moment, to the minute.
struct LocalMoment
{
    CalendarDay Date;
    int Hour = 0;
    int Minute = 0;
};
/// The local time now.
[[nodiscard]] LocalMoment Now();

/// A copy scored at the end of a sending, with what it was scored against.
struct ScoredCopy
{
    CopyScore Score;
    engine::CodeTable Table = engine::CodeTable::Standard;
    std::vector<std::string> Sent; ///< what had been sent when the sending ended
    std::vector<std::string> Copy; ///< the copy as it stood then
    int CodeSpeed = 0;
    int CharSpeed = 0;
    bool Finished = false;     ///< sent to its end, not cancelled
    std::optional<int> Lesson; ///< the Koch lesson practised, if the selection was the lesson's
    std::string Practice;      ///< as the history names it
    LocalMoment When;
};

/// What scoring a copy gave.
struct ScoreOutcome
{
    bool Scored = false; ///< false: nothing that could be scored was sent, and nothing changed
    std::string Problem; ///< for the user: the history could not be written (the score is kept all the same)
};

/// The learner's course: the current Koch lesson, the last scored copy and the practice history.
class Course
{
public:
    /// Reads the lesson file; the message for the user when it is there but unusable, else empty.
    [[nodiscard]] std::string Open(const PracticeFiles& files);
    [[nodiscard]] const PracticeFiles& Files() const { return m_files; }

    /// Puts the lesson read by Open in force again, as it was when the program last ended: the custom
    /// selection becomes its characters. Nothing without a kept lesson.
    void ResumeLesson(generation::CharacterSelection& selection) const;
    /// The lesson chosen last (kept between runs), if any.
    [[nodiscard]] std::optional<int> Lesson() const { return m_lesson; }
    /// Makes lesson the current one, sets the custom selection to its characters and keeps the lesson;
    /// the message for the user when it could not be kept, else empty.
    [[nodiscard]] std::string ChooseLesson(generation::CharacterSelection& selection, int lesson);
    /// The current lesson while the selection is still its own.
    [[nodiscard]] std::optional<int> PractisedLesson(const generation::CharacterSelection& selection) const;

    /// Scores a copy against the text sent, makes it the last score and adds it to the history; nothing
    /// when nothing that could be scored was sent.
    [[nodiscard]] ScoreOutcome Score(const std::vector<std::string>& sent,
                                     const std::vector<std::string>& copy,
                                     const generation::CharacterSelection& selection, int codeSpeed,
                                     int charSpeed, bool finished, const LocalMoment& when);
    /// The last scored copy of this run.
    [[nodiscard]] const std::optional<ScoredCopy>& LastScore() const { return m_last; }
    /// The last score offers the next Koch lesson.
    [[nodiscard]] std::optional<int> OfferedLesson() const;

    /// What the history calls the practice of a selection.
    [[nodiscard]] std::string PracticeName(const generation::CharacterSelection& selection) const;

private:
    PracticeFiles m_files;
    std::optional<int> m_lesson;
    std::optional<ScoredCopy> m_last;
};

/// The copy followed by its score, as lines of a text file: the copy unchanged, then the accuracy, the
/// counts, the speeds, the troublesome characters with their patterns, and the text that was sent.
[[nodiscard]] std::vector<std::string> CopyWithScore(const ScoredCopy& scored);

/// One line that sums the score up: "93.5 %: 47 correct, 2 missed, 1 wrong, 0 extra of 50 sent".
[[nodiscard]] std::string ScoreSummary(const CopyScore& score);
/// The accuracy as shown, with its sign: AccuracyFigure and " %".
[[nodiscard]] std::string AccuracyText(double percent);

} // namespace practice
