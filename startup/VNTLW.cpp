#include "engine/CodeEngine.h"
#include "platform/audio/OpenToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/qt/QtEventPump.h"

#include <QApplication>

#include <iostream>

// Until the main window exists the program plays the test pattern at the default attributes and exits.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::ToneOutputChoice sound = platform::OpenToneOutput();
    if (!sound.soundOffMessage.empty())
        std::cerr << sound.soundOffMessage << '\n';
    engine::CodeAttributes applied;
    engine::CodeEngine code(clock, pump, *sound.output, applied);
    code.SendTestPattern();
    return 0;
}
