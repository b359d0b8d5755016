#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace platform {

/// frame moved, and first made no larger than area, so that it lies wholly inside area.
[[nodiscard]] QRect FitRect(QRect frame, const QRect& area);

/// The screen that holds the program's main window, as seen from window: the screen of the outermost
/// window that owns it, or, for a window of its own, of the application's main window while that is
/// shown; else window's own screen.
[[nodiscard]] QScreen* MainWindowScreen(const QWidget& window);

/// Moves, and where needed shrinks, the top-level window so that it lies wholly on the available area of
/// MainWindowScreen, its frame included: no window opens partly off the screen or taller than it. A
/// window whose minimum size is larger than the area keeps that size, its top-left corner on the area.
void FitToScreen(QWidget& window);

/// Runs FitToScreen each time window is shown by the program, once it has taken its size (a message box
/// and a dialog size and place themselves while they are shown). For every window the program shows.
void FitOnShow(QWidget& window);

/// Shows a dialog in front and active. At its first showing it is first sized to its contents and
/// centred on the screen of the window that owns it (the primary screen when none does).
void ShowInFront(QWidget& dialog, bool firstShowing);

} // namespace platform
