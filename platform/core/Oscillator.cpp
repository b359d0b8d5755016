/*
 * Synthesises a keyed sine tone with soft edges. Schedule turns commands into a time-ordered ring
 * of rises, falls and pitch changes; Render works through the ring, and StartFront makes each due
 * entry the current ramp or pitch. A sample is the phasor at the anchor, turned by a table entry
 * for its distance from the anchor, times the envelope. Two sets of state run side by side: the
 * scheduled one describes the tone after the last queued entry, the played one the tone after the
 * last entry taken out.
 */
#include "platform/core/Oscillator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// The phasor is set back to unit length at every multiple of this many samples, counted from the
// start, so that the samples do not depend on how rendering is split into buffers.
constexpr std::int64_t kRenormaliseEvery = 1024;

} // namespace

Oscillator::Oscillator(double sampleRateHz) : m_rate(sampleRateHz), m_rampSamples(kRampSeconds * sampleRateHz)
{
    static_assert(kTurns == kRenormaliseEvery + 1, "the table reaches from one anchor to the next");
    // The table of 0 Hz: the phasor stands still.
    m_turns[0].re.fill(1.0);
    m_turns[0].made = true;
    // One entry for each whole sample from 0 up to the ramp's length, both ends included.
    const auto rampSteps = static_cast<std::size_t>(std::floor(m_rampSamples)) + 1;
    m_rampRe.resize(rampSteps);
    m_rampIm.resize(rampSteps);
    for (std::size_t k = 0; k < rampSteps; ++k) {
        const double angle = std::numbers::pi * static_cast<double>(k) / m_rampSamples;
        m_rampRe[k] = std::cos(angle);
        m_rampIm[k] = std::sin(angle);
    }
}

// Compares with the state after the last queued entry, not with what is sounding now, so a
// repeated on or off takes no place in the ring.
bool Oscillator::Changes(bool on, std::uint16_t frequencyHz) const
{
    if (!on)
        return m_scheduledOn;
    return !m_scheduledOn || frequencyHz != m_scheduledFrequency;
}

Oscillator::Scheduled Oscillator::Schedule(const ToneCommand& command)
{
    if (!Changes(command.on, command.frequencyHz))
        return Scheduled::Ignored;
    // Returns before any state changes, so the same command can be given again once there is room.
    if (m_count == kCapacity)
        return Scheduled::Full;
    Pending pending{};
    pending.kind = !command.on ? Kind::Fall : (m_scheduledOn ? Kind::Pitch : Kind::Rise);
    pending.frequencyHz = command.frequencyHz;
    // Keeps the ring in time order, which DropFrom and EdgeLength rely on: a command for sample 90
    // after one for sample 100 is moved to 100.
    pending.atSample = std::max(command.atSample, m_lastScheduledSample);
    m_pending[(m_first + m_count) % kCapacity] = pending;
    ++m_count;
    m_lastScheduledSample = pending.atSample;
    m_scheduledOn = command.on;
    if (command.on)
        m_scheduledFrequency = command.frequencyHz;
    return Scheduled::Queued;
}

// Keeps the state the removed entry leads to, since DropFrom needs it as its starting point once
// the entry is gone.
void Oscillator::PopFront()
{
    const Pending& front = At(0);
    m_playedOn = front.kind != Kind::Fall;
    if (m_playedOn)
        m_playedFrequency = front.frequencyHz;
    m_lastPlayedSample = front.atSample;
    m_first = (m_first + 1) % kCapacity;
    --m_count;
}

// Removes entries from the back, then rebuilds the scheduled state by replaying the rest over the
// played state. With a tone playing, a fall at 100 and a rise at 200, DropFrom(150) leaves the
// fall and a scheduled state of off, so a new tone on counts as a change again. An edge already
// started has left the ring and runs on.
void Oscillator::DropFrom(double atSample)
{
    while (m_count > 0 && At(m_count - 1).atSample >= atSample)
        --m_count;
    m_scheduledOn = m_playedOn;
    m_scheduledFrequency = m_playedFrequency;
    m_lastScheduledSample = m_lastPlayedSample;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Pending& pending = At(i);
        m_scheduledOn = pending.kind != Kind::Fall;
        if (m_scheduledOn)
            m_scheduledFrequency = pending.frequencyHz;
        m_lastScheduledSample = pending.atSample;
    }
}

void Oscillator::Silence() noexcept
{
    m_count = 0;
    m_scheduledOn = m_playedOn = false;
    // Later commands cannot be placed before the next sample to render.
    m_lastScheduledSample = m_lastPlayedSample = static_cast<double>(m_next);
    // Far enough back that the next edge is not shortened by one from before the silence.
    m_lastEdgeSample = -1.0e300;
    m_level = 0.0;
    m_ramping = false;
}

