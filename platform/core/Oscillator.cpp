#include "platform/core/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// The phasor is set back to unit length at every multiple of this many samples, counted from the
// start, so that the samples do not depend on how rendering is split into buffers.
constexpr std::int64_t kRenormaliseEvery = 1024;

} // namespace

Oscillator::Oscillator(double sampleRateHz) : m_rate(sampleRateHz), m_rampSamples(kRampSeconds * sampleRateHz)
{}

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
    if (m_count == kCapacity)
        return Scheduled::Full;
    Pending pending{};
    pending.kind = !command.on ? Kind::Fall : (m_scheduledOn ? Kind::Pitch : Kind::Rise);
    pending.frequencyHz = command.frequencyHz;
    pending.atSample = std::max(command.atSample, m_lastScheduledSample);
    m_pending[(m_first + m_count) % kCapacity] = pending;
    ++m_count;
    m_lastScheduledSample = pending.atSample;
    m_scheduledOn = command.on;
    if (command.on)
        m_scheduledFrequency = command.frequencyHz;
    return Scheduled::Queued;
}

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
    return std::max(length, 0.0);
}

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
    const double step = 2.0 * std::numbers::pi * frequencyHz / m_rate;
    m_stepRe = std::cos(step);
    m_stepIm = std::sin(step);
}

double Oscillator::Envelope(std::int64_t sample) const
{
    const double x = std::clamp((static_cast<double>(sample) - m_rampStart) / m_rampLength, 0.0, 1.0);
    return m_rampFrom + (m_rampTo - m_rampFrom) * 0.5 * (1.0 - std::cos(std::numbers::pi * x));
}

void Oscillator::StartFront(double edgeLength)
{
    const Pending front = At(0);
    PopFront();
    if (front.kind == Kind::Pitch) {
        SetFrequency(front.frequencyHz);
        return;
    }
    double start = front.atSample - edgeLength / 2.0;
    // Came too late for its first sample: the edge starts now and keeps its shape.
    if (std::ceil(start) < static_cast<double>(m_next))
        start = static_cast<double>(m_next);
    const double from = m_ramping ? Envelope(m_next) : m_level;
    const double to = front.kind == Kind::Rise ? 1.0 : 0.0;
    if (front.kind == Kind::Rise) {
        SetFrequency(front.frequencyHz);
        if (from == 0.0) {
            // A tone from silence starts at phase zero at the start of its edge.
            const double phase =
                2.0 * std::numbers::pi * front.frequencyHz / m_rate * (static_cast<double>(m_next) - start);
            m_re = std::cos(phase);
            m_im = std::sin(phase);
        }
    }
    m_lastEdgeSample = start + edgeLength / 2.0;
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
}

void Oscillator::Render(float* out, std::size_t frames) noexcept
{
    const std::int64_t last = m_next + static_cast<std::int64_t>(frames);
    while (m_next < last) {
        double edgeLength = 0.0;
        while (m_count > 0 && DueSample(edgeLength) <= m_next)
            StartFront(edgeLength);

        std::int64_t end = std::min(last, (m_next / kRenormaliseEvery + 1) * kRenormaliseEvery);
        if (m_count > 0)
            end = std::min(end, DueSample(edgeLength));
        std::int64_t rampEnd = 0;
        if (m_ramping) {
            rampEnd = static_cast<std::int64_t>(std::floor(m_rampStart + m_rampLength)) + 1;
            end = std::min(end, rampEnd);
        }

        if (!m_ramping && m_level == 0.0) {
            std::fill(out, out + (end - m_next), 0.0f);
            out += end - m_next;
        } else {
            for (std::int64_t i = m_next; i < end; ++i) {
                const double envelope = m_ramping ? Envelope(i) : m_level;
                *out++ = static_cast<float>(kAmplitude * envelope * m_im);
                const double re = m_re * m_stepRe - m_im * m_stepIm;
                m_im = m_re * m_stepIm + m_im * m_stepRe;
                m_re = re;
            }
        }
        m_next = end;

        if (m_ramping && m_next >= rampEnd) {
            m_ramping = false;
            m_level = m_rampTo;
        }
        if (m_next % kRenormaliseEvery == 0) {
            const double scale = 1.0 / std::sqrt(m_re * m_re + m_im * m_im);
            m_re *= scale;
            m_im *= scale;
        }
    }
}

} // namespace platform
