#pragma once

// The services of a main window for the benchmark tools: the sound output, clock and event pump they are
// given, and fakes for the rest.

#include "forms/AppContext.h"
#include "platform/core/Beeper.h"
#include "platform/core/Help.h"
#include "platform/core/Shell.h"
#include "platform/qt/AppearanceDialogs.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedProgressDialogs.h"

namespace bench {

/// The services of a main window that plays through output on clock and pump; the rest are fakes, so
/// that nothing waits for a user.
struct WindowServices
{
    WindowServices(const platform::Clock& clock, platform::EventPump& pump, platform::ToneOutput& output)
        : services{clock, pump, output, boxes, help, shell, beeper, dialogs, files, printer, progress}
    {}
    platform::ScriptedMessageBoxes boxes;
    platform::RecordingHelp help;
    platform::RecordingShell shell;
    platform::CountingBeeper beeper;
    platform::ScriptedAppearanceDialogs dialogs;
    platform::ScriptedFileDialogs files;
    platform::RecordingPrinter printer;
    platform::ScriptedProgressDialogs progress;
    forms::Services services;
};

} // namespace bench
