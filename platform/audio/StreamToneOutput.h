#pragma once

#include "platform/audio/SoundStream.h"
#include "platform/core/Clock.h"
#include "platform/core/ToneOutput.h"

#include <deque>
#include <memory>
#include <string>

namespace platform {

/// The sound output: one stream (to the sound server directly, or through PortAudio: SoundSystem), a
/// queue of pieces, one live key.
///
///   window's thread                 worker thread                 audio thread (Render)
///   Play, PlayAfter ─► queue ─────────────────────────────────►  renders the front piece through
///   EndPiece, Silence ─► ends, drops  opens, starts, stops and     PieceRenderer, then the next;
///   ToneOn/ToneOff ─► the key state   closes the stream; cuts it   the key through its own oscillator;
///   HeardPieceSeconds ◄── origins ◄── when sound already handed    both summed at one place, the
///                                     over must not be heard       wanted signal, and written out
///
///   a piece:  Queued ──► Sounding ──► Done
///                │           │
///                └──────────┴──► Dropped  (replaced by Play, Silence, or ended before it began)
///
/// The window's thread owns the pieces (their keying stays alive until the callback has passed them);
/// the callback owns the renderers; the worker owns the stream. The audio thread is the sound system's
/// (PortAudio's callback, or the server connection's own thread). Nothing waits for the sound library on
/// the window's thread, and nothing in the callback waits for a lock, allocates or logs.
///
/// The stream opens when there is something to sound (or the mode turns Interactive), in the shape of
/// the latency mode; it is stopped once its sound has been heard (relaxed) or after 2 s without sound
/// (interactive), started again for the next, and closed after 30 s stopped. In the relaxed shape its
/// device buffer runs far ahead of the ear, so a piece that must be heard at once, or sound already
/// handed over that must not be heard (Pause, Cancel, a replaced piece), stops the stream at that
/// moment, which drops what it holds; it starts again, from an empty buffer, for the next piece.
class StreamToneOutput final : public ToneOutput
{
public:
    using Failure = SoundFailure;

    struct Opened
    {
        std::unique_ptr<StreamToneOutput> output; ///< null on failure
        Failure failure = Failure::None;
        std::string device; ///< the device tried, if any
        std::string detail; ///< the sound system's own words, if any
    };

    /// Connects to the sound server, or where none answers opens PortAudio's device named "pulse" when
    /// there is one, else its default output (see OpenSystem), and tries a stream in the given mode, waiting for at most startTimeoutSeconds until it is asked for audio
    /// (a slow machine or build may take a good part of a second): a stream that opens but is never asked for
    /// audio counts as a failure (NotPlaying). Blocks: call it off the user interface's thread.
    [[nodiscard]] static Opened Open(LatencyMode mode = LatencyMode::Relaxed,
                                     double startTimeoutSeconds = 2.0);

    /// Stops the stream at once and ends the worker (waiting for at most a tenth of a second; a worker
    /// stuck in a sound server that does not answer is left to the end of the process).
    ~StreamToneOutput() override;
    /// Whether a thread is still inside the sound library for an output (a worker left stuck, or an
    /// opening under way): a process that ends then must not run its static destructors under it, and
    /// ends with std::_Exit instead.
    [[nodiscard]] static bool ThreadLeftInSoundLibrary();
    StreamToneOutput(const StreamToneOutput&) = delete;
    StreamToneOutput& operator=(const StreamToneOutput&) = delete;

    /// The live key (see platform::LiveKey): every edge of a burst sounds the shape's key margin after its
    /// own instant, so the edges keep their distances; one that came too late for that sounds in the next
    /// buffer rendered. In the interactive shape a key is heard that margin, half an edge and the device
    /// buffer after its event.
    void ToneOn(std::uint16_t frequencyHz, ClockInstant at) override;
    void ToneOff(ClockInstant at) override;
    /// The shape of the stream from now on: a stream open in the other shape is opened again in this one
    /// once nothing sounds. Interactive opens the stream at once, ready for keys. Returns at once.
    void SetLatencyMode(LatencyMode mode) override;
    /// Drops every piece and releases the key; the sound stops at once.
    void Silence() override;
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) override;
    /// Queues the piece: the callback begins it on the sample of the moment afterSeconds of the piece
    /// before, or on the next sample it renders when that one has passed.
    void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at) override;
    void EndPiece(PieceMoment end) override;
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const override;
    [[nodiscard]] std::string TakeSoundMessage() override;
    /// Each piece queued from now on gets a stage of its own, made here, which the callback runs on the
    /// piece's samples as they are rendered.
    void SetPieceStage(StageMaker maker) override { m_stageMaker = std::move(maker); }
    [[nodiscard]] LatencyMode Mode() const { return m_mode; }

    /// Waits (sleeping on the calling thread: for tools and tests) until everything sent so far, the
    /// pieces and the key, has sounded, for at most timeoutSeconds; true when it has.
    bool Drain(double timeoutSeconds);
    /// How often a device reported that it ran out of samples (each is a gap in the sound).
    [[nodiscard]] int Underruns() const;
    [[nodiscard]] const std::string& DeviceName() const { return m_deviceName; }
    /// The piece played last is being heard from the stream (not on the clock alone, as after a failure).
    [[nodiscard]] bool PieceSounds() const;

    struct Core;
    struct Piece;

private:
    StreamToneOutput() = default;
    /// Hands a new piece to the callback (after marks it as following the one before).
    void Queue(std::shared_ptr<const Keying> keying, double fromSeconds, double atSeconds, bool follows,
               double afterSeconds);
    /// Ends piece at its moment endSeconds; a moment before its start ends the one it follows too.
    void EndAt(std::size_t index, double endSeconds);
    [[nodiscard]] double HeardOf(std::size_t index, double nowSeconds) const;
    /// Lets go of the pieces that the callback has passed, but the last two.
    void Forget();

    SteadyClock m_clock;
    std::shared_ptr<Core> m_core;
    /// The pieces handed over and not yet let go, in order; the last is the piece.
    std::deque<std::shared_ptr<Piece>> m_pieces;
    std::string m_deviceName;
    LatencyMode m_mode = LatencyMode::Relaxed;
    StageMaker m_stageMaker;
    bool m_keyDown = false;
    double m_keyChanged = -kNever; ///< when the key was last pressed or released
    mutable bool m_soundStopped = false;
    bool m_messageGiven = false;
};

} // namespace platform
