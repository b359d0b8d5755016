// The band's stage measured on the signal it makes: the noise's level in the receiver's bandwidth, the
// fading's depth and period, the other stations' notes, the static, and that a seed gives the same
// samples however they are split into buffers.

#include "conditions/BandStage.h"
#include "conditions/Fft.h"
#include "platform/core/OfflineToneOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

namespace {

using conditions::BandStage;
using conditions::Conditions;
using conditions::WantedSignal;

/// A tone keyed on and off for onSeconds and offSeconds in turn, from offSeconds on, for totalSeconds.
platform::Keying Alternating(std::uint16_t toneHz, double onSeconds, double offSeconds, double totalSeconds)
{
    platform::Keying keying;
    // The key is first up for offSeconds. With 0.4 s on and 0.3 s off it goes down at 0.3, up at
    // 0.7 and down again at 1.0. The condition lets a tone start only if it also ends before
    // totalSeconds, so each press has its release.
    for (double at = offSeconds; at + onSeconds < totalSeconds; at += onSeconds + offSeconds) {
        keying.push_back({true, toneHz, at});
        keying.push_back({false, 0, at + onSeconds});
    }
    return keying;
}

// Renders the keying with no conditions on it, as the input for the stage. The tests that use it
// tell the stage a rate of 48000 Hz, which has to match the rate of these samples.
std::vector<float> Clean(const platform::Keying& keying, double seconds)
{
    return platform::OfflineToneOutput::RenderKeying(keying, 0.0, seconds);
}

// Sends the samples through one stage, buffer by buffer. The stage changes them in place, on this
// function's own copy, and carries its state from one buffer to the next. A buffer of 0 would
// never end the loop.
std::vector<float> Through(const Conditions& conditions, const WantedSignal& signal,
                           std::vector<float> samples, std::size_t buffer = 1000)
{
    BandStage stage(conditions, signal);
    for (std::size_t at = 0; at < samples.size(); at += buffer)
        stage.Process(samples.data() + at, std::min(buffer, samples.size() - at));
    return samples;
}

/// The spectrum of the samples, padded with zeros to a power of two.
std::vector<std::complex<double>> Spectrum(const std::vector<float>& samples)
{
    // The transform is given a power of two. 16 s at 48000 Hz are 768000 samples and become
    // 1048576, so a bin is the rate divided by the padded length, about 0.046 Hz, and not by the
    // number of samples.
    std::size_t n = 1;
    while (n < samples.size())
        n <<= 1;
    std::vector<std::complex<double>> data(n);
    std::copy(samples.begin(), samples.end(), data.begin());
    conditions::Fft(data);
    return data;
}

/// The samples with everything outside lowHz..highHz taken out (a receiver's ideal filter).
std::vector<double> BandPassed(const std::vector<float>& samples, double rateHz, double lowHz, double highHz)
{
    std::vector<std::complex<double>> data = Spectrum(samples);
    const std::size_t n = data.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Bins k and n - k hold the same frequency of a real signal, once positive and once
        // negative. Folding them together keeps or clears both, without which the result would not
        // be real again.
        const double hz = static_cast<double>(std::min(k, n - k)) * rateHz / static_cast<double>(n);
        if (hz < lowHz || hz > highHz)
            data[k] = 0.0;
    }
    conditions::Fft(data, true);
    // Only as many samples as came in are handed back; the zeros added as padding are dropped, so
    // that times in the keying still fit the indices.
    std::vector<double> passed(samples.size());
    for (std::size_t i = 0; i < passed.size(); ++i)
        passed[i] = data[i].real();
    return passed;
}

