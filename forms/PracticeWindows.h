#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace forms {

class AppContext;
class MainMenus;
class PanelSounder;
class TKochForm;
class TProgressForm;
class TResultsForm;

/// The practice windows: the Koch lessons, the results of a scored copy and the progress over the days,
/// with the scoring of a Keyboard Copy and the saving of the copy with its score. Each window is made at
/// its first opening and kept.
class PracticeWindows
{
public:
    /// sounder sounds a new lesson's character; showTopic shows a help topic; selectionChanged tells the
    /// selection's windows and marks that a lesson replaced the selection; parent owns the windows.
    PracticeWindows(AppContext& app, PanelSounder& sounder, std::function<void(int)> showTopic,
                    std::function<void()> selectionChanged, QWidget& parent);
    ~PracticeWindows();

    /// Koch Lesson... and Progress... of Options > Code Generation.
    void BindCommands(MainMenus& menus);
    /// Adds Results... to a popup menu (the copy window's), enabled while there is a score to show.
    void AddResultsItem(QMenu& menu);

    /// Options > Code Generation > Koch Lesson...: the lessons of the Koch course, the current one chosen.
    void KochLesson1Click();
    /// Makes a Koch lesson the custom selection and the current lesson, kept for the next start.
    void ChooseKochLesson(int lesson);
    /// Options > Code Generation > Progress...: accuracy over the days and per character.
    void Progress1Click();
    /// Scores the Keyboard Copy window's copy (UTF-8 lines, as the window holds them) against what a text
    /// sending sent (code page 1252), adds it to the history and shows the results. The copy is not
    /// changed.
    void ScoreKeyboardCopy(const std::vector<std::string>& sent, bool finished,
                           const std::vector<std::string>& copyAsTyped);
    /// Shows the last score again; says so when there is none yet.
    void ShowLastResults();
    /// The results window's Save: the copy, unchanged, followed by its score, into a text file.
    void SaveScoreWithCopy();

    /// The windows once they have been opened, else nullptr.
    [[nodiscard]] TKochForm* KochForm() const { return m_kochForm.get(); }
    [[nodiscard]] TResultsForm* ResultsForm() const { return m_resultsForm.get(); }
    [[nodiscard]] TProgressForm* ProgressForm() const { return m_progressForm.get(); }

private:
    AppContext& m_app;
    PanelSounder& m_sounder;
    std::function<void(int)> m_showTopic;
    std::function<void()> m_selectionChanged;
    QWidget& m_parent;
    std::unique_ptr<TKochForm> m_kochForm;
    std::unique_ptr<TResultsForm> m_resultsForm;
    std::unique_ptr<TProgressForm> m_progressForm;
    /// The last scored copy as it was typed, for saving it with its score.
    std::vector<std::string> m_scoredCopyAsTyped;
};

} // namespace forms
