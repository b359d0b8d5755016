#include "documents/TextFile.h"
#include "startup/DesktopServices.h"
#include "startup/StartupSequence.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Under a file-size limit a write fails and is reported, rather than ending the program (the sound
    // library's shared memory would otherwise end it at start).
    documents::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    startup::DesktopServices services;
    startup::StartupSettings settings = startup::StartupSettings::FromApplication(argc, argv);
    settings.soundOffMessage = [&services] { return services.SoundOffMessage(); };
    startup::StartupSequence program(services.Services(), settings);
    return program.Run();
}
