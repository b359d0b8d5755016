#pragma once

#include "forms/AppContext.h"
#include "platform/core/Clock.h"
#include "platform/qt/AppearanceDialogs.h"
#include "platform/qt/QtBeeper.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtHelp.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProgressDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/audio/DeferredToneOutput.h"

#include <optional>
#include <string>

namespace startup {

/// The desktop's platform services, owned for the whole run. Made after the QApplication.
class DesktopServices
{
public:
    DesktopServices() = default;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    [[nodiscard]] forms::Services Services();
    /// Why there is no sound, for the user; empty when the tone output plays; nothing while the sound
    /// device is still being opened.
    [[nodiscard]] std::optional<std::string> SoundOffMessage() { return m_sound.SoundOffMessage(); }

private:
    // The sound device, or the silent output when none plays; opened once, on a worker thread that starts
    // first, while the windows are built.
    platform::DeferredToneOutput m_sound;
    platform::SteadyClock m_clock;
    platform::QtEventPump m_eventPump{m_clock};
    platform::QtHelp m_help;
    platform::QtMessageBoxes m_messageBoxes{m_help};
    platform::QtShell m_shell;
    platform::QtBeeper m_beeper;
    platform::QtAppearanceDialogs m_appearanceDialogs;
    // Dialogs centre on the screen: the services are made before any window.
    platform::QtFileDialogs m_fileDialogs{nullptr};
    platform::QtPrinter m_printer{nullptr, m_messageBoxes};
    platform::QtProgressDialogs m_progressDialogs;
};

} // namespace startup
