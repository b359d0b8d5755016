/*
 * Tests a stopwatch and a waiter that goes on handling events while it waits, with time read from
 * a virtual clock that the tests and the pumps advance. A callback scheduled on the fake pump runs
 * inside a wait and may itself wait, which is how waits come to nest. The last tests follow the
 * waiter's keying instant from one wait to the next, with a pump that wakes late and across a long
 * break.
 */
#include "engine/StpWatch.h"
#include "engine/TimedWait.h"

#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"

#include <gtest/gtest.h>

namespace {

using platform::FakeEventPump;
using platform::VirtualClock;

TEST(TStopWatch, StartsStoppedAndAddsUpIntervals)
{
    VirtualClock clock;
    engine::TStopWatch watch(clock);
    const double t0 = clock.NowSeconds();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTime(), 0.0);

    clock.AdvanceTo(t0 + 1.0);
    watch.Start();
    clock.AdvanceTo(t0 + 2.0);
    watch.Start(); // a second Start keeps the first start
    clock.AdvanceTo(t0 + 3.5);
    watch.Stop();
    // Counted from the first Start: 3.5 - 1.0 = 2.5. If the second Start had counted, this would
    // be 1.5.
    EXPECT_DOUBLE_EQ(watch.AccumulatedTime(), 2.5);
    EXPECT_DOUBLE_EQ(watch.StopTime(), t0 + 3.5);

    clock.AdvanceTo(t0 + 9.0);
    watch.Stop(); // stopped: nothing changes
    EXPECT_DOUBLE_EQ(watch.StopTime(), t0 + 3.5);
    EXPECT_DOUBLE_EQ(watch.ElapsedTime(), 2.5);
    EXPECT_DOUBLE_EQ(watch.ElapsedTime(), 2.5);
    EXPECT_DOUBLE_EQ(watch.StopTime(), t0 + 3.5); // reading a stopped watch takes no stop reading

    watch.Start();
    clock.AdvanceTo(t0 + 10.0);
    EXPECT_DOUBLE_EQ(watch.ElapsedTime(), 3.5);
    EXPECT_DOUBLE_EQ(watch.StopTime(), t0 + 10.0); // reading a running watch does
    EXPECT_TRUE(watch.IsRunning());
}

TEST(TStopWatch, ResetStopsAndZeroesButKeepsReadings)
{
    VirtualClock clock;
    engine::TStopWatch watch(clock);
    const double t0 = clock.NowSeconds();
    clock.AdvanceTo(t0 + 1.0);
    watch.Start();
    clock.AdvanceTo(t0 + 4.0);
    // Called while the watch runs: the 3 s since Start are dropped, not added, yet the start
    // reading stays.
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTime(), 0.0);
    EXPECT_DOUBLE_EQ(watch.StartTime(), t0 + 1.0);
}

// The pump and the waiter are built from the clock, so it must be declared first: members are
// initialized in this order.
struct WaitFixture : testing::Test
{
    VirtualClock clock;
    FakeEventPump pump{clock};
    engine::TimedWaiter waiter{clock, pump};
    const double t0 = clock.NowSeconds();
};

TEST_F(WaitFixture, ZeroAndNegativeWaitsProcessEventsOnce)
{
    for (int ms : {0, -5}) {
        SCOPED_TRACE(ms);
        const int passes = pump.Passes();
        const double before = clock.NowSeconds();
        waiter.TimedWait(ms);
        EXPECT_EQ(pump.Passes(), passes + 1);
        EXPECT_EQ(clock.NowSeconds(), before);
    }
}

TEST_F(WaitFixture, WaitEndsAtItsDeadlineNotBefore)
{
    bool handled = false;
    pump.At(t0 + 0.030, [&] { handled = true; }); // an event wakes the wait early; it goes on waiting
    waiter.TimedWait(79);
    EXPECT_TRUE(handled);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), t0 + 0.079);
    EXPECT_FALSE(waiter.StopWatch1().IsRunning());
}

