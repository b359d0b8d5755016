/*
 * Feeds key edges with known instants to a KeyDecoder and compares the text it gives with the text
 * that was keyed. Longer texts come from KeyText as edges and go through Decode, which joins the
 * pieces that TakeText hands out. The tests of timing call Poll, NextDeadline and TakeText
 * themselves, since letters and spaces appear as the time after a key-up passes. No clock is read:
 * time is whatever instant the test passes in.
 */
#include "keying/KeyDecoder.h"
#include "keying/SendingScore.h"
#include "keying/testing/SyntheticKeying.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using keying::AtSeconds;
using keying::Instant;
using keying::KeyDecoder;
using keying::KeyEdge;
using keying::Seconds;
using keying::testing::KeyText;
using keying::testing::SyntheticFist;

const Instant kStart = AtSeconds(7321.5);

// <AR> has the same pattern as "+", so the tests that key this text first give it to PreferText;
// without that the decoder would read "+".
const std::string kPangram =
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 . , ? / : <AR> <SK> <KN> <BT>";

// Feeds edges to the decoder as a live session would: Poll at every edge and after the last.
std::string Decode(KeyDecoder& decoder, const std::vector<KeyEdge>& edges)
{
    // TakeText hands over what has been added since the last call, so the pieces have to be joined
    // here.
    std::string text;
    for (const KeyEdge& e : edges) {
        decoder.Poll(e.At);
        text += decoder.TakeText();
        e.Down ? decoder.KeyDown(e.At) : decoder.KeyUp(e.At);
    }
    // The last Poll lies far beyond the word space, due five dots after the key-up: 1.2 s at 5
    // wpm. It gives the trailing space that the expected texts end with. An empty list has no last
    // edge to count from.
    if (!edges.empty())
        decoder.Poll(edges.back().At + Seconds(60));
    return text + decoder.TakeText();
}

TEST(KeyDecoder, CopiesMachineExactKeyingAtEverySpeed)
{
    for (const double wpm : {5.0, 8.0, 13.0, 20.0, 28.0, 37.0, 50.0}) {
        SCOPED_TRACE(wpm);
        KeyDecoder decoder(wpm);
        decoder.PreferText(kPangram);
        const std::string text = Decode(decoder, KeyText(kPangram, {wpm, wpm}, kStart));
        EXPECT_EQ(text, kPangram + " ");
    }
}

TEST(KeyDecoder, FollowsASpeedThatDrifts)
{
    struct Case
    {
        double from, to;
    };
    // The decoder is told the first speed alone. From 30 to 10 wpm a dot grows from 40 to 120 ms,
    // as long as a dash was at the start, so a fixed limit between dots and dashes would fail.
    for (const Case c : {Case{12, 30}, Case{30, 10}, Case{5, 15}, Case{25, 50}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const std::string text = kPangram + " " + kPangram;
        KeyDecoder decoder(c.from);
        decoder.PreferText(text);
        EXPECT_EQ(Decode(decoder, KeyText(text, {c.from, c.to}, kStart)), text + " ");
    }
}

TEST(KeyDecoder, FindsTheSpeedFromAWrongStart)
{
    // The first word may suffer while the estimate moves; what follows is exact.
    const std::string words = "PARIS PARIS THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
    for (const double wpm : {5.0, 10.0, 35.0, 50.0}) {
        SCOPED_TRACE(wpm);
        // At 20 wpm a dot is 60 ms and a dash 180 ms. Keyed at 5 wpm, a dot lasts 240 ms and at
        // first looks like a dash; at 50 wpm a dash lasts 72 ms and looks like a dot.
        KeyDecoder decoder(20);
        const std::string text = Decode(decoder, KeyText(words, {wpm, wpm}, kStart));
        const std::string tail = "PARIS THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG ";
        // A shorter text would make the unsigned subtraction below wrap round, so the test has to
        // stop here.
        ASSERT_GE(text.size(), tail.size()) << text;
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    }
}

TEST(KeyDecoder, CopiesJitteredKeyingAt99PerCent)
{
    // Some 1 700 characters: calls, numbers and prosigns among the letters.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "CQ DE K1ABC/P RST 599 TU 73 <SK> " + kPangram + " ";
    for (const double wpm : {10.0, 20.0, 30.0}) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << wpm << " wpm, seed " << seed);
            // Fixed seeds repeat the same jitter in every run, so a failure can be reproduced.
            SyntheticFist fist{wpm, wpm, 0.2, seed};
            KeyDecoder decoder(wpm);
            decoder.PreferText(text);
            const std::string decoded = Decode(decoder, KeyText(text, fist, kStart));
            const practice::CopyScore score = keying::ScoreSending({text}, decoded);
            EXPECT_GE(score.AccuracyPercent(), 99.0) << decoded.substr(0, 200);
        }
    }
}

