#pragma once

namespace platform {

/// The application's event processing, as the waits of the sender use it.
class EventPump
{
public:
    virtual ~EventPump() = default;
    /// Handles every event already waiting, then returns. Handlers may re-enter the waits.
    virtual void ProcessPendingEvents() = 0;
    /// Blocks until the clock reaches deadlineSeconds or an event has been handled, whichever is first.
    /// It may return early; callers loop until their own condition holds.
    virtual void WaitForEventsUntil(double deadlineSeconds) = 0;
};

} // namespace platform
