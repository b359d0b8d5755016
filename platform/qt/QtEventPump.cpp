#include "platform/qt/QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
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

void QtEventPump::CallAt(double atSeconds, std::function<void()> action)
{
    const double remaining = std::max(0.0, atSeconds - m_clock.NowSeconds());
    // A precise timer, rounded up to Qt's millisecond: at most about a millisecond late, never early.
    // The wake timer is the context, so that an action still due when the pump goes is dropped.
    QTimer::singleShot(static_cast<int>(std::ceil(remaining * 1000.0)), Qt::PreciseTimer, &m_wake,
                       std::move(action));
}

} // namespace platform