TEST(KeyDecoder, GivesALetterWhenItsGapHasLastedTwoDots)
{
    const Seconds dot = keying::DotAt(20);
    KeyDecoder decoder(20);
    const std::vector<KeyEdge> a = KeyText("A", {20, 20}, kStart);
    // The dash's key-up is held back. Decode's closing Poll then runs 60 s ahead with the key
    // still down, and its text is dropped: the test passes only if an unfinished mark gives no
    // letter.
    Decode(decoder, {a.begin(), a.end() - 1});
    const Instant up = a.back().At;
    decoder.KeyUp(up);
    // Two dots lie half way between the gap inside a character, one dot, and the gap between
    // characters, three dots. The space follows at five dots, half way between three and seven.
    EXPECT_NEAR((decoder.NextDeadline() - (up + 2.0 * dot)).count(), 0.0, 1e-9);
    decoder.Poll(up + 1.99 * dot);
    EXPECT_EQ(decoder.TakeText(), "");
    decoder.Poll(up + 2.01 * dot);
    EXPECT_EQ(decoder.TakeText(), "A");
    decoder.Poll(up + 4.99 * dot);
    EXPECT_EQ(decoder.TakeText(), "");
    decoder.Poll(up + 5.01 * dot);
    EXPECT_EQ(decoder.TakeText(), " ");
    EXPECT_EQ(decoder.NextDeadline(), keying::kNever);
    ASSERT_EQ(decoder.Characters().size(), 1u);
    EXPECT_EQ(decoder.Characters()[0].Pattern, ".-");
    EXPECT_EQ(decoder.Characters()[0].Start, kStart);
}

TEST(KeyDecoder, APollAtItsDeadlineAlwaysDoesItsWork)
{
    // A window's timer polls at the deadline itself: rounding must never leave it waiting there.
    for (const double wpm : {7.0, 13.0, 17.0, 23.0, 41.0}) {
        SCOPED_TRACE(wpm);
        KeyDecoder decoder(wpm);
        // Jitter and a start far from zero give instants that binary fractions can't hold exactly.
        for (const KeyEdge& e : KeyText("N", {wpm, wpm, 0.2, 9}, AtSeconds(123456.789)))
            e.Down ? decoder.KeyDown(e.At) : decoder.KeyUp(e.At);
        std::string text;
        // One poll for the letter and one for the space: a poll that did nothing at its deadline
        // would leave the text short.
        for (int polls = 0; polls < 2; ++polls) {
            decoder.Poll(decoder.NextDeadline());
            text += decoder.TakeText();
        }
        EXPECT_EQ(text, "N ");
        EXPECT_EQ(decoder.NextDeadline(), keying::kNever);
    }
}

TEST(KeyDecoder, ReadsSharedPatternsAsTheTextHasThem)
{
    struct Case
    {
        const char* keyed;
        const char* preferred;
        const char* read;
    };
    // With no preference a shared pattern reads as the plain sign. Preferred text may be in lower
    // case, and it leaves other patterns alone, as the "E" shows.
    const Case cases[] = {
        {"/", "", "/"},           {"<DN>", "", "/"},    {"/", "<DN>", "<DN>"}, {"+", "", "+"},
        {"+", "<ar> = ", "<AR>"}, {"<HH>", "", "<HH>"}, {"E", "<AR>", "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyed);
        KeyDecoder decoder(20);
        decoder.PreferText(c.preferred);
        EXPECT_EQ(Decode(decoder, KeyText(c.keyed, {20, 20}, kStart)), std::string(c.read) + " ");
    }
}

TEST(KeyDecoder, ShowsAPatternWithoutASignAsUnknown)
{
    // Nine dots is no sign.
    std::vector<KeyEdge> edges;
    Instant at = kStart;
    for (int i = 0; i < 9; ++i) {
        edges.push_back({true, at});
        // The assignment moves the instant to the mark's end and passes it on in one go.
        edges.push_back({false, at += keying::DotAt(20)});
        at += keying::DotAt(20);
    }
    KeyDecoder decoder(20);
    EXPECT_EQ(Decode(decoder, edges), std::string(keying::kUnknownSign) + " ");
}

TEST(KeyDecoder, IgnoresEdgesThatRepeatTheKeysState)
{
    const Seconds dot = keying::DotAt(20);
    KeyDecoder decoder(20);
    decoder.KeyUp(kStart); // no key-down before it
    // The mark runs from 1 to 4 dots, a dash. Had the second key-down restarted it, it would last
    // two dots; had the late key-up counted, four.
    decoder.KeyDown(kStart + dot);
    decoder.KeyDown(kStart + 2.0 * dot); // still the same mark
    decoder.KeyUp(kStart + 4.0 * dot);
    decoder.KeyUp(kStart + 5.0 * dot);
    decoder.Poll(kStart + 10.0 * dot);
    EXPECT_EQ(decoder.TakeText(), "T ");
    ASSERT_EQ(decoder.Characters().size(), 1u);
    ASSERT_EQ(decoder.Characters()[0].Marks.size(), 1u);
    EXPECT_NEAR(decoder.Characters()[0].Marks[0].count(), 3.0 * dot.count(), 1e-9);
}

TEST(KeyDecoder, FinishEndsTheLastCharacterAtOnce)
{
    KeyDecoder decoder(20);
    for (const KeyEdge& e : KeyText("K", {20, 20}, kStart))
        e.Down ? decoder.KeyDown(e.At) : decoder.KeyUp(e.At);
    EXPECT_EQ(decoder.TakeText(), "");
    // No time has passed since the key-up, so the letter comes without a word space.
    decoder.Finish();
    EXPECT_EQ(decoder.TakeText(), "K");
}

} // namespace
