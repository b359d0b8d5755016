#include "startup/StartupSequence.h"

#include "forms/FormResources.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace startup {

StartupSettings StartupSettings::FromApplication()
{
    StartupSettings settings;
    settings.parameters = QCoreApplication::arguments().mid(1);
    settings.quitAfterShow = qEnvironmentVariable("VNTL_QUIT_AFTER_SHOW") == QLatin1String("1");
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
    m_app.services.help.SetHelpFile("vntlw.hlp");
    TitleStage();
    WindowStage();
    // The options stage (reading "vntlw.def") and then the command-line stage join here, in that order,
    // so that the command line overrides the options file; a file named on the command line is then
    // sent at once.
}

int StartupSequence::Run()
{
    Start();
    if (m_settings.quitAfterShow)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QApplication::exec();
    return 0;
}

void StartupSequence::TitleStage()
{
    if (!m_settings.parameters.isEmpty())
        return;
    m_titleForm = std::make_unique<forms::TTitleForm>(m_settings.titleTime);
    m_titleForm->exec();
}

void StartupSequence::WindowStage()
{
    m_mainForm = std::make_unique<forms::TMainForm>(m_app);
    m_mainForm->show();
    // The Barred Characters dialog, the Keyboard Copy window and the Custom Selection dialog are made
    // here next, in that order, hidden.
}

} // namespace startup