/// The mean power of samples over the parts where the keying is on (or off), an edge's length and
/// more away from every edge.
double PowerWhere(const std::vector<double>& samples, const platform::Keying& keying, bool on, double rateHz)
{
    constexpr double kMargin = 0.02;
    double sum = 0.0;
    std::size_t count = 0;
    double from = 0.0;
    bool state = false;
    auto add = [&](double start, double end) {
        const auto first = static_cast<std::size_t>((start + kMargin) * rateHz);
        // For a stretch that ends within the margin of the start the time is negative, and turning
        // a negative double into an unsigned number is undefined. The limit at 0 makes such a
        // stretch empty instead.
        const auto last = static_cast<std::size_t>(std::max(0.0, (end - kMargin) * rateHz));
        for (std::size_t i = first; i < last && i < samples.size(); ++i, ++count)
            sum += samples[i] * samples[i];
    };
    // Each event closes the stretch before it, which counts if the key was then in the state asked
    // for. With the first tone at 0.3 s, the first pause counts from 0.02 s to 0.28 s.
    for (const platform::KeyingEvent& event : keying) {
        if (state == on)
            add(from, event.atSeconds);
        state = event.on;
        from = event.atSeconds;
    }
    // The last stretch has no event to close it and runs to the end of the samples.
    if (state == on)
        add(from, static_cast<double>(samples.size()) / rateHz);
    // With no sample counted the power is 0 rather than a division by zero; the noise test then
    // stops at its check that the noise is above 0.
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

TEST(Fft, MatchesTheDefinitionAndGoesBack)
{
    std::vector<std::complex<double>> data(16);
    // Real and imaginary parts follow different curves, so the data has no symmetry that could
    // hide a swapped part or a wrong sign in the exponent.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = {std::sin(0.7 * static_cast<double>(i * i)), std::cos(1.3 * static_cast<double>(i))};
    const std::vector<std::complex<double>> original = data;
    conditions::Fft(data);
    for (std::size_t k = 0; k < data.size(); ++k) {
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < data.size(); ++n)
            sum += original[n] * std::polar(1.0, -2.0 * M_PI * static_cast<double>(k * n) / 16.0);
        EXPECT_NEAR(std::abs(data[k] - sum), 0.0, 1e-12) << "bin " << k;
    }
    // The way back gives the original values without a division here, so the inverse has to
    // include the factor 1/n.
    conditions::Fft(data, true);
    for (std::size_t i = 0; i < data.size(); ++i)
        EXPECT_NEAR(std::abs(data[i] - original[i]), 0.0, 1e-12);
}

TEST(BandStage, TheNoiseInTheBandwidthIsAtTheSignalToNoiseRatioSet)
{
    struct Case
    {
        double snrDb;
        double bandwidthHz;
        std::uint16_t toneHz;
    };
    // The band may reach below 0 Hz: 2700 Hz around 700 Hz would start at -650, so the filter
    // passes 0 to 2050 Hz. The ratio must hold there too.
    constexpr Case kCases[] = {
        {10.0, 500.0, 600}, {0.0, 250.0, 800}, {-6.0, 2700.0, 700}, {25.0, 1000.0, 450}};
    constexpr double kRate = 48000.0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.snrDb << " dB in " << c.bandwidthHz << " Hz at " << c.toneHz);
        Conditions conditions;
        conditions.noiseOn = true;
        conditions.snrDb = c.snrDb;
        conditions.bandwidthHz = c.bandwidthHz;
        const platform::Keying keying = Alternating(c.toneHz, 0.4, 0.3, 16.0);
        const std::vector<float> out = Through(conditions, {kRate, c.toneHz, 20.0}, Clean(keying, 16.0));
        const std::vector<double> passed =
            BandPassed(out, kRate, c.toneHz - c.bandwidthHz / 2.0, c.toneHz + c.bandwidthHz / 2.0);
        const double noise = PowerWhere(passed, keying, false, kRate);
        // While the key is down the band holds signal and noise together. The noise measured in
        // the pauses is taken off, or at -6 dB the signal would be read far too strong.
        const double signal = PowerWhere(passed, keying, true, kRate) - noise;
        ASSERT_GT(noise, 0.0);
        EXPECT_NEAR(10.0 * std::log10(signal / noise), c.snrDb, 0.5);
        // Nothing of it lies outside the bandwidth.
        const std::vector<double> outside =
            BandPassed(out, kRate, c.toneHz + c.bandwidthHz / 2.0 + 20.0, kRate);
        // At least 40 dB below the noise inside the band, measured from 20 Hz beyond its upper
        // edge to leave room for the filter's slope.
        EXPECT_LT(PowerWhere(outside, keying, false, kRate), noise * 1e-4);
    }
}

TEST(BandStage, NoiseReadsInSUnitsUnderTheSignal)
{
    struct Case
    {
        double snrDb;
        double signalS;
        double noiseS;
    };
    // An S unit is 6 dB: 24 dB under S9 is four units less, S5, and 12 dB under S7 is S5 too. 60
    // dB under S9 would come out below zero and is held at 0.
    constexpr Case kCases[] = {{0.0, 9.0, 9.0}, {24.0, 9.0, 5.0}, {12.0, 7.0, 5.0}, {60.0, 9.0, 0.0}};
    for (const Case& c : kCases)
        EXPECT_DOUBLE_EQ(conditions::NoiseSUnits(c.snrDb, c.signalS), c.noiseS) << c.snrDb << " dB";
}

