#include "startup/OptionsCommands.h"

#include "documents/DocumentFileName.h"
#include "engine/TimingModel.h"

#include <QSettings>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace startup {

namespace {

std::string InFolder(const std::string& folder, std::string_view name)
{
    // An empty folder gives the bare name, which then refers to the current directory.
    if (folder.empty())
        return std::string(name);
    return (std::filesystem::path(folder) / std::string(name)).string();
}

std::string FolderOf(const std::string& path)
{
    // The folder is made absolute so that it stays right if the current directory changes:
    // "vntlw.def" read in /work gives "/work". With an error code, a failure falls back to the
    // path's own directory part instead of throwing.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? documents::DirectoryPart(path) : absolute.parent_path().string();
}

} // namespace

OptionsCommands::OptionsCommands(forms::AppContext& app, options::OptionsWindows& windows,
                                 documents::DocumentCommands& documents, std::string configurationFolder)
    : m_app(app), m_windows(windows), m_documents(documents),
      m_configurationFolder(std::move(configurationFolder))
{}

std::string UserFolder(const char* variable, std::string_view underHome)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return (std::filesystem::path(home) / std::string(underHome)).string();
    return {};
}

void KeepLibrariesToTheXdgRule()
{
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '/')
            ::unsetenv(variable);
    }
    if (!OptionsCommands::DefaultConfigurationFolder().empty())
        return;
    // A folder inside a device cannot be made, not even by root: the settings' writes fail, silently.
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

std::string OptionsCommands::DefaultConfigurationFolder()
{
    const std::string base = UserFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base + "/vantrel";
}

options::OptionsState OptionsCommands::CurrentOptions() const
{
    return {m_app.characterSelection, m_app.codeAttributes, m_windows.DurationsEdited(),
            m_windows.CurrentWindowSettings()};
}

bool OptionsCommands::Load(const std::string& path, bool quietWhenUnopened, std::string* whyUnopened)
{
    options::OptionsState state = CurrentOptions();
    const options::OptionsReadResult read = options::ReadOptionsFile(path, state);
    if (!read.opened) {
        if (!quietWhenUnopened)
            ShowError(read.error);
        if (whyUnopened != nullptr)
            *whyUnopened = read.error;
        return false;
    }
    // What was read before a bad line takes effect, as the message says.
    m_app.characterSelection = state.selection;
    m_app.codeAttributes = state.attributes;
    m_windows.SetDurationsEdited(state.durationsEdited);
    m_windows.ApplyWindowSettings(state.windows, read.windowsPlaced);
    m_windows.SelectionLoaded();
    m_settingsFolder = FolderOf(path);
    if (!read.error.empty())
        ShowError(read.error);
    return true;
}

namespace {

// Missing altogether, which is no reason to say anything; a link that leads nowhere is there.
bool Missing(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

} // namespace

void OptionsCommands::ReadDefaultOptions()
{
    const std::string here(options::kDefaultOptionsFileName);
    std::string whyNotHere;
    if (Load(here, true, &whyNotHere))
        return;
    const std::string configured = m_configurationFolder.empty()
                                       ? std::string()
                                       : InFolder(m_configurationFolder, options::kDefaultOptionsFileName);
    std::string whyNotConfigured;
    const bool loaded = !configured.empty() && Load(configured, true, &whyNotConfigured);
    // A file that is there but cannot be read is passed over, but never silently: the user would not
    // know which settings are in effect.
    if (!Missing(here))
        ShowWarning(whyNotHere + (loaded ? "\r\nThe options were read from \"" + configured + "\" instead."
                                         : std::string("\r\nThe program starts with its standard options.")));
    if (!loaded && !configured.empty() && !Missing(configured))
        ShowWarning(whyNotConfigured);
}

void OptionsCommands::LoadOptions1Click()
{
    if (!m_documents.Open1Click(documents::FileTarget::OptionsFile))
        return;
    (void)Load(m_documents.OptionsFileName(), false);
}

namespace {

/// The folders made so that the Save dialog can open in the configuration folder (it cannot start in one
/// that does not exist); taken away again, when still empty, unless a file was written into them.
class FoldersForTheDialog
{
public:
    explicit FoldersForTheDialog(const std::string& folder)
    {
        if (folder.empty())
            return;
        std::error_code error;
        for (std::filesystem::path missing = folder;
             !missing.empty() && !std::filesystem::exists(missing, error) && missing != missing.parent_path();
             missing = missing.parent_path())
            m_made.push_back(missing);
        std::filesystem::create_directories(folder, m_error);
    }
    ~FoldersForTheDialog()
    {
        if (m_kept)
            return;
        std::error_code ignored;
        for (const std::filesystem::path& folder : m_made) // the deepest first; a folder not empty stays
            std::filesystem::remove(folder, ignored);
    }
    FoldersForTheDialog(const FoldersForTheDialog&) = delete;
    FoldersForTheDialog& operator=(const FoldersForTheDialog&) = delete;

    void Keep() { m_kept = true; }
    /// Why the folder could not be made; none when it is there.
    [[nodiscard]] const std::error_code& Error() const { return m_error; }

private:
    std::vector<std::filesystem::path> m_made;
    std::error_code m_error;
    bool m_kept = false;
};

} // namespace

void OptionsCommands::SaveOptions1Click()
{
    std::string folder = m_settingsFolder.empty() ? m_configurationFolder : m_settingsFolder;
    if (folder.empty() && !m_toldNoConfigurationFolder) {
        m_toldNoConfigurationFolder = true;
        m_app.services.messageBoxes.Show(
            platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
            "There is no configuration folder to keep the options in: HOME is not set and XDG_CONFIG_HOME is "
            "not an absolute path.\r\nChoose where to save them; at start the options are read from "
            "\"vntlw.def\" in the current folder.");
    }
    // The configuration folder stays only when the options file goes into it; a cancelled dialog leaves
    // nothing behind.
    FoldersForTheDialog made(folder == m_configurationFolder ? folder : std::string());
    m_documents.SetOptionsFileName(InFolder(folder, options::kDefaultOptionsFileName));
    if (m_documents.Save1Click(documents::FileTarget::OptionsFile))
        return;
    const std::string path = m_documents.OptionsFileName();
    if (made.Error() && FolderOf(path) == FolderOf(InFolder(folder, options::kDefaultOptionsFileName))) {
        ShowError("Could not create folder \"" + folder + "\".\r\n" + made.Error().message() +
                  ".\r\nThe options were not saved.");
        return;
    }
    const documents::WriteResult written = options::WriteOptionsFile(path, CurrentOptions());
    if (!written.ok) {
        ShowError(written.error);
        return;
    }
    if (FolderOf(path) == FolderOf(InFolder(folder, options::kDefaultOptionsFileName)))
        made.Keep();
    m_settingsFolder = FolderOf(path);
}

void OptionsCommands::ShowError(const std::string& text)
{
    m_app.services.messageBoxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0, text);
}

void OptionsCommands::ShowWarning(const std::string& text)
{
    m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0, text);
}

} // namespace startup
