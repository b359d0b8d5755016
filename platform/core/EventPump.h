#pragma once

#include <functional>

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
    /// Runs action once from the event loop when the clock reaches atSeconds (at once, from the loop,
    /// when that has passed), like a single-shot timer. It may run inside a wait that is under way.
    virtual void CallAt(double atSeconds, std::function<void()> action) = 0;
};

} // namespace platform
