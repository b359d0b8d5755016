#include "forms/CopyWindowPlacement.h"

#include <algorithm>

namespace forms {

namespace {

/// start moved as little as needed for length to fit into [low, high]; low when it cannot fit.
int Clamped(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length + 1));
}

} // namespace

QRect PlaceCopyWindow(const CopyWindowSurroundings& around, QRect window, int minimumHeight)
{
    const QRect& screen = around.screen;
    if (screen.contains(window) && !window.intersects(around.buttonBar))
        return window;

    const QSize size = window.size();
    const QRect& main = around.mainWindow;
    const int alignedLeft = Clamped(main.left(), size.width(), screen.left(), screen.right());
    const int alignedTop = Clamped(main.top(), size.height(), screen.top(), screen.bottom());
    const QRect candidates[] = {
        QRect(QPoint(alignedLeft, main.bottom() + 1), size),
        QRect(QPoint(main.right() + 1, alignedTop), size),
        QRect(QPoint(main.left() - size.width(), alignedTop), size),
    };
    for (const QRect& candidate : candidates)
        if (screen.contains(candidate))
            return candidate;

    // Over the code window: everything between the top of the screen and the bar is the code window's
    // side of the main window (its title strip and menu bar at most).
    const int room = around.buttonBar.top() - screen.top();
    const int height = std::max(std::min(size.height(), room), minimumHeight);
    const int width = std::min(size.width(), screen.width());
    const int left =
        Clamped(around.codeWindow.center().x() - width / 2, width, screen.left(), screen.right());
    const int top = std::max(screen.top(), around.buttonBar.top() - height);
    return {left, top, width, height};
}

} // namespace forms
