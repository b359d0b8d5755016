#include "conditions/BandStage.h"

#include "platform/core/Oscillator.h"
#include "sources/QsoGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace conditions {
namespace {

constexpr double kHumHz = 100.0;
// The other stations send at their own speeds, from this below the wanted speed to this above it.
constexpr double kStationSpeedSpread = 8.0;
// The contacts each station has in its script before they come round again.
constexpr int kStationContacts = 4;
// Each station's level lies within this many decibels below the level set.
constexpr double kStationLevelSpread = 6.0;
// A crash rises in this time and dies away with a time constant between these two.
constexpr double kCrashRiseSeconds = 0.001;
constexpr double kShortestCrashSeconds = 0.004;
constexpr double kLongestCrashSeconds = 0.05;
// A crash is followed by another this soon, this often: static comes in bursts.
constexpr double kBurstChance = 0.5;
constexpr double kBurstGapSeconds = 0.06;
// A crash below this (full scale 1.0) is gone: well under a 16-bit sample's step.
constexpr double kCrashGoneLevel = 1e-6;
// The output gain keeps the signal, the stations and three times the noise's RMS within this.
constexpr double kHeadroom = 0.9;

double FromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

bool AllOff(const Conditions& c)
{
    return !c.noiseOn && c.fadingDepthDb <= 0.0 && c.stations <= 0 && c.crashesPerMinute <= 0.0 &&
           c.humPercent <= 0.0;
}

double NoiseSUnits(double snrDb, double signalSUnits)
{
    return std::max(0.0, signalSUnits - snrDb / 6.0);
}

double BandStage::SignalPower()
{
    const double amplitude = platform::Oscillator::kAmplitude;
    return amplitude * amplitude / 2.0;
}

std::shared_ptr<const BandNoise> BandStage::NoiseFor(const Conditions& c, const WantedSignal& signal,
                                                     std::shared_ptr<const BandNoise> reuse)
{
    if (!c.noiseOn && c.crashesPerMinute <= 0.0)
        return nullptr;
    if (reuse && reuse->Matches(c.seed, signal.sampleRateHz, signal.toneHz, c.bandwidthHz))
        return reuse;
    return std::make_shared<const BandNoise>(c.seed, signal.sampleRateHz, signal.toneHz, c.bandwidthHz);
}

namespace {

/// The seed of one variation of the band: the seed itself for the first.
std::uint64_t VariedSeed(std::uint64_t seed, std::uint64_t variation)
{
    return variation == 0 ? seed : Random::For(seed, 100 + variation).Next();
}

} // namespace

BandStage::BandStage(const Conditions& conditions, const WantedSignal& signal,
                     std::shared_ptr<const BandNoise> noise, std::uint64_t variation)
    : m_conditions(conditions), m_signal(signal), m_noise(NoiseFor(conditions, signal, std::move(noise))),
      m_noiseOffset(static_cast<std::size_t>(variation * 104729 * kBlock) & BandNoise::kMask),
      m_crashRandom(Random::For(VariedSeed(conditions.seed, variation), 4))
{
    const Conditions& c = m_conditions;
    double peak = platform::Oscillator::kAmplitude * (1.0 + c.humPercent / 100.0);
    if (c.noiseOn) {
        m_noiseRms = std::sqrt(SignalPower() / std::pow(10.0, c.snrDb / 10.0));
        peak += 3.0 * m_noiseRms;
    }
    if (c.fadingDepthDb > 0.0) {
        m_fading.emplace(VariedSeed(c.seed, variation), signal.sampleRateHz, c.fadingDepthDb, c.fadingSpeed);
        m_fadingGain = m_fading->GainAt(0);
    }
    if (c.humPercent > 0.0) {
        const auto period = static_cast<std::size_t>(std::max(2.0, std::round(signal.sampleRateHz / kHumHz)));
        m_hum.resize(period);
        for (std::size_t i = 0; i < period; ++i)
            m_hum[i] = static_cast<float>(1.0 + c.humPercent / 100.0 *
                                                    std::sin(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                             static_cast<double>(period)));
    }
    Random stations = Random::For(VariedSeed(c.seed, variation), 3);
    m_stationCount = static_cast<std::size_t>(std::clamp(c.stations, 0, 3));
    for (std::size_t i = 0; i < m_stationCount; ++i) {
        double offset = stations.Between(kStationOffsetRange.low, kStationOffsetRange.high);
        if (stations.Below(2) == 0)
            offset = -offset;
        // A note below the audible range, or beyond what the sample rate holds, goes to the other side.
        if (signal.toneHz + offset < 100.0 || signal.toneHz + offset > signal.sampleRateHz / 2.0 - 200.0)
            offset = -offset;
        const auto tone = static_cast<std::uint16_t>(std::lround(signal.toneHz + offset));
        const double wpm = std::clamp(
            signal.wordsPerMinute + stations.Between(-kStationSpeedSpread, kStationSpeedSpread), 8.0, 45.0);
        const auto amplitude =
            static_cast<float>(platform::Oscillator::kAmplitude *
                               FromDb(c.stationLevelDb - stations.Between(0.0, kStationLevelSpread)));
        // Each station works its own contacts: ragchews, or a contest's exchanges.
        const std::uint64_t seed = stations.Next();
        const sources::QsoStyle style = i == 1 ? sources::QsoStyle::Contest : sources::QsoStyle::Ragchew;
        m_stations[i] = std::make_unique<Station>(seed, signal.sampleRateHz, tone, wpm, amplitude,
                                                  sources::GenerateQsos(style, kStationContacts, seed));
        peak += amplitude;
    }
    if (c.crashesPerMinute > 0.0) {
        m_crashPeak = platform::Oscillator::kAmplitude * FromDb(c.crashLevelDb);
        m_crashAt = 0;
        NextCrash();
    }
    m_outputGain = std::min(1.0, kHeadroom / peak);
}

void BandStage::NextCrash()
{
    const double meanGap = 60.0 / m_conditions.crashesPerMinute;
    const double gap = m_crashRandom.Unit() < kBurstChance ? m_crashRandom.Exponential(kBurstGapSeconds)
                                                           : m_crashRandom.Exponential(meanGap);
    m_crashAt += 1 + static_cast<std::int64_t>(gap * m_signal.sampleRateHz);
}

void BandStage::AddCrashes(float* samples) noexcept
{
    // Between crashes, once the last has died away, there is nothing to add.
    if (m_crashRiseStep == 0.0 && m_crashLevel < kCrashGoneLevel &&
        m_crashAt >= m_next + static_cast<std::int64_t>(kBlock)) {
        m_crashLevel = 0.0;
        return;
    }
    const float* noise = m_noise->Data();
    for (std::size_t i = 0; i < kBlock; ++i) {
        const std::int64_t sample = m_next + static_cast<std::int64_t>(i);
        if (sample == m_crashAt) {
            // A crash's strength varies widely: most are well below the loudest.
            const double strength = m_crashRandom.Unit();
            m_crashTarget = m_crashPeak * strength * strength;
            m_crashRiseStep = m_crashTarget / (kCrashRiseSeconds * m_signal.sampleRateHz);
            m_crashDecay =
                std::exp(-1.0 / (m_crashRandom.Between(kShortestCrashSeconds, kLongestCrashSeconds) *
                                 m_signal.sampleRateHz));
            m_crashNoiseOffset = static_cast<std::size_t>(m_crashRandom.Next() & BandNoise::kMask);
            NextCrash();
        }
        if (m_crashRiseStep > 0.0) {
            m_crashLevel += m_crashRiseStep;
            if (m_crashLevel >= m_crashTarget)
                m_crashRiseStep = 0.0;
        } else {
            m_crashLevel *= m_crashDecay;
        }
        samples[i] += static_cast<float>(m_crashLevel) *
                      noise[(static_cast<std::size_t>(sample) + m_crashNoiseOffset) & BandNoise::kMask];
    }
}

void BandStage::PrepareBlock() noexcept
{
    const auto outputGain = static_cast<float>(m_outputGain);
    m_gain.fill(outputGain);
    if (m_fading) {
        // The gain at each step, and linearly between.
        for (std::size_t start = 0; start < kBlock; start += Fading::kStep) {
            const double from = m_fadingGain;
            const double to = m_fading->GainAt(m_next + static_cast<std::int64_t>(start) + Fading::kStep);
            const double slope = (to - from) / Fading::kStep;
            for (std::size_t i = 0; i < static_cast<std::size_t>(Fading::kStep); ++i)
                m_gain[start + i] =
                    static_cast<float>(m_outputGain * (from + slope * static_cast<double>(i)));
            m_fadingGain = to;
        }
    }
    if (!m_hum.empty()) {
        for (std::size_t i = 0; i < kBlock;) {
            const std::size_t length = std::min(kBlock - i, m_hum.size() - m_humAt);
            for (std::size_t k = 0; k < length; ++k)
                m_gain[i + k] *= m_hum[m_humAt + k];
            i += length;
            m_humAt = (m_humAt + length) % m_hum.size();
        }
    }
    m_added.fill(0.0f);
    if (m_conditions.noiseOn) {
        const float* noise =
            m_noise->Data() + ((static_cast<std::size_t>(m_next) + m_noiseOffset) & BandNoise::kMask);
        const auto gain = static_cast<float>(m_noiseRms);
        // Blocks divide the loop's length, so a block never runs over the loop's end.
        for (std::size_t i = 0; i < kBlock; ++i)
            m_added[i] = gain * noise[i];
    }
    for (std::size_t i = 0; i < m_stationCount; ++i)
        m_stations[i]->AddTo(m_added.data(), kBlock, m_next);
    if (m_crashAt >= 0)
        AddCrashes(m_added.data());
    if (outputGain != 1.0f)
        for (float& value : m_added)
            value *= outputGain;
}

void BandStage::Process(float* samples, std::size_t frames) noexcept
{
    while (frames > 0) {
        const auto offset = static_cast<std::size_t>(m_next % static_cast<std::int64_t>(kBlock));
        if (offset == 0)
            PrepareBlock();
        const std::size_t length = std::min(frames, kBlock - offset);
        const float* gain = m_gain.data() + offset;
        const float* added = m_added.data() + offset;
        // Loud static clips, as it does in a receiver's audio stage, rather than wrap round in a file.
        for (std::size_t i = 0; i < length; ++i)
            samples[i] = std::clamp(samples[i] * gain[i] + added[i], -1.0f, 1.0f);
        samples += length;
        frames -= length;
        m_next += static_cast<std::int64_t>(length);
    }
}

} // namespace conditions
