/*
 * Checks how a tone output behaves while the real output behind it is still being opened on
 * another thread. The fixture's opener blocks on a promise, so a test can make calls during the
 * wait, then let the opening end and look at what reached a recording output. Piece positions are
 * measured against a virtual clock that the tests move by hand, while waiting for the opening
 * thread uses real time. The order in the fixture-based tests matters: calls made before Open()
 * are held or dropped, and those made after it reach the recorder directly.
 */
#include "platform/audio/DeferredToneOutput.h"

#include "platform/core/VirtualClock.h"
#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::KeyingEvent;

/// An output whose opening ends only when the test lets it, on the virtual clock.
class DeferredOpening : public testing::Test
{
protected:
    DeferredOpening()
        : output(
              [this] {
                  openedOn = std::this_thread::get_id();
                  // A promise gives out its future only once, so this opener can serve a single
                  // opening.
                  release.get_future().wait();
                  auto made = std::make_unique<platform::RecordingToneOutput>();
                  // The raw pointer is taken before ownership moves into the choice; the tests
                  // read the recorder through it while the output keeps it alive.
                  recording = made.get();
                  return platform::ToneOutputChoice{std::move(made),
                                                    "Sound is off: no sound output was found."};
              },
              clock)
    {}
    ~DeferredOpening() override
    {
        // Closing an output waits for its opening, so a test that never called Open() would hang
        // here when the members are destroyed. The flag prevents a second set_value, which would
        // throw.
        if (!released)
            release.set_value();
    }

    /// Lets the opening end, and waits until the output has taken it over.
    void Open()
    {
        release.set_value();
        released = true;
        const auto start = std::chrono::steady_clock::now();
        // Polls in real time, because the opening ends on a real thread whatever the virtual clock
        // says. The five-second limit turns a stuck opening into a failed assertion.
        while (!output.Opened() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(output.Opened());
        ASSERT_NE(recording, nullptr);
    }

    // One 600 Hz tone from 0 to 3 seconds, longer than any piece position the tests ask about, so
    // the piece never runs out during a check.
    static std::shared_ptr<const platform::Keying> Dash()
    {
        return std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 3.0}});
    }

    platform::VirtualClock clock;
    const double t0 = clock.NowSeconds();
    std::promise<void> release;
    bool released = false;
    std::thread::id openedOn;
    platform::RecordingToneOutput* recording = nullptr;
    // Declared last so that everything the opener touches is built before its thread can start,
    // and is still alive while closing waits for that thread.
    platform::DeferredToneOutput output;
};

TEST_F(DeferredOpening, NothingWaitsForTheOpeningAndWhatWasAskedMeanwhileIsHandedOver)
{
    // The opening hangs: every call returns at once.
    output.SetLatencyMode(platform::LatencyMode::Interactive);
    output.Play(Dash(), platform::PieceMoment(0.0), platform::ClockInstant(t0));
    // No value means that the outcome is not known yet; an output opened without a message gives
    // an empty string instead.
    EXPECT_EQ(output.SoundOffMessage(), std::nullopt);
    EXPECT_EQ(output.TakeSoundMessage(), "");
    clock.AdvanceTo(t0 + 0.4);
    EXPECT_LT(output.HeardPieceSeconds(platform::ClockInstant(t0 + 0.4)).seconds, 0.0)
        << "the piece waits for the sound";

    Open();
    EXPECT_NE(openedOn, std::this_thread::get_id());
    EXPECT_EQ(recording->Modes(), (std::vector{platform::LatencyMode::Interactive}));
    // The piece starts from its beginning once the output is there.
    ASSERT_EQ(recording->Plays(), 1);
    // The clock stood at t0 + 0.4 when the output came, so the piece began there and has reached
    // 0.1 at t0 + 0.5. Counting from the Play call would give 0.5.
    EXPECT_NEAR(output.HeardPieceSeconds(platform::ClockInstant(t0 + 0.5)).seconds, 0.1, 1e-9);
    EXPECT_EQ(output.SoundOffMessage(), "Sound is off: no sound output was found.");

    // From then on, calls go straight through.
    output.EndPiece(platform::PieceMoment(0.2));
    EXPECT_EQ(recording->Ends(), (std::vector{0.2}));
}

TEST_F(DeferredOpening, AStageAskedForMeanwhileReachesTheOutputBeforeTheHeldPiece)
{
    // A stage that leaves the samples as they are: only where it goes is looked at.
    class Unchanged final : public platform::SampleStage
    {
    public:
        void Process(float*, std::size_t) noexcept override {}
    };
    output.SetPieceStage([](double) { return std::make_unique<Unchanged>(); });
    output.Play(Dash(), platform::PieceMoment(0.0), platform::ClockInstant(t0));
    Open();
    EXPECT_TRUE(recording->Staged());
    EXPECT_EQ(recording->StagedPlays(), 1) << "the held piece passes through the stage";
    output.SetPieceStage(nullptr);
    EXPECT_FALSE(recording->Staged());
}

