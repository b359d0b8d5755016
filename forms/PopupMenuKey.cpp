/*
 * Turns Shift+F10 into a keyboard context-menu event for a window's focused widget.
 */
#include "forms/PopupMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>
#include <QWidget>

namespace forms {

void AddPopupMenuKey(QWidget& window)
{
    auto* key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &window);
    QObject::connect(key, &QShortcut::activated, &window, [&window] {
        // With no focused child the window itself gets the event; the target's centre stands in
        // for a mouse position.
        QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
        const QPoint centre = target->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
        QApplication::sendEvent(target, &request);
    });
}

} // namespace forms
