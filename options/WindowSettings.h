#pragma once

#include <cstdint>
#include <string>

// What the options file keeps of the windows. Plain values without Qt, so that the options file codec and
// its fuzzer need no window system.

namespace options {

/// A text control's scroll bars.
enum class ScrollBars
{
    None,
    Vertical,
    Both
};

/// A colour as the options file stores it: 0x00BBGGRR for a colour of its own, a negative value
/// (0x80000000 plus the index) for one of the desktop's colours.
using StoredColor = std::int32_t;

/// The look of a text control that the options file keeps.
struct TextWindowLook
{
    StoredColor color = 0x00C0C0C0; ///< the background
    std::string fontName;           ///< UTF-8
    StoredColor fontColor = 0;
    std::int32_t fontSize = 12; ///< points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ScrollBars scrollBars = ScrollBars::None;
    bool wordWrap = true;

    friend bool operator==(const TextWindowLook&, const TextWindowLook&) = default;
};

/// What the options file keeps of the main window and the Keyboard Copy window.
struct WindowSettings
{
    TextWindowLook codeWindow;
    bool mainMenuOff = false;
    bool keyboardCopyOn = false;
    std::int32_t mainLeft = 0; ///< the main window's outer left edge, screen pixels
    std::int32_t mainTop = 0;
    std::int32_t copyLeft = 0; ///< the Keyboard Copy window's outer left edge
    std::int32_t copyTop = 0;
    std::int32_t copyClientHeight = 420;
    std::int32_t copyClientWidth = 609;
    bool copyButtonsShown = true; ///< Enable Buttons: Start and Pause shown
    TextWindowLook copyWindow;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

/// The windows' side of the options: the main window implements it, and the options commands read and
/// apply the windows' settings through it only. Windows that join later (the selection dialogs) refresh
/// themselves from SelectionLoaded.
class OptionsWindows
{
public:
    virtual ~OptionsWindows() = default;
    /// The windows' settings as they are now.
    [[nodiscard]] virtual WindowSettings CurrentWindowSettings() const = 0;
    /// Gives the windows these settings. placeWindows: the file set the positions and sizes, so the
    /// windows stop being centred and move there (as far as the desktop allows).
    virtual void ApplyWindowSettings(const WindowSettings& settings, bool placeWindows) = 0;
    /// The character selection has been loaded: the menu marks, and any window that shows it, follow.
    virtual void SelectionLoaded() = 0;
    /// Which way the Code Attributes dialog derives on OK and Test: true means the code speed comes from
    /// the five durations (kept with the options).
    [[nodiscard]] virtual bool DurationsEdited() const = 0;
    virtual void SetDurationsEdited(bool edited) = 0;
};

} // namespace options
