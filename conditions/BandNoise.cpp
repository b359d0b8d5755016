#include "conditions/BandNoise.h"

#include "conditions/Fft.h"
#include "conditions/Random.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace conditions {

BandNoise::BandNoise(std::uint64_t seed, double sampleRateHz, double centreHz, double bandwidthHz)
    : m_samples(kLength), m_seed(seed), m_rate(sampleRateHz), m_centre(centreHz), m_bandwidth(bandwidthHz)
{
    const double binHz = sampleRateHz / static_cast<double>(kLength);
    const auto first =
        static_cast<std::size_t>(std::max(1.0, std::ceil((centreHz - bandwidthHz / 2.0) / binHz)));
    const auto last = static_cast<std::size_t>(
        std::min(static_cast<double>(kLength / 2 - 1), std::floor((centreHz + bandwidthHz / 2.0) / binHz)));
    m_lowHz = static_cast<double>(first) * binHz;
    m_highHz = static_cast<double>(last) * binHz;

    // Equal magnitudes with random phases: the spectrum is flat to the bin, and the samples are close to
    // normal, as the sum of many independent waves.
    Random random = Random::For(seed, 1);
    std::vector<std::complex<double>> spectrum(kLength);
    for (std::size_t k = first; k <= last; ++k)
        spectrum[k] = std::polar(1.0, 2.0 * std::numbers::pi * random.Unit());
    Fft(spectrum, true);
    double power = 0.0;
    for (const std::complex<double>& value : spectrum)
        power += value.real() * value.real();
    power /= static_cast<double>(kLength);
    const double scale = power > 0.0 ? 1.0 / std::sqrt(power) : 0.0;
    for (std::size_t i = 0; i < kLength; ++i)
        m_samples[i] = static_cast<float>(spectrum[i].real() * scale);
}

} // namespace conditions
