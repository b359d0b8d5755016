/*
 * Runs a SendingSession from contacts to result, with a RecordingToneOutput in place of the sound.
 * A contact goes in, the session keys the tone and decodes the same keying, TakeText gives the
 * text so far, and Finish closes the session and returns the score and the fist figures. Key plays
 * the window's part by calling AdvanceTo at the session's own deadlines.
 */
#include "keying/SendingSession.h"
#include "keying/testing/SyntheticKeying.h"
#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

namespace {

using keying::AtSeconds;
using keying::Instant;
using keying::Seconds;
using platform::KeyContact;

// 12 wpm: units of 0.1 s, from an instant far from the clock's origin.
const Instant kOrigin = AtSeconds(9000.5);
Instant AtUnit(double unit)
{
    return kOrigin + Seconds(unit * 0.1);
}

struct Contact
{
    double Unit;
    KeyContact Which;
    bool Closed;
};

// Runs the session as the window does: every contact, and AdvanceTo at each deadline until the next one.
std::string Key(keying::SendingSession& session, const std::vector<Contact>& contacts, double untilUnit)
{
    std::string text;
    // Ends when the next deadline lies beyond the given instant, as kNever does. Each AdvanceTo
    // has to move the deadline on, or the loop would not end.
    auto runTo = [&](Instant until) {
        while (session.NextDeadline() <= until) {
            session.AdvanceTo(session.NextDeadline());
            text += session.TakeText();
        }
    };
    for (const Contact& c : contacts) {
        // What falls due up to the contact's instant is done first, so that the session meets
        // everything in order of time.
        runTo(AtUnit(c.Unit));
        session.Contact(c.Which, c.Closed, AtUnit(c.Unit));
        text += session.TakeText();
    }
    runTo(AtUnit(untilUnit));
    return text;
}

constexpr KeyContact L = KeyContact::Left;
constexpr KeyContact R = KeyContact::Right;

TEST(SendingSession, PaddlesKeyTheSidetoneAndAreDecodedAsTheyGo)
{
    platform::RecordingToneOutput tone;
    // The text comes out as "C K " because the gap from 11 to 20 units is nine dots, past the five
    // that make a word space. The score still finds both characters right, as spaces don't count
    // in it.
    keying::SendingSession session(tone, {keying::KeyerMode::IambicA, 12}, 650, {"CK"});
    // C: a squeeze from the dash, let go in its last dot. K: a dash held with a dot tapped in it.
    const std::string text = Key(session,
                                 {{0, R, true},
                                  {1, L, true},
                                  {10.5, L, false},
                                  {10.5, R, false},
                                  {20, R, true},
                                  {21, L, true},
                                  {22, L, false},
                                  {27, R, false}},
                                 40);
    EXPECT_EQ(text, "C K ");

    // C is keyed at 0 to 11 and K from 20. The dot tapped at 21 to 22, during K's first dash, is
    // remembered and sounds at 24; the right paddle, held until 27, then gives the dash at 26 to
    // 29.
    const double downs[] = {0, 4, 6, 10, 20, 24, 26};
    const double ups[] = {3, 5, 9, 11, 23, 25, 29};
    const std::vector<platform::KeyingEvent>& events = tone.Events();
    ASSERT_EQ(events.size(), 2 * std::size(downs));
    for (std::size_t i = 0; i < std::size(downs); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(events[2 * i].on);
        EXPECT_EQ(events[2 * i].frequencyHz, 650);
        EXPECT_NEAR(events[2 * i].atSeconds, keying::SecondsOf(AtUnit(downs[i])), 1e-9);
        EXPECT_FALSE(events[2 * i + 1].on);
        EXPECT_NEAR(events[2 * i + 1].atSeconds, keying::SecondsOf(AtUnit(ups[i])), 1e-9);
    }
    EXPECT_EQ(session.Edges().size(), events.size());

    const keying::SendingResult result = session.Finish(AtUnit(40));
    EXPECT_EQ(result.Score.Correct, 2);
    EXPECT_EQ(result.Score.SentCharacters(), 2);
    EXPECT_NEAR(result.Fist.WordsPerMinute, 12, 1e-6);
    EXPECT_NEAR(result.Fist.DashDotRatio, 3, 1e-6);
}

TEST(SendingSession, FinishWithTheKeyDownEndsTheToneAndIgnoresWhatFollows)
{
    platform::RecordingToneOutput tone;
    keying::SendingSession session(tone, {keying::KeyerMode::StraightKey, 20}, 700, {"E"});
    session.Contact(L, true, AtUnit(0));
    // The key has been down for 0.1 s. At 20 wpm a dot is 0.06 s and a dash 0.18 s, so the mark
    // that Finish cuts off reads as a dot, "E".
    const keying::SendingResult result = session.Finish(AtUnit(1));
    EXPECT_TRUE(session.Finished());
    EXPECT_EQ(result.Decoded, "E");
    ASSERT_EQ(tone.Events().size(), 2u);
    EXPECT_FALSE(tone.Events()[1].on);
    EXPECT_NEAR(tone.Events()[1].atSeconds, keying::SecondsOf(AtUnit(1)), 1e-9);
    // Neither the late release nor a new press may reach the tone after Finish.
    session.Contact(L, false, AtUnit(2));
    session.Contact(L, true, AtUnit(3));
    EXPECT_EQ(tone.Events().size(), 2u);
    EXPECT_EQ(session.NextDeadline(), keying::kNever);
}

TEST(SendingSession, ScoresAStraightKeyAgainstTheShownText)
{
    // The learner keys "PARIS PARIS" and leaves out the last S.
    platform::RecordingToneOutput tone;
    keying::SendingSession session(tone, {keying::KeyerMode::StraightKey, 15}, 700, {"PARIS PARIS"});
    const std::vector<keying::KeyEdge> edges =
        keying::testing::KeyText("PARIS PARI", {15, 15, 0.1, 4}, kOrigin);
    // AdvanceTo is not called here: the contacts and Finish alone have to bring the decoder up to
    // date.
    for (const keying::KeyEdge& e : edges)
        session.Contact(L, e.Down, e.At);
    // Two seconds are well past the word space, due after 0.4 s at 15 wpm, hence the trailing
    // space in the decoded text.
    const keying::SendingResult result = session.Finish(edges.back().At + Seconds(2));
    EXPECT_EQ(result.Decoded, "PARIS PARI ");
    EXPECT_EQ(result.Score.Correct, 9);
    EXPECT_EQ(result.Score.Missed, 1);
    EXPECT_FALSE(result.Fist.Worst.empty());
}

} // namespace
