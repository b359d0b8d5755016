#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace conditions {

/// Noise as a receiver's filter passes it: flat from centreHz - bandwidthHz / 2 to centreHz + bandwidthHz
/// / 2 (within 0 Hz and half the sample rate) and nothing outside, with a power of exactly 1. It is a loop
/// of kLength samples (about 11 s at 48 kHz), made once by an inverse Fourier transform of a spectrum of
/// random phases, so that a sample costs a read and the band's edges are exact.
class BandNoise
{
public:
    static constexpr std::size_t kLength = std::size_t{1} << 19;
    static constexpr std::size_t kMask = kLength - 1;

    BandNoise(std::uint64_t seed, double sampleRateHz, double centreHz, double bandwidthHz);

    /// Sample i of the loop (any i: the loop repeats).
    [[nodiscard]] float At(std::size_t i) const { return m_samples[i & kMask]; }
    [[nodiscard]] const float* Data() const { return m_samples.data(); }
    /// The band the noise fills, after the limits of 0 Hz and half the sample rate.
    [[nodiscard]] double LowHz() const { return m_lowHz; }
    [[nodiscard]] double HighHz() const { return m_highHz; }

    /// Whether this noise is the one these settings make.
    [[nodiscard]] bool Matches(std::uint64_t seed, double sampleRateHz, double centreHz,
                               double bandwidthHz) const
    {
        return seed == m_seed && sampleRateHz == m_rate && centreHz == m_centre && bandwidthHz == m_bandwidth;
    }

private:
    std::vector<float> m_samples;
    std::uint64_t m_seed;
    double m_rate;
    double m_centre;
    double m_bandwidth;
    double m_lowHz = 0.0;
    double m_highHz = 0.0;
};

} // namespace conditions
