#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// One keying command on a sample clock.
struct ToneCommand
{
    bool on = false;               ///< true: tone on (or re-pitch while sounding), false: tone off
    std::uint16_t frequencyHz = 0; ///< the pitch of an "on" command
    double atSample = 0.0;         ///< the keying instant as a fractional sample index: the 50 % point
};

/// A keyed sine synthesiser. Each on or off is an edge shaped as a raised cosine of kRampSeconds whose
/// middle (the 50 % point) lies on the command's sample, so that every mark and space keeps its nominal
/// length. An edge is shortened to the distance to its neighbouring edges when they are closer than a
/// ramp. An "on" while sounding changes the pitch at its sample with the phase running on, so there is
/// no gap and no click.
///
/// Commands are scheduled ahead and played when rendering reaches them; rendering is independent of how
/// it is split into buffers. Nothing in Schedule or Render allocates, locks or logs.
class Oscillator
{
public:
    static constexpr double kRampSeconds = 0.005;
    static constexpr float kAmplitude = 0.5f;
    static constexpr std::size_t kCapacity = 64;

    enum class Scheduled
    {
        Queued,
        Ignored,
        Full
    };

    explicit Oscillator(double sampleRateHz);

    [[nodiscard]] double SampleRateHz() const { return m_rate; }
    /// The full length of an edge, in samples.
    [[nodiscard]] double RampSamples() const { return m_rampSamples; }
    /// The index of the next sample that Render writes.
    [[nodiscard]] std::int64_t NextSample() const { return m_next; }

    /// Whether a command would change the tone, after the commands already scheduled. An "off" while
    /// off, or an "on" at the pitch that already sounds, changes nothing.
    [[nodiscard]] bool Changes(bool on, std::uint16_t frequencyHz) const;
    /// Queues a command. Commands come in the order of their samples; one earlier than the last queued
    /// is moved up to it. A command that changes nothing is ignored; Full when no slot is free.
    Scheduled Schedule(const ToneCommand& command);

    /// Drops the queued commands at or after atSample (those not yet begun); the scheduled state is then
    /// the one before them.
    void DropFrom(double atSample);
    /// Drops every queued command and any edge under way: the tone is silent from the next sample on,
    /// with no edge (for a stream whose buffered sound was thrown away, which was silent or cut anyway).
    void Silence() noexcept;

    /// Writes the next frames samples (full scale is 1.0).
    void Render(float* out, std::size_t frames) noexcept;

    /// True when no further command can be queued until rendering plays some.
    [[nodiscard]] bool Full() const { return m_count == kCapacity; }
    /// True when nothing is queued and no edge is under way (the tone may still be sounding steadily).
    [[nodiscard]] bool Idle() const { return m_count == 0 && !m_ramping; }
    /// The state after every scheduled command has played: sounding or not.
    [[nodiscard]] bool ScheduledOn() const { return m_scheduledOn; }

private:
    enum class Kind : std::uint8_t
    {
        Rise,
        Fall,
        Pitch
    };
    struct Pending
    {
        Kind kind;
        std::uint16_t frequencyHz;
        double atSample;
    };

    [[nodiscard]] const Pending& At(std::size_t i) const { return m_pending[(m_first + i) % kCapacity]; }
    void PopFront();
    /// The sample from which the front command takes effect, and for an edge its length.
    [[nodiscard]] double EdgeLength(std::size_t index) const;
    [[nodiscard]] std::int64_t DueSample(double& edgeLength) const;
    void StartFront(double edgeLength);
    void SetFrequency(std::uint16_t frequencyHz);
    [[nodiscard]] double Envelope(std::int64_t sample) const;
    /// Moves the phasor's anchor to sample (at most kTurns - 1 samples on), the phase running on.
    void MoveAnchor(std::int64_t sample);

    double m_rate;
    double m_rampSamples;

    std::array<Pending, kCapacity> m_pending{};
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    bool m_scheduledOn = false;
    std::uint16_t m_scheduledFrequency = 0;
    double m_lastScheduledSample = -1.0e300;
    // What sounds once the queue has run out; DropFrom goes back to it.
    bool m_playedOn = false;
    std::uint16_t m_playedFrequency = 0;
    double m_lastPlayedSample = -1.0e300;

    std::int64_t m_next = 0;
    double m_lastEdgeSample = -1.0e300; ///< the 50 % point of the last edge begun
    double m_level = 0.0;               ///< the envelope outside an edge: 0 or 1
    bool m_ramping = false;
    double m_rampFrom = 0.0;
    double m_rampTo = 0.0;
    double m_rampStart = 0.0;
    double m_rampLength = 0.0;

    // The tone is a phasor anchored on a sample: sample n is the anchor's phasor turned by the table's
    // n - anchor steps. Every sample is one product, with no chain from one sample to the next, and the
    // phase runs on through every change of pitch. The anchor moves on at every multiple of kTurns - 1
    // samples, so that the samples do not depend on how rendering is split into buffers.
    static constexpr std::size_t kTurns = 1025;
    double m_re = 1.0;
    double m_im = 0.0;
    std::int64_t m_anchor = 0;
    // The tables of the last few pitches: a note that glides through a few of them (a chirp) and back
    // at every mark makes each table once.
    struct Turns
    {
        std::uint16_t hz = 0;
        bool made = false;
        std::array<double, kTurns> re{};
        std::array<double, kTurns> im{};
    };
    static constexpr std::size_t kTurnTables = 4;
    std::array<Turns, kTurnTables> m_turns{};
    std::size_t m_turn = 0;       ///< the table in use
    std::size_t m_oldestTurn = 1; ///< the table that a new pitch takes next
    // A full-length edge's raised cosine, likewise: the table turns cos(pi x) on from its first sample.
    std::vector<double> m_rampRe;
    std::vector<double> m_rampIm;
    double m_rampPhaseRe = 1.0;
    double m_rampPhaseIm = 0.0;
    std::int64_t m_rampFirst = 0;
};

} // namespace platform
