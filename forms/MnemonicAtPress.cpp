#include "forms/MnemonicAtPress.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>

namespace forms {

MnemonicAtPress::MnemonicAtPress(QAbstractButton& button) : QObject(&button) {}

void MnemonicAtPress::Install(QAbstractButton& button)
{
    button.installEventFilter(new MnemonicAtPress(button));
}

bool MnemonicAtPress::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return QObject::eventFilter(watched, event);
    auto* button = static_cast<QAbstractButton*>(parent());
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    if (watched != button || shortcut->isAmbiguous() || shortcut->key() != button->shortcut())
        return QObject::eventFilter(watched, event);
    // click() emits clicked before it returns; a Pause then waits inside it, as it does for a mouse click.
    button->click();
    return true;
}

} // namespace forms
