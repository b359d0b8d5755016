#pragma once

#include "conditions/BandNoise.h"
#include "conditions/Conditions.h"
#include "conditions/Fading.h"
#include "conditions/Station.h"
#include "platform/core/SampleStage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace conditions {

/// What the stage needs to know of the wanted signal.
struct WantedSignal
{
    double sampleRateHz = 48000.0;
    std::uint16_t toneHz = 600;
    double wordsPerMinute = 13.0; ///< the character speed, around which the other stations send
};

/// The band between the transmitter and the ear: turns the clean wanted signal into what a receiver
/// passes. In this order, on each sample: the signal fades and gets its hum; noise of the receiver's
/// bandwidth, the other stations and the static crashes are added; everything is scaled down so that
/// the loudest parts stay within full scale (the signal-to-noise and signal-to-station ratios stay as
/// set). Everything follows from the seed, and the samples do not depend on how the caller splits them
/// into buffers.
///
/// Made off the audio thread (the noise takes some tens of milliseconds to make, so a caller that makes
/// many stages passes the last one's noise on: see NoiseFor). Process neither allocates nor locks.
class BandStage final : public platform::SampleStage
{
public:
    /// noise: a matching BandNoise (NoiseFor), or null to make one when the conditions need it.
    /// variation: 0 for the band of the seed itself; another number gives another stretch of the same
    /// band (other dips, stations' lines and crashes, the noise from elsewhere in its loop), for the
    /// pieces that sound one after another live.
    BandStage(const Conditions& conditions, const WantedSignal& signal,
              std::shared_ptr<const BandNoise> noise = nullptr, std::uint64_t variation = 0);

    void Process(float* samples, std::size_t frames) noexcept override;

    /// The noise the stage uses (null when it needs none).
    [[nodiscard]] const std::shared_ptr<const BandNoise>& Noise() const { return m_noise; }
    /// The noise for these conditions: reused when it matches, else made afresh; null when none is needed.
    [[nodiscard]] static std::shared_ptr<const BandNoise> NoiseFor(const Conditions& conditions,
                                                                   const WantedSignal& signal,
                                                                   std::shared_ptr<const BandNoise> reuse);
    /// The gain applied to everything at the end (at most 1).
    [[nodiscard]] double OutputGain() const { return m_outputGain; }
    /// The RMS of the noise before the output gain, full scale 1.0.
    [[nodiscard]] double NoiseRms() const { return m_noiseRms; }
    [[nodiscard]] std::size_t StationCount() const { return m_stationCount; }
    [[nodiscard]] const Station& StationAt(std::size_t i) const { return *m_stations[i]; }

    /// The wanted signal's power while keyed, with the synthesiser's amplitude.
    [[nodiscard]] static double SignalPower();

private:
    static constexpr std::size_t kBlock = 256;

    /// Works out the gain of the wanted signal and what is added to it for the block from m_next on: they
    /// do not depend on the signal, so the samples do not depend on how the caller splits them.
    void PrepareBlock() noexcept;
    void AddCrashes(float* samples) noexcept;
    void NextCrash();

    Conditions m_conditions;
    WantedSignal m_signal;
    std::shared_ptr<const BandNoise> m_noise;
    std::int64_t m_next = 0;
    std::size_t m_noiseOffset = 0; ///< where in the noise's loop sample 0 reads, a multiple of kBlock
    double m_outputGain = 1.0;
    double m_noiseRms = 0.0;

    std::optional<Fading> m_fading;
    double m_fadingGain = 1.0; ///< at the last step

    std::array<float, kBlock> m_gain{};  ///< of the wanted signal, the output gain included
    std::array<float, kBlock> m_added{}; ///< noise, stations and static, the output gain included

    // Hum: the note's gain over one period of a ripple of about 100 Hz (a whole number of samples, so that
    // the table repeats exactly), read on from where the last block left it.
    std::vector<float> m_hum;
    std::size_t m_humAt = 0;

    std::array<std::unique_ptr<Station>, 3> m_stations;
    std::size_t m_stationCount = 0;

    // Static: crashes at random (a Poisson process), each a burst of the band's noise that rises in a
    // millisecond and dies away.
    Random m_crashRandom;
    double m_crashPeak = 0.0;
    std::int64_t m_crashAt = -1; ///< the next crash's first sample, or -1 without static
    double m_crashLevel = 0.0;   ///< the crash sounding now
    double m_crashDecay = 1.0;
    double m_crashTarget = 0.0;   ///< the peak the crash sounding now rises to
    double m_crashRiseStep = 0.0; ///< its level's step a sample while it rises
    std::size_t m_crashNoiseOffset = BandNoise::kLength / 2;
};

} // namespace conditions
