#include "documents/TextFile.h"
#include "startup/DesktopServices.h"
#include "startup/HeadlessStart.h"
#include "startup/OptionsCommands.h"
#include "startup/StartupSequence.h"

#include "platform/audio/StreamToneOutput.h"
#include "platform/qt/TerminationSignals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    // Under a file-size limit a write fails and is reported, rather than ending the program (the sound
    // library's shared memory would otherwise end it at start).
    documents::IgnoreFileSizeSignal();
    startup::KeepLibrariesToTheXdgRule();
    // The windowing library would abort without a display: the usage needs none, and anything else is
    // told why it cannot start.
    if (!startup::DisplayNamed())
        return startup::RunWithoutDisplay(std::vector<std::string>(argv + (argc > 0), argv + argc), std::cout,
                                          std::cerr);
    int status = 0;
    int endingSignal = 0;
    {
        QApplication app(argc, argv);
        startup::DesktopServices services;
        startup::StartupSettings settings = startup::StartupSettings::FromApplication(argc, argv);
        settings.soundOffMessage = [&services] { return services.SoundOffMessage(); };
        startup::StartupSequence program(services.Services(), settings);
        status = program.Run();
        endingSignal = program.EndingSignal();
    }
    // Everything is cleaned up by now; a program that a signal ended says so to its parent.
    if (endingSignal != 0)
        platform::EndBySignal(endingSignal);
    // A sound server that stopped answering holds a thread in its library: the process ends without the
    // static destructors that would run under it.
    if (platform::StreamToneOutput::ThreadLeftInSoundLibrary()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
