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
class PortAudioToneOutput final : public ToneOutput
{
public:
    /// Samples per callback: small, since the latency has to cover one of them.
    static constexpr unsigned long kFramesPerBuffer = 120;
    static constexpr double kSampleRateHz = 48000.0;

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
    /// starts the stream and waits, for at most startTimeoutSeconds, until it runs steadily. A stream
    /// that opens but is never asked for audio counts as a failure (NotPlaying).
    [[nodiscard]] static Opened Open(double startTimeoutSeconds = 1.0);

    /// Plays out what was sent (for at most half a second), then stops the stream.
    ~PortAudioToneOutput() override;
    PortAudioToneOutput(const PortAudioToneOutput&) = delete;
    PortAudioToneOutput& operator=(const PortAudioToneOutput&) = delete;

    void ToneOn(std::uint16_t frequencyHz, double atSeconds) override;
    void ToneOff(double atSeconds) override;

    /// Waits until every event sent so far has played, for at most timeoutSeconds; true when it has.
    bool Drain(double timeoutSeconds);
    /// From the instant of an event to the moment its sample is handed to the device.
    [[nodiscard]] double SchedulingLatencySeconds() const { return m_latencySeconds; }
    /// How often the clock-to-sample mapping started again: an event came too late for its sample (it
    /// then played at once), or the stream had stalled.
    [[nodiscard]] int LateEvents() const { return m_restarts.load(std::memory_order_relaxed); }
    /// How often the device reported that it ran out of samples (each is a gap in the sound).
    [[nodiscard]] int Underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    [[nodiscard]] const std::string& DeviceName() const { return m_deviceName; }

private:
    PortAudioToneOutput(double sampleRateHz, double latencySeconds);
    void Send(const KeyingEvent& event);
    /// Audio thread only: no locks, no allocation, no logging.
    int Render(float* out, unsigned long frames) noexcept;
    friend struct StreamCallbacks;

    SteadyClock m_clock;
    double m_latencySeconds;
    std::string m_deviceName;
    void* m_stream = nullptr;
    bool m_initialised = false;
    bool m_playing = false;

    SpscQueue<KeyingEvent, 1024> m_events;
    // When the queue is full (the audio thread has stalled) only the latest state is kept, here:
    // kOverflowSet | kOverflowOn | frequency.
    std::atomic<std::uint32_t> m_overflow{0};

    // Audio thread only.
    ToneScheduler m_scheduler;

    // Written by the audio thread after each buffer, read by the sender's thread.
    std::atomic<std::uint64_t> m_buffers{0};
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_settled{false};
    std::atomic<int> m_restarts{0};
    std::atomic<int> m_underruns{0};
};

} // namespace platform
