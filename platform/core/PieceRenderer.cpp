#include "platform/core/PieceRenderer.h"

#include <algorithm>

namespace platform {
namespace {

// Events are fed before every block of this many samples, as many as the synthesiser holds, so that an
// edge always sees its neighbours whatever the caller's buffer size.
constexpr std::size_t kBlock = 256;

} // namespace

void PieceRenderer::Start(const Keying* keying, double fromSeconds, double firstSeconds,
                          std::int64_t originSample) noexcept
{
    m_keying = keying;
    m_from = fromSeconds;
    m_origin = std::max(originSample, m_oscillator.NextSample());
    m_end = ToneOutput::kNever;
    m_next = 0;
    firstSeconds = std::max(firstSeconds, fromSeconds);
    if (m_keying != nullptr)
        while (m_next < m_keying->size() && (*m_keying)[m_next].atSeconds < firstSeconds)
            ++m_next;
}

double PieceRenderer::SampleOf(double moment) const
{
    // An edge due at the very start begins at the first sample and keeps its shape.
    return static_cast<double>(m_origin) +
           std::max((moment - m_from) * m_oscillator.SampleRateHz(), m_oscillator.RampSamples() / 2.0);
}

void PieceRenderer::End(double endSeconds) noexcept
{
    if (endSeconds >= m_end)
        return;
    m_end = endSeconds;
    // A fall that can no longer be centred on its moment starts at once.
    const double at = std::max(SampleOf(endSeconds), static_cast<double>(m_oscillator.NextSample()) +
                                                         m_oscillator.RampSamples() / 2.0);
    m_oscillator.DropFrom(at);
    if (m_oscillator.ScheduledOn())
        (void)m_oscillator.Schedule({false, 0, at});
}

void PieceRenderer::Feed() noexcept
{
    if (m_keying == nullptr)
        return;
    while (m_next < m_keying->size() && !m_oscillator.Full()) {
        const KeyingEvent& event = (*m_keying)[m_next];
        if (event.atSeconds > m_end) {
            m_next = m_keying->size();
            break;
        }
        (void)m_oscillator.Schedule({event.on, event.frequencyHz, SampleOf(event.atSeconds)});
        ++m_next;
    }
}

void PieceRenderer::Render(float* out, std::size_t frames) noexcept
{
    while (frames > 0) {
        Feed();
        // Blocks end on multiples of kBlock counted from sample 0, whatever the caller's buffers.
        const auto next = static_cast<std::size_t>(m_oscillator.NextSample());
        const std::size_t length = std::min(frames, kBlock - next % kBlock);
        m_oscillator.Render(out, length);
        out += length;
        frames -= length;
    }
}

void PieceRenderer::Silence() noexcept
{
    m_oscillator.Silence();
    m_next = m_keying != nullptr ? m_keying->size() : 0;
    m_end = MomentOf(static_cast<double>(m_oscillator.NextSample()));
}

bool PieceRenderer::Done() const
{
    const bool fed = m_keying == nullptr || m_next >= m_keying->size();
    return fed && m_oscillator.Idle() && !m_oscillator.ScheduledOn();
}

} // namespace platform
