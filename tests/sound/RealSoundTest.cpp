// The test pattern played through the sound server and recorded from its monitor: what a listener hears.
// Needs the private sound server that `make test` starts (a null sink named "nullsink").

#include "engine/CodeEngine.h"
#include "engine/TimingModel.h"
#include "platform/audio/StreamToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/core/LiveKey.h"
#include "platform/core/OfflineToneOutput.h"
#include "platform/core/Oscillator.h"
#include "platform/core/TeeToneOutput.h"
#include "platform/core/VirtualClock.h"
#include "platform/qt/QtEventPump.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "platform/testing/RecordingToneOutput.h"
#include "sound/MonitorSamples.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr double kRate = 48000.0;

/// Records the null sink's monitor with parec into a file, from before the sound starts.
class MonitorRecording
{
public:
    explicit MonitorRecording(const QString& path) : m_path(path)
    {
        m_parec.setStandardOutputFile(path);
        m_parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=48000", "--channels=1",
                                "--latency-msec=10", "--raw"});
    }
    ~MonitorRecording()
    {
        if (m_parec.state() != QProcess::NotRunning) {
            m_parec.kill();
            m_parec.waitForFinished(2000);
        }
    }

    /// True once samples arrive, so that nothing played from now on is missed.
    bool WaitUntilRecording()
    {
        if (!m_parec.waitForStarted(3000))
            return false;
        for (int i = 0; i < 300 && m_parec.state() == QProcess::Running; ++i) {
            if (QFile(m_path).size() > 4800)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    QString Problem()
    {
        return QString::fromLocal8Bit(m_parec.readAllStandardError()) + m_parec.errorString();
    }

    std::vector<std::int16_t> Stop()
    {
        m_parec.terminate();
        m_parec.waitForFinished(3000);
        return sound_tests::ReadMonitorSamples(m_path);
    }

private:
    QString m_path;
    QProcess m_parec;
};

// Waits in the event loop, as the program would between two sendings.
void Linger(double seconds)
{
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    const double until = clock.NowSeconds() + seconds;
    while (clock.NowSeconds() < until)
        pump.WaitForEventsUntil(until);
}

TEST(RealSound, TheTestPatternSoundsAsTheTimingModelSays)
{
    engine::CodeAttributes attributes;
    attributes.CodeSpeed = 20;
    attributes.CharSpeed = 20;
    engine::Update_Code_Attributes(attributes, 20, 20);

    // What the timing model asks for: the same sending on a virtual clock.
    platform::VirtualClock virtualClock;
    platform::FakeEventPump virtualPump(virtualClock);
    platform::RecordingToneOutput model;
    engine::CodeEngine(virtualClock, virtualPump, model, attributes).SendTestPattern();
    const std::vector<platform::KeyedMark> wanted = platform::MarksOfKeying(model.Events());
    ASSERT_EQ(wanted.size(), 18u);

    platform::StreamToneOutput::Opened opened = platform::StreamToneOutput::Open();
    ASSERT_TRUE(opened.output) << "No sound output could be opened (device \"" << opened.device
                               << "\": " << opened.detail
                               << "). These tests need a sound server with a null sink "
                               << "\"nullsink\": run them with `make test`, which starts one.";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MonitorRecording recording(dir.filePath("monitor.raw"));
    ASSERT_TRUE(recording.WaitUntilRecording())
        << "Recording the sound server's monitor failed: " << recording.Problem().toStdString();

    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::OfflineToneOutput sent;
    platform::TeeToneOutput tee(*opened.output, sent);
    engine::CodeEngine(clock, pump, tee, attributes).SendTestPattern();
    ASSERT_TRUE(opened.output->Drain(2.0));
    Linger(0.3); // the recording's own latency
    const std::vector<std::int16_t> heard = recording.Stop();
    const int underruns = opened.output->Underruns();
    opened.output.reset();

    const std::vector<platform::Mark> marks = platform::FindMarks(heard, kRate);
    const platform::KeyingComparison result = platform::CompareMarks(marks, wanted);
    SCOPED_TRACE(testing::Message() << underruns << " underruns");
    ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;

    int dots = 0, dashes = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        const double length = marks[i].endSeconds - marks[i].startSeconds;
        dots += std::abs(length - 0.051) < 0.001;
        dashes += std::abs(length - 0.153) < 0.001;
        EXPECT_LT(std::abs(result.markErrorsSeconds[i]), 0.001);
        if (i > 0) {
            EXPECT_LT(std::abs(result.spaceErrorsSeconds[i - 1]), 0.001);
        }
        EXPECT_NEAR(marks[i].frequencyHz, 600.0, 0.5);
    }
    EXPECT_EQ(dots, 12);
    EXPECT_EQ(dashes, 6);

    // The offline renderer, given the same keying, makes the same marks and spaces to within a sample:
    // a piece is rendered straight from its keying, whatever the device clock does.
    const std::vector<platform::Mark> rendered = platform::FindMarks(sent.RenderAll(0.05), kRate);
    ASSERT_EQ(rendered.size(), marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        EXPECT_NEAR(rendered[i].endSeconds - rendered[i].startSeconds,
                    marks[i].endSeconds - marks[i].startSeconds, 1.0 / kRate);
        if (i > 0) {
            EXPECT_NEAR(rendered[i].startSeconds - rendered[i - 1].endSeconds,
                        marks[i].startSeconds - marks[i - 1].endSeconds, 1.0 / kRate);
        }
    }
}

