#include "startup/DesktopServices.h"
#include "startup/StartupSequence.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    startup::DesktopServices services;
    startup::StartupSettings settings = startup::StartupSettings::FromApplication(argc, argv);
    settings.soundOffMessage = [&services] { return services.SoundOffMessage(); };
    startup::StartupSequence program(services.Services(), settings);
    return program.Run();
}