/// The envelope's level in decibels over windows of windowSeconds.
std::vector<double> EnvelopeDb(const std::vector<float>& samples, double rateHz, double windowSeconds)
{
    const auto window = static_cast<std::size_t>(windowSeconds * rateHz);
    std::vector<double> levels;
    // Only whole windows count; a remainder at the end is left out. A window of pure zeros gives
    // minus infinity, which the count of silent windows below relies on.
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(10.0 * std::log10(sum / static_cast<double>(window)));
    }
    return levels;
}

TEST(BandStage, FadingGoesAsDeepAsSetAndDipsAboutAsOftenAsItsSpeedSays)
{
    struct Case
    {
        conditions::FadingSpeed speed;
        double depthDb;
        double seconds;
        double periodSeconds; // how often a dip comes, as the speed promises
    };
    constexpr Case kCases[] = {{conditions::FadingSpeed::Slow, 20.0, 300.0, 10.0},
                               {conditions::FadingSpeed::Fast, 10.0, 40.0, 1.0}};
    constexpr double kRate = 8000.0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.depthDb << " dB every " << c.periodSeconds << " s");
        Conditions conditions;
        conditions.fadingDepthDb = c.depthDb;
        conditions.fadingSpeed = c.speed;
        // A steady carrier, so that the envelope is the fading's alone.
        std::vector<float> carrier(static_cast<std::size_t>(c.seconds * kRate));
        for (std::size_t i = 0; i < carrier.size(); ++i)
            carrier[i] =
                static_cast<float>(0.5 * std::sin(2.0 * M_PI * 600.0 * static_cast<double>(i) / kRate));
        // A fiftieth of the period is 0.2 s for the slow case and 0.02 s for the fast one. Even
        // the short window holds 12 whole cycles of the 600 Hz carrier, so the carrier itself puts
        // no ripple on the levels.
        const std::vector<double> levels =
            EnvelopeDb(Through(conditions, {kRate, 600, 20.0}, carrier), kRate, c.periodSeconds / 50.0);
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_GT(*high - *low, 0.85 * c.depthDb);
        EXPECT_LT(*high - *low, c.depthDb + 0.2);
        // Dips: the level falls below half the depth and comes back above it.
        int dips = 0;
        // Two thresholds keep one dip from counting twice when the level wavers. At 20 dB depth a
        // dip starts 10 dB below the highest level and is over only when the level is back within
        // 5 dB of it.
        bool down = false;
        for (const double level : levels) {
            if (!down && level < *high - c.depthDb / 2.0) {
                down = true;
                ++dips;
            } else if (down && level > *high - c.depthDb / 4.0) {
                down = false;
            }
        }
        // For 300 s and a period of 10 s the limits allow 22 to 39 dips. With no dip at all the
        // period is infinite and fails the upper limit.
        const double period = c.seconds / dips;
        EXPECT_GT(period, 0.75 * c.periodSeconds);
        EXPECT_LT(period, 1.4 * c.periodSeconds);
    }
}