/// The real output in its default mode, with a recording of the monitor running.
class RealSoundOutput : public testing::Test
{
protected:
    void SetUp() override
    {
        opened = platform::StreamToneOutput::Open();
        ASSERT_TRUE(opened.output) << "no sound output: " << opened.detail;
        ASSERT_TRUE(dir.isValid());
        recording.emplace(dir.filePath("monitor.raw"));
        ASSERT_TRUE(recording->WaitUntilRecording()) << recording->Problem().toStdString();
    }

    /// Stops the recording and finds its marks.
    std::vector<platform::Mark> Heard()
    {
        Linger(0.3); // the recording's own latency
        return platform::FindMarks(recording->Stop(), kRate);
    }

    platform::StreamToneOutput::Opened opened;
    platform::SteadyClock clock;
    QTemporaryDir dir;
    std::optional<MonitorRecording> recording;
};

TEST_F(RealSoundOutput, EndingAPieceIsHeardAtOnceAndDropsWhatTheDeviceHeld)
{
    platform::StreamToneOutput& output = *opened.output;
    // A 3 s tone, rendered ahead into the device's buffer, ended after a second.
    auto keying =
        std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 3.0}});
    output.Play(keying, platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
    Linger(1.0);
    const double ended = output.HeardPieceSeconds(platform::ClockInstant(clock.NowSeconds())).seconds;
    output.EndPiece(platform::PieceMoment(ended));
    Linger(0.5);
    // After it, a piece plays on as before, at once.
    auto dash = std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.1}});
    output.Play(dash, platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
    ASSERT_TRUE(output.Drain(2.0));
    const std::vector<platform::Mark> marks = Heard();

    ASSERT_EQ(marks.size(), 2u);
    SCOPED_TRACE(testing::Message() << "ended at " << ended << " s, the mark lasted "
                                    << marks[0].endSeconds - marks[0].startSeconds << " s");
    EXPECT_GT(ended, 0.8) << "the piece was heard from its start, at once";
    // The mark ends at the moment heard when the piece was ended (within the 30 ms that a Pause may take
    // to be heard), and nothing heard before it is lost: what the device still held is dropped.
    EXPECT_GT(marks[0].endSeconds - marks[0].startSeconds, ended - 0.005);
    EXPECT_LT(marks[0].endSeconds - marks[0].startSeconds, ended + 0.030);
    EXPECT_NEAR(marks[1].endSeconds - marks[1].startSeconds, 0.1, 0.001);
}

TEST_F(RealSoundOutput, APiecePassesThroughTheStageMadeForItAndOnePlayedWithoutOneIsClean)
{
    // A stage that mutes what passes through it: a piece played with it is not heard at all.
    class Muting final : public platform::SampleStage
    {
    public:
        void Process(float* samples, std::size_t frames) noexcept override
        {
            std::fill(samples, samples + frames, 0.0f);
        }
    };
    platform::StreamToneOutput& output = *opened.output;
    output.SetPieceStage([](double) { return std::make_unique<Muting>(); });
    output.Play(std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.1}}),
                platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
    ASSERT_TRUE(output.Drain(2.0));
    output.SetPieceStage(nullptr);
    output.Play(std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.2}}),
                platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
    ASSERT_TRUE(output.Drain(2.0));
    const std::vector<platform::Mark> marks = Heard();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].endSeconds - marks[0].startSeconds, 0.2, 0.001);
}

