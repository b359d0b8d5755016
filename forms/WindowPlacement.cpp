#include "forms/WindowPlacement.h"

#include "forms/DesignLayout.h"
#include "forms/MainMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <functional>

namespace forms {
namespace {

constexpr QSize kClientSize = WindowPlacement::kClientSize;
constexpr QRect kPanel1Rect = WindowPlacement::kPanel1Rect;

constexpr QSize kMenuOffClientSize(611, 403);
constexpr QRect kMenuOffPanel1Rect(0, 0, 611, 403);

} // namespace

WindowPlacement::WindowPlacement(QMainWindow& window, QWidget& client, DesignLayout& clientLayout,
                                 QWidget& panel1, const QWidget& buttonBar, const QWidget& codeFrame,
                                 MainMenus& menus)
    : m_window(window), m_client(client), m_clientLayout(clientLayout), m_panel1(panel1),
      m_buttonBar(buttonBar), m_codeFrame(codeFrame), m_menus(menus)
{}

void WindowPlacement::BindCommands(MainMenus& menus)
{
    menus.Bind(MenuHandle::MainMenuOff, std::bind_front(&WindowPlacement::MainMenuoff1Click, this));
}

void WindowPlacement::MainMenuoff1Click()
{
    m_mainMenuOff = !m_mainMenuOff;
    m_menus.SetMarks(MenuHandle::MainMenuOff, m_mainMenuOff);
    // The client area keeps its place on the screen and its size (but for the design's two pixels): only
    // the frame and the menu bar come and go. The window is not fitted to the design scale again, which a
    // font change since may have raised.
    // What a window manager reports of a frameless window's place may not be where it is (it can read
    // 0, 0 once the window has been reparented): the place it was given when it lost its frame counts.
    if (m_mainMenuOff)
        m_menuOffClientOrigin = m_client.mapToGlobal(QPoint(0, 0));
    const QPoint clientOrigin = m_menuOffClientOrigin;
    const QSize designGrowth(
        m_clientLayout.Scaled(kMenuOffClientSize.width()) - m_clientLayout.Scaled(kClientSize.width()),
        m_clientLayout.Scaled(kMenuOffClientSize.height()) - m_clientLayout.Scaled(kClientSize.height()));
    const QSize clientSize = m_mainMenuOff ? m_client.size() + designGrowth : m_client.size() - designGrowth;
    m_window.hide();
    for (QAction* item : m_menus.TopLevelItems(true))
        item->setVisible(!m_mainMenuOff);
    m_window.menuBar()->setVisible(!m_mainMenuOff);
    if (m_mainMenuOff)
        m_window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    else
        m_window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_clientLayout.SetDesignSize(m_mainMenuOff ? kMenuOffClientSize : kClientSize);
    m_clientLayout.Move(&m_panel1, m_mainMenuOff ? kMenuOffPanel1Rect : kPanel1Rect);
    m_window.setMinimumSize(0, 0);
    const int menuHeight = m_mainMenuOff ? 0 : m_window.menuBar()->sizeHint().height();
    m_window.setGeometry(QRect(clientOrigin - QPoint(0, menuHeight), clientSize + QSize(0, menuHeight)));
    m_window.show();
    // The menu bar may take another height than it asked for: the client area goes back to its place.
    if (QLayout* own = m_window.layout())
        own->activate();
    const QPoint drift = m_client.mapToGlobal(QPoint(0, 0)) - clientOrigin;
    if (!drift.isNull())
        m_window.setGeometry(m_window.geometry().translated(-drift).adjusted(0, 0, 0, drift.y()));
    m_window.setMinimumSize(m_window.minimumSizeHint());
}

void WindowPlacement::FitWindowToDesign()
{
    m_designScale = FitDesignScale(&m_window);
    if (QLayout* own = m_window.layout())
        own->activate();
    m_window.setMinimumSize(0, 0);
    m_window.resize(m_window.sizeHint());
    m_window.setMinimumSize(m_window.minimumSizeHint());
}

void WindowPlacement::Showing()
{
    // Later showings keep the place the user gave it.
    if (!m_centered) {
        m_centered = true;
        CenterOnScreen();
    }
}

void WindowPlacement::CenterOnScreen()
{
    const QScreen* screen = m_window.screen();
    if (screen == nullptr)
        return;
    QRect frame = m_window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window.move(frame.topLeft());
}

void WindowPlacement::PlaceWindows(QPoint at, QWidget& copyWindow, QPoint copyAt, QSize copyClient)
{
    // No longer centred when first shown: the file says where the window goes.
    m_centered = true;
    PlaceWindow(m_window, at);
    const QSize smallest = copyWindow.minimumSizeHint().expandedTo(QSize(100, 80));
    if (const QScreen* screen = m_window.screen())
        copyClient = copyClient.boundedTo(screen->availableGeometry().size());
    copyWindow.resize(copyClient.expandedTo(smallest));
    PlaceWindow(copyWindow, copyAt);
}

void WindowPlacement::PlaceWindow(QWidget& window, QPoint at)
{
    const QSize frame = window.frameGeometry().size();
    // The part a user grabs to move it: the top edge, as far as it is wide.
    const QPoint grip = at + QPoint(std::min(frame.width() / 2, 40), std::min(frame.height() / 2, 10));
    if (QGuiApplication::screenAt(grip) != nullptr) {
        window.move(at);
        return;
    }
    const QScreen* screen =
        m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

CopyWindowSurroundings WindowPlacement::CopyWindowSurroundingsNow() const
{
    const QScreen* shownOn =
        m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
    auto onScreen = [](const QWidget& widget) {
        return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    };
    return {shownOn != nullptr ? shownOn->availableGeometry() : QRect(), m_window.frameGeometry(),
            onScreen(m_buttonBar), onScreen(m_codeFrame)};
}

} // namespace forms
