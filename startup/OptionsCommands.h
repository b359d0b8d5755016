#pragma once

#include "documents/DocumentCommands.h"
#include "forms/AppContext.h"
#include "options/OptionsFile.h"
#include "options/WindowSettings.h"

#include <string>

namespace startup {

/// Options > Load Options and Save Options, and the default options file at start-up. The values go to
/// and come from the program-wide records and, through options::OptionsWindows, the windows.
class OptionsCommands
{
public:
    /// configurationFolder: where the user's settings live when the current directory has none.
    OptionsCommands(forms::AppContext& app, options::OptionsWindows& windows,
                    documents::DocumentCommands& documents, std::string configurationFolder);

    /// Start-up: reads "vntlw.def" from the current directory, or when there is none there from the
    /// configuration folder. No message when neither file is there; one that is there but cannot be read is
    /// reported once, with the file that was read instead; a bad line is reported, and the values read
    /// before it stay.
    void ReadDefaultOptions();
    /// Load Options: the Open dialog, then the chosen file's options.
    void LoadOptions1Click();
    /// Save Options: the Save As dialog on "vntlw.def" in the folder the settings came from (else the
    /// configuration folder, made only when the file is written there), then the file. Without either,
    /// the user is told once that there is no configuration folder, and the dialog starts in the current
    /// folder.
    void SaveOptions1Click();

    /// The options as the program holds them now.
    [[nodiscard]] options::OptionsState CurrentOptions() const;
    /// The folder of the options file last read or written; empty when none.
    [[nodiscard]] const std::string& SettingsFolder() const { return m_settingsFolder; }

    /// The desktop's per-user configuration folder for this program: "vantrel" in $XDG_CONFIG_HOME when
    /// that is an absolute path (a relative one is ignored), else in $HOME/.config; empty when HOME is
    /// not an absolute path either, so that nothing is written to a folder the user never chose.
    [[nodiscard]] static std::string DefaultConfigurationFolder();

private:
    /// Reads path into the current values; true when it could be opened. An error is shown unless
    /// quietWhenUnopened and the file could not be opened; whyUnopened, when given, then gets it.
    bool Load(const std::string& path, bool quietWhenUnopened, std::string* whyUnopened = nullptr);
    void ShowError(const std::string& text);
    void ShowWarning(const std::string& text);

    forms::AppContext& m_app;
    options::OptionsWindows& m_windows;
    documents::DocumentCommands& m_documents;
    std::string m_configurationFolder;
    std::string m_settingsFolder;
    bool m_toldNoConfigurationFolder = false;
};

/// A per-user folder by the XDG rule: the variable's value when it is an absolute path, else underHome
/// in $HOME when HOME is absolute, else empty (there is none).
[[nodiscard]] std::string UserFolder(const char* variable, std::string_view underHome);

/// Makes the libraries follow the same rule, before they read the environment: a relative XDG folder
/// variable is removed (it would be taken relative to the current directory), and without any
/// configuration folder the windowing library's own settings (the file dialogs' history) are written
/// nowhere rather than to "/.config".
void KeepLibrariesToTheXdgRule();

} // namespace startup
