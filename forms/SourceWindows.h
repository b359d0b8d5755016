#pragma once

#include "documents/DocumentCommands.h"
#include "sources/SourceSettings.h"
#include "sources/WeakCharacters.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace forms {

class AppContext;
class MainMenus;
class TPracticeTextForm;
class TSprintForm;

/// The practice-text sources and the callsign sprint: the Practice Text dialog with the settings it keeps,
/// the page File > New makes from them, and the Callsign Sprint window. Each window is made at its first
/// opening and kept.
class SourceWindows
{
public:
    /// mayPlay tells whether the sprint may sound (not while a text is sent); showTopic shows a help topic;
    /// parent owns the windows.
    SourceWindows(AppContext& app, std::function<bool()> mayPlay, std::function<void(int)> showTopic,
                  QWidget& parent);
    ~SourceWindows();

    /// Practice Text... of Options > Code Generation and Callsign Sprint... of Translate.
    void BindCommands(MainMenus& menus);

    /// Options > Code Generation > Practice Text...: the source of File > New's page.
    void PracticeText1Click();
    /// Translate > Callsign Sprint...: the sprint's window.
    void CallsignSprint1Click();

    /// New draws random groups of the character selection (and so needs one): the source is groups.
    [[nodiscard]] bool DrawsGroups();
    /// New's page from the source in force into into (its lines after the page emptied); what New tells
    /// the user when nothing can be made. A page that fell back to groups, or a word list with lines it
    /// skipped, is said in an information box.
    [[nodiscard]] documents::GenerationResult Generate(documents::TextLines& into,
                                                       const std::string& fontName);

    /// The settings in force (read from their file at the first use).
    [[nodiscard]] const sources::SourceSettings& Settings();
    /// OK of the Practice Text dialog: the settings in force, kept for the next start.
    void Confirm(const sources::SourceSettings& settings);
    /// The weak-character table for the characters in practice now: the Koch lesson's, or the Koch order's.
    [[nodiscard]] std::vector<sources::CharacterWeight> Weights() const;

    [[nodiscard]] TPracticeTextForm* PracticeTextForm() const { return m_practiceTextForm.get(); }
    [[nodiscard]] TSprintForm* SprintForm() const { return m_sprintForm.get(); }

private:
    /// A file beside the lesson file (the configuration folder) or beside the history (the data folder);
    /// empty when that folder is not known.
    [[nodiscard]] std::string ConfigFile(const char* name) const;
    [[nodiscard]] std::string DataFile(const char* name) const;
    [[nodiscard]] std::optional<std::string_view> LessonCharacters() const;

    AppContext& m_app;
    std::function<bool()> m_mayPlay;
    std::function<void(int)> m_showTopic;
    QWidget& m_parent;
    std::optional<sources::SourceSettings> m_settings;
    std::unique_ptr<TPracticeTextForm> m_practiceTextForm;
    std::unique_ptr<TSprintForm> m_sprintForm;
};

} // namespace forms
