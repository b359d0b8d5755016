/*
 * Creates the Koch lesson, results and progress windows on first use and links them to the course
 * held in the application context. A finished Keyboard Copy enters through ScoreKeyboardCopy,
 * which has the course score it and then shows the results; from there the user can go on to a
 * lesson, open the progress or save the copy with its score. The typed text of the last scored
 * copy is kept beside the course's score, because saving needs both.
 */
#include "forms/PracticeWindows.h"

#include "codepage/Cp1252.h"
#include "documents/TextFile.h"
#include "forms/AppContext.h"
#include "forms/KochForm.h"
#include "forms/MainMenus.h"
#include "forms/PracticeWindowLook.h"
#include "forms/ProgressForm.h"
#include "forms/ResultsForm.h"
#include "models/PanelSounder.h"
#include "practice/CopyScore.h"
#include "practice/KochCourse.h"

#include <QAction>
#include <QMenu>
#include <QObject>

#include <functional>

namespace forms {
namespace {

// How often the next lesson's new character sounds when the learner goes on to it.
constexpr int kNewCharacterSoundings = 3;

} // namespace

// app, sounder and parent are kept by reference and must outlive this object.
PracticeWindows::PracticeWindows(AppContext& app, PanelSounder& sounder, std::function<void(int)> showTopic,
                                 std::function<void()> selectionChanged, QWidget& parent)
    : m_app(app), m_sounder(sounder), m_showTopic(std::move(showTopic)),
      m_selectionChanged(std::move(selectionChanged)), m_parent(parent)
{}

// Defined here because the unique_ptr members need the complete form types to delete them. It must
// run before parent is destroyed: the forms are also parent's Qt children, and deleting them here
// first takes them off its list.
PracticeWindows::~PracticeWindows() = default;

void PracticeWindows::BindCommands(MainMenus& menus)
{
    menus.Bind(MenuHandle::KochLesson, std::bind_front(&PracticeWindows::KochLesson1Click, this));
    menus.Bind(MenuHandle::Progress, std::bind_front(&PracticeWindows::Progress1Click, this));
}

void PracticeWindows::AddResultsItem(QMenu& menu)
{
    QAction* results = menu.addAction(QObject::tr("&Results..."));
    results->setObjectName(QStringLiteral("Results1"));
    MainMenus::SetHelpContext(*results, TResultsForm::kHelpContext);
    QObject::connect(results, &QAction::triggered, &menu, [this] { ShowLastResults(); });
    // Checked each time the menu opens, since the first score may come long after the item was
    // made.
    QObject::connect(&menu, &QMenu::aboutToShow, results,
                     [this, results] { results->setEnabled(m_app.course.LastScore().has_value()); });
}

void PracticeWindows::KochLesson1Click()
{
    if (!m_kochForm) {
        TKochForm::Actions actions{[this](int lesson) { ChooseKochLesson(lesson); },
                                   [this] { Progress1Click(); }, m_showTopic};
        m_kochForm = std::make_unique<TKochForm>(std::move(actions), &m_parent);
    }
    // The form is reused, so the current lesson is passed in at each opening; it may have been
    // changed from the results window.
    m_kochForm->Open(m_app.course.Lesson());
}

void PracticeWindows::ChooseKochLesson(int lesson)
{
    // The course writes the lesson into the shared character selection. A problem text does not
    // stop the steps below: the other windows are told first, and the warning comes after they are
    // up to date.
    const std::string problem = m_app.course.ChooseLesson(m_app.characterSelection, lesson);
    // The selection dialogs show the lesson's boxes and "Generate ... Only" marks at once, and their
    // Cancel returns to the lesson.
    m_selectionChanged();
    if (!problem.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                         problem);
}

void PracticeWindows::Progress1Click()
{
    if (!m_progressForm)
        m_progressForm = std::make_unique<TProgressForm>(m_showTopic, &m_parent);
    // Reads the history file again at each opening, so copies scored since the last one are
    // included.
    m_progressForm->ShowHistory(m_app.course.Files().HistoryFile);
    ShowPracticeWindow(*m_progressForm);
}

void PracticeWindows::ScoreKeyboardCopy(const std::vector<std::string>& sent, bool finished,
                                        const std::vector<std::string>& copyAsTyped)
{
    std::vector<std::string> copy = copyAsTyped;
    // The copy is brought to the code page of the sent text, where each character is one byte: a
    // typed é is two bytes in UTF-8 but one here, so the two can be compared position by position.
    for (std::string& line : copy)
        line = codepage::Utf8ToCp1252(line);
    const practice::ScoreOutcome outcome =
        m_app.course.Score(sent, copy, m_app.characterSelection, m_app.codeAttributes.CodeSpeed,
                           m_app.codeAttributes.CharSpeed, finished, practice::Now());
    // Leaves before m_scoredCopyAsTyped is replaced, so the typed text of the earlier scored copy
    // stays.
    if (!outcome.Scored)
        return;
    // Set before the results are shown, because that window's Save reads it.
    m_scoredCopyAsTyped = copyAsTyped;
    ShowLastResults();
    // A copy can be scored and still carry a problem; the results are shown first and the warning
    // follows.
    if (!outcome.Problem.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                         outcome.Problem);
}

void PracticeWindows::ShowLastResults()
{
    const std::optional<practice::ScoredCopy>& last = m_app.course.LastScore();
    if (!last) {
        m_app.services.messageBoxes.Show(
            platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
            "No copy has been scored yet. Switch on Options > Keyboard Copy and send a "
            "text: your copy is scored when the sending ends.");
        return;
    }
    if (!m_resultsForm) {
        TResultsForm::Actions actions{
            [this](int lesson) {
                // The lesson is chosen first, with any warning it brings, and only then is its new
                // character sounded.
                ChooseKochLesson(lesson);
                // As a Koch course introduces a character: its sign, a few times.
                m_sounder.Introduce(
                    practice::PatternOf(static_cast<unsigned char>(practice::LessonNewCharacter(lesson)),
                                        engine::CodeTable::Standard),
                    kNewCharacterSoundings);
            },
            [this] { Progress1Click(); }, [this] { SaveScoreWithCopy(); }, m_showTopic};
        m_resultsForm = std::make_unique<TResultsForm>(std::move(actions), &m_parent);
    }
    // The window is kept between scores, so the score and the offered lesson are passed in each
    // time.
    m_resultsForm->ShowScore(*last, m_app.course.OfferedLesson());
    ShowPracticeWindow(*m_resultsForm);
}

void PracticeWindows::SaveScoreWithCopy()
{
    const std::optional<practice::ScoredCopy>& last = m_app.course.LastScore();
    if (!last)
        return;
    const std::optional<std::string> path = m_app.services.fileDialogs.RunSaveDialog(
        {"Save Copy with Score As", "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|", 1, "", "txt"});
    if (!path)
        return;
    // The copy as it was typed, every character kept, then the score.
    std::vector<std::string> lines = practice::CopyWithScore(*last);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = i < m_scoredCopyAsTyped.size() ? m_scoredCopyAsTyped[i] : codepage::Cp1252ToUtf8(lines[i]);
    const documents::WriteResult written =
        documents::WriteUnicodeTextFile(*path, lines, documents::TextEncoding::Cp1252);
    if (!written.ok)
        m_app.services.messageBoxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                                         written.error);
}

} // namespace forms
