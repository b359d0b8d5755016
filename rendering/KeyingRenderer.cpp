#include "rendering/KeyingRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rendering {

KeyingRenderer::KeyingRenderer(double sampleRateHz, double originSeconds, SampleSink& sink)
    : m_oscillator(sampleRateHz), m_origin(originSeconds), m_sink(sink)
{}

void KeyingRenderer::ToneOn(std::uint16_t frequencyHz, double atSeconds)
{
    if (frequencyHz <= 18)
        return;
    Place(true, frequencyHz, atSeconds);
}

void KeyingRenderer::ToneOff(double atSeconds)
{
    Place(false, 0, atSeconds);
}

void KeyingRenderer::Place(bool on, std::uint16_t frequencyHz, double atSeconds)
{
    // As the offline output does: an edge keeps its whole ramp after sample 0.
    const double atSample =
        std::max((atSeconds - m_origin) * m_oscillator.SampleRateHz(), m_oscillator.RampSamples() / 2.0);
    // Every command ahead is rendered before its successor arrives, so the queue holds one or two.
    assert(!m_oscillator.Full() && "the renderer keeps the synthesiser's queue short");
    if (m_oscillator.Schedule({on, frequencyHz, atSample}) != platform::Oscillator::Scheduled::Queued)
        return;
    m_lastSample = std::max(m_lastSample, atSample);
    // Everything before this edge's earliest start is settled: each earlier edge knows its successor.
    RenderTo(static_cast<std::int64_t>(std::floor(atSample - m_oscillator.RampSamples() / 2.0)));
}

void KeyingRenderer::Finish(double endSeconds)
{
    const double endSample = (endSeconds - m_origin) * m_oscillator.SampleRateHz();
    const double lastEdgeEnd = m_lastSample + m_oscillator.RampSamples() / 2.0;
    RenderTo(std::max(static_cast<std::int64_t>(std::llround(endSample)),
                      static_cast<std::int64_t>(std::ceil(lastEdgeEnd))));
}

void KeyingRenderer::RenderTo(std::int64_t endSample)
{
    while (m_oscillator.NextSample() < endSample) {
        const auto frames =
            static_cast<std::size_t>(std::min<std::int64_t>(kBlock, endSample - m_oscillator.NextSample()));
        m_oscillator.Render(m_block.data(), frames);
        m_sink.Write(std::span<const float>(m_block.data(), frames));
    }
}

} // namespace rendering
