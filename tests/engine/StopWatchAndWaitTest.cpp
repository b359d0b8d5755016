/*
 * Checks the stopwatch and the timed wait on which the keying's timing rests. The stopwatch tests
 * move a virtual clock by hand and read the watch between steps. The wait tests let a pump advance
 * the clock to each deadline and run scheduled callbacks on the way, some of which start a second
 * wait inside the first. The last tests follow the waiter's keying instant, which carries each
 * deadline over to the next wait so that late wake-ups do not pile up.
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
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTime(), 0.0);

    clock.AdvanceTo(1.0);
    watch.Start();
    clock.AdvanceTo(2.0);
    watch.Start(); // a second Start keeps the first start
    clock.AdvanceTo(3.5);
    watch.Stop();
    // Counted from the first Start at 1.0, so 3.5 - 1.0 = 2.5; restarting at 2.0 would have given
    // 1.5.
    EXPECT_DOUBLE_EQ(watch.AccumulatedTime(), 2.5);
    EXPECT_DOUBLE_EQ(watch.StopTime(), 3.5);

    clock.AdvanceTo(9.0);
    watch.Stop(); // stopped: nothing changes
    EXPECT_DOUBLE_EQ(watch.StopTime(), 3.5);
    EXPECT_DOUBLE_EQ(watch.ElapsedTime(), 2.5);
    EXPECT_DOUBLE_EQ(watch.ElapsedTime(), 2.5);
    EXPECT_DOUBLE_EQ(watch.StopTime(), 3.5); // reading a stopped watch takes no stop reading

    // Starting again adds to the earlier total: 2.5 plus the second from 9.0 to 10.0 gives 3.5.
    watch.Start();
    clock.AdvanceTo(10.0);
    EXPECT_DOUBLE_EQ(watch.ElapsedTime(), 3.5);
    EXPECT_DOUBLE_EQ(watch.StopTime(), 10.0); // reading a running watch does
    EXPECT_TRUE(watch.IsRunning());
}

TEST(TStopWatch, ResetStopsAndZeroesButKeepsReadings)
{
    VirtualClock clock;
    engine::TStopWatch watch(clock);
    clock.AdvanceTo(1.0);
    watch.Start();
    clock.AdvanceTo(4.0);
    // Reset while running discards the three seconds in progress instead of adding them, yet the
    // start reading of 1.0 can still be read.
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTime(), 0.0);
    EXPECT_DOUBLE_EQ(watch.StartTime(), 1.0);
}

struct WaitFixture : testing::Test
{
    VirtualClock clock;
    FakeEventPump pump{clock};
    engine::TimedWaiter waiter{clock, pump};
};

TEST_F(WaitFixture, ZeroAndNegativeWaitsProcessEventsOnce)
{
    for (int ms : {0, -5}) {
        SCOPED_TRACE(ms);
        // A wait of no length must still let pending events run, exactly one pass, and must not
        // move the clock. A negative length behaves like zero.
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
    pump.At(0.030, [&] { handled = true; }); // an event wakes the wait early; it goes on waiting
    waiter.TimedWait(79);
    EXPECT_TRUE(handled);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 0.079);
    EXPECT_FALSE(waiter.StopWatch1().IsRunning());
}

TEST_F(WaitFixture, StopWatchRunsOnlyWhileTheOutermostWaitRuns)
{
    bool runningInside = false;
    bool runningAfterInner = false;
    // The callback runs inside the outer wait, so its own wait is nested: it lasts from 0.010 to
    // 0.030 and must neither stop nor restart the shared stopwatch.
    pump.At(0.010, [&] {
        runningInside = waiter.StopWatch1().IsRunning();
        waiter.TimedWait(20);
        runningAfterInner = waiter.StopWatch1().IsRunning();
    });
    waiter.TimedWait(100);
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(runningAfterInner);
    EXPECT_FALSE(waiter.StopWatch1().IsRunning());
    // The total is the outer 100 ms alone; counting the inner 20 ms as well would give 0.12.
    EXPECT_DOUBLE_EQ(waiter.StopWatch1().AccumulatedTime(), 0.1);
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
    // In the first row the inner wait ends at 0.020 + 0.050 = 0.070 and the outer goes on to
    // 0.100. In the second the outer deadline passes while the inner still runs, so the outer can
    // only return once the inner has, at 0.220.
    constexpr Case kCases[] = {
        {"inner ends inside the outer", 0.020, 50, 0.070, 0.100},
        {"inner outlasts the outer", 0.020, 200, 0.220, 0.220},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Fresh objects for each row, so each starts at time 0 with no keying instant left over
        // from the row before.
        VirtualClock localClock;
        FakeEventPump localPump(localClock);
        engine::TimedWaiter localWaiter(localClock, localPump);
        // A negative start value makes it plain if the callback never ran.
        double innerEnd = -1.0;
        localPump.At(c.pressAt, [&] {
            localWaiter.TimedWait(c.innerMs);
            innerEnd = localClock.NowSeconds();
        });
        localWaiter.TimedWait(100);
        EXPECT_DOUBLE_EQ(innerEnd, c.innerEnd);
        EXPECT_DOUBLE_EQ(localClock.NowSeconds(), c.outerEnd);
    }
}

// An event loop that always wakes late, as a real one does.
class LatePump final : public platform::EventPump
{
public:
    LatePump(VirtualClock& clock, double lateSeconds) : m_clock(clock), m_late(lateSeconds) {}
    void ProcessPendingEvents() override {}
    // Overshoots each deadline by a fixed amount, so a wait due at 0.079 wakes at 0.082 with a
    // lateness of 0.003.
    void WaitForEventsUntil(double deadline) override { m_clock.AdvanceTo(deadline + m_late); }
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
    for (int i = 1; i <= 10; ++i) {
        waiter.TimedWait(79);
        // The second wait is due at 0.158, counted from the first deadline, not at 0.161, counted
        // from the late wake-up. After ten waits the clock is 3 ms late in total instead of 30.
        EXPECT_NEAR(waiter.KeyingInstant(), 0.079 * i, 1e-9) << "wait " << i;
    }
    EXPECT_NEAR(clock.NowSeconds(), 0.790 + 0.003, 1e-9);
}

TEST(TimedWaitTimeline, StartsAgainAfterALongBreak)
{
    VirtualClock clock;
    FakeEventPump pump(clock);
    engine::TimedWaiter waiter(clock, pump);
    waiter.TimedWait(100);
    EXPECT_DOUBLE_EQ(waiter.KeyingInstant(), 0.100);
    // Once the clock is this far past the last deadline, the keying instant gives way to the
    // present. Otherwise the next wait would be measured from 0.100, long before it was asked for.
    clock.AdvanceTo(0.100 + engine::TimedWaiter::kTimelineSnapSeconds * 2); // e.g. a pause
    const double resumed = clock.NowSeconds();
    EXPECT_DOUBLE_EQ(waiter.KeyingInstant(), resumed);
    waiter.TimedWait(50);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), resumed + 0.050);
}

} // namespace
