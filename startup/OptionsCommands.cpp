/*
 * Moves the options between a file and the running program. Loading fills a copy of the current
 * state from the file, then writes it back to the shared records and the windows; saving collects
 * the same state and writes it out. Both remember the file's folder, which decides where the next
 * save dialog starts.
 */
#include "startup/OptionsCommands.h"

#include "documents/DocumentFileName.h"
#include "engine/TimingModel.h"

#include <QStandardPaths>

#include <filesystem>
#include <system_error>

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

OptionsCommands::OptionsCommands(forms::AppContext& app, forms::OptionsWindows& windows,
                                 documents::DocumentCommands& documents, std::string configurationFolder)
    : m_app(app), m_windows(windows), m_documents(documents),
      m_configurationFolder(std::move(configurationFolder))
{}

std::string OptionsCommands::DefaultConfigurationFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QString(base + QStringLiteral("/vantrel")).toStdString();
}

OptionsState OptionsCommands::CurrentOptions() const
{
    return {m_app.characterSelection, m_app.codeAttributes, m_windows.DurationsEdited(),
            m_windows.CurrentWindowSettings()};
}

bool OptionsCommands::Load(const std::string& path, bool quietWhenUnopened)
{
    // Starts from the current values because the whole state is written back below.
    OptionsState state = CurrentOptions();
    const OptionsReadResult read = ReadOptionsFile(path, state);
    if (!read.opened) {
        if (!quietWhenUnopened)
            ShowError(read.error);
        return false;
    }
    // What was read before a bad line takes effect, as the message says.
    m_app.characterSelection = state.selection;
    m_app.codeAttributes = state.attributes;
    m_windows.SetDurationsEdited(state.durationsEdited);
    m_windows.ApplyWindowSettings(state.windows, read.windowsPlaced);
    m_windows.SelectionLoaded();
    // Remembered even after a bad line, since the file did open.
    m_settingsFolder = FolderOf(path);
    if (!read.error.empty())
        ShowError(read.error);
    // A file with a bad line still counts as loaded, so at start-up the configuration folder is
    // not tried after it.
    return true;
}

void OptionsCommands::ReadDefaultOptions()
{
    if (Load(std::string(kDefaultOptionsFileName), true))
        return;
    if (!m_configurationFolder.empty())
        (void)Load(InFolder(m_configurationFolder, kDefaultOptionsFileName), true);
}

void OptionsCommands::LoadOptions1Click()
{
    if (!m_documents.Open1Click(documents::FileTarget::OptionsFile))
        return;
    (void)Load(m_documents.OptionsFileName(), false);
}

void OptionsCommands::SaveOptions1Click()
{
    std::string folder = m_settingsFolder;
    // Without a folder from an earlier load or save, the configuration folder is used; if that is
    // empty too, the name stays relative.
    if (folder.empty() && !m_configurationFolder.empty()) {
        folder = m_configurationFolder;
        // So that the dialog can open there; when it cannot be made the dialog starts where it can.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    m_documents.SetOptionsFileName(InFolder(folder, kDefaultOptionsFileName));
    // Here true means leave without writing, the reverse of the Open1Click test above.
    if (m_documents.Save1Click(documents::FileTarget::OptionsFile))
        return;
    const std::string path = m_documents.OptionsFileName();
    const documents::WriteResult written = WriteOptionsFile(path, CurrentOptions());
    if (!written.ok) {
        ShowError(written.error);
        return;
    }
    // Updated after a successful write, so a failed save leaves the earlier folder in place.
    m_settingsFolder = FolderOf(path);
}

void OptionsCommands::ShowError(const std::string& text)
{
    m_app.services.messageBoxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0, text);
}

} // namespace startup
