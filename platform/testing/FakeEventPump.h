#pragma once

#include "platform/core/EventPump.h"
#include "platform/core/VirtualClock.h"

#include <functional>
#include <map>

namespace platform {

/// An event loop on a virtual clock. Scripted actions stand for user events: each runs once, inside
/// whichever wait is under way when the clock reaches its instant, exactly as a click would.
class FakeEventPump final : public EventPump
{
public:
    explicit FakeEventPump(VirtualClock& clock) : m_clock(clock) {}

    /// Runs action when the clock reaches atSeconds (actions at the same instant run in the order added).
    void At(double atSeconds, std::function<void()> action)
    {
        m_actions.emplace(atSeconds, std::move(action));
    }
    /// Runs action at the next processing of events.
    void Post(std::function<void()> action) { At(m_clock.NowSeconds(), std::move(action)); }

    void ProcessPendingEvents() override
    {
        ++m_passes;
        RunDue();
    }

    void CallAt(double atSeconds, std::function<void()> action) override { At(atSeconds, std::move(action)); }

    void WaitForEventsUntil(double deadlineSeconds) override
    {
        if (!m_actions.empty() && m_actions.begin()->first < deadlineSeconds) {
            m_clock.AdvanceTo(m_actions.begin()->first);
            RunDue();
            return;
        }
        m_clock.AdvanceTo(deadlineSeconds);
    }

    /// How often ProcessPendingEvents was called.
    [[nodiscard]] int Passes() const { return m_passes; }
    [[nodiscard]] bool Idle() const { return m_actions.empty(); }

private:
    void RunDue()
    {
        // Taken out before it runs: an action may wait and so re-enter this pump.
        while (!m_actions.empty() && m_actions.begin()->first <= m_clock.NowSeconds()) {
            auto action = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            action();
        }
    }

    VirtualClock& m_clock;
    std::multimap<double, std::function<void()>> m_actions;
    int m_passes = 0;
};

} // namespace platform