TEST_F(RealSoundOutput, EndingAPieceAtALaterMomentSoundsUpToItAndNothingAfter)
{
    // Cancel: the mark under way finishes, and the next one, already rendered into the device's buffer,
    // is never heard.
    platform::StreamToneOutput& output = *opened.output;
    auto keying = std::make_shared<const platform::Keying>(
        platform::Keying{{true, 600, 0.0}, {false, 0, 0.3}, {true, 600, 0.36}, {false, 0, 0.6}});
    output.Play(keying, platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
    const double start = clock.NowSeconds();
    while (output.HeardPieceSeconds(platform::ClockInstant(clock.NowSeconds())).seconds < 0.15 &&
           clock.NowSeconds() - start < 2.0)
        Linger(0.005);
    output.EndPiece(platform::PieceMoment(0.3));
    ASSERT_TRUE(output.Drain(2.0));
    const std::vector<platform::Mark> marks = Heard();

    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].endSeconds - marks[0].startSeconds, 0.3, 0.001);
}

TEST_F(RealSoundOutput, APieceHandedOverToFollowAnotherFollowsItAndNeitherIsCut)
{
    // Marks of 0.1 s in pieces of 0.25 s. Handed over at once, the followers are queued behind the first
    // piece and follow it to the sample; handed over once the first piece's end has been rendered, the
    // stream starts again from an empty buffer at the first piece's end, the follower begins about when
    // it should, and the first still plays in full.
    struct Case
    {
        const char* name;
        double
            handOverAt; ///< the first piece's moment heard when the followers are handed over (-1: at once)
        int followers;
        double gapTolerance;
    };
    const Case cases[] = {
        {"two handed over at once", -1.0, 2, 0.0005},
        {"one handed over late", 0.2, 1, 0.030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::StreamToneOutput& output = *opened.output;
        auto mark =
            std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.1}});
        output.Play(mark, platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
        const double start = clock.NowSeconds();
        while (output.HeardPieceSeconds(platform::ClockInstant(clock.NowSeconds())).seconds < c.handOverAt &&
               clock.NowSeconds() - start < 2.0)
            Linger(0.002);
        for (int i = 0; i < c.followers; ++i) {
            const double now = clock.NowSeconds();
            output.PlayAfter(
                mark, platform::PieceMoment(0.25),
                platform::ClockInstant(
                    now + (0.25 - output.HeardPieceSeconds(platform::ClockInstant(now)).seconds)));
        }
        ASSERT_TRUE(output.Drain(3.0));
        const std::vector<platform::Mark> marks = Heard();

        ASSERT_EQ(marks.size(), static_cast<std::size_t>(c.followers + 1));
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_NEAR(marks[i].endSeconds - marks[i].startSeconds, 0.1, 0.001) << "mark " << i;
            if (i > 0) {
                EXPECT_NEAR(marks[i].startSeconds - marks[i - 1].endSeconds, 0.15, c.gapTolerance)
                    << "gap " << i;
            }
        }
        recording.emplace(dir.filePath("monitor.raw"));
        ASSERT_TRUE(recording->WaitUntilRecording()) << recording->Problem().toStdString();
    }
}

TEST_F(RealSoundOutput, EndingTheLastOfPiecesQueuedAheadBeforeItBeginsLetsTheOneHeardFinish)
{
    // Cancel among keys typed ahead: the second and third pieces are queued behind the first, and the
    // last is ended at its moment -0.25 (the first one's end): the first mark sounds whole, nothing after.
    // The end must come before the second piece's rise is heard: a call that a loaded machine made later
    // than that proves nothing, and is made again.
    platform::StreamToneOutput& output = *opened.output;
    auto mark = std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.1}});
    const double secondRise = -0.25 - platform::Oscillator::kRampSeconds / 2.0;
    double endedAt = 0.0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0) {
            recording.emplace(dir.filePath("monitor.raw"));
            ASSERT_TRUE(recording->WaitUntilRecording()) << recording->Problem().toStdString();
        }
        output.Play(mark, platform::PieceMoment(0.0), platform::ClockInstant(clock.NowSeconds()));
        for (int i = 0; i < 2; ++i) {
            const platform::ClockInstant now(clock.NowSeconds());
            output.PlayAfter(mark, platform::PieceMoment(0.25),
                             now + (0.25 - output.HeardPieceSeconds(now).seconds));
        }
        const double start = clock.NowSeconds();
        while (output.HeardPieceSeconds(platform::ClockInstant(clock.NowSeconds())).seconds < -0.45 &&
               clock.NowSeconds() - start < 2.0)
            Linger(0.002);
        output.EndPiece(platform::PieceMoment(-0.25));
        endedAt = output.HeardPieceSeconds(platform::ClockInstant(clock.NowSeconds())).seconds;
        ASSERT_TRUE(output.Drain(3.0));
        if (endedAt < secondRise)
            break;
        Heard();
    }
    ASSERT_LT(endedAt, secondRise) << "every attempt ended the pieces too late";
    const std::vector<platform::Mark> marks = Heard();

    ASSERT_EQ(marks.size(), 1u) << "ended at the last piece's moment " << endedAt;
    EXPECT_NEAR(marks[0].endSeconds - marks[0].startSeconds, 0.1, 0.001);
}

