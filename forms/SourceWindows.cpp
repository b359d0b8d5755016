/*
 * Connects the practice text and callsign sprint menu commands to their windows, and makes
 * practice pages from the chosen source. The source settings are read from a file when first
 * needed, then kept in memory; the practice text window hands changes back through Confirm, and
 * Generate uses them for the next page. Lesson, character selection and history are taken afresh
 * from the application context for each page. Both windows are made on their first click and
 * reused, and their callbacks hold this object, so it must outlive them.
 */
#include "forms/SourceWindows.h"

#include "codepage/Cp1252.h"
#include "forms/AppContext.h"
#include "forms/MainMenus.h"
#include "forms/PracticeTextForm.h"
#include "forms/SprintForm.h"
#include "generation/Generator.h"
#include "practice/History.h"
#include "practice/KochCourse.h"
#include "sources/PracticePage.h"

#include <random>

namespace forms {

namespace {

// Replaces the file name in a path and keeps its folder. With "cfg/koch.txt" the slash is at 3, so
// the first 4 characters, "cfg/", go before the name. A path without a slash gives the bare name;
// an empty path stays empty, which callers take as having no file.
std::string Beside(const std::string& file, const char* name)
{
    if (file.empty())
        return {};
    const std::size_t slash = file.rfind('/');
    return (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + name;
}

std::uint64_t FreshSeed()
{
    std::random_device device;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined; the
    // first draw fills the high half, the second the low half.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

SourceWindows::SourceWindows(AppContext& app, std::function<bool()> mayPlay,
                             std::function<void(int)> showTopic, QWidget& parent)
    : m_app(app), m_mayPlay(std::move(mayPlay)), m_showTopic(std::move(showTopic)), m_parent(parent)
{}

SourceWindows::~SourceWindows() = default;

void SourceWindows::BindCommands(MainMenus& menus)
{
    menus.Bind(MenuHandle::PracticeText, std::bind_front(&SourceWindows::PracticeText1Click, this));
    menus.Bind(MenuHandle::CallsignSprint, std::bind_front(&SourceWindows::CallsignSprint1Click, this));
}

std::string SourceWindows::ConfigFile(const char* name) const
{
    return Beside(m_app.course.Files().LessonFile, name);
}

std::string SourceWindows::DataFile(const char* name) const
{
    return Beside(m_app.course.Files().HistoryFile, name);
}

// Reads the file on the first call only, so that call may show a message. With no path the default
// settings are used.
const sources::SourceSettings& SourceWindows::Settings()
{
    if (!m_settings) {
        const std::string path = ConfigFile("practice-source.txt");
        sources::SettingsRead<sources::SourceSettings> read;
        if (!path.empty())
            read = sources::ReadSourceSettings(path);
        // Stored before any message is shown, so a problem is reported once and a call made while
        // the box is open doesn't read the file again.
        m_settings = read.Value;
        if (!read.Problem.empty())
            m_app.services.messageBoxes.Show(platform::MessageKind::Information,
                                             platform::MessageButtons::OkHelp,
                                             TPracticeTextForm::kHelpContext, read.Problem);
    }
    return *m_settings;
}

void SourceWindows::Confirm(const sources::SourceSettings& settings)
{
    // Memory is updated first, so the new settings apply to this run even when there is no path or
    // the write fails.
    m_settings = settings;
    const std::string path = ConfigFile("practice-source.txt");
    if (path.empty())
        return;
    if (const std::string error = sources::WriteSourceSettings(path, settings); !error.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::OkHelp,
                                         TPracticeTextForm::kHelpContext, error);
}

// Gives a value only while the selection still matches the current lesson; without a lesson, or
// with another selection, it is empty.
std::optional<std::string_view> SourceWindows::LessonCharacters() const
{
    const std::optional<int> lesson = m_app.course.Lesson();
    if (lesson && practice::IsLessonSelection(m_app.characterSelection, *lesson))
        return practice::LessonCharacters(*lesson);
    return std::nullopt;
}

std::vector<sources::CharacterWeight> SourceWindows::Weights() const
{
    const std::string& historyFile = m_app.course.Files().HistoryFile;
    const practice::HistoryReadResult history =
        historyFile.empty() ? practice::HistoryReadResult{}
                            : practice::ReadHistory(historyFile, sources::kWeightedHistoryLines);
    // Outside a lesson the whole Koch order is weighed instead.
    return sources::WeakCharacterWeights(history.Records, LessonCharacters().value_or(practice::kKochOrder));
}

// Goes through Settings, so it can trigger the first read and its message.
bool SourceWindows::DrawsGroups()
{
    return Settings().Kind == sources::SourceKind::Groups;
}

// On failure the target text is left untouched and the reason is returned. On success any notice
// is shown here and the returned message is empty.
documents::GenerationResult SourceWindows::Generate(documents::TextLines& into, const std::string& fontName)
{
    const sources::SourceSettings& settings = Settings();
    std::string listProblem;
    const std::vector<std::string> words = settings.Kind == sources::SourceKind::Words
                                               ? sources::ChosenWords(settings, listProblem)
                                               : std::vector<std::string>{};
    sources::PageRequest request;
    request.Kind = settings.Kind;
    request.Style = settings.Style;
    // Only a pointer is stored, so the word list must live until MakePage returns.
    request.Words = &words;
    request.LessonCharacters = LessonCharacters();
    request.Selection = &m_app.characterSelection;
    request.FontName = fontName;
    // Groups keep the seed of the time of day, so that their pages are drawn exactly as before.
    request.Seed = settings.Kind == sources::SourceKind::Groups
                       ? generation::SeedFromTimeOfDay(generation::LocalTimeOfDay())
                       : FreshSeed();
    // A Koch lesson's page brings its new character more often, and weak characters when asked for.
    request.Emphases.push_back(practice::KochEmphasis(m_app.characterSelection, m_app.course.Lesson()));
    // The weak character emphases are added after the lesson's own, which stays in the list. The
    // history is read again for each page, so recent results count.
    if (settings.WeakCharacters) {
        const std::vector<generation::Emphasis> weak = sources::WeightEmphases(Weights());
        request.Emphases.insert(request.Emphases.end(), weak.begin(), weak.end());
    }
    const sources::PageResult page = sources::MakePage(request);
    // The page's own notice takes precedence; the word list problem is the fallback explanation.
    if (!page.Generated)
        return {false, page.Notice.empty() ? listProblem : page.Notice};
    into.Fill(page.Lines);
    std::string notice = page.Notice;
    // Both messages go into one box, with a blank line between them only when there are two.
    if (!listProblem.empty())
        notice += (notice.empty() ? "" : "\r\n\r\n") + listProblem;
    if (!notice.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Information, platform::MessageButtons::OkHelp,
                                         TPracticeTextForm::kHelpContext, notice);
    return {true, {}};
}

void SourceWindows::PracticeText1Click()
{
    if (!m_practiceTextForm) {
        m_practiceTextForm = std::make_unique<TPracticeTextForm>(
            TPracticeTextForm::Actions{std::bind_front(&SourceWindows::Confirm, this),
                                       [this](const std::string& current) {
                                           platform::FileDialogSettings dialog;
                                           dialog.title = "Word List";
                                           dialog.filter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|";
                                           dialog.fileName = current;
                                           dialog.keepFolder = true;
                                           return m_app.services.fileDialogs.RunOpenDialog(dialog);
                                       },
                                       std::bind_front(&SourceWindows::Weights, this), m_showTopic},
            &m_parent);
    }
    // The current settings are passed at each opening, so a reused window doesn't depend on what
    // it showed before.
    m_practiceTextForm->Open(Settings());
}

void SourceWindows::CallsignSprint1Click()
{
    // The two file paths are worked out only when the window is made; later clicks reuse them.
    if (!m_sprintForm) {
        m_sprintForm = std::make_unique<TSprintForm>(
            m_app,
            TSprintForm::Hooks{ConfigFile("sprint-settings.txt"), DataFile("sprint-scores.txt"), m_mayPlay,
                               [] { return practice::Now(); }, [] { return FreshSeed(); }, m_showTopic},
            &m_parent);
    }
    m_sprintForm->Open();
}

} // namespace forms
