/*
 * Gives a Keyer paddle contacts at chosen instants and checks the key edges it makes of them. The
 * keyer has no clock of its own: Press, Release and AdvanceTo carry the time, which must not run
 * backwards, and TakeEdges collects the result. Diagram turns those edges into a picture for the
 * table of modes and memories, while the other tests look at the instants and deadlines
 * themselves.
 */
#include "keying/Keyer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using keying::AtSeconds;
using keying::Instant;
using keying::Keyer;
using keying::KeyerMode;
using keying::KeyerSettings;
using keying::Paddle;
using keying::Seconds;

// 12 wpm: a dot of 0.1 s, so that a diagram's unit is a tenth of a second. The clock starts far from 0.
constexpr double kWpm = 12;
// Has to stay 1.2 / kWpm, or the diagrams no longer line up with the elements.
constexpr double kUnit = 0.1;
const Instant kOrigin = AtSeconds(5000.25);

Instant AtUnit(double unit)
{
    return kOrigin + Seconds(unit * kUnit);
}

// A paddle contact closing or opening, at a time in units from kOrigin; fractions place it inside
// an element or a space.
struct Contact
{
    double Unit;
    Paddle Which;
    bool Closed;
};

// The keyer's output as a diagram, one character per unit, sampled in the middle of each: "=" key down,
// "." key up. The contacts are given in order of their instants.
std::string Diagram(KeyerSettings settings, const std::vector<Contact>& contacts, int units)
{
    // The speed is set here for every case, so the table gives just the mode and the switches.
    settings.WordsPerMinute = kWpm;
    Keyer keyer(settings);
    for (const Contact& c : contacts) {
        if (c.Closed)
            keyer.Press(c.Which, AtUnit(c.Unit));
        else
            keyer.Release(c.Which, AtUnit(c.Unit));
    }
    // Elements may still follow the last contact; running on to the end of the picture brings them
    // out.
    keyer.AdvanceTo(AtUnit(units));
    const std::vector<keying::KeyEdge> edges = keyer.TakeEdges();
    std::string picture;
    for (int u = 0; u < units; ++u) {
        // Edges fall on whole units here, so the middle of a unit is clear of rounding. A dot with
        // edges at 0 and 1 is down at 0.5 and up at 1.5: "=.".
        const Instant middle = AtUnit(u + 0.5);
        bool down = false;
        // The last edge at or before the middle decides, which relies on the edges being in order
        // of time.
        for (const keying::KeyEdge& e : edges)
            if (e.At <= middle)
                down = e.Down;
        picture += down ? '=' : '.';
    }
    return picture;
}

constexpr Paddle L = Paddle::Left;
constexpr Paddle R = Paddle::Right;

