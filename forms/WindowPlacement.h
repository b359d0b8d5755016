#pragma once

#include "forms/CopyWindowPlacement.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QMainWindow;
class QWidget;

namespace forms {

class DesignLayout;
class MainMenus;

/// Where the main window goes and how it is framed: fitted to its design on creation, centred when first
/// shown, moved where the options file says (kept on a screen), and Main Menu Off, which takes the menu
/// bar and the frame away while the client area keeps its place.
class WindowPlacement
{
public:
    /// The client area's design size, and the outer panel's design place in it, with the menu on.
    static constexpr QSize kClientSize{609, 401};
    static constexpr QRect kPanel1Rect{-1, -1, 611, 403};

    /// client and clientLayout: the window's client area and its design layout, in which panel1 is the
    /// outer panel; buttonBar and codeFrame: what the Keyboard Copy window keeps clear of.
    WindowPlacement(QMainWindow& window, QWidget& client, DesignLayout& clientLayout, QWidget& panel1,
                    const QWidget& buttonBar, const QWidget& codeFrame, MainMenus& menus);

    /// Options > Main Menu Off.
    void BindCommands(MainMenus& menus);

    /// Hides the menu bar and the window's border (the popup menu still reaches every command), or
    /// brings them back.
    void MainMenuoff1Click();
    [[nodiscard]] bool MainMenuOff() const { return m_mainMenuOff; }

    /// Scales the design to the desktop's fonts and gives the window its size.
    void FitWindowToDesign();
    /// The scale of the window's design geometry (1.0: the nominal sizes).
    [[nodiscard]] double DesignScale() const { return m_designScale; }
    /// The window is being shown: in the middle of the screen the first time, unless a place was given.
    void Showing();
    /// Moves the main window to its outer top-left corner at (no longer centring it when first shown),
    /// and the copy window to its own, each into the middle of the screen when that would leave it off
    /// every screen; copyClient is the copy window's client size, kept within the screen.
    void PlaceWindows(QPoint at, QWidget& copyWindow, QPoint copyAt, QSize copyClient);

    /// The screen, the main window and its button bar and code window, for placing the copy window.
    [[nodiscard]] CopyWindowSurroundings CopyWindowSurroundingsNow() const;

private:
    void CenterOnScreen();
    void PlaceWindow(QWidget& window, QPoint at);

    QMainWindow& m_window;
    QWidget& m_client;
    DesignLayout& m_clientLayout;
    QWidget& m_panel1;
    const QWidget& m_buttonBar;
    const QWidget& m_codeFrame;
    MainMenus& m_menus;
    bool m_mainMenuOff = false;
    /// Where the client area lies on the screen while Main Menu Off is on.
    QPoint m_menuOffClientOrigin;
    double m_designScale = 1.0;
    bool m_centered = false;
};

} // namespace forms
