#include "engine/CodeEngine.h"
#include "platform/audio/SilentToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/qt/QtEventPump.h"

#include <QApplication>

// Until the main window exists the program plays the test pattern at the default attributes and exits.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::SilentToneOutput output;
    engine::CodeAttributes applied;
    engine::CodeEngine code(clock, pump, output, applied);
    code.SendTestPattern();
    return 0;
}
