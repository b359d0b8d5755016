#pragma once

#include "platform/core/Clock.h"
#include "platform/core/RecordingToneOutput.h"
#include "platform/core/SpscQueue.h"
#include "platform/core/ToneOutput.h"
#include "platform/core/ToneScheduler.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

/// The sound output: a PortAudio callback stream on its own audio thread. ToneOn and ToneOff (any one
/// thread, the sender's) pass each event by value through a lock-free queue; the audio thread places it
/// on the sample of its instant, a constant latency later (see ToneScheduler), and synthesises the tone.
///
/// The synthesis costs next to nothing; the chain behind PortAudio (the sound server's ALSA plugin and
/// the server) wakes about three threads once per device period, and that is what costs. So the latency
/// mode sets the period: short for keys typed live, long for text, where nobody waits for the sound.
/// Changing the mode opens the stream again; all other calls (and the destructor) come from the
/// sender's thread too.
class PortAudioToneOutput final : public ToneOutput
{
public:
    static constexpr double kSampleRateHz = 48000.0;

    /// How the stream is opened in one latency mode: what is asked of PortAudio.
    struct StreamShape
    {
        /// Samples per callback, at kSampleRateHz; the scheduling latency covers one of them.
        unsigned long framesPerCallback;
        /// PortAudio's ALSA host makes the device period a whole number of callbacks near a quarter of
        /// (this + a callback), and the device buffer this plus a period; the sound server's ALSA
        /// plugin wants at least three periods. So a latency of one callback gives periods of one
        /// callback and a buffer of three.
        double suggestedLatencySeconds;
        /// What the scheduling latency allows, beyond one callback and half an edge, for the sender's
        /// event loop handing an event over late and for the stream asking for a buffer early.
        double slackSeconds;
    };
    [[nodiscard]] static StreamShape ShapeOf(LatencyMode mode);

    /// Why no output could be had.
    enum class Failure
    {
        None,
        NoSoundSystem,
        NoDevice,
        OpenFailed,
        NotPlaying
    };

    struct Opened
    {
        std::unique_ptr<PortAudioToneOutput> output; ///< null on failure
        Failure failure = Failure::None;
        std::string device; ///< the device tried, if any
        std::string detail; ///< PortAudio's own words, if any
    };

    /// Opens the device named "pulse" when there is one (the sound server), else the default output,
    /// starts the stream in the given mode and waits, for at most startTimeoutSeconds, until it runs
    /// steadily. A stream that opens but is never asked for audio counts as a failure (NotPlaying).
    [[nodiscard]] static Opened Open(LatencyMode mode = LatencyMode::Relaxed,
                                     double startTimeoutSeconds = 1.0);

    /// Lets what was sent sound to its end (for at most a second), then stops the stream.
    ~PortAudioToneOutput() override;
    PortAudioToneOutput(const PortAudioToneOutput&) = delete;
    PortAudioToneOutput& operator=(const PortAudioToneOutput&) = delete;

    void ToneOn(std::uint16_t frequencyHz, double atSeconds) override;
    void ToneOff(double atSeconds) override;
    /// Lets what was sent sound to its end, then opens the stream again in the mode's shape and waits
    /// until it runs steadily: the sender's thread waits for the sound still due (at most about the
    /// old mode's KeyToToneSeconds) and a few tenths of a second more. Nothing happens when the mode is
    /// already set. Should the new stream not open, the old shape is tried again; failing that too, the
    /// output stays silent from then on.
    void SetLatencyMode(LatencyMode mode) override;
    /// Drops the stream with all it holds (a tone cut off while it sounds may click) and starts a new one in
    /// the same mode, without waiting for it to settle: the next event plays at once if it comes too soon.
    void Silence() override;
    [[nodiscard]] LatencyMode Mode() const { return m_mode; }

    /// Waits until every event sent so far has sounded, for at most timeoutSeconds; true when it has.
    bool Drain(double timeoutSeconds);
    /// From the instant of an event to the moment its sample is handed to the device.
    [[nodiscard]] double SchedulingLatencySeconds() const { return m_latencySeconds; }
    /// From the instant of an event to the moment it sounds, as the device reports it: the scheduling
    /// latency plus the device's own. Until the device has said (it does once the stream has settled),
    /// the device's buffer as PortAudio reports it stands in.
    [[nodiscard]] double KeyToToneSeconds() const;
    /// How often the clock-to-sample mapping started again: an event came too late for its sample (it
    /// then played at once), or the stream had stalled.
    [[nodiscard]] int LateEvents() const
    {
        return m_restartsBefore + m_restarts.load(std::memory_order_relaxed);
    }
    /// How often the device reported that it ran out of samples (each is a gap in the sound).
    [[nodiscard]] int Underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    [[nodiscard]] const std::string& DeviceName() const { return m_deviceName; }

private:
    PortAudioToneOutput() = default;
    /// Opens and starts a stream in the shape of m_mode and waits up to settleSeconds for it to settle;
    /// on failure says why in failure and detail and leaves no stream.
    bool StartStream(double settleSeconds, Failure& failure, std::string& detail);
    /// Waits until what was sent has sounded (for at most timeoutSeconds), then drops the stream.
    void EndStream(double timeoutSeconds);
    /// Drops the stream at once, with whatever it still holds.
    void AbortStream();
    void Send(const KeyingEvent& event);
    /// Audio thread only: no locks, no allocation, no logging.
    int Render(float* out, unsigned long frames, double deviceDelaySeconds) noexcept;
    friend struct StreamCallbacks;

    SteadyClock m_clock;
    std::string m_deviceName;
    int m_device = -1;
    double m_rate = kSampleRateHz;
    double m_latencySeconds = 0.0;
    double m_deviceBufferSeconds = 0.0; ///< as PortAudio reports it
    LatencyMode m_mode = LatencyMode::Relaxed;
    void* m_stream = nullptr;
    bool m_initialised = false;
    bool m_playing = false;
    bool m_toneOn = false;           ///< as sent
    double m_lastInstant = -1.0e300; ///< of the latest event sent
    int m_restartsBefore = 0;        ///< the restarts of the streams before this one

    SpscQueue<KeyingEvent, 1024> m_events;
    // When the queue is full (the audio thread has stalled) only the latest state is kept, here:
    // kOverflowSet | kOverflowOn | frequency.
    std::atomic<std::uint32_t> m_overflow{0};

    // The audio thread's while a stream runs; made anew, between streams, by the sender's thread.
    std::unique_ptr<ToneScheduler> m_scheduler;

    // Written by the audio thread after each buffer, read by the sender's thread.
    std::atomic<std::uint64_t> m_buffers{0};
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_settled{false};
    std::atomic<int> m_restarts{0};
    std::atomic<int> m_underruns{0};
    std::atomic<double> m_keyToTone{0.0};
};

} // namespace platform
