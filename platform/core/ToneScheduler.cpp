/*
 * Turns keying instants into sample positions and keeps the clock-to-sample mapping near a running
 * estimate. BeginBuffer must come first in a buffer, since it takes the offset behind the
 * estimate; Place then schedules edges on the oscillator, and Render draws the samples from it.
 * The mapping moves in Place alone: in small steps before a mark, or in one jump when it is far
 * off or an event is late.
 */
#include "platform/core/ToneScheduler.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Two half-second buckets: the estimate is the lowest offset over the last half second to second.
constexpr double kBucketSeconds = 0.5;

} // namespace

ToneScheduler::ToneScheduler(double sampleRateHz, double latencySeconds, LatencyMode mode)
    : m_oscillator(sampleRateHz), m_rate(sampleRateHz), m_latency(latencySeconds), m_mode(mode)
{}

void ToneScheduler::BeginBuffer(double nowSeconds) noexcept
{
    const double offset = nowSeconds - static_cast<double>(m_oscillator.NextSample()) / m_rate;
    if (!m_started) {
        m_started = true;
        m_firstBufferSeconds = nowSeconds;
        m_bucketMin = offset;
        return;
    }
    if (!m_settled) {
        if (nowSeconds - m_firstBufferSeconds < kSettleSeconds) {
            m_bucketMin = std::min(m_bucketMin, offset);
            return;
        }
        // What came before does not count.
        m_settled = true;
        m_bucketStartSeconds = nowSeconds;
        m_bucketMin = offset;
        return;
    }
    if (nowSeconds - m_bucketStartSeconds >= kBucketSeconds) {
        m_previousBucketMin = m_bucketMin;
        m_havePrevious = true;
        m_bucketStartSeconds = nowSeconds;
        m_bucketMin = offset;
        return;
    }
    m_bucketMin = std::min(m_bucketMin, offset);
}

double ToneScheduler::Estimate() const
{
    return m_havePrevious ? std::min(m_previousBucketMin, m_bucketMin) : m_bucketMin;
}

double ToneScheduler::SampleFor(double atSeconds) const
{
    // With offset 10.0, latency 0.02 and 48000 Hz, the instant 10.5 falls on sample 0.52 * 48000 =
    // 24960.
    return (atSeconds - m_offset + m_latency) * m_rate;
}

void ToneScheduler::FollowEstimate(double silenceSeconds)
{
    const double difference = Estimate() - m_offset;
    const double size = std::abs(difference);
    if (size <= kDeadbandSeconds)
        return;
    if (size > kRestartSeconds) {
        m_offset = Estimate();
        ++m_restarts;
        return;
    }
    // A silence of 0.1 s allows 0.001 s, so in Interactive mode an error of 0.010 s shrinks by
    // 0.001 s, but one of 0.0015 s by only 0.0002 s. A negative silence counts as 0, which keeps
    // the clamp bounds in order.
    double step = kMaxStepFraction * std::max(silenceSeconds, 0.0);
    const bool onlyLatency = m_mode == LatencyMode::Relaxed && difference > 0.0;
    if (size < kLargeSeconds || onlyLatency)
        step = std::min(step, kMaxStepSeconds);
    m_offset += std::clamp(difference, -step, step);
}

bool ToneScheduler::Place(const KeyingEvent& event) noexcept
{
    if (!m_oscillator.Changes(event.on, event.frequencyHz))
        return true;
    // Checked before the mapping is touched, so that a refused event leaves it as it was and can
    // be offered again.
    if (m_oscillator.Full())
        return false;
    const bool pitchOnly = event.on && m_oscillator.ScheduledOn();
    if (!m_mapped) {
        m_offset = Estimate();
        m_mapped = true;
    } else if (event.on && !pitchOnly) {
        // The silence before a mark is the one place where the mapping may move.
        FollowEstimate(event.atSeconds - m_lastEdgeSeconds);
    }

    double atSample = SampleFor(event.atSeconds);
    const double lead = pitchOnly ? 0.0 : m_oscillator.RampSamples() / 2.0;
    const auto next = static_cast<double>(m_oscillator.NextSample());
    // The ramp starts half its length before the edge, and not before the next sample. With next
    // 1000 and lead 120, an edge due at 1100 moves to 1120, and the new offset makes SampleFor
    // give 1120 for this event.
    if (atSample - lead < next) {
        atSample = next + lead;
        m_offset = event.atSeconds + m_latency - atSample / m_rate;
        ++m_restarts;
    }
    m_oscillator.Schedule({event.on, event.frequencyHz, atSample});
    if (!pitchOnly)
        m_lastEdgeSeconds = event.atSeconds;
    return true;
}

} // namespace platform
