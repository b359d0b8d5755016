#pragma once

#include "forms/AppContext.h"
#include "forms/Titleunt.h"
#include "forms/VNTLMain.h"
#include "startup/CommandLine.h"
#include "startup/Memo1Lines.h"
#include "startup/OptionsCommands.h"

#include "practice/Course.h"

#include "platform/qt/TerminationSignals.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace startup {

/// What start-up takes from outside.
struct StartupSettings
{
    /// The command line's parameters, without the program's name, as the bytes the shell passed: a file
    /// name need not be valid UTF-8.
    std::vector<std::string> parameters;
    /// How long the title window stays up without a click.
    std::chrono::milliseconds titleTime = forms::TTitleForm::kShowTime;
    /// Ends the program as soon as the main window is shown, before the later stages and the message
    /// loop: for measuring start-up.
    bool quitAfterShow = false;
    /// Why the program is silent (no sound device opened): nothing while the device is still being
    /// opened, empty when it plays. Asked for once the main window is up, and again every 50 ms until it
    /// is known; a message is shown then. None: nothing to ask.
    std::function<std::optional<std::string>()> soundOffMessage;
    /// Where the default options file is looked for when the current directory has none; empty: nowhere
    /// else.
    std::string configurationFolder{};
    /// Where the Koch lesson and the practice history are kept; empty paths keep nothing (tests).
    practice::PracticeFiles practiceFiles{};
    /// Where the band's conditions and the timing model are kept; empty keeps nothing (tests).
    std::string bandSettingsFile{};

    /// The parameters in argv (as QApplication left it, its own options taken out),
    /// VNTL_QUIT_AFTER_SHOW=1 from the environment, the desktop's configuration folder and the course's
    /// files in the user's configuration and data folders.
    [[nodiscard]] static StartupSettings FromApplication(int argc, const char* const* argv);
};

/// The program's start-up stages in their fixed order, and then the message loop.
///
///   records take their start values -> title "Vantrel", help file "vntlw.hlp"
///   -> title window (no parameters only) -> main window -> options file -> command line
///   -> sending at start -> message loop until the main window closes
///
/// SIGTERM, SIGINT or SIGHUP at any stage ends the program as a close does, with no question asked: a
/// running sending ends after its character, the stages still to come are skipped and the message loop
/// ends; what the program leaves behind (its parked text) goes when it is destroyed.
class StartupSequence
{
public:
    StartupSequence(const forms::Services& services, StartupSettings settings);
    ~StartupSequence();
    StartupSequence(const StartupSequence&) = delete;
    StartupSequence& operator=(const StartupSequence&) = delete;

    /// Every stage before the message loop (only up to the main window with quitAfterShow).
    void Start();
    /// Start, then the message loop until the main window has closed, with the termination signals caught
    /// meanwhile. Returns the exit status: 0, or kInvalidParameterExitStatus after an invalid parameter.
    int Run();
    /// The signal that ended the program, 0 for none. Once this object is gone (and everything it made
    /// cleaned up), main ends by it: platform::EndBySignal.
    [[nodiscard]] int EndingSignal() const { return m_signals ? m_signals->Caught() : 0; }

    [[nodiscard]] forms::AppContext& App() { return m_app; }
    /// The main window once the window stage has run.
    [[nodiscard]] forms::TMainForm* MainForm() const { return m_mainForm.get(); }
    /// The title window, when it was shown.
    [[nodiscard]] forms::TTitleForm* TitleForm() const { return m_titleForm.get(); }
    /// Load Options and Save Options, once the window stage has run.
    [[nodiscard]] OptionsCommands* Options() const { return m_options.get(); }
    /// The command line once its stage has run.
    [[nodiscard]] const CommandLine* Parameters() const { return m_commandLine.get(); }

private:
    void TitleStage();
    void WindowStage();
    /// Shows why sound is off once that is known: in a modal box while the program starts, later in one
    /// that does not hold up a sending under way.
    void ShowSoundOffMessage(bool starting);
    void OptionsStage();
    void CommandLineStage();
    void SendingAtStartStage();
    /// A termination signal came: the program ends as soon as the handlers under way return.
    void EndOnSignal();
    [[nodiscard]] bool Ending() const { return EndingSignal() != 0; }
    [[nodiscard]] int ExitStatus() const { return m_commandLine ? m_commandLine->ExitStatus() : 0; }

    StartupSettings m_settings;
    forms::AppContext m_app;
    std::unique_ptr<forms::TTitleForm> m_titleForm;
    std::unique_ptr<forms::TMainForm> m_mainForm;
    std::unique_ptr<OptionsCommands> m_options;
    std::unique_ptr<Memo1Lines> m_memo1Lines;
    std::unique_ptr<CommandLine> m_commandLine;
    std::unique_ptr<platform::TerminationSignals> m_signals;
    std::unique_ptr<QTimer> m_soundOffPoll; ///< asks for the sound-off message until it is known
    /// Why the kept Koch lesson could not be read, shown once the main window is up.
    std::string m_lessonProblem;
    std::string m_bandProblem;
};

} // namespace startup
