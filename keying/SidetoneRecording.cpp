/*
 * Renders recorded key edges as 16-bit audio by moving their instants to an origin just before the
 * first key-down and passing them to the piece renderer.
 */
#include "keying/SidetoneRecording.h"

#include "platform/core/PieceRenderer.h"

#include <algorithm>
#include <cmath>

namespace keying {

platform::WavAudio SidetoneAudio(const std::vector<KeyEdge>& edges, std::uint16_t frequencyHz,
                                 int sampleRateHz)
{
    platform::WavAudio audio;
    audio.sampleRateHz = sampleRateHz;
    const auto firstDown = std::find_if(edges.begin(), edges.end(), [](const KeyEdge& e) { return e.Down; });
    if (firstDown == edges.end())
        return audio;
    // The first mark thus starts 0.25 s into the audio.
    const Instant origin = firstDown->At - kSidetoneMargin;
    platform::Keying keying;
    for (auto e = firstDown; e != edges.end(); ++e)
        keying.push_back({e->Down, frequencyHz, (e->At - origin).count()});
    // Keying that stops with the key down is closed at that same instant, so the last mark adds no
    // length.
    if (keying.back().on)
        keying.push_back({false, frequencyHz, keying.back().atSeconds});
    const double length = keying.back().atSeconds + kSidetoneMargin.count();
    // Rounded up so that the closing margin is not cut short. A single mark of 0.1 s gives 0.25 +
    // 0.1 + 0.25 = 0.6 s.
    std::vector<float> samples(static_cast<std::size_t>(std::ceil(length * sampleRateHz)));
    platform::PieceRenderer renderer(sampleRateHz);
    renderer.Start(&keying, 0.0);
    renderer.Render(samples.data(), samples.size());
    audio.samples = platform::ToPcm16(samples);
    return audio;
}

} // namespace keying
