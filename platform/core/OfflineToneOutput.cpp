/*
 * Logs keying events and turns them into samples or a WAV file without a sound device. RenderAll
 * takes the time span from the logged events, Render cuts the keying to that span, and
 * RenderKeying runs a fresh PieceRenderer over it, so no state carries over from one rendering to
 * the next.
 */
#include "platform/core/OfflineToneOutput.h"

#include "platform/core/PieceRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void OfflineToneOutput::ToneOn(std::uint16_t frequencyHz, ClockInstant at)
{
    if (IsSilentFrequency(frequencyHz))
        return;
    m_log.Live({true, frequencyHz, at.seconds});
}

void OfflineToneOutput::ToneOff(ClockInstant at)
{
    m_log.Live({false, 0, at.seconds});
}

std::vector<float> OfflineToneOutput::RenderKeying(const Keying& keying, double fromSeconds,
                                                   double untilSeconds)
{
    // Rounded to the nearest sample: 0.5 s gives 24000. A span that ends before it starts gives no
    // samples rather than a negative count.
    const auto total =
        static_cast<std::size_t>(std::max(0.0, std::round((untilSeconds - fromSeconds) * kSampleRateHz)));
    std::vector<float> samples(total);
    PieceRenderer renderer(kSampleRateHz);
    renderer.Start(&keying, fromSeconds);
    renderer.Render(samples.data(), total);
    return samples;
}

std::vector<float> OfflineToneOutput::Render(double originSeconds, double endSeconds) const
{
    // A tone already sounding at the origin starts there.
    Keying keying;
    const KeyingEvent* before = nullptr;
    for (const KeyingEvent& event : m_log.Events()) {
        if (event.atSeconds < originSeconds) {
            before = &event;
            continue;
        }
        // The empty check lets the carried tone in once, ahead of the first event at or after the
        // origin.
        if (before != nullptr && before->on && keying.empty())
            keying.push_back({true, before->frequencyHz, originSeconds});
        keying.push_back(event);
    }
    // Covers a tone held through the whole span, where the loop met no event from the origin on.
    if (before != nullptr && before->on && keying.empty())
        keying.push_back({true, before->frequencyHz, originSeconds});
    return RenderKeying(keying, originSeconds, endSeconds);
}

std::vector<float> OfflineToneOutput::RenderAll(double leadSeconds) const
{
    const std::vector<KeyingEvent>& events = m_log.Events();
    if (events.empty())
        return {};
    return Render(events.front().atSeconds - leadSeconds, events.back().atSeconds + leadSeconds);
}

WavWriteResult OfflineToneOutput::WriteWav(const std::string& path, double leadSeconds) const
{
    return platform::WriteWav(path, {kSampleRateHz, ToPcm16(RenderAll(leadSeconds))});
}

} // namespace platform
