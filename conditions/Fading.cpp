#include "conditions/Fading.h"

#include <cmath>
#include <numbers>

namespace conditions {
namespace {

// Each dip lasts from 0.6 to 1.4 times the period and goes from 0.7 to 1 times the depth down.
constexpr double kShortestDip = 0.6;
constexpr double kLongestDip = 1.4;
constexpr double kShallowestDip = 0.7;

} // namespace

double Fading::PeriodSeconds(FadingSpeed speed)
{
    switch (speed) {
    case FadingSpeed::Slow:
        return 10.0;
    case FadingSpeed::Fast:
        return 1.0;
    }
    return 10.0;
}

Fading::Fading(std::uint64_t seed, double sampleRateHz, double depthDb, FadingSpeed speed)
    : m_random(Random::For(seed, 2)), m_depthDb(depthDb),
      m_meanPeriodSamples(PeriodSeconds(speed) * sampleRateHz)
{
    // The first dip starts part way through, so that a text does not always begin at full strength.
    m_dipLength = m_meanPeriodSamples * m_random.Between(kShortestDip, kLongestDip);
    m_dipStart = -m_dipLength * m_random.Unit();
    m_dipDepthDb = m_depthDb * m_random.Between(kShallowestDip, 1.0);
}

void Fading::NextDip()
{
    m_dipStart += m_dipLength;
    m_dipLength = m_meanPeriodSamples * m_random.Between(kShortestDip, kLongestDip);
    m_dipDepthDb = m_depthDb * m_random.Between(kShallowestDip, 1.0);
}

double Fading::GainAt(std::int64_t sample)
{
    const auto at = static_cast<double>(sample);
    while (at >= m_dipStart + m_dipLength)
        NextDip();
    const double x = (at - m_dipStart) / m_dipLength;
    const double lossDb = m_dipDepthDb * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * x));
    return std::pow(10.0, -lossDb / 20.0);
}

} // namespace conditions
