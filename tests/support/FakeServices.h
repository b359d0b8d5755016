#pragma once

#include "forms/AppContext.h"
#include "platform/core/Beeper.h"
#include "platform/core/Help.h"
#include "platform/core/Shell.h"
#include "platform/core/VirtualClock.h"
#include "platform/qt/AppearanceDialogs.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/testing/RecordingToneOutput.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedProgressDialogs.h"

#include <functional>

namespace testing_support {

/// Every platform service as a fake: a virtual clock, scripted boxes and dialogs, recorded help and sound.
struct FakeServices
{
    platform::VirtualClock clock;
    /// Where the clock starts: away from 0, so that a moment of a piece taken for an instant shows.
    const double t0 = clock.NowSeconds();
    platform::FakeEventPump eventPump{clock};
    platform::RecordingToneOutput toneOutput{&clock};
    platform::ScriptedMessageBoxes messageBoxes;
    platform::RecordingHelp help;
    platform::RecordingShell shell;
    platform::CountingBeeper beeper;
    platform::ScriptedAppearanceDialogs appearanceDialogs;
    platform::ScriptedFileDialogs fileDialogs;
    platform::RecordingPrinter printer;
    platform::ScriptedProgressDialogs progressDialogs;

    /// Seconds since the test began.
    [[nodiscard]] double Now() const { return clock.NowSeconds() - t0; }
    /// Runs what at fromStart seconds after the test began.
    void At(double fromStart, std::function<void()> what) { eventPump.At(t0 + fromStart, std::move(what)); }

    [[nodiscard]] forms::Services Services()
    {
        return ServicesWith(clock, eventPump, toneOutput, messageBoxes);
    }
    /// The fakes but for these: a real clock, event loop or sound, boxes or progress dialogs of a test's own.
    [[nodiscard]] forms::Services ServicesWith(const platform::Clock& realClock, platform::EventPump& pump,
                                               platform::ToneOutput& sound, platform::MessageBoxes& boxes,
                                               platform::ProgressDialogs* progress = nullptr)
    {
        return {realClock,
                pump,
                sound,
                boxes,
                help,
                shell,
                beeper,
                appearanceDialogs,
                fileDialogs,
                printer,
                progress != nullptr ? *progress : progressDialogs};
    }
};

} // namespace testing_support
