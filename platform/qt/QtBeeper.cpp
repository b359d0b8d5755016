/*
 * Passes each beep request straight to QApplication, keeping no state.
 */
#include "platform/qt/QtBeeper.h"

#include <QApplication>

namespace platform {

void QtBeeper::Beep()
{
    QApplication::beep();
}

} // namespace platform
