#pragma once

#include <cstdint>

namespace conditions {

/// How fast the signal fades: about every 10 s or every second, irregularly as on HF.
enum class FadingSpeed
{
    Slow,
    Fast,
};

/// Everything a receiver adds to or does with the wanted signal. A condition is off at its "off" value
/// (0 dB depth, no stations, no crashes, no hum); noise is off unless noiseOn.
struct Conditions
{
    /// Every random choice (noise, fading, stations, crashes, fists) follows from it.
    std::uint64_t seed = 1;

    bool noiseOn = false;
    double snrDb = 10.0;        ///< the signal's power while keyed against the noise's in the bandwidth
    double bandwidthHz = 500.0; ///< the receiver's filter around the tone, 250..2700

    double fadingDepthDb = 0.0; ///< 0 (off) .. 40: how deep the deepest fades go
    FadingSpeed fadingSpeed = FadingSpeed::Slow;

    int stations = 0;             ///< other stations nearby, 0 (off) .. 3
    double stationLevelDb = -6.0; ///< their strength against the wanted signal, each a little apart

    double crashesPerMinute = 0.0; ///< static crashes, 0 (off) .. 120
    double crashLevelDb = 6.0;     ///< the loudest crashes' RMS against the wanted signal's peak

    double humPercent = 0.0; ///< 0 (off) .. 50: a ripple of the note at 100 Hz

    friend bool operator==(const Conditions&, const Conditions&) = default;
};

/// The ranges that each setting is kept in (ends included).
struct Range
{
    double low;
    double high;
    [[nodiscard]] constexpr bool Holds(double value) const { return value >= low && value <= high; }
};
inline constexpr Range kSnrRange{-10.0, 40.0};
inline constexpr Range kBandwidthRange{250.0, 2700.0};
inline constexpr Range kFadingDepthRange{0.0, 40.0};
inline constexpr Range kStationsRange{0.0, 3.0};
inline constexpr Range kStationLevelRange{-30.0, 10.0};
inline constexpr Range kCrashRateRange{0.0, 120.0};
inline constexpr Range kCrashLevelRange{-20.0, 20.0};
inline constexpr Range kHumRange{0.0, 50.0};
/// The fist: jitter in percent of each length (one sigma), and a dash's length in dots.
inline constexpr Range kJitterRange{0.0, 50.0};
inline constexpr Range kDashRatioRange{2.0, 5.0};
/// A chirp: how far above the tone a mark starts, in hertz.
inline constexpr Range kChirpRange{0.0, 50.0};
/// The other stations' offsets from the wanted tone, in hertz (either side).
inline constexpr Range kStationOffsetRange{50.0, 600.0};

/// True when the stage changes nothing: the samples are the clean signal's, bit for bit.
[[nodiscard]] bool AllOff(const Conditions& conditions);

/// The noise's S-meter reading under a signal that reads signalSUnits (6 dB a unit, as receivers are
/// calibrated), at the signal-to-noise ratio snrDb; below S0 reads 0.
[[nodiscard]] double NoiseSUnits(double snrDb, double signalSUnits = 9.0);

} // namespace conditions
