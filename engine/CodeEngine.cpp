#include "engine/CodeEngine.h"

#include "engine/TimingModel.h"
#include "platform/core/OfflineToneOutput.h"
#include "platform/core/VirtualClock.h"

#include <deque>

namespace engine {
void PlanningPump::WaitForEventsUntil(double deadlineSeconds)
{
    m_clock.AdvanceTo(deadlineSeconds);
    if (m_waitEnds != nullptr && (m_waitEnds->empty() || m_waitEnds->back() < deadlineSeconds))
        m_waitEnds->push_back(deadlineSeconds);
}

Piece PlanPiece(const CodeAttributes& attributes, const std::function<void(CodeEngine&)>& send,
                bool wordGapDue)
{
    platform::VirtualClock clock(0.0); // the piece's own time line: its instants are its moments
    Piece piece;
    PlanningPump pump(clock, &piece.waitEnds);
    platform::OfflineToneOutput keying;
    CodeAttributes copy = attributes;
    CodeEngine code(clock, pump, keying, copy);
    code.WordGapDue = wordGapDue;
    send(code);
    piece.keying = std::make_shared<const platform::Keying>(keying.Events());
    piece.lengthSeconds = clock.NowSeconds();
    piece.wordGapDue = code.WordGapDue;
    return piece;
}

CodeEngine::CodeEngine(const platform::Clock& clock, platform::EventPump& pump, platform::ToneOutput& output,
                       CodeAttributes& applied)
    : m_waiter(clock, pump), m_output(output), m_sounder(output, m_waiter), m_applied(applied)
{}

void CodeEngine::Abandon()
{
    m_waiter.Abandon();
    // The sound the device still holds is dropped too: the program is closing.
    if (m_piecePlaying)
        m_output.EndPiece(m_output.HeardPieceSeconds(platform::ClockInstant(m_waiter.Clock().NowSeconds())));
    if (m_sounder.Sounding())
        m_sounder.Silence();
}

void CodeEngine::Element(std::int16_t toneMs)
{
    if (m_waiter.Abandoned())
        return;
    m_sounder.ToneOn(static_cast<std::uint16_t>(m_applied.FreqOfTone));
    m_waiter.TimedWait(ScaledDuration(m_applied, toneMs));
    m_sounder.ToneOff();
    m_waiter.TimedWait(ScaledDuration(m_applied, m_applied.PauseAfterDotsDashes));
}

void CodeEngine::SendDot()
{
    Element(m_applied.DurationOfDots);
}

void CodeEngine::SendDash()
{
    Element(m_applied.DurationOfDashes);
}

void CodeEngine::CharacterGap()
{
    m_waiter.TimedWait(ScaledDuration(m_applied, m_applied.PauseBetweenCharacters));
}

void CodeEngine::WordGap()
{
    m_waiter.TimedWait(ScaledDuration(m_applied, m_applied.PauseBetweenWords));
}

void CodeEngine::SoundPiece(const Piece& piece, double atSeconds)
{
    if (m_waiter.Abandoned())
        return;
    m_piecePlaying = true;
    m_output.Play(piece.keying, platform::PieceMoment(0.0), platform::ClockInstant(atSeconds));
    m_waiter.WaitUntilHeard(m_output, platform::PieceMoment(piece.lengthSeconds));
    m_piecePlaying = false;
}

Piece CodeEngine::Plan(const std::function<void(CodeEngine&)>& send)
{
    Piece piece = PlanPiece(m_applied, send, WordGapDue);
    WordGapDue = piece.wordGapDue;
    return piece;
}

void CodeEngine::SoundAt(double atSeconds, const std::function<void(CodeEngine&)>& send)
{
    SoundPiece(Plan(send), atSeconds);
}

void CodeEngine::SoundInTurn(const NextSound& next, const std::function<void()>& ended,
                             const std::function<bool()>& stop)
{
    // The ends of the pieces handed over and not yet heard, as moments of the last one.
    std::deque<platform::PieceMoment> ends;
    platform::PieceMoment last;
    bool stopping = false;
    for (;;) {
        if (ends.empty()) {
            // Nothing plays (nothing was handed over in time): what comes now begins at once.
            const std::function<void(CodeEngine&)> send = stopping ? nullptr : next();
            if (!send || m_waiter.Abandoned())
                break;
            const Piece piece = Plan(send);
            m_piecePlaying = true;
            m_output.Play(piece.keying, platform::PieceMoment(0.0),
                          platform::ClockInstant(m_waiter.KeyingInstant()));
            ends.push_back(last = platform::PieceMoment(piece.lengthSeconds));
        }
        std::function<void(CodeEngine&)> following;
        const bool heard = m_waiter.WaitUntilHeard(m_output, ends.front(), [&] {
            if (!stopping && stop())
                return true;
            if (!stopping && !following)
                following = next();
            return static_cast<bool>(following);
        });
        if (m_waiter.Abandoned())
            break;
        if (!stopping && stop()) {
            // The piece heard finishes; what was handed over after it is dropped.
            stopping = true;
            m_output.EndPiece(ends.front());
            ends.resize(1);
            continue;
        }
        if (following) {
            const Piece more = Plan(following);
            const platform::ClockInstant now(m_waiter.Clock().NowSeconds());
            m_output.PlayAfter(more.keying, last, now + (last - m_output.HeardPieceSeconds(now)));
            // The new piece is the piece: the ends become its moments.
            for (platform::PieceMoment& end : ends)
                end = platform::PieceMoment(end - last);
            ends.push_back(last = platform::PieceMoment(more.lengthSeconds));
            continue;
        }
        if (!heard)
            break; // no piece plays
        ends.pop_front();
        if (!stopping)
            ended();
    }
    m_piecePlaying = false;
}

void CodeEngine::SendTestPattern()
{
    SoundAt(m_waiter.KeyingInstant(), [](CodeEngine& code) { code.SendTestPatternElements(); });
}

void CodeEngine::SendTestPatternElements()
{
    SendDot(); // A
    SendDash();
    CharacterGap();
    SendDash(); // B
    SendDot();
    SendDot();
    SendDot();
    CharacterGap();
    SendDash(); // C
    SendDot();
    SendDash();
    SendDot();
    WordGap();
    SendDash(); // D
    SendDot();
    SendDot();
    CharacterGap();
    SendDot(); // E
    CharacterGap();
    SendDot(); // F
    SendDot();
    SendDash();
    SendDot();
}

} // namespace engine
