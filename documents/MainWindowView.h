#pragma once

#include <string>

namespace documents {

/// The parts of the main window around the code window that the document commands use.
class MainWindowView
{
public:
    virtual ~MainWindowView() = default;

    /// EditWindowBlankPanel, the grey cover over the code window.
    virtual void ShowBlankPanel(bool shown) = 0;
    /// The blank panel's mouse cursor: the hourglass, or back to normal.
    virtual void SetBlankPanelHourglass(bool hourglass) = 0;
    /// Panel4, the title strip above the code window (code page 1252).
    virtual void SetPanel4Caption(const std::string& caption) = 0;
    /// The main window's caption: the document's path, in the file system's UTF-8.
    virtual void SetCaptionToPath(const std::string& path) = 0;
    /// The main window's mouse cursor: the hourglass, or back to normal.
    virtual void SetHourglass(bool hourglass) = 0;

    /// The system beep.
    virtual void Beep() = 0;
    /// Sets the enabled state of the Edit commands of both menus from the code window and the clipboard.
    virtual void UpdateEditCommands() = 0;
    /// Ends the program (returns to the event loop, which then ends).
    virtual void EndProgram() = 0;
};

} // namespace documents
