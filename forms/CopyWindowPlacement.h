#pragma once

#include <QRect>
#include <QSize>

namespace forms {

/// What the Keyboard Copy window must keep clear of, in screen coordinates.
struct CopyWindowSurroundings
{
    QRect screen;     ///< the available area of the main window's screen
    QRect mainWindow; ///< the main window's outer rectangle
    QRect buttonBar;  ///< the main window's Start, Pause and Cancel buttons
    QRect codeWindow; ///< the main window's code window
};

/// Where the Keyboard Copy window opens, as its outer rectangle, so that it never hides the main window's
/// button bar. A place on the screen that is clear of the bar is kept (the user's, or the options
/// file's). Otherwise the window goes below the main window, else to its right, else to its left, where
/// the whole window fits on the screen; failing those, over the code window with its lower edge just
/// above the button bar, made lower (to minimumHeight at least) when the screen above the bar is shorter
/// than the window.
[[nodiscard]] QRect PlaceCopyWindow(const CopyWindowSurroundings& around, QRect window, int minimumHeight);

} // namespace forms
