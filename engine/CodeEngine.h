#pragma once

#include "engine/CodeAttributes.h"
#include "engine/Sounder.h"
#include "engine/TimedWait.h"
#include "engine/TimingModel.h"
#include "platform/core/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CodeEngine;

/// The event loop of something keyed ahead on a virtual clock: no events, and every wait ends at its
/// deadline at once (the clock moves straight there). It notes the end of every wait, in order.
class PlanningPump final : public platform::EventPump
{
public:
    explicit PlanningPump(platform::VirtualClock& clock, std::vector<double>* waitEnds = nullptr)
        : m_clock(clock), m_waitEnds(waitEnds)
    {}
    void ProcessPendingEvents() override {}
    // Nothing is handled while a piece is made: it is keyed ahead, not lived through.
    void CallAt(double, std::function<void()>) override {}
    void WaitForEventsUntil(double deadlineSeconds) override;

private:
    platform::VirtualClock& m_clock;
    std::vector<double>* m_waitEnds;
};

/// The keying of something known before it sounds, made by the very elements that live sending uses,
/// on a clock of its own that jumps from deadline to deadline: a text, the test pattern, a character
/// panel's sign. Instants are seconds from the start of the piece.
struct Piece
{
    std::shared_ptr<const platform::Keying> keying;
    /// The end of every wait of the elements, in order: where an interrupted element ends.
    std::vector<double> waitEnds;
    double lengthSeconds = 0.0;
    /// The engine's WordGapDue once it is sent.
    bool wordGapDue = false;
};

/// Runs send against an engine of its own over a copy of attributes and returns what it keyed.
/// wordGapDue is the engine's flag to start from.
[[nodiscard]] Piece PlanPiece(const CodeAttributes& attributes, const std::function<void(CodeEngine&)>& send,
                              bool wordGapDue = false);

/// The four code elements over the applied attributes, which are read afresh on every call so that a
/// change takes effect with the next element. Every element that turns the tone on turns it off again.
class CodeEngine
{
public:
    CodeEngine(const platform::Clock& clock, platform::EventPump& pump, platform::ToneOutput& output,
               CodeAttributes& applied);

    /// Tone for the dot length, then the pause after an element.
    void SendDot();
    /// Tone for the dash length, then the pause after an element.
    void SendDash();
    /// The pause between characters (added to the pause after the last element).
    void CharacterGap();
    /// The pause for a space (added to whatever silence precedes it).
    void WordGap();
    /// "ABC DEF" straight from the elements, with no table, code set or cancel flag. It is made ahead and
    /// played as a piece (see SoundAt), so that it sounds at once; returns when it has been heard.
    void SendTestPattern();
    /// The elements of the test pattern: what SendTestPattern keys ahead into its piece.
    void SendTestPatternElements();

    /// Sounds what send keys (with the applied attributes and this engine's WordGapDue, which it carries
    /// on) so that it begins at the clock instant atSeconds, and returns when its end has been heard, the
    /// event loop running meanwhile. For every sound asked for by a click or a key: a typed character at
    /// once, a character panel's sign at its moment 200 ms after the click.
    void SoundAt(double atSeconds, const std::function<void(CodeEngine&)>& send);
    /// What SoundInTurn sounds next: a sender, or none when nothing is there (yet).
    using NextSound = std::function<std::function<void(CodeEngine&)>()>;
    /// Sounds what next() gives, one after the other, each piece from the end of the one before with no
    /// gap of the output's own (keys typed ahead): the first begins at once, and one that comes while
    /// another sounds is handed to the output then, to follow it to the sample. next() is asked whenever
    /// the event loop has run; ended() is told as each has been heard to its end. When stop() turns true,
    /// the piece being heard finishes and none after it sounds. Returns when the last has been heard and
    /// next() has nothing more, or on stop.
    void SoundInTurn(const NextSound& next, const std::function<void()>& ended,
                     const std::function<bool()>& stop);
    /// Sounds a piece from its start at the clock instant atSeconds and waits until it has been heard.
    void SoundPiece(const Piece& piece, double atSeconds);

    /// Silences the tone and ends every wait at once, so that an element, gap or test pattern under way
    /// runs out without sound or delay; for closing the program.
    void Abandon();

    void TimedWait(std::int32_t ms) { m_waiter.TimedWait(ms); }
    [[nodiscard]] engine::Sounder& Sounder() { return m_sounder; }
    [[nodiscard]] TimedWaiter& Waiter() { return m_waiter; }
    [[nodiscard]] CodeAttributes& Attributes() { return m_applied; }
    [[nodiscard]] platform::ToneOutput& Output() { return m_output; }

    /// With NoPause on, a non-space character has been handled since the last word gap of a space.
    /// False at start, carried from one translation to the next; only SendCharacter sets and clears it.
    bool WordGapDue = false;

private:
    void Element(std::int16_t toneMs, bool dash);
    /// A gap of the timing model (ms), or of standard timing (what standard takes of its durations).
    void Gap(std::int16_t ms, double (*standard)(const StandardDurations&));
    /// A length in seconds as the fist makes it: off by the jitter, at random.
    [[nodiscard]] double Fist(double seconds);
    /// A duration of the timing model in seconds (milliseconds stretched by the delay factor).
    [[nodiscard]] double Seconds(std::int16_t ms) const;
    [[nodiscard]] bool ExactTiming() const { return !m_applied.StandardTiming && ExactFist(m_applied); }
    /// Plans what send keys as a piece, carrying WordGapDue on.
    Piece Plan(const std::function<void(CodeEngine&)>& send);

    TimedWaiter m_waiter;
    platform::ToneOutput& m_output;
    engine::Sounder m_sounder;
    CodeAttributes& m_applied;
    bool m_piecePlaying = false;
    std::uint64_t m_fistState;
};

} // namespace engine
