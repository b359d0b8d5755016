#include "startup/DesktopServices.h"
#include "startup/StartupSequence.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    startup::DesktopServices services;
    startup::StartupSequence program(services.Services(), startup::StartupSettings::FromApplication());
    return program.Run();
}
