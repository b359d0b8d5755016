#pragma once

#include "conditions/Conditions.h"
#include "conditions/Random.h"

#include <cstdint>

namespace conditions {

/// Fading as on HF: the signal dips again and again, each dip of its own length (around the period of
/// the speed, 10 s or 1 s) and depth (up to the depth set), the signal's gain a raised cosine in decibels
/// over each. The gain is worked out every kStep samples and linearly between, so that a sample costs a
/// multiplication.
class Fading
{
public:
    static constexpr std::int64_t kStep = 256;

    Fading(std::uint64_t seed, double sampleRateHz, double depthDb, FadingSpeed speed);

    /// The gain (at most 1) at a sample of the stage's clock; samples are asked for in order, a multiple of
    /// kStep apart.
    [[nodiscard]] double GainAt(std::int64_t sample);

    /// The mean length of a dip, in seconds.
    [[nodiscard]] static double PeriodSeconds(FadingSpeed speed);

private:
    void NextDip();

    Random m_random;
    double m_depthDb;
    double m_meanPeriodSamples;
    double m_dipStart = 0.0;
    double m_dipLength = 1.0;
    double m_dipDepthDb = 0.0;
};

} // namespace conditions
