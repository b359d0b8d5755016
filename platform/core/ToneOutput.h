#pragma once

#include "platform/core/SampleStage.h"
#include "platform/core/TimePoints.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// What live keying (ToneOn, ToneOff) is expected to be: a key held live, as in sending practice
/// (Interactive), or nothing but the odd tone-off (Relaxed), so that an output may keep a device ready
/// with short periods in the first and run it with long ones in the second. A piece (below), a typed key
/// included, sounds at its moment in either mode. Outputs start in Relaxed.
enum class LatencyMode
{
    Interactive,
    Relaxed,
};

/// True for the frequencies that sound as silence: 18 Hz and below. ToneOn with one of them changes
/// nothing, in every output and in the sounder.
[[nodiscard]] constexpr bool IsSilentFrequency(std::uint16_t frequencyHz)
{
    return frequencyHz <= 18;
}

/// One keying event: on a clock for live keying, on a piece's own time line for a piece. It crosses to
/// the audio thread by plain copy.
struct KeyingEvent
{
    bool on = false;               ///< true: tone on (or re-pitch), false: tone off
    std::uint16_t frequencyHz = 0; ///< the pitch of an "on" event
    double atSeconds = 0.0;        ///< the instant it is meant for
};

/// The keying of something known ahead of its sound (a text, the test pattern, a character panel's
/// sign): events in order, in seconds from the start of the piece.
using Keying = std::vector<KeyingEvent>;

/// A keyed sine tone, fed in two ways.
///
/// Live keying (ToneOn, ToneOff) carries the clock instant (seconds, same origin as platform::Clock) that
/// each switch is meant for, so that an output with a sample clock can place it exactly, a constant
/// latency later.
///
/// A piece (Play) is handed over whole, so that the output can render it ahead and still sound it at the
/// moment asked for, and say which moment of it is being heard: what the window shows follows that.
class ToneOutput
{
public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    virtual ~ToneOutput() = default;
    /// Starts the tone, or changes its pitch without a gap when it already sounds; ignored for a silent
    /// frequency (IsSilentFrequency).
    virtual void ToneOn(std::uint16_t frequencyHz, ClockInstant at) = 0;
    /// Stops the tone; harmless when it is silent.
    virtual void ToneOff(ClockInstant at) = 0;
    /// Chooses the latency mode of live keying for what follows; call it between sendings. What was sent
    /// before still sounds in full. Returns at once; outputs without a device ignore it.
    virtual void SetLatencyMode(LatencyMode mode) = 0;
    /// Silences the tone at once, dropping whatever sound the output still holds, live or of a piece
    /// (that sound is never played). Call it after ToneOff.
    virtual void Silence() = 0;

    /// Plays keying from its moment from on, so that this moment sounds at the clock instant at, or as
    /// soon after it as the output can start. Replaces any piece still playing. The keying stays shared
    /// until the output is done with it.
    virtual void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at) = 0;
    /// Plays keying from its moment 0 right after the moment after of the piece now playing (a piece
    /// that follows, such as a key typed ahead), to the sample where the output can join the two; at is
    /// the clock instant at which the caller expects that moment to sound, for an output that cannot join
    /// them. The new piece then is the piece: HeardPieceSeconds follows it (below 0 until it begins), and
    /// ending it before it begins ends the one before at that moment too.
    virtual void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at)
    {
        (void)after;
        Play(std::move(keying), PieceMoment(0.0), at);
    }
    /// The piece ends at its moment end: nothing meant for later is heard, and a tone sounding then
    /// stops there. A moment already heard ends it at once (Pause).
    virtual void EndPiece(PieceMoment end) = 0;
    /// The moment of the piece that is heard at the clock instant now: below the piece's from until it
    /// begins to sound, past its end when it is done. Without a piece, -kNever.
    [[nodiscard]] virtual PieceMoment HeardPieceSeconds(ClockInstant now) const = 0;
    /// The stage that the pieces played from now on pass through (band conditions), a fresh one for each
    /// piece, or none (an empty maker). Outputs that sound nothing keep no samples to pass through it.
    virtual void SetPieceStage(StageMaker maker) { (void)maker; }
    /// Once after sound has stopped unexpectedly (the sound server went away), what to tell the user;
    /// otherwise empty. The output goes on silently with the timing intact and tries again at the next
    /// piece.
    [[nodiscard]] virtual std::string TakeSoundMessage() { return {}; }
};

/// How much later than the moment it is ended at a piece may still sound: a device drops the sound it
/// holds some milliseconds after it is told to, and the moment heard is an estimate. A rise due within
/// this of an end, and the half edge before its middle, is either heard for an edge or more or not at all
/// (a Pause leaves no click-like fragment). Recorded from a sound server's monitor, a rise asked to be
/// cut 8 ms ahead still sounded for 1.5 ms.
inline constexpr double kEndLatenessSeconds = 0.015;

/// As long as a device may take to start: a piece that has not begun to sound this long after it was due
/// will not, and goes on without sound. A stream normally starts within some tens of milliseconds; a
/// loaded machine or a busy server may take a good part of a second.
inline constexpr double kPieceStartGraceSeconds = 1.0;

/// HeardPieceSeconds of a piece (moment from due at the instant at, asked for at asked) that has not
/// begun to sound: the moment from waits, just below it, for the sound, until the grace after it was due
/// (or at once when it is known not to come: failed); from then on it goes on on the clock. Sets
/// lateOrigin, the instant at which from counts as heard, once it goes on; a sound that comes later joins
/// the piece in step with it.
[[nodiscard]] inline PieceMoment HeardBeforeSound(PieceMoment from, ClockInstant at, ClockInstant asked,
                                                  bool failed, ClockInstant now, ClockInstant& lateOrigin)
{
    const ClockInstant due = std::max(at, asked);
    const ClockInstant graceEnd = due + kPieceStartGraceSeconds;
    if (!failed && now < graceEnd)
        return from + (std::min(0.0, now - at) - 1e-6);
    lateOrigin = failed ? std::min(now, graceEnd) : graceEnd;
    return from + (now - lateOrigin);
}

/// The piece bookkeeping of an output that sounds every moment exactly when it is asked for (the silent
/// output, the offline renderer and the recorders): a piece's moment m is heard at at + (m - from).
class PieceClock
{
public:
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at)
    {
        m_keying = std::move(keying);
        m_from = from;
        m_at = at;
        m_end = PieceMoment(ToneOutput::kNever);
    }
    void End(PieceMoment end)
    {
        if (end < m_end)
            m_end = end;
    }
    [[nodiscard]] PieceMoment Heard(ClockInstant now) const
    {
        return m_keying ? m_from + (now - m_at) : PieceMoment(-ToneOutput::kNever);
    }
    [[nodiscard]] const std::shared_ptr<const Keying>& Piece() const { return m_keying; }
    [[nodiscard]] PieceMoment From() const { return m_from; }
    [[nodiscard]] ClockInstant At() const { return m_at; }
    [[nodiscard]] PieceMoment End() const { return m_end; }
    /// The clock instant at which the piece's moment sounds.
    [[nodiscard]] ClockInstant InstantOf(PieceMoment moment) const { return m_at + (moment - m_from); }

private:
    std::shared_ptr<const Keying> m_keying;
    PieceMoment m_from;
    ClockInstant m_at;
    PieceMoment m_end{ToneOutput::kNever};
};

} // namespace platform