TEST_F(RealSoundOutput, PiecesDueAheadSoundAtTheirInstantsEachTimeTheStreamStartsAgain)
{
    // Each tone is asked for 200 ms before it is due (as a character panel's sign), the next only once the
    // stream has stopped: each start places its tone on a fresh account of the device's timing, which
    // must neither play it at once nor late.
    platform::StreamToneOutput& output = *opened.output;
    auto tone = std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.1}});
    std::vector<double> dues;
    for (int i = 0; i < 4; ++i) {
        const double due = clock.NowSeconds() + 0.2;
        output.Play(tone, platform::PieceMoment(0.0), platform::ClockInstant(due));
        dues.push_back(due);
        ASSERT_TRUE(output.Drain(2.0));
        Linger(0.4);
    }
    const std::vector<platform::Mark> marks = Heard();

    ASSERT_EQ(marks.size(), dues.size());
    for (std::size_t i = 1; i < marks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tone " << i);
        // On the recording's own clock, so that only the output's placing counts (the recording shows
        // a sound up to a block of the server early, about alike for each).
        EXPECT_NEAR(marks[i].startSeconds - marks[0].startSeconds, dues[i] - dues[0], 0.015);
    }
}

TEST_F(RealSoundOutput, ALiveKeySoundsFromItsPressToItsRelease)
{
    // Held for times the output cannot know ahead, in the interactive mode of sending practice.
    platform::StreamToneOutput& output = *opened.output;
    output.SetLatencyMode(platform::LatencyMode::Interactive);
    Linger(0.3);
    platform::LiveKey key(output, 600);
    std::vector<double> held;
    for (const double hold : {0.06, 0.13, 0.21}) {
        const double pressed = clock.NowSeconds();
        key.Press(platform::ClockInstant(pressed));
        Linger(hold);
        const double released = clock.NowSeconds();
        key.Release(platform::ClockInstant(released));
        held.push_back(released - pressed);
        Linger(0.12);
    }
    ASSERT_TRUE(output.Drain(2.0));
    const std::vector<platform::Mark> marks = Heard();

    ASSERT_EQ(marks.size(), held.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        EXPECT_NEAR(marks[i].endSeconds - marks[i].startSeconds, held[i], 0.001);
        EXPECT_NEAR(marks[i].frequencyHz, 600.0, 0.5);
    }
}

TEST_F(RealSoundOutput, ChangingTheLatencyModeCutsNeitherTheLastMarkNorTheNext)
{
    platform::StreamToneOutput& output = *opened.output;
    std::vector<double> lengths;
    for (const platform::LatencyMode mode :
         {platform::LatencyMode::Interactive, platform::LatencyMode::Relaxed,
          platform::LatencyMode::Interactive}) {
        const double start = clock.NowSeconds();
        const double length = 0.05 + 0.02 * static_cast<double>(lengths.size());
        output.ToneOn(600, platform::ClockInstant(start));
        Linger(length);
        output.ToneOff(platform::ClockInstant(start + length));
        lengths.push_back(length);
        output.SetLatencyMode(mode); // at once after the mark, which must still sound to its end
        EXPECT_EQ(output.Mode(), mode);
        Linger(0.2); // the call returns at once: a gap before the next mark
    }
    const double start = clock.NowSeconds();
    output.ToneOn(600, platform::ClockInstant(start));
    output.ToneOff(platform::ClockInstant(start + 0.2));
    lengths.push_back(0.2);
    ASSERT_TRUE(output.Drain(2.0));
    const std::vector<platform::Mark> marks = Heard();

    ASSERT_EQ(marks.size(), lengths.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        EXPECT_NEAR(marks[i].endSeconds - marks[i].startSeconds, lengths[i], 0.001);
    }
    EXPECT_EQ(output.Underruns(), 0);
}

} // namespace
