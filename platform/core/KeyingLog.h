#pragma once

#include "platform/core/Clock.h"
#include "platform/core/ToneOutput.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

/// The keying an output was given, live and of pieces, as one list of clock instants: what the offline
/// renderer renders and what the recording output lets tests read back.
///
/// A piece's events become instants when it is played; ending the piece, playing another or Silence
/// drops those not yet due. With a clock, an event counts as given once the clock has reached it, so a
/// reader in the middle of a sending sees only what has sounded so far; without one, everything played
/// counts at once.
class KeyingLog
{
public:
    explicit KeyingLog(const Clock* clock = nullptr) : m_clock(clock) {}

    void Live(const KeyingEvent& event)
    {
        Settle();
        m_events.push_back(event);
    }
    /// delaySeconds: the piece begins to sound this long after the call at the earliest, as with a
    /// device that has to start (needs the clock).
    void Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at, double delaySeconds)
    {
        if (m_clock != nullptr && delaySeconds > 0.0 && at.seconds < m_clock->NowSeconds() + delaySeconds)
            at = ClockInstant(m_clock->NowSeconds() + delaySeconds);
        CutFrom(at.seconds);
        m_piece.Play(keying, from, at);
        if (!keying)
            return;
        for (const KeyingEvent& event : *keying)
            if (event.atSeconds >= from.seconds)
                m_pending.push_back(
                    {event.on, event.frequencyHz, m_piece.InstantOf(PieceMoment(event.atSeconds)).seconds});
    }
    /// A piece that follows the one played (a key typed ahead): its moment 0 sounds at the instant of
    /// that one's moment after, to the sample, as the sound output queues it.
    void PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at,
                   double delaySeconds)
    {
        if (!m_piece.Piece()) {
            Play(std::move(keying), PieceMoment(0.0), at, delaySeconds);
            return;
        }
        const ClockInstant join = m_piece.InstantOf(after);
        m_piece.Play(keying, PieceMoment(0.0), join);
        if (!keying)
            return;
        for (const KeyingEvent& event : *keying)
            m_pending.push_back(
                {event.on, event.frequencyHz, m_piece.InstantOf(PieceMoment(event.atSeconds)).seconds});
    }
    void EndPiece(PieceMoment end)
    {
        if (!m_piece.Piece())
            return;
        m_piece.End(end);
        // A moment before the piece's start ends the one it follows there too.
        CutFrom(m_piece.InstantOf(end).seconds);
    }
    /// Drops what is not yet due (with a clock; without one nothing is held back).
    void Silence()
    {
        if (m_clock != nullptr)
            CutFrom(m_clock->NowSeconds());
    }
    [[nodiscard]] PieceMoment HeardPieceSeconds(ClockInstant now) const { return m_piece.Heard(now); }

    [[nodiscard]] const std::vector<KeyingEvent>& Events() const
    {
        Settle();
        return m_events;
    }
    void Clear()
    {
        m_events.clear();
        m_pending.clear();
        m_piece = {};
    }

private:
    void Settle() const
    {
        const double now = m_clock != nullptr ? m_clock->NowSeconds() : ToneOutput::kNever;
        while (!m_pending.empty() && m_pending.front().atSeconds <= now) {
            m_events.push_back(m_pending.front());
            m_pending.pop_front();
        }
    }
    /// Drops the piece events due at or after instant; a tone sounding then stops there.
    void CutFrom(double instant)
    {
        Settle();
        bool dropped = false;
        while (!m_pending.empty() && m_pending.back().atSeconds >= instant) {
            m_pending.pop_back();
            dropped = true;
        }
        if (!dropped)
            return;
        const bool on = !m_pending.empty() ? m_pending.back().on : (!m_events.empty() && m_events.back().on);
        if (on)
            m_pending.push_back({false, 0, instant});
    }

    const Clock* m_clock;
    PieceClock m_piece;
    mutable std::vector<KeyingEvent> m_events;
    mutable std::deque<KeyingEvent> m_pending;
};

} // namespace platform