TEST(Keyer, DrawsTheTimingDiagrams)
{
    struct Case
    {
        const char* name;
        KeyerSettings settings;
        std::vector<Contact> contacts;
        const char* diagram;
    };
    const KeyerSettings a{KeyerMode::IambicA};
    const KeyerSettings b{KeyerMode::IambicB};
    const KeyerSettings ultimatic{KeyerMode::Ultimatic};
    KeyerSettings swapped = b;
    swapped.SwapPaddles = true;
    KeyerSettings noDotMemory = b;
    noDotMemory.DotMemory = false;
    KeyerSettings noDashMemory = a;
    noDashMemory.DashMemory = false;
    // The modes part where a squeeze ends. Take the dash at 0 to 3 and the dot at 4 to 5, with
    // both paddles let go at 4.5: mode A stops after the dot, mode B adds a dash at 6 to 9. In the
    // ultimatic case the left paddle, closed last, gives dots at 4, 6 and 8; once it opens at 8.5,
    // the right one, still held, gives a dash at 10 to 13.
    const Case cases[] = {
        {"dots while held", a, {{0, L, true}, {5.5, L, false}}, "=.=.=..."},
        {"dashes while held", a, {{0, R, true}, {7.5, R, false}}, "===.===...."},
        {"swapped paddles", swapped, {{0, L, true}, {3.5, L, false}}, "===....."},
        {"squeeze alternates",
         a,
         {{0, L, true}, {0.5, R, true}, {9.5, L, false}, {9.5, R, false}},
         "=.===.=.===....."},
        {"mode B adds the opposite element after a squeeze",
         b,
         {{0, L, true}, {0.5, R, true}, {9.5, L, false}, {9.5, R, false}},
         "=.===.=.===.=..."},
        {"mode A: a squeeze let go in a dot ends with it",
         a,
         {{0, R, true}, {1, L, true}, {4.5, L, false}, {4.5, R, false}},
         "===.=..........."},
        {"mode B: a squeeze let go in a dot adds the dash",
         b,
         {{0, R, true}, {1, L, true}, {4.5, L, false}, {4.5, R, false}},
         "===.=.===......."},
        {"dot memory: a tap during a dash",
         a,
         {{0, R, true}, {1, R, false}, {1.5, L, true}, {1.8, L, false}},
         "===.=..."},
        {"dot memory off",
         noDotMemory,
         {{0, R, true}, {1, R, false}, {1.5, L, true}, {1.8, L, false}},
         "===....."},
        {"dash memory: a tap in a dot's space",
         a,
         {{0, L, true}, {0.5, L, false}, {1.2, R, true}, {1.6, R, false}},
         "=.===..."},
        {"dash memory off",
         noDashMemory,
         {{0, L, true}, {0.5, L, false}, {1.2, R, true}, {1.6, R, false}},
         "=......."},
        {"ultimatic: the paddle closed last repeats",
         ultimatic,
         {{0, R, true}, {2, L, true}, {8.5, L, false}, {11.5, R, false}},
         "===.=.=.=.===..."},
        {"iambic on the same contacts",
         a,
         {{0, R, true}, {2, L, true}, {8.5, L, false}, {11.5, R, false}},
         "===.=.===.===..."},
        {"straight key follows the contact",
         KeyerSettings{KeyerMode::StraightKey},
         {{0, L, true}, {2, L, false}, {3, R, true}, {7, R, false}},
         "==.====..."},
        {"straight key: either contact holds it down",
         KeyerSettings{KeyerMode::StraightKey},
         {{0, L, true}, {1, R, true}, {2, L, false}, {4, R, false}},
         "====...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected picture's length sets how long the keyer runs, so its trailing dots are
        // checked too: a surplus element there would show.
        EXPECT_EQ(Diagram(c.settings, c.contacts, static_cast<int>(std::string(c.diagram).size())),
                  c.diagram);
    }
}

TEST(Keyer, WeightMovesTheMarksEndAndKeepsTheSpeed)
{
    KeyerSettings settings{KeyerMode::IambicA, kWpm, 60};
    Keyer keyer(settings);
    keyer.Press(L, AtUnit(0));
    // Let go within the second dot, which runs from 2 to 3.2, so that no third one starts at 4.
    keyer.Release(L, AtUnit(3));
    keyer.AdvanceTo(AtUnit(10));
    const std::vector<keying::KeyEdge> edges = keyer.TakeEdges();
    // Weight 60 of a dot's period of two units: marks of 1.2 units, the dots still two units apart.
    const double expected[] = {0, 1.2, 2, 3.2};
    // Guards the indexing of the expected values in the loop.
    ASSERT_EQ(edges.size(), std::size(expected));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(edges[i].Down, i % 2 == 0);
        EXPECT_NEAR((edges[i].At - AtUnit(expected[i])).count(), 0.0, 1e-9) << i;
    }
}

TEST(Keyer, EdgesKeepTheirInstantsHoweverLateItIsRun)
{
    // The same squeeze run once in fine steps and once only at the contacts: a late timer must not move
    // a single edge.
    const std::vector<Contact> contacts = {{0, L, true}, {0.3, R, true}, {7.7, R, false}, {9.1, L, false}};
    std::vector<keying::KeyEdge> runs[2];
    for (int late = 0; late < 2; ++late) {
        Keyer keyer(KeyerSettings{KeyerMode::IambicB, kWpm});
        // Carried on from contact to contact, so that the fine steps never go back in time.
        double unit = 0;
        for (const Contact& c : contacts) {
            if (late == 0)
                for (; unit < c.Unit; unit += 0.01)
                    keyer.AdvanceTo(AtUnit(unit));
            c.Closed ? keyer.Press(c.Which, AtUnit(c.Unit)) : keyer.Release(c.Which, AtUnit(c.Unit));
        }
        // In the late run this is the one call of AdvanceTo, and it has to catch up on all that
        // was due since the last contact.
        keyer.AdvanceTo(AtUnit(20));
        runs[late] = keyer.TakeEdges();
    }
    // Two empty runs would be equal as well and prove nothing.
    EXPECT_FALSE(runs[0].empty());
    // Compared exactly, with no tolerance: the instants must not depend on when the keyer was run,
    // not even in their rounding.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Keyer, DeadlineFollowsTheElement)
{
    Keyer keyer(KeyerSettings{KeyerMode::IambicA, kWpm});
    EXPECT_EQ(keyer.NextDeadline(), keying::kNever);
    keyer.Press(R, AtUnit(0));
    EXPECT_TRUE(keyer.KeyDown());
    EXPECT_NEAR((keyer.NextDeadline() - AtUnit(3)).count(), 0.0, 1e-9); // the dash's end
    // Letting go inside the dash doesn't cut it short; it still ends at 3 and is followed by its
    // space.
    keyer.Release(R, AtUnit(1));
    keyer.AdvanceTo(AtUnit(3));
    EXPECT_FALSE(keyer.KeyDown());
    EXPECT_NEAR((keyer.NextDeadline() - AtUnit(4)).count(), 0.0, 1e-9); // the space's end
    keyer.AdvanceTo(AtUnit(4));
    // With no paddle held and nothing remembered, the keyer is idle once the space is over.
    EXPECT_EQ(keyer.NextDeadline(), keying::kNever);
}

} // namespace