TEST(BandStage, EachOtherStationIsHeardAtItsOffsetAndLevel)
{
    constexpr double kRate = 16000.0;
    constexpr double kSeconds = 60.0;
    for (const int count : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << count << " stations");
        Conditions conditions;
        conditions.stations = count;
        conditions.stationLevelDb = -6.0;
        conditions.seed = 7 + static_cast<std::uint64_t>(count);
        // No wanted signal: what is heard is the stations alone.
        std::vector<float> silence(static_cast<std::size_t>(kSeconds * kRate));
        // The stage is built here rather than in Through because its stations are asked for their
        // notes and levels after the samples are made.
        BandStage stage(conditions, {kRate, 700, 20.0});
        stage.Process(silence.data(), silence.size());
        ASSERT_EQ(stage.StationCount(), static_cast<std::size_t>(count));

        const std::vector<std::complex<double>> spectrum = Spectrum(silence);
        const double binHz = kRate / static_cast<double>(spectrum.size());
        const auto power = [&](double hz) {
            // The strongest bin within 2 Hz of hz.
            double best = 0.0;
            // 60 s at 16000 Hz are padded to 1048576 samples, so 2 Hz either side take in about
            // 262 bins. The keying spreads a note over several bins, and its strongest one stands
            // for it.
            for (auto k = static_cast<std::size_t>((hz - 2.0) / binHz);
                 k <= static_cast<std::size_t>((hz + 2.0) / binHz); ++k)
                best = std::max(best, std::norm(spectrum[k]));
            return best;
        };
        std::vector<double> peaks;
        for (std::size_t i = 0; i < stage.StationCount(); ++i) {
            const conditions::Station& station = stage.StationAt(i);
            const double offset = std::abs(static_cast<double>(station.ToneHz()) - 700.0);
            EXPECT_GE(offset, 50.0);
            EXPECT_LE(offset, 600.0);
            // Levels are relative to an amplitude of 0.5. With -6 dB set, a station may lie up to
            // 6 dB lower still, so between about 0.126 and 0.251; the 1e-6 is for rounding only.
            EXPECT_GE(20.0 * std::log10(station.Amplitude() / 0.5), -6.0 - 6.0 - 1e-6);
            EXPECT_LE(20.0 * std::log10(station.Amplitude() / 0.5), -6.0 + 1e-6);
            peaks.push_back(power(station.ToneHz()));
        }
        // Each station's note stands far above the spectrum away from the notes (the keying's sidebands
        // reach some tens of hertz).
        double between = 0.0;
        // Looks every 37 Hz and leaves out what lies within 100 Hz of a station. The notes must
        // then exceed the strongest of the rest by a power ratio of 100, which is 20 dB.
        for (double hz = 60.0; hz < 1400.0; hz += 37.0) {
            bool nearNote = false;
            for (std::size_t i = 0; i < stage.StationCount(); ++i)
                nearNote = nearNote || std::abs(hz - stage.StationAt(i).ToneHz()) < 100.0;
            if (!nearNote)
                between = std::max(between, power(hz));
        }
        for (const double peak : peaks)
            EXPECT_GT(peak, 100.0 * between);
        // A station starts and stops on its own: alone, it is silent for part of the time and sends for
        // part (together they may keep the band busy).
        const std::vector<double> levels = EnvelopeDb(silence, kRate, 0.5);
        // Written as "not above" so that minus infinity, the level of a window without any sound,
        // is counted as silent.
        const auto silentWindows =
            std::count_if(levels.begin(), levels.end(), [](double l) { return !(l > -120.0); });
        if (count == 1) {
            EXPECT_GT(silentWindows, 0) << "never silent";
        }
        EXPECT_LT(silentWindows, static_cast<long>(levels.size()) / 2) << "mostly silent";
    }
}

TEST(BandStage, StaticCrashesComeAtAboutTheRateSet)
{
    constexpr double kRate = 8000.0;
    constexpr double kSeconds = 240.0;
    for (const double perMinute : {10.0, 40.0}) {
        SCOPED_TRACE(testing::Message() << perMinute << " a minute");
        Conditions conditions;
        conditions.crashesPerMinute = perMinute;
        conditions.crashLevelDb = 6.0;
        // Silence goes in, so every sample that is not zero afterwards comes from the crashes.
        std::vector<float> samples(static_cast<std::size_t>(kSeconds * kRate));
        samples = Through(conditions, {kRate, 600, 20.0}, samples);
        // A crash is a burst above a small threshold; bursts less than 0.3 s apart count as one.
        int bursts = 0;
        // One second before the start, so that a burst in the very first sample is counted too.
        double last = -1.0;
        float loudest = 0.0f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            loudest = std::max(loudest, std::abs(samples[i]));
            if (std::abs(samples[i]) > 1e-3f) {
                const double at = static_cast<double>(i) / kRate;
                // The gap is measured from the last loud sample, not from the start of the burst.
                // A long crash that swings through zero therefore stays one burst.
                if (at - last > 0.3)
                    ++bursts;
                last = at;
            }
        }
        // At 10 a minute, 240 s should bring 40 crashes, and 25 to 51 pass. The range reaches
        // further down than up because crashes close together are counted as one.
        const double expected = perMinute * kSeconds / 60.0;
        EXPECT_GT(bursts, 0.6 * expected);
        EXPECT_LT(bursts, 1.3 * expected);
        EXPECT_LE(loudest, 1.0f) << "within full scale";
    }
}

