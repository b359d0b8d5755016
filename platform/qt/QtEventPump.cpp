#include "platform/qt/QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cmath>

namespace platform {

QtEventPump::QtEventPump(const Clock& clock) : m_clock(clock)
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
}

void QtEventPump::ProcessPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::WaitForEventsUntil(double deadlineSeconds)
{
    const double remaining = deadlineSeconds - m_clock.NowSeconds();
    if (remaining <= 0.0)
        return;
    // Rounded up to Qt's millisecond: the wake is at most about a millisecond late, which the sender's
    // timeline absorbs, and the wait never spins.
    m_wake.start(static_cast<int>(std::ceil(remaining * 1000.0)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_wake.stop();
}

} // namespace platform
