/*
 * Plays a CallsignSprint by hand: a test reads CurrentCall, may report with CallSounded that the
 * call has sounded, hands a reply to Answer, and compares the returned SprintAnswer and the
 * sprint's state with values worked out here. Times are plain seconds passed in by the test, so
 * nothing waits for a real clock. The first setting is the starting speed and the third the
 * attempts allowed for a call.
 */
#include "sources/CallsignSprint.h"

#include <gtest/gtest.h>

namespace {

using sources::CallsignSprint;
using sources::SprintSettings;

// The virtual clock starts well away from 0, so that an answer time taken from 0 would show.
constexpr double kStart = 1000.0;

// The product is formed before the integer division, so a fraction is dropped once, at the end:
// five characters at 28 wpm on the second attempt give 5 * 28 / 2 = 70.
int Points(const std::string& call, int wpm, int attempt = 1)
{
    return static_cast<int>(call.size()) * wpm / attempt;
}

TEST(CallsignSprint, ARightAnswerRaisesTheSpeedAndScoresLengthTimesSpeed)
{
    CallsignSprint sprint(SprintSettings{20, 600, 1}, 5);
    double now = kStart;
    const std::string call = sprint.CurrentCall();
    sprint.CallSounded(now += 1.5);
    // Blanks around the call must not make it wrong, and the time counts from CallSounded, not
    // from kStart: 0.75, not 2.25.
    const sources::SprintAnswer answer = sprint.Answer(" " + call + " ", now += 0.75);
    EXPECT_TRUE(answer.Right);
    EXPECT_EQ(answer.Call, call);
    EXPECT_EQ(answer.Points, Points(call, 20));
    EXPECT_DOUBLE_EQ(answer.AnswerSeconds, 0.75);
    EXPECT_TRUE(answer.CallDone);
    EXPECT_EQ(sprint.Wpm(), 20 + sources::kSprintSpeedStep);
    EXPECT_EQ(sprint.CallNumber(), 2);
    EXPECT_NE(sprint.CurrentCall(), call);
    // The top speed is that of a call answered right; the raised speed does not count yet.
    EXPECT_EQ(sprint.TopWpm(), 20);
}

TEST(CallsignSprint, AWrongAnswerLowersTheSpeedAndScoresNothing)
{
    CallsignSprint sprint(SprintSettings{20, 600, 1}, 5);
    const sources::SprintAnswer answer = sprint.Answer("X", kStart);
    EXPECT_FALSE(answer.Right);
    EXPECT_EQ(answer.Points, 0);
    EXPECT_EQ(sprint.Wpm(), 20 - sources::kSprintSpeedStep);
    EXPECT_EQ(sprint.Score(), 0);
    EXPECT_EQ(sprint.TopWpm(), 0);
}

TEST(CallsignSprint, TheSpeedStaysWithinItsBounds)
{
    struct Case
    {
        int start;
        bool right;
        int expected;
    };
    // A step is 2 wpm, so a start one away from a bound would overshoot it by one. The last case
    // shows that the start is bounded too: it is cut to the highest speed first, and the miss then
    // takes 2 off.
    constexpr Case kCases[] = {{sources::kSprintHighestWpm - 1, true, sources::kSprintHighestWpm},
                               {sources::kSprintHighestWpm, true, sources::kSprintHighestWpm},
                               {sources::kSprintLowestWpm + 1, false, sources::kSprintLowestWpm},
                               {sources::kSprintLowestWpm, false, sources::kSprintLowestWpm},
                               {sources::kSprintHighestWpm + 10, false, sources::kSprintHighestWpm - 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.start);
        CallsignSprint sprint(SprintSettings{c.start, 600, 1}, 1);
        (void)sprint.Answer(c.right ? sprint.CurrentCall() : std::string("?"), kStart);
        EXPECT_EQ(sprint.Wpm(), c.expected);
    }
}

TEST(CallsignSprint, AnotherAttemptSoundsTheSameCallSlowerAndScoresLess)
{
    CallsignSprint sprint(SprintSettings{30, 600, 2}, 9);
    const std::string call = sprint.CurrentCall();
    const sources::SprintAnswer wrong = sprint.Answer("no", kStart);
    EXPECT_FALSE(wrong.CallDone);
    EXPECT_EQ(sprint.CurrentCall(), call);
    EXPECT_EQ(sprint.Attempt(), 2);
    // A miss slows the sprint even while the call stays the same, so the second attempt is scored
    // at 28, not 30, and then halved.
    EXPECT_EQ(sprint.Wpm(), 28);
    const sources::SprintAnswer right = sprint.Answer(call, kStart + 3);
    EXPECT_TRUE(right.CallDone);
    EXPECT_EQ(right.Points, Points(call, 28, 2));
    EXPECT_EQ(sprint.CallNumber(), 2);
    EXPECT_EQ(sprint.Attempt(), 1);

    // The last attempt wrong moves on to the next call.
    (void)sprint.Answer("no", kStart + 4);
    const sources::SprintAnswer last = sprint.Answer("no", kStart + 5);
    EXPECT_TRUE(last.CallDone);
    EXPECT_EQ(sprint.CallNumber(), 3);
}

TEST(CallsignSprint, FinishesAfterFiftyCallsWithTheSumOfItsPoints)
{
    CallsignSprint sprint(SprintSettings{20, 600, 1}, 77);
    double now = kStart;
    int expectedScore = 0;
    int right = 0;
    int wpm = 20;
    for (int n = 1; n <= sources::kSprintCalls; ++n) {
        ASSERT_FALSE(sprint.Finished());
        ASSERT_EQ(sprint.CallNumber(), n);
        sprint.CallSounded(now += 2.0);
        // Every third call is missed.
        const bool answerRight = n % 3 != 0;
        const std::string call = sprint.CurrentCall();
        const sources::SprintAnswer answer = sprint.Answer(answerRight ? call : "WRONG", now += 1.0);
        if (answerRight) {
            // Uses the speed before this answer changes it: 20, 22 and 24 for the first three
            // calls, then 22 after the miss.
            expectedScore += Points(call, wpm);
            ++right;
        }
        wpm = std::clamp(wpm + (answerRight ? 2 : -2), sources::kSprintLowestWpm, sources::kSprintHighestWpm);
    }
    EXPECT_TRUE(sprint.Finished());
    EXPECT_EQ(sprint.Score(), expectedScore);
    EXPECT_EQ(sprint.RightCalls(), right);
    EXPECT_DOUBLE_EQ(sprint.MeanAnswerSeconds(), 1.0);
    EXPECT_EQ(sprint.Answer("anything", now).Call, "") << "a finished sprint takes no more answers";
}

} // namespace
