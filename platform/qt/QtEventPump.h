#pragma once

#include "platform/core/Clock.h"
#include "platform/core/EventPump.h"

#include <QTimer>

namespace platform {

/// The Qt event loop as the sender's waits use it: pending events are handled, and a wait blocks in the
/// loop until a precise single-shot timer at its deadline, or an earlier event, wakes it.
class QtEventPump final : public EventPump
{
public:
    explicit QtEventPump(const Clock& clock);

    void ProcessPendingEvents() override;
    void WaitForEventsUntil(double deadlineSeconds) override;
    void CallAt(double atSeconds, std::function<void()> action) override;

private:
    const Clock& m_clock;
    QTimer m_wake;
};

} // namespace platform