// An edge is centred on its instant and is no longer than the distance to the edge on either side,
// so neighbours meet without overlapping. With a ramp of 240 samples, a rise at 1000 and a fall at
// 1100 get 100 each: 950 to 1050 and 1050 to 1150. Pitch entries are passed over because they
// leave the level alone.
double Oscillator::EdgeLength(std::size_t index) const
{
    const Pending& edge = At(index);
    double length = std::min(m_rampSamples, edge.atSample - m_lastEdgeSample);
    for (std::size_t i = index + 1; i < m_count; ++i) {
        if (At(i).kind != Kind::Pitch) {
            length = std::min(length, At(i).atSample - edge.atSample);
            break;
        }
    }
    // A late edge is moved back in time order, so its centre can lie after the next entry's
    // instant, which would make the distance negative.
    return std::max(length, 0.0);
}

// The first whole sample at or after the entry's start. An edge at 1000.5 with length 101 starts
// at 950; a pitch change has no ramp and starts at its own instant.
std::int64_t Oscillator::DueSample(double& edgeLength) const
{
    const Pending& front = At(0);
    if (front.kind == Kind::Pitch) {
        edgeLength = 0.0;
        return static_cast<std::int64_t>(std::ceil(front.atSample));
    }
    edgeLength = EdgeLength(0);
    return static_cast<std::int64_t>(std::ceil(front.atSample - edgeLength / 2.0));
}

void Oscillator::SetFrequency(std::uint16_t frequencyHz)
{
    // The anchor must be on the current sample: the phasor there is turned by the old table.
    if (m_turns[m_turn].hz == frequencyHz)
        return;
    // A table made earlier is used again, which saves computing its sines and cosines during
    // rendering.
    for (std::size_t i = 0; i < kTurnTables; ++i) {
        if (m_turns[i].made && m_turns[i].hz == frequencyHz) {
            m_turn = i;
            return;
        }
    }
    // Tables are replaced in the order they were made, however recently one was used.
    m_turn = m_oldestTurn;
    m_oldestTurn = (m_oldestTurn + 1) % kTurnTables;
    Turns& turns = m_turns[m_turn];
    turns.hz = frequencyHz;
    turns.made = true;
    const double step = 2.0 * std::numbers::pi * frequencyHz / m_rate;
    for (std::size_t k = 0; k < kTurns; ++k) {
        turns.re[k] = std::cos(step * static_cast<double>(k));
        turns.im[k] = std::sin(step * static_cast<double>(k));
    }
}

void Oscillator::MoveAnchor(std::int64_t sample)
{
    assert(sample >= m_anchor && sample - m_anchor < static_cast<std::int64_t>(kTurns));
    const auto k = static_cast<std::size_t>(sample - m_anchor);
    const Turns& turns = m_turns[m_turn];
    // Complex multiplication by the turn. The new real part waits in a local because the imaginary
    // part still needs the old one.
    const double re = m_re * turns.re[k] - m_im * turns.im[k];
    m_im = m_re * turns.im[k] + m_im * turns.re[k];
    m_re = re;
    m_anchor = sample;
}

double Oscillator::Envelope(std::int64_t sample) const
{
    double cosine = 0.0;
    const std::int64_t k = sample - m_rampFirst;
    // The table's steps fit a full-length ramp only. The exact comparison holds because EdgeLength
    // hands back m_rampSamples itself when nothing shortens the edge.
    if (m_rampLength == m_rampSamples && k >= 0 && k < static_cast<std::int64_t>(m_rampRe.size()) &&
        static_cast<double>(sample) <= m_rampStart + m_rampLength) {
        // cos(a + b) from the angle at the ramp's first sample and the table's angle since then.
        cosine = m_rampPhaseRe * m_rampRe[static_cast<std::size_t>(k)] -
                 m_rampPhaseIm * m_rampIm[static_cast<std::size_t>(k)];
    } else {
        const double x = std::clamp((static_cast<double>(sample) - m_rampStart) / m_rampLength, 0.0, 1.0);
        cosine = std::cos(std::numbers::pi * x);
    }
    // Raised cosine: from 0 to 1 it gives 0 at the start, 0.5 halfway and 1 at the end.
    return m_rampFrom + (m_rampTo - m_rampFrom) * 0.5 * (1.0 - cosine);
}