TEST(BandStage, HumRipplesTheNoteAt100Hz)
{
    constexpr double kRate = 8000.0;
    Conditions conditions;
    conditions.humPercent = 20.0;
    std::vector<float> carrier(static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < carrier.size(); ++i)
        carrier[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 600.0 * static_cast<double>(i) / kRate));
    const std::vector<float> out = Through(conditions, {kRate, 600, 20.0}, carrier);
    // Sidebands 100 Hz either side of the note, each at half the ripple's depth.
    const auto amplitudeAt = [&](double hz) {
        // Compares the output with one frequency over exactly one second. 500, 600 and 700 Hz all
        // make whole cycles in that time, so the strong note does not leak into the sidebands.
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
            sum += static_cast<double>(out[i]) *
                   std::polar(1.0, -2.0 * M_PI * hz * static_cast<double>(i) / kRate);
        return 2.0 * std::abs(sum) / static_cast<double>(out.size());
    };
    const double note = amplitudeAt(600.0);
    // A ripple of 20 percent splits into two sidebands of half that, 0.10 of the note each.
    EXPECT_NEAR(amplitudeAt(500.0) / note, 0.10, 0.01);
    EXPECT_NEAR(amplitudeAt(700.0) / note, 0.10, 0.01);
}

// Switches on noise, fading, stations, crashes and hum together, so that any of them that depends
// on where a buffer ends shows in the comparison. Calls differ in the seed alone.
Conditions EveryCondition(std::uint64_t seed)
{
    Conditions c;
    c.seed = seed;
    c.noiseOn = true;
    c.snrDb = 6.0;
    c.fadingDepthDb = 15.0;
    c.fadingSpeed = conditions::FadingSpeed::Fast;
    c.stations = 3;
    c.crashesPerMinute = 30.0;
    c.humPercent = 10.0;
    return c;
}

TEST(BandStage, TheSameSeedGivesTheSameSamplesHoweverTheyAreSplit)
{
    const platform::Keying keying = Alternating(600, 0.06, 0.06, 8.0);
    const std::vector<float> clean = Clean(keying, 8.0);
    const WantedSignal signal{48000.0, 600, 20.0};
    const std::vector<float> once = Through(EveryCondition(5), signal, clean, clean.size());
    for (const std::size_t buffer : {std::size_t{1}, std::size_t{255}, std::size_t{4096}}) {
        SCOPED_TRACE(buffer);
        // The samples must be equal, not just close. A buffer of 1 makes the stage carry
        // everything from sample to sample, and 255 never falls in step with a power of two.
        EXPECT_TRUE(Through(EveryCondition(5), signal, clean, buffer) == once);
    }
    EXPECT_FALSE(Through(EveryCondition(6), signal, clean) == once) << "another seed, other samples";
    // Another stretch of the same band: other samples.
    std::vector<float> varied = clean;
    // Same seed and conditions as before; the last argument alone picks the other stretch.
    BandStage stretch(EveryCondition(5), signal, nullptr, 1);
    stretch.Process(varied.data(), varied.size());
    EXPECT_FALSE(varied == once);
    EXPECT_FALSE(once == clean);
}

TEST(BandStage, WithEveryConditionOffNothingChanges)
{
    Conditions off;
    // The seed and the levels are moved away from their usual values on purpose: none of them may
    // switch a condition on by itself.
    off.seed = 99;
    off.snrDb = -10.0; // not on: noiseOn is false
    off.bandwidthHz = 2700.0;
    off.stationLevelDb = 10.0;
    off.crashLevelDb = 20.0;
    EXPECT_TRUE(conditions::AllOff(off));
    for (const auto on : {&Conditions::noiseOn}) {
        Conditions c = off;
        c.*on = true;
        EXPECT_FALSE(conditions::AllOff(c));
    }
    Conditions fading = off;
    fading.fadingDepthDb = 1.0;
    EXPECT_FALSE(conditions::AllOff(fading));
    const std::vector<float> clean = Clean(Alternating(600, 0.06, 0.06, 2.0), 2.0);
    // Compared exactly: with everything off the stage must leave each sample as it is, without
    // even a rounding step.
    EXPECT_TRUE(Through(off, {48000.0, 600, 20.0}, clean) == clean);
}

} // namespace