TEST_F(WaitFixture, StopWatchRunsOnlyWhileTheOutermostWaitRuns)
{
    bool runningInside = false;
    bool runningAfterInner = false;
    pump.At(t0 + 0.010, [&] {
        runningInside = waiter.StopWatch1().IsRunning();
        waiter.TimedWait(20);
        runningAfterInner = waiter.StopWatch1().IsRunning();
    });
    waiter.TimedWait(100);
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(runningAfterInner);
    EXPECT_FALSE(waiter.StopWatch1().IsRunning());
    // The outer 100 ms alone. The inner wait runs from 10 to 30 ms within them, so it must neither
    // stop the watch nor be counted twice.
    EXPECT_NEAR(waiter.StopWatch1().AccumulatedTime(), 0.1, 1e-9);
}

TEST_F(WaitFixture, NestedWaitsKeepTheirOwnDeadlines)
{
    struct Case
    {
        const char* what;
        double pressAt;
        int innerMs;
        double innerEnd, outerEnd;
    };
    // Both inner waits start at 20 ms. 50 more end at 70, before the outer deadline of 100; 200
    // more end at 220, when that deadline has passed, so the outer wait then returns at once, not
    // at 320.
    constexpr Case kCases[] = {
        {"inner ends inside the outer", 0.020, 50, 0.070, 0.100},
        {"inner outlasts the outer", 0.020, 200, 0.220, 0.220},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        VirtualClock localClock;
        FakeEventPump localPump(localClock);
        engine::TimedWaiter localWaiter(localClock, localPump);
        double innerEnd = -1.0;
        const double start = localClock.NowSeconds();
        localPump.At(start + c.pressAt, [&] {
            localWaiter.TimedWait(c.innerMs);
            innerEnd = localClock.NowSeconds() - start;
        });
        localWaiter.TimedWait(100);
        EXPECT_NEAR(innerEnd, c.innerEnd, 1e-9);
        EXPECT_NEAR(localClock.NowSeconds() - start, c.outerEnd, 1e-9);
    }
}

// An event loop that always wakes late, as a real one does.
class LatePump final : public platform::EventPump
{
public:
    LatePump(VirtualClock& clock, double lateSeconds) : m_clock(clock), m_late(lateSeconds) {}
    void ProcessPendingEvents() override {}
    void WaitForEventsUntil(double deadline) override { m_clock.AdvanceTo(deadline + m_late); }
    // Drops its callback, so this pump suits only waits with nothing scheduled.
    void CallAt(double, std::function<void()>) override {}

private:
    VirtualClock& m_clock;
    double m_late;
};

TEST(TimedWaitTimeline, LatenessDoesNotAddUpFromWaitToWait)
{
    VirtualClock clock;
    LatePump pump(clock, 0.003);
    engine::TimedWaiter waiter(clock, pump);
    const double t0 = clock.NowSeconds();
    for (int i = 1; i <= 10; ++i) {
        waiter.TimedWait(79);
        EXPECT_NEAR(waiter.KeyingInstant() - t0, 0.079 * i, 1e-9) << "wait " << i;
    }
    // A deadline counts from the last keying instant, not from the late wake: the second wait aims
    // at 158 ms, not at 82 + 79 = 161. So ten waits end 3 ms late at 793, not 30 ms late at 820.
    EXPECT_NEAR(clock.NowSeconds() - t0, 0.790 + 0.003, 1e-9);
}

TEST(TimedWaitTimeline, StartsAgainAfterALongBreak)
{
    VirtualClock clock;
    FakeEventPump pump(clock);
    engine::TimedWaiter waiter(clock, pump);
    const double t0 = clock.NowSeconds();
    waiter.TimedWait(100);
    EXPECT_DOUBLE_EQ(waiter.KeyingInstant(), t0 + 0.100);
    clock.AdvanceTo(t0 + 0.100 + engine::TimedWaiter::kTimelineSnapSeconds * 2); // e.g. a pause
    const double resumed = clock.NowSeconds();
    // After such a break the keying instant moves up to now instead of staying at 100 ms, so the
    // next 50 ms are waited in full.
    EXPECT_DOUBLE_EQ(waiter.KeyingInstant(), resumed);
    waiter.TimedWait(50);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), resumed + 0.050);
}

} // namespace