void Oscillator::StartFront(double edgeLength)
{
    const Pending front = At(0);
    PopFront();
    MoveAnchor(m_next);
    if (front.kind == Kind::Pitch) {
        SetFrequency(front.frequencyHz);
        return;
    }
    double start = front.atSample - edgeLength / 2.0;
    // Came too late for its first sample: the edge starts now and keeps its shape.
    if (std::ceil(start) < static_cast<double>(m_next))
        start = static_cast<double>(m_next);
    // Starting from the level reached so far avoids a jump when the previous ramp is still under
    // way. It must be read before the ramp fields are overwritten.
    const double from = m_ramping ? Envelope(m_next) : m_level;
    const double to = front.kind == Kind::Rise ? 1.0 : 0.0;
    if (front.kind == Kind::Rise) {
        SetFrequency(front.frequencyHz);
        // Above level zero the old phase is kept, since resetting it would click.
        if (from == 0.0) {
            // A tone from silence starts at phase zero at the start of its edge.
            const double phase =
                2.0 * std::numbers::pi * front.frequencyHz / m_rate * (static_cast<double>(m_next) - start);
            m_re = std::cos(phase);
            m_im = std::sin(phase);
        }
    }
    // The centre as actually played, late start included; it limits the length of the next edge.
    m_lastEdgeSample = start + edgeLength / 2.0;
    // Without a length there is no ramp: the level jumps, and the divisions by the length are
    // avoided.
    if (edgeLength <= 0.0) {
        m_ramping = false;
        m_level = to;
        return;
    }
    m_ramping = true;
    m_rampFrom = from;
    m_rampTo = to;
    m_rampStart = start;
    m_rampLength = edgeLength;
    // The edge's first sample is this one (a late edge starts here), so x never falls below zero.
    m_rampFirst = m_next;
    const double phase = std::numbers::pi * (static_cast<double>(m_next) - start) / edgeLength;
    m_rampPhaseRe = std::cos(phase);
    m_rampPhaseIm = std::sin(phase);
}

void Oscillator::Render(float* out, std::size_t frames) noexcept
{
    const std::int64_t last = m_next + static_cast<std::int64_t>(frames);
    while (m_next < last) {
        double edgeLength = 0.0;
        // A loop, since several entries can fall due on one sample. DueSample also sets the edge
        // length that StartFront takes.
        while (m_count > 0 && DueSample(edgeLength) <= m_next)
            StartFront(edgeLength);

        // Each chunk runs to the nearest of the buffer's end, the next multiple of 1024, the next
        // due entry and the ramp's end, so table and envelope kind stay the same within it. From
        // 1500 the multiple is 2048.
        std::int64_t end = std::min(last, (m_next / kRenormaliseEvery + 1) * kRenormaliseEvery);
        if (m_count > 0)
            end = std::min(end, DueSample(edgeLength));
        std::int64_t rampEnd = 0;
        if (m_ramping) {
            // One past the ramp's last sample: a ramp ending at 1049.5 gives 1050. A very short
            // ramp that fits between two samples makes an empty chunk, and the level is simply set
            // below.
            rampEnd = static_cast<std::int64_t>(std::floor(m_rampStart + m_rampLength)) + 1;
            end = std::min(end, rampEnd);
        }

        const auto count = static_cast<std::size_t>(end - m_next);
        // The anchor is never more than a table behind: it moves on at every multiple of its length.
        assert(m_next >= m_anchor && end - m_anchor < static_cast<std::int64_t>(kTurns));
        const auto turn = static_cast<std::size_t>(m_next - m_anchor);
        const double* turnRe = m_turns[m_turn].re.data() + turn;
        const double* turnIm = m_turns[m_turn].im.data() + turn;
        const double re = m_re;
        const double im = m_im;
        if (!m_ramping && m_level == 0.0) {
            std::fill(out, out + count, 0.0f);
        } else if (!m_ramping) {
            const double gain = kAmplitude * m_level;
            // The imaginary part of phasor times turn, which is the sine.
            for (std::size_t i = 0; i < count; ++i)
                out[i] = static_cast<float>(gain * (re * turnIm[i] + im * turnRe[i]));
        } else if (m_rampLength == m_rampSamples) {
            assert(m_next >= m_rampFirst && end - m_rampFirst <= static_cast<std::int64_t>(m_rampRe.size()));
            const auto first = static_cast<std::size_t>(m_next - m_rampFirst);
            const double* rampRe = m_rampRe.data() + first;
            const double* rampIm = m_rampIm.data() + first;
            const double phaseRe = m_rampPhaseRe;
            const double phaseIm = m_rampPhaseIm;
            const double from = m_rampFrom;
            const double half = 0.5 * (m_rampTo - m_rampFrom);
            for (std::size_t i = 0; i < count; ++i) {
                const double envelope = from + half * (1.0 - (phaseRe * rampRe[i] - phaseIm * rampIm[i]));
                out[i] = static_cast<float>(kAmplitude * envelope * (re * turnIm[i] + im * turnRe[i]));
            }
        } else {
            // A shortened edge does not match the ramp table, so its cosine is computed for each
            // sample.
            for (std::size_t i = 0; i < count; ++i) {
                const double envelope = Envelope(m_next + static_cast<std::int64_t>(i));
                out[i] = static_cast<float>(kAmplitude * envelope * (re * turnIm[i] + im * turnRe[i]));
            }
        }
        out += count;
        m_next = end;

        if (m_ramping && m_next >= rampEnd) {
            m_ramping = false;
            m_level = m_rampTo;
        }
        if (m_next % kRenormaliseEvery == 0) {
            MoveAnchor(m_next);
            // Rounding in the repeated turns would slowly change the phasor's length, and the
            // volume with it.
            const double scale = 1.0 / std::sqrt(m_re * m_re + m_im * m_im);
            m_re *= scale;
            m_im *= scale;
        }
    }
}

} // namespace platform
