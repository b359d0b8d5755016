#include "engine/CodeEngine.h"

#include "engine/TimingModel.h"
#include "platform/core/OfflineToneOutput.h"
#include "platform/core/VirtualClock.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace engine {
void PlanningPump::WaitForEventsUntil(double deadlineSeconds)
{
    m_clock.AdvanceTo(deadlineSeconds);
    // A deadline is noted only when it lies beyond the last one, so the list rises strictly.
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
    : m_waiter(clock, pump), m_output(output), m_sounder(output, m_waiter), m_applied(applied),
      m_fistState(applied.FistSeed)
{}

namespace {

// SplitMix64: a small generator whose sequence is the same with every compiler and library.
std::uint64_t NextRandom(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double UnitRandom(std::uint64_t& state)
{
    return (static_cast<double>(NextRandom(state) >> 11) + 0.5) / 9007199254740992.0;
}

// A chirping note settles on its pitch within this time after the key goes down (half a short mark).
constexpr double kChirpSeconds = 0.02;

// No mark or space of a fist is off by more than this fraction of its length, so that a dot never grows
// to a dash's length nor a dash shrinks to a dot's, even at a dash of two dots.
constexpr double kFistLimit = 0.3;

} // namespace

double CodeEngine::Fist(double seconds)
{
    if (m_applied.FistJitter <= 0.0)
        return seconds;
    // Box-Muller: one normal deviate from two uniform ones.
    const double u1 = UnitRandom(m_fistState);
    const double u2 = UnitRandom(m_fistState);
    const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    return seconds * (1.0 + std::clamp(m_applied.FistJitter * normal, -kFistLimit, kFistLimit));
}

double CodeEngine::Seconds(std::int16_t ms) const
{
    return ScaledDuration(m_applied, ms) / 1000.0;
}

void CodeEngine::Abandon()
{
    m_waiter.Abandon();
    // The sound the device still holds is dropped too: the program is closing.
    if (m_piecePlaying)
        m_output.EndPiece(m_output.HeardPieceSeconds(platform::ClockInstant(m_waiter.Clock().NowSeconds())));
    if (m_sounder.Sounding())
        m_sounder.Silence();
}

void CodeEngine::Element(std::int16_t toneMs, bool dash)
{
    if (m_waiter.Abandoned())
        return;
    // The seed's model waits its whole milliseconds, as TimedWait would.
    double mark = Seconds(toneMs);
    double gap = Seconds(m_applied.PauseAfterDotsDashes);
    if (!ExactTiming()) {
        if (m_applied.StandardTiming) {
            const StandardDurations d = StandardTimingFor(m_applied.CodeSpeed, m_applied.CharSpeed);
            mark = (dash ? d.dash : d.dot) * m_applied.DelayForFastCPU;
            gap = d.elementGap * m_applied.DelayForFastCPU;
        }
        if (dash)
            mark *= m_applied.FistDashRatio / 3.0;
        mark = Fist(mark);
        gap = Fist(gap);
    }
    const auto tone = static_cast<std::uint16_t>(m_applied.FreqOfTone);
    if (m_applied.ChirpHz > 0.0)
        m_sounder.ChirpedToneOn(tone, m_applied.ChirpHz, std::min(kChirpSeconds, mark / 2.0));
    else
        m_sounder.ToneOn(tone);
    m_waiter.TimedWaitSeconds(mark);
    m_sounder.ToneOff();
    m_waiter.TimedWaitSeconds(gap);
}

void CodeEngine::SendDot()
{
    Element(m_applied.DurationOfDots, false);
}

void CodeEngine::SendDash()
{
    Element(m_applied.DurationOfDashes, true);
}

void CodeEngine::Gap(std::int16_t ms, double (*standard)(const StandardDurations&))
{
    if (ExactTiming()) {
        m_waiter.TimedWait(ScaledDuration(m_applied, ms));
        return;
    }
    double gap = Seconds(ms);
    if (m_applied.StandardTiming)
        gap =
            standard(StandardTimingFor(m_applied.CodeSpeed, m_applied.CharSpeed)) * m_applied.DelayForFastCPU;
    m_waiter.TimedWaitSeconds(Fist(gap));
}

void CodeEngine::CharacterGap()
{
    // The element gap before it is part of the character gap.
    Gap(m_applied.PauseBetweenCharacters,
        [](const StandardDurations& d) { return d.characterGap - d.elementGap; });
}

void CodeEngine::WordGap()
{
    // A word gap follows a character gap, which is part of it.
    Gap(m_applied.PauseBetweenWords, [](const StandardDurations& d) { return d.wordGap - d.characterGap; });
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
    // Carried on when the piece is made, not when it is heard, so the next piece can be planned
    // while this one still sounds.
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
