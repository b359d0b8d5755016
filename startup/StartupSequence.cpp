#include "startup/StartupSequence.h"

#include "conditions/BandSettingsFile.h"
#include "forms/FormResources.h"
#include "forms/MainMenus.h"
#include "startup/HeadlessStart.h"

#include <QAction>
#include <QApplication>
#include <QIcon>

#include <iostream>

namespace startup {

StartupSettings StartupSettings::FromApplication(int argc, const char* const* argv)
{
    StartupSettings settings;
    // Taken from argv itself: Qt's decoding of the arguments replaces bytes that are not UTF-8.
    for (int i = 1; i < argc; ++i)
        settings.parameters.emplace_back(argv[i]);
    settings.quitAfterShow = qEnvironmentVariable("VNTL_QUIT_AFTER_SHOW") == QLatin1String("1");
    settings.configurationFolder = OptionsCommands::DefaultConfigurationFolder();
    // The lesson has a file of its own beside the options file, whose layout stays as it is; the history
    // goes to the program's folder among the desktop's per-user data. Without those folders nothing is
    // kept.
    const std::string data = UserFolder("XDG_DATA_HOME", ".local/share");
    settings.practiceFiles = {settings.configurationFolder.empty()
                                  ? std::string()
                                  : settings.configurationFolder + "/koch-lesson.txt",
                              data.empty() ? std::string() : data + "/vantrel/practice-history.txt"};
    // The band's conditions and the timing model beside them, for the same reason.
    if (!settings.configurationFolder.empty())
        settings.bandSettingsFile = settings.configurationFolder + "/conditions.txt";
    return settings;
}

// The records take their start values as the context is made: the selection with code set "Standard",
// the code attributes at their defaults, an empty text store.
StartupSequence::StartupSequence(const forms::Services& services, StartupSettings settings)
    : m_settings(std::move(settings)), m_app(services)
{}

StartupSequence::~StartupSequence() = default;

void StartupSequence::Start()
{
    forms::InitFormResources();
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/forms/vantrel.svg")));
    // Lets the desktop match the windows to the installed launcher and its icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(VNTL_APP_ID));
    m_app.services.help.SetHelpFile("vntlw.hlp");
    m_lessonProblem = m_app.course.Open(m_settings.practiceFiles);
    m_app.bandSettingsPath = m_settings.bandSettingsFile;
    if (!m_app.bandSettingsPath.empty()) {
        const conditions::BandSettingsRead band = conditions::ReadBandSettings(m_app.bandSettingsPath);
        m_app.bandSettings = band.settings;
        conditions::ApplyTiming(m_app.bandSettings, m_app.codeAttributes);
        m_bandProblem = band.error;
    }
    // Before the main window is made, so that its menus show it; an options file read later still wins
    // for the selection it holds.
    m_app.course.ResumeLesson(m_app.characterSelection);
    TitleStage();
    if (Ending())
        return;
    WindowStage();
    // Start-up is measured to the shown main window.
    if (m_settings.quitAfterShow || Ending())
        return;
    // Before the command line, so that the command line overrides the options file.
    OptionsStage();
    CommandLineStage();
    if (Ending())
        return;
    SendingAtStartStage();
}

int StartupSequence::Run()
{
    m_signals = std::make_unique<platform::TerminationSignals>([this](int) { EndOnSignal(); });
    Start();
    if (m_settings.quitAfterShow) {
        // Once the window has been laid out and painted, which is what start-up time is measured to.
        QApplication::processEvents();
        return 0;
    }
    // An invalid parameter closed the main window, the user closed it while the named file was sent, or a
    // signal came: the loop would wait for a window that is gone.
    if (Ending() || m_mainForm == nullptr || m_mainForm->isHidden())
        return ExitStatus();
    QApplication::exec();
    return ExitStatus();
}

void StartupSequence::EndOnSignal()
{
    if (m_mainForm != nullptr)
        m_mainForm->EndWithoutQuestions();
    // Every loop ends, the nested ones of an open dialog or box too; a loop that starts later returns at
    // once, and Run does not start the main one.
    QCoreApplication::exit(0);
}

void StartupSequence::TitleStage()
{
    if (!m_settings.parameters.empty())
        return;
    m_titleForm = std::make_unique<forms::TTitleForm>(m_settings.titleTime);
    m_titleForm->exec();
}

void StartupSequence::WindowStage()
{
    m_mainForm = std::make_unique<forms::TMainForm>(m_app);
    m_mainForm->show();
    if (m_settings.soundOffMessage && !m_settings.quitAfterShow) {
        // Painted first, behind a box.
        QApplication::processEvents();
        ShowSoundOffMessage(true);
    }
    for (const std::string* problem : {&m_lessonProblem, &m_bandProblem})
        if (!problem->empty() && !m_settings.quitAfterShow)
            m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                             *problem);
    // The Keyboard Copy window was made, hidden, with the main window; the Barred Characters and Custom
    // Selection dialogs join it here.
    m_options = std::make_unique<OptionsCommands>(m_app, *m_mainForm, m_mainForm->Documents(),
                                                  m_settings.configurationFolder);
    m_mainForm->SetOptionsCommands([this] { m_options->LoadOptions1Click(); },
                                   [this] { m_options->SaveOptions1Click(); });
}

void StartupSequence::ShowSoundOffMessage(bool starting)
{
    const std::optional<std::string> message = m_settings.soundOffMessage();
    if (!message) {
        // Still opening: the window goes on meanwhile, and is asked again shortly.
        if (!m_soundOffPoll) {
            m_soundOffPoll = std::make_unique<QTimer>();
            m_soundOffPoll->setInterval(50);
            QObject::connect(m_soundOffPoll.get(), &QTimer::timeout, [this] { ShowSoundOffMessage(false); });
            m_soundOffPoll->start();
        }
        return;
    }
    if (m_soundOffPoll)
        m_soundOffPoll->stop();
    if (message->empty())
        return;
    if (starting)
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                         *message);
    else if (m_mainForm != nullptr)
        m_mainForm->ShowSoundMessage(*message);
}

void StartupSequence::OptionsStage()
{
    m_options->ReadDefaultOptions();
}

void StartupSequence::CommandLineStage()
{
    m_memo1Lines = std::make_unique<Memo1Lines>(*m_mainForm);
    // The usage goes to the terminal too, with its line breaks as the box shows them.
    auto printUsage = [](bool help, const std::string& message) {
        PrintUsage(help ? std::cout : std::cerr, message);
    };
    m_commandLine = std::make_unique<CommandLine>(CommandLineTargets{
        m_app.codeAttributes, m_app.characterSelection.NoPause, m_app.services.messageBoxes, *m_memo1Lines,
        [this] { m_mainForm->close(); }, printUsage});
    m_commandLine->ParseCommandLine(m_settings.parameters);
}

// The named file is sent exactly as Translate > Text sends it, before the message loop starts; the sending
// keeps the events flowing, so the main window is usable meanwhile.
void StartupSequence::SendingAtStartStage()
{
    if (!m_commandLine->TranslateAtStart() || m_commandLine->MainWindowClosed())
        return;
    if (QAction* text1 = m_mainForm->Menus().MenuItem("Text1"))
        text1->trigger();
}

} // namespace startup
