#pragma once

#include "platform/core/Clock.h"
#include "platform/core/ToneOutput.h"

#include <memory>
#include <string>

namespace platform {

/// The sound output through PortAudio.
///
/// Threads. Every member function is called on one thread, the user interface's, and none of them waits
/// for the sound library: opening, starting, stopping and closing streams happen on a worker thread of
/// the output's own, so that a sound server that hangs (stopped, or gone away) never freezes the window.
/// Each stream's callback runs on its audio thread; nothing there locks, allocates or logs.
///
/// Pieces play from a stream opened for them with long device periods (the chain behind PortAudio, the
/// sound server's ALSA plugin and the server, wakes some three threads once per period, and that is what
/// costs), rendered ahead by the callback straight from the keying. A new stream starts at once from an
/// empty buffer, so the piece sounds a few milliseconds after it is asked for; the stream reports when
/// each buffer will be heard, and HeardPieceSeconds follows that. Ending a piece before its end closes
/// the stream at the moment asked for, dropping what its buffer still holds. A stream opens in the shape
/// of the latency mode (typed keys: short periods) and stays open a while after its piece, so that a
/// piece handed over to follow it (PlayAfter) is rendered on by the same callback, to the sample.
///
/// Live keying (the program itself sends everything as pieces, typed keys included) plays through a
/// second stream with short periods (the interactive shape), opened when live keying comes and closed
/// again once it has sounded (in the relaxed mode) or after a while without keying (interactive).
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
        /// What the scheduling latency of live keying allows, beyond one callback and half an edge, for
        /// the sender's event loop handing an event over late and for the stream asking for a buffer
        /// early.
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

    /// Opens the device named "pulse" when there is one (the sound server), else the default output, and
    /// tries a stream in the given mode, waiting for at most startTimeoutSeconds until it is asked for audio
    /// (a slow machine or build may take a good part of a second): a stream that opens but is never asked for
    /// audio counts as a failure (NotPlaying). Blocks: call it off the user interface's thread.
    [[nodiscard]] static Opened Open(LatencyMode mode = LatencyMode::Relaxed,
                                     double startTimeoutSeconds = 2.0);

    /// Stops every stream at once and ends the worker (waiting for at most a tenth of a second; a worker
    /// stuck in a sound server that does not answer is left to the end of the process).
    ~PortAudioToneOutput() override;
    /// Whether a thread is still inside the sound library for an output (a worker left stuck, or an
    /// opening under way): a process that ends then must not run its static destructors under it, and
    /// ends with std::_Exit instead.
    [[nodiscard]] static bool ThreadLeftInSoundLibrary();
    PortAudioToneOutput(const PortAudioToneOutput&) = delete;
    PortAudioToneOutput& operator=(const PortAudioToneOutput&) = delete;

    void ToneOn(std::uint16_t frequencyHz, double atSeconds) override;
    void ToneOff(double atSeconds) override;
    /// Relaxed lets the live stream close once what was sent has sounded; Interactive keeps it open for
    /// a while between live events. Returns at once.
    void SetLatencyMode(LatencyMode mode) override;
    /// Drops every stream with all it holds (a tone cut off while it sounds may click).
    void Silence() override;
    void Play(std::shared_ptr<const Keying> keying, double fromSeconds, double atSeconds) override;
    /// Joins the piece on to the stream of the one playing, to the sample, when that stream has not yet
    /// rendered so far (its device buffer is ahead of what is heard: a period or so in the interactive
    /// shape, up to three in the relaxed one); otherwise it gets a stream of its own that begins at
    /// atSeconds, while the one before plays on to its end.
    void PlayAfter(std::shared_ptr<const Keying> keying, double afterSeconds, double atSeconds) override;
    void EndPiece(double endSeconds) override;
    [[nodiscard]] double HeardPieceSeconds(double nowSeconds) const override;
    [[nodiscard]] std::string TakeSoundMessage() override;
    [[nodiscard]] LatencyMode Mode() const { return m_mode; }

    /// Waits (sleeping on the calling thread: for tools and tests) until everything sent so far, live
    /// and the piece, has sounded, for at most timeoutSeconds; true when it has.
    bool Drain(double timeoutSeconds);
    /// Live keying: from the instant of an event to the moment its sample is handed to the device.
    [[nodiscard]] double SchedulingLatencySeconds() const;
    /// Live keying: from the instant of an event to the moment it sounds, as the device reports it.
    [[nodiscard]] double KeyToToneSeconds() const;
    /// How often the live clock-to-sample mapping started again: an event came too late for its sample
    /// (it then played at once), or the stream had stalled.
    [[nodiscard]] int LateEvents() const;
    /// How often a device reported that it ran out of samples (each is a gap in the sound).
    [[nodiscard]] int Underruns() const;
    [[nodiscard]] const std::string& DeviceName() const { return m_deviceName; }
    /// The piece played last is being heard from a stream (not on the clock alone, as after a failure).
    [[nodiscard]] bool PieceSounds() const;

    struct Core;
    struct PieceStream;

private:
    PortAudioToneOutput() = default;
    void SendLive(const KeyingEvent& event);
    /// Marks the piece playing, and the stream it is joined on to, as replaced.
    void Supersede();
    /// The stream piece that sounds the piece playing (itself, or the one it is joined on to), and the
    /// moment of that one at which the piece playing begins.
    PieceStream* Sounding(double& offset) const;
    double HeardOf(PieceStream& piece, double nowSeconds) const;

    SteadyClock m_clock;
    std::shared_ptr<Core> m_core;
    std::shared_ptr<PieceStream> m_piece; ///< the piece played last
    std::string m_deviceName;
    LatencyMode m_mode = LatencyMode::Relaxed;
    bool m_toneOn = false;           ///< live, as sent
    double m_lastInstant = -1.0e300; ///< of the latest live event sent
    mutable bool m_soundStopped = false;
    bool m_messageGiven = false;
};

} // namespace platform
