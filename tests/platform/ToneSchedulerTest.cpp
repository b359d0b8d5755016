#include "platform/core/ToneScheduler.h"

#include "platform/testing/MarkSpaceAnalyser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

namespace platform {
namespace {

constexpr double kRate = 48000.0;
constexpr std::size_t kFrames = 120;
constexpr double kLatency = 0.008;
constexpr double kSample = 1.0 / kRate;

/// An output stream played out on paper: buffer k is asked for at base + k buffers (on a sample clock
/// that may run fast or slow), plus whatever lateness the test gives it; each event is handed over a
/// little after its instant.
class SimulatedStream
{
public:
    explicit SimulatedStream(LatencyMode mode = LatencyMode::Interactive) : scheduler(kRate, kLatency, mode)
    {}

    double driftPpm = 0.0;
    std::function<double(std::size_t)> bufferLateness = [](std::size_t) { return 0.0; };
    double eventLateness = 0.001;
    static constexpr double kBase = 1000.0; ///< the clock reading at which the stream starts

    /// Sends events; each reaches the stream eventLateness after its instant (or lateness if given).
    void Send(const KeyingEvent& event, double lateness = -1.0)
    {
        m_waiting.emplace(event.atSeconds + (lateness >= 0.0 ? lateness : eventLateness), event);
    }

    /// Runs the stream until the clock reaches untilSeconds.
    void RunUntil(double untilSeconds)
    {
        for (;;) {
            const double now = kBase +
                               static_cast<double>(m_buffer * kFrames) / kRate * (1.0 + driftPpm * 1e-6) +
                               bufferLateness(m_buffer);
            if (now >= untilSeconds)
                return;
            scheduler.BeginBuffer(now);
            while (!m_waiting.empty() && m_waiting.begin()->first <= now) {
                ASSERT_TRUE(scheduler.Place(m_waiting.begin()->second));
                m_waiting.erase(m_waiting.begin());
            }
            recording.resize(recording.size() + kFrames);
            scheduler.Render(recording.data() + recording.size() - kFrames, kFrames);
            ++m_buffer;
        }
    }

    ToneScheduler scheduler;
    std::vector<float> recording;

private:
    std::multimap<double, KeyingEvent> m_waiting; ///< by the time each reaches the stream
    std::size_t m_buffer = 0;
};

/// Marks and spaces in turn, lengths in seconds, from startSeconds.
std::vector<KeyingEvent> Keying(double startSeconds, const std::vector<double>& lengths,
                                std::uint16_t hz = 600)
{
    std::vector<KeyingEvent> events;
    double t = startSeconds;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        events.push_back({i % 2 == 0, i % 2 == 0 ? hz : std::uint16_t{0}, t});
        t += lengths[i];
    }
    events.push_back({false, 0, t});
    return events;
}

// "PARIS " at 20 wpm, over and over: dots, dashes and the three kinds of space.
std::vector<double> Paris(int words)
{
    const double dot = 0.051, dash = 0.153, gap = 0.051, letter = 0.204, word = 0.408;
    const std::vector<double> paris = {dot,  gap,    dash, gap, dash, gap, dot, letter, dot, gap,
                                       dash, letter, dot,  gap, dash, gap, dot, letter, dot, gap,
                                       dot,  letter, dot,  gap, dot,  gap, dot, word};
    std::vector<double> lengths;
    for (int i = 0; i < words; ++i)
        lengths.insert(lengths.end(), paris.begin(), paris.end());
    lengths.pop_back();
    return lengths;
}

KeyingComparison Compare(const SimulatedStream& stream, const std::vector<KeyingEvent>& events)
{
    return CompareMarks(FindMarks(stream.recording, kRate), MarksOfKeying(events));
}

TEST(ToneScheduler, EachEdgeSoundsTheLatencyAfterItsInstant)
{
    SimulatedStream stream;
    const double start = SimulatedStream::kBase + 0.3;
    const std::vector<KeyingEvent> events = Keying(start, Paris(2));
    for (const KeyingEvent& event : events)
        stream.Send(event);
    stream.RunUntil(events.back().atSeconds + 0.5);

    const KeyingComparison result = Compare(stream, events);
    ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;
    EXPECT_LT(result.marks.largestSeconds, 0.1 * kSample);
    EXPECT_LT(result.spaces.largestSeconds, 0.1 * kSample);
    EXPECT_EQ(stream.scheduler.Restarts(), 0);
    // Sample 0 is the stream's start, so the first edge lies at its instant plus the latency.
    const std::vector<Mark> marks = FindMarks(stream.recording, kRate);
    EXPECT_NEAR(marks.front().startSeconds, start - SimulatedStream::kBase + kLatency, 0.1 * kSample);
}

TEST(ToneScheduler, LateBuffersAndLateEventsWithinTheLatencyChangeNoLength)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> late(0.0, 0.002);
    std::vector<double> lateness(4000);
    for (std::size_t i = 0; i < lateness.size(); ++i)
        lateness[i] = i % 7 == 3 ? 0.0025 : late(random); // now and then a buffer comes a whole buffer late

