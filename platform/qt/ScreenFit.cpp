#include "platform/qt/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

const QString kFilterName = QStringLiteral("FitOnShowFilter");

/// The outermost window that owns window (window itself when nobody does).
const QWidget* Owner(const QWidget& window)
{
    const QWidget* owner = window.window();
    while (owner->parentWidget() != nullptr)
        owner = owner->parentWidget()->window();
    return owner;
}

const QWidget* ShownMainWindow()
{
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(top) != nullptr && top->isVisible())
            return top;
    }
    return nullptr;
}

QMargins MarginsOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

/// The window's frame, as the window system reports it once the window has been shown; before that, as
/// the main window's frame is (the same window manager draws both), for a window that has a frame.
QMargins FrameMargins(const QWidget& window)
{
    const QMargins own = MarginsOf(window);
    if (!own.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    if (const QWidget* main = ShownMainWindow();
        main != nullptr && main != &window && !main->windowFlags().testFlag(Qt::FramelessWindowHint))
        return MarginsOf(*main);
    return own;
}

class FitOnShowFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShowToParent comes once the window has been shown, sized and placed by its own show handler (a
        // dialog that is moved before that no longer places itself over its owner).
        if (event->type() == QEvent::ShowToParent) {
            if (auto* window = qobject_cast<QWidget*>(watched); window != nullptr && window->isWindow())
                FitToScreen(*window);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QRect FitRect(QRect frame, const QRect& area)
{
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

QScreen* MainWindowScreen(const QWidget& window)
{
    const QWidget* owner = Owner(window);
    if (owner == window.window()) {
        if (const QWidget* main = ShownMainWindow())
            owner = main;
    }
    if (QScreen* screen = owner->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

void FitToScreen(QWidget& window)
{
    const QScreen* screen = MainWindowScreen(window);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameMargins(window);
    const QRect client = window.geometry();
    QRect fitted = FitRect(client.marginsAdded(frame), area).marginsRemoved(frame);
    fitted.setSize(fitted.size().expandedTo(window.minimumSize()));
    if (fitted != client)
        window.setGeometry(fitted);
}

void FitOnShow(QWidget& window)
{
    // Found by its name: the filter has no meta-object of its own to be found by.
    if (window.findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* filter = new FitOnShowFilter(&window);
    filter->setObjectName(kFilterName);
    window.installEventFilter(filter);
}

void ShowInFront(QWidget& dialog, bool firstShowing)
{
    if (firstShowing) {
        dialog.adjustSize();
        if (const QScreen* screen =
                dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace platform
