/*
 * Turns tone edges into oscillator commands and passes samples to the sink as soon as they are
 * settled. Each edge is queued first, then rendering runs up to where its ramp can begin; Finish
 * renders the rest. Stretches known to be silent go to the sink as a frame count instead of
 * samples.
 */
#include "rendering/KeyingRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace rendering {

KeyingRenderer::KeyingRenderer(double sampleRateHz, double originSeconds, SampleSink& sink)
    : m_oscillator(sampleRateHz), m_origin(originSeconds), m_sink(sink)
{}

void KeyingRenderer::ToneOn(std::uint16_t frequencyHz, platform::ClockInstant at)
{
    if (platform::IsSilentFrequency(frequencyHz))
        return;
    Place(true, frequencyHz, at.seconds);
}

void KeyingRenderer::ToneOff(platform::ClockInstant at)
{
    Place(false, 0, at.seconds);
}

void KeyingRenderer::Place(bool on, std::uint16_t frequencyHz, double atSeconds)
{
    // As the offline output does: an edge keeps its whole ramp after sample 0.
    const double atSample =
        std::max((atSeconds - m_origin) * m_oscillator.SampleRateHz(), m_oscillator.RampSamples() / 2.0);
    // Every command ahead is rendered before its successor arrives, so the queue holds one or two.
    assert(!m_oscillator.Full() && "the renderer keeps the synthesiser's queue short");
    // Taken before Schedule and m_lastSample change, as it must describe the gap after the
    // previous edge, not the new one.
    const std::int64_t silentFrom = SilentFrom();
    if (m_oscillator.Schedule({on, frequencyHz, atSample}) != platform::Oscillator::Scheduled::Queued)
        return;
    m_lastSample = std::max(m_lastSample, atSample);
    // Everything before this edge's earliest start is settled: each earlier edge knows its successor.
    RenderTo(static_cast<std::int64_t>(std::floor(atSample - m_oscillator.RampSamples() / 2.0)), silentFrom);
}

void KeyingRenderer::Finish(double endSeconds)
{
    const double endSample = (endSeconds - m_origin) * m_oscillator.SampleRateHz();
    const double lastEdgeEnd = m_lastSample + m_oscillator.RampSamples() / 2.0;
    // An end that falls inside the last ramp is moved out to the ramp's end.
    RenderTo(std::max(static_cast<std::int64_t>(std::llround(endSample)),
                      static_cast<std::int64_t>(std::ceil(lastEdgeEnd))),
             SilentFrom());
}

std::int64_t KeyingRenderer::SilentFrom() const
{
    // While the tone is on no sample counts as silent, so the limit lies beyond any end.
    if (m_oscillator.ScheduledOn())
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::ceil(m_lastSample + m_oscillator.RampSamples() / 2.0)) + 1;
}

void KeyingRenderer::RenderTo(std::int64_t endSample, std::int64_t silentFrom)
{
    while (m_oscillator.NextSample() < endSample) {
        const std::int64_t next = m_oscillator.NextSample();
        // Stops a block at the border so that it is wholly sound or wholly silence. With next
        // 1000, silentFrom 1121 and endSample 4880, 121 frames go to Write, then 3759 to
        // WriteSilence.
        const std::int64_t stop = next < silentFrom ? std::min(endSample, silentFrom) : endSample;
        const auto frames = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, stop - next));
        const bool silent = next >= silentFrom;
        // Silent blocks are rendered too: this moves NextSample on, which the loop needs to end.
        m_oscillator.Render(m_block.data(), frames);
        if (silent)
            m_sink.WriteSilence(frames);
        else
            m_sink.Write(std::span<const float>(m_block.data(), frames));
    }
}

} // namespace rendering