    SimulatedStream stream;
    stream.bufferLateness = [&lateness](std::size_t k) { return lateness[k % lateness.size()]; };
    const double start = SimulatedStream::kBase + 0.3;
    const std::vector<KeyingEvent> events = Keying(start, Paris(3));
    std::uniform_real_distribution<double> eventLate(0.0, 0.002);
    for (const KeyingEvent& event : events)
        stream.Send(event, eventLate(random));
    stream.RunUntil(events.back().atSeconds + 0.5);

    const KeyingComparison result = Compare(stream, events);
    ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;
    EXPECT_LT(result.marks.largestSeconds, 0.1 * kSample);
    EXPECT_LT(result.spaces.largestSeconds, 0.1 * kSample);
    EXPECT_EQ(stream.scheduler.Restarts(), 0);
}

TEST(ToneScheduler, ALateEventPlaysAtOnceAndTheMappingStartsAgainFromIt)
{
    SimulatedStream stream;
    const double start = SimulatedStream::kBase + 0.3;
    const std::vector<KeyingEvent> events = Keying(start, Paris(3));
    for (std::size_t i = 0; i < events.size(); ++i)
        stream.Send(events[i], i == 4 ? 0.030 : 0.001); // the third mark's "on" comes 30 ms late
    stream.RunUntil(events.back().atSeconds + 0.5);
    EXPECT_EQ(stream.scheduler.Restarts(), 1);

    const KeyingComparison result = Compare(stream, events);
    ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;
    // Every mark keeps its length. The late mark starts at the next buffer, its edge beginning there, so
    // the space before it grows by the lateness less the latency, plus half an edge and up to a buffer;
    // the extra latency is then worked off a little in each later space.
    EXPECT_LT(result.marks.largestSeconds, 0.1 * kSample);
    EXPECT_NEAR(result.spaceErrorsSeconds[0], 0.0, 0.1 * kSample);
    const double grown = result.spaceErrorsSeconds[1];
    const double atOnce = 0.030 - kLatency + Oscillator::kRampSeconds / 2.0;
    EXPECT_GE(grown, atOnce - 0.1 * kSample);
    EXPECT_LE(grown, atOnce + kFrames * kSample);
    double workedOff = 0.0;
    for (std::size_t i = 2; i < result.spaceErrorsSeconds.size(); ++i) {
        EXPECT_LE(result.spaceErrorsSeconds[i], 0.1 * kSample);
        workedOff -= result.spaceErrorsSeconds[i];
    }
    EXPECT_NEAR(workedOff, grown, ToneScheduler::kDeadbandSeconds + 0.1 * kSample);
}

TEST(ToneScheduler, EventsThatChangeNothingNeverRestartTheMapping)
{
    SimulatedStream stream;
    const double start = SimulatedStream::kBase + 0.3;
    stream.Send({false, 0, start}, 0.5); // a tone off while silent, handed over half a second late
    const std::vector<KeyingEvent> events = Keying(start + 0.1, {0.051, 0.051, 0.051});
    for (const KeyingEvent& event : events)
        stream.Send(event);
    stream.Send({false, 0, start + 0.3}, 0.5);
    stream.RunUntil(start + 1.0);
    EXPECT_EQ(stream.scheduler.Restarts(), 0);
    EXPECT_EQ(FindMarks(stream.recording, kRate).size(), 2u);
}

