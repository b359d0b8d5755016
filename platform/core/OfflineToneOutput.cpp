#include "platform/core/OfflineToneOutput.h"

#include "platform/core/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace platform {

void OfflineToneOutput::ToneOn(std::uint16_t frequencyHz, double atSeconds)
{
    if (IsSilentFrequency(frequencyHz))
        return;
    m_events.push_back({true, frequencyHz, atSeconds});
}

void OfflineToneOutput::ToneOff(double atSeconds)
{
    m_events.push_back({false, 0, atSeconds});
}

std::vector<float> OfflineToneOutput::Render(double originSeconds, double endSeconds) const
{
    const auto total =
        static_cast<std::size_t>(std::max(0.0, std::round((endSeconds - originSeconds) * kSampleRateHz)));
    std::vector<float> samples(total);
    Oscillator oscillator(kSampleRateHz);
    constexpr std::size_t kBlock = 256;
    std::size_t nextEvent = 0;
    std::size_t done = 0;
    while (done < total) {
        // Fed as the stream would be, a little ahead of the rendering, so edges see their neighbours.
        while (nextEvent < m_events.size() && !oscillator.Full()) {
            const KeyingEvent& event = m_events[nextEvent++];
            const double atSample =
                std::max((event.atSeconds - originSeconds) * kSampleRateHz, oscillator.RampSamples() / 2.0);
            oscillator.Schedule({event.on, event.frequencyHz, atSample});
        }
        const std::size_t frames = std::min(kBlock, total - done);
        oscillator.Render(samples.data() + done, frames);
        done += frames;
    }
    return samples;
}

std::vector<float> OfflineToneOutput::RenderAll(double leadSeconds) const
{
    if (m_events.empty())
        return {};
    return Render(m_events.front().atSeconds - leadSeconds, m_events.back().atSeconds + leadSeconds);
}

WavWriteResult OfflineToneOutput::WriteWav(const std::string& path, double leadSeconds) const
{
    return platform::WriteWav(path, {kSampleRateHz, ToPcm16(RenderAll(leadSeconds))});
}

} // namespace platform