TEST_F(DeferredOpening, APieceThatWaitedLongerThanTheGraceGoesOnAndIsTakenUpInStep)
{
    output.Play(Dash(), platform::PieceMoment(0.0), platform::ClockInstant(t0));
    const double grace = platform::kPieceStartGraceSeconds;
    EXPECT_LT(output.HeardPieceSeconds(platform::ClockInstant(t0 + grace - 0.01)).seconds, 0.0);
    EXPECT_EQ(output.TakeSoundMessage(), "");
    // Once the grace has passed, the piece counts from t0 + grace, not from the opening. The clock
    // has not been moved here: the instant passed in is what lies beyond the grace, so this query
    // has to come before the message is expected.
    EXPECT_NEAR(output.HeardPieceSeconds(platform::ClockInstant(t0 + grace + 0.5)).seconds, 0.5, 1e-9)
        << "on the clock after the grace";
    EXPECT_NE(output.TakeSoundMessage().find("the sound server does not answer"), std::string::npos);
    EXPECT_EQ(output.TakeSoundMessage(), "") << "said once";

    clock.AdvanceTo(t0 + grace + 0.75);
    Open();
    ASSERT_EQ(recording->Plays(), 1);
    // Asks the recorder itself, to show that the piece was handed over at 0.75 and not restarted
    // from 0 as it is when the output comes within the grace.
    EXPECT_NEAR(recording->HeardPieceSeconds(platform::ClockInstant(t0 + grace + 0.75)).seconds, 0.75, 1e-9)
        << "handed over where it had got to";
    EXPECT_NEAR(recording->HeardPieceSeconds(platform::ClockInstant(t0 + grace + 1.0)).seconds, 1.0, 1e-9);
}

TEST_F(DeferredOpening, APieceEndedOrSilencedMeanwhileIsNotPlayed)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*meanwhile)(platform::DeferredToneOutput&);
        int plays;
        std::vector<double> ends;
    };
    // The piece still stands at 0.0 when each call is made. Ending it at 0.0 leaves nothing to
    // play, while ending it at 1.5 leaves a part to be heard, so both the play and its end are
    // handed over.
    const std::vector<Case> cases = {
        {"ended where it was heard (Pause before any sound)",
         [](auto& o) { o.EndPiece(platform::PieceMoment(0.0)); },
         0,
         {}},
        {"ended later (Cancel)", [](auto& o) { o.EndPiece(platform::PieceMoment(1.5)); }, 1, {1.5}},
        {"silenced", [](auto& o) { o.Silence(); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own clock, gate and output, since an output opens only once. The
        // fixture's own output stays unopened throughout and is released by its destructor.
        platform::VirtualClock caseClock;
        std::promise<void> gate;
        platform::RecordingToneOutput* made = nullptr;
        {
            platform::DeferredToneOutput deferred(
                [&] {
                    gate.get_future().wait();
                    auto recorder = std::make_unique<platform::RecordingToneOutput>();
                    made = recorder.get();
                    return platform::ToneOutputChoice{std::move(recorder), {}};
                },
                caseClock);
            deferred.Play(Dash(), platform::PieceMoment(0.0), platform::ClockInstant(caseClock.NowSeconds()));
            c.meanwhile(deferred);
            // Must come before any assertion that can leave the test, or closing the output would
            // wait for a gate that nobody opens.
            gate.set_value();
            const auto start = std::chrono::steady_clock::now();
            while (!deferred.Opened() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->Plays(), c.plays);
            EXPECT_EQ(made->Ends(), c.ends);
            EXPECT_EQ(deferred.SoundOffMessage(), std::string());
        }
    }
}

// A sending cancelled by a close waits until the character heard has run out: a piece silenced while
// the sound server does not answer still goes on on the clock, as every output's piece does.
TEST_F(DeferredOpening, ASilencedPieceIsStillHeardOnTheClockButNeverPlayed)
{
    output.Play(Dash(), platform::PieceMoment(0.0), platform::ClockInstant(t0));
    const double grace = platform::kPieceStartGraceSeconds;
    clock.AdvanceTo(t0 + grace + 0.5);
    output.Silence();
    // Silencing takes away the sound but not the position: 0.5 seconds past the grace still reads
    // as 0.5, and the count goes on from there.
    EXPECT_NEAR(output.HeardPieceSeconds(platform::ClockInstant(t0 + grace + 0.5)).seconds, 0.5, 1e-9);
    EXPECT_NEAR(output.HeardPieceSeconds(platform::ClockInstant(t0 + grace + 1.0)).seconds, 1.0, 1e-9);
    Open();
    EXPECT_EQ(recording->Plays(), 0) << "silenced sound never sounds";
}

TEST_F(DeferredOpening, OnlyALiveToneStillOnWhenTheOutputComesSounds)
{
    output.ToneOn(600, platform::ClockInstant(t0 + 0.0));
    output.ToneOff(platform::ClockInstant(t0 + 0.1));
    output.ToneOn(700, platform::ClockInstant(t0 + 0.2));
    clock.AdvanceTo(t0 + 0.5);
    Open();
    // The 600 Hz tone was already off when the output came, so it leaves no trace. The 700 Hz tone
    // is recorded at the opening, t0 + 0.5, and not at t0 + 0.2 when it was asked for.
    ASSERT_EQ(recording->Events().size(), 1u);
    EXPECT_TRUE(recording->Events()[0].on);
    EXPECT_EQ(recording->Events()[0].frequencyHz, 700);
    EXPECT_NEAR(recording->Events()[0].atSeconds - t0, 0.5, 1e-9);
    // With the output open, this goes straight to the recorder as its second event.
    output.ToneOff(platform::ClockInstant(t0 + 0.6));
    EXPECT_EQ(recording->Events().size(), 2u);
}

TEST(DeferredToneOutputTest, ClosingBeforeAnyUseWaitsForTheOpening)
{
    bool opened = false;
    {
        platform::DeferredToneOutput output([&] {
            // The delay makes it likely that the closing brace is reached while the opening still
            // runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            opened = true;
            return platform::ToneOutputChoice{std::make_unique<platform::RecordingToneOutput>(), {}};
        });
    }
    // Reading the plain bool is sound only because the destructor has waited for the thread that
    // sets it.
    EXPECT_TRUE(opened);
}

} // namespace