TEST(ToneScheduler, FollowsASampleClockThatDriftsWithoutStretchingAMark)
{
    for (double ppm : {-300.0, 300.0}) {
        SCOPED_TRACE(testing::Message() << ppm << " ppm");
        SimulatedStream stream;
        stream.driftPpm = ppm;
        const double start = SimulatedStream::kBase + 0.3;
        const std::vector<KeyingEvent> events = Keying(start, Paris(25)); // about 60 s
        for (const KeyingEvent& event : events)
            stream.Send(event);
        stream.RunUntil(events.back().atSeconds + 0.5);

        // Left alone, the drift would have moved the sound by 18 ms and made late events. Instead the
        // spaces take it up, a little at a time, and the marks keep their lengths.
        EXPECT_EQ(stream.scheduler.Restarts(), 0);
        const KeyingComparison result = Compare(stream, events);
        ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;
        EXPECT_LT(result.marks.largestSeconds, 0.1 * kSample);
        EXPECT_LT(result.spaces.largestSeconds, ToneScheduler::kMaxStepSeconds + 0.1 * kSample);
        double takenUp = 0.0;
        for (double error : result.spaceErrorsSeconds)
            takenUp += error;
        const double drifted = -ppm * 1e-6 * (events.back().atSeconds - events.front().atSeconds);
        EXPECT_NEAR(takenUp, drifted, ToneScheduler::kDeadbandSeconds + 0.0002);
    }
}

TEST(ToneScheduler, AfterAStallTheMappingStartsAgainInASilence)
{
    SimulatedStream stream;
    // At 2 s the stream stops for 60 ms, as when its device ran dry, and goes on from where it was.
    stream.bufferLateness = [](std::size_t k) { return k * kFrames >= 2 * 48000 ? 0.060 : 0.0; };
    const double start = SimulatedStream::kBase + 0.3;
    const std::vector<KeyingEvent> events = Keying(start, Paris(4));
    for (const KeyingEvent& event : events)
        stream.Send(event);
    stream.RunUntil(events.back().atSeconds + 0.5);

    EXPECT_GE(stream.scheduler.Restarts(), 1);
    const KeyingComparison result = Compare(stream, events);
    ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;
    EXPECT_LT(result.marks.largestSeconds, 0.1 * kSample);
}

TEST(ToneScheduler, BuffersAskedForLaterCostRelaxedModeLatencyAndInteractiveModeSomeSilence)
{
    // At 2 s the stream starts asking for every buffer 20 ms later, as when the sound server changes
    // its own latency. Both modes stay safe; Interactive wins its latency back within a few seconds,
    // shortening each silence by a hundredth, Relaxed keeps the silences as they are but for a drift
    // step each.
    for (const LatencyMode mode : {LatencyMode::Interactive, LatencyMode::Relaxed}) {
        const bool relaxed = mode == LatencyMode::Relaxed;
        SCOPED_TRACE(relaxed ? "relaxed" : "interactive");
        SimulatedStream stream(mode);
        stream.bufferLateness = [](std::size_t k) { return k * kFrames >= 2 * 48000 ? 0.020 : 0.0; };
        const double start = SimulatedStream::kBase + 0.3;
        const std::vector<KeyingEvent> events = Keying(start, Paris(6)); // about 14 s
        for (const KeyingEvent& event : events)
            stream.Send(event);
        stream.RunUntil(events.back().atSeconds + 0.5);

        EXPECT_EQ(stream.scheduler.Restarts(), 0);
        const KeyingComparison result = Compare(stream, events);
        ASSERT_TRUE(result.mismatch.empty()) << result.mismatch;
        EXPECT_LT(result.marks.largestSeconds, 0.1 * kSample);
        double takenUp = 0.0;
        for (double error : result.spaceErrorsSeconds)
            takenUp -= error;
        if (relaxed) {
            EXPECT_LT(result.spaces.largestSeconds, ToneScheduler::kMaxStepSeconds + 0.1 * kSample);
            EXPECT_LT(takenUp, 0.020 - ToneScheduler::kDeadbandSeconds) << "not all of it won back yet";
        } else {
            EXPECT_GT(result.spaces.largestSeconds, 2.0 * ToneScheduler::kMaxStepSeconds);
            EXPECT_NEAR(takenUp, 0.020, ToneScheduler::kDeadbandSeconds + 0.1 * kSample);
        }
    }
}

} // namespace
} // namespace platform
