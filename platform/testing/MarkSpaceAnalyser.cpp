#include "platform/testing/MarkSpaceAnalyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// A sample belongs to a mark while the signal reaches this fraction of the recording's peak; dips
// shorter than kBridgeSeconds (the zero crossings of the tone) do not split a mark.
constexpr double kCoarseLevel = 0.25;
constexpr double kBridgeSeconds = 0.002;
// The steady part of a mark starts this long after the coarse edge: past any edge of 5 ms.
constexpr double kSteadyInsetSeconds = 0.0035;
// How far outside the coarse edges the fine edges are looked for.
constexpr double kEdgeSearchSeconds = 0.008;
// The tone's phase at an edge is fitted over this much of the mark next to it.
constexpr double kPhaseFitSeconds = 0.015;

struct Region
{
    std::size_t first;
    std::size_t last;
};

std::vector<Region> LoudRegions(const std::vector<float>& x, double rate)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max(peak, std::abs(v));
    std::vector<Region> regions;
    if (peak < 1.0e-4f)
        return regions;
    const float level = static_cast<float>(kCoarseLevel) * peak;
    const auto bridge = static_cast<std::size_t>(kBridgeSeconds * rate);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) < level)
            continue;
        if (!regions.empty() && i - regions.back().last <= bridge)
            regions.back().last = i;
        else
            regions.push_back({i, i});
    }
    return regions;
}

// Zero crossings in [from, to], interpolated between samples, in order. Successive crossings of a sine
// are half a cycle apart whatever its amplitude, so their instants give the pitch and the phase.
struct ZeroCrossing
{
    double at;   ///< fractional sample index
    bool rising; ///< the signal goes up through it
};

std::vector<ZeroCrossing> Crossings(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    std::vector<ZeroCrossing> crossings;
    for (std::size_t i = from; i < to && i + 1 < x.size(); ++i) {
        if ((x[i] < 0.0f) != (x[i + 1] < 0.0f))
            crossings.push_back({static_cast<double>(i) + x[i] / (x[i] - x[i + 1]), x[i] < 0.0f});
    }
    return crossings;
}

/// The tone's phase as a line through its crossings: crossing m lies at first + m * halfPeriod samples.
struct Carrier
{
    double first = 0.0;
    double halfPeriod = 0.0;
    bool risingFirst = true; ///< whether the signal goes up through its first crossing

    [[nodiscard]] bool Known() const { return halfPeriod > 0.0; }
    /// The unit sine that the signal follows at sample n.
    [[nodiscard]] double Sine(double n) const
    {
        const double s = std::sin(std::numbers::pi * (n - first) / halfPeriod);
        return risingFirst ? s : -s;
    }
};

Carrier FitCarrier(const std::vector<ZeroCrossing>& crossings)
{
    Carrier carrier;
    if (crossings.size() < 3)
        return carrier;
    const auto n = static_cast<double>(crossings.size());
    double sumT = 0.0;
    for (const ZeroCrossing& crossing : crossings)
        sumT += crossing.at;
    const double meanM = (n - 1.0) / 2.0, meanT = sumT / n;
    double num = 0.0, den = 0.0;
    for (std::size_t m = 0; m < crossings.size(); ++m) {
        num += (static_cast<double>(m) - meanM) * (crossings[m].at - meanT);
        den += (static_cast<double>(m) - meanM) * (static_cast<double>(m) - meanM);
    }
    carrier.halfPeriod = num / den;
    carrier.first = meanT - carrier.halfPeriod * meanM;
    carrier.risingFirst = crossings.front().rising;
    return carrier;
}

/// Envelope samples (index, amplitude): where the carrier is known, each sample divided by the carrier's
/// sine, which is exact whatever the edge's shape and the pitch (samples near a zero crossing, where the
/// division says little, are left out); otherwise a Teager-Kaiser estimate smoothed over a half cycle.
std::vector<std::pair<double, double>> Envelope(const std::vector<float>& x, std::size_t from, std::size_t to,
                                                const Carrier& carrier, double rate)
{
    std::vector<std::pair<double, double>> points;
    if (carrier.Known()) {
        for (std::size_t i = from; i <= to; ++i) {
            const double s = carrier.Sine(static_cast<double>(i));
            if (std::abs(s) >= 0.2)
                points.emplace_back(static_cast<double>(i), x[i] / s);
        }
        return points;
    }
    const std::size_t width = static_cast<std::size_t>(0.0008 * rate) | 1;
    const std::size_t half = width / 2;
    const auto energy = [&x](std::size_t i) {
        if (i < 1 || i + 1 >= x.size())
            return 0.0;
        const double a = x[i - 1], b = x[i], c = x[i + 1];
        return std::sqrt(std::max(b * b - a * c, 0.0));
    };
    for (std::size_t i = from; i <= to; ++i) {
        double sum = 0.0;
        for (std::size_t k = i >= half ? i - half : 0; k <= i + half; ++k)
            sum += energy(k);
        points.emplace_back(static_cast<double>(i), sum / static_cast<double>(width));
    }
    // Scaled to the sine's amplitude through the ratio of the peak to the envelope's top.
    double top = 0.0, peak = 0.0;
    for (std::size_t i = from; i <= to; ++i)
        peak = std::max(peak, static_cast<double>(std::abs(x[i])));
    for (const auto& point : points)
        top = std::max(top, point.second);
    if (top > 0.0)
        for (auto& point : points)
            point.second *= peak / top;
    return points;
}

// Where the envelope first reaches level, scanning from the front or the back, between its points.
double Crossing(const std::vector<std::pair<double, double>>& e, double level, bool fromFront)
{
    if (e.empty())
        return 0.0;
    if (fromFront) {
        if (e.front().second >= level)
            return e.front().first;
        for (std::size_t k = 1; k < e.size(); ++k)
            if (e[k].second >= level)
                return e[k - 1].first + (e[k].first - e[k - 1].first) * (level - e[k - 1].second) /
                                            (e[k].second - e[k - 1].second);
        return e.back().first;
    }
    if (e.back().second >= level)
        return e.back().first;
    for (std::size_t k = e.size() - 1; k > 0; --k)
        if (e[k - 1].second >= level)
            return e[k - 1].first + (e[k].first - e[k - 1].first) * (e[k - 1].second - level) /
                                        (e[k - 1].second - e[k].second);
    return e.front().first;
}

// The crossings in [from, to] of a list of crossings.
std::vector<ZeroCrossing> Between(const std::vector<ZeroCrossing>& crossings, double from, double to)
{
    std::vector<ZeroCrossing> inside;
    for (const ZeroCrossing& crossing : crossings)
        if (crossing.at >= from && crossing.at <= to)
            inside.push_back(crossing);
    return inside;
}

} // namespace

std::vector<Mark> FindMarks(const std::vector<float>& x, double rate)
{
    const std::vector<Region> regions = LoudRegions(x, rate);
    const auto inset = static_cast<std::size_t>(kSteadyInsetSeconds * rate);
    const auto search = static_cast<std::size_t>(kEdgeSearchSeconds * rate);
    const double phaseSpan = kPhaseFitSeconds * rate;
    std::vector<Mark> marks;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const Region& region = regions[r];
        // Cut off by the recording's ends: no edge to measure.
        if (region.first < search || region.last + search >= x.size())
            continue;
        const auto first = static_cast<double>(region.first), last = static_cast<double>(region.last);
        const std::vector<ZeroCrossing> crossings = Crossings(x, region.first, region.last);

        Mark mark;
        const bool hasSteadyPart = region.last > region.first + 2 * inset;
        std::vector<ZeroCrossing> steadyCrossings =
            hasSteadyPart
                ? Between(crossings, first + static_cast<double>(inset), last - static_cast<double>(inset))
                : crossings;
        if (steadyCrossings.size() < 3)
            steadyCrossings = crossings;
        const Carrier steadyCarrier = FitCarrier(steadyCrossings);
        if (steadyCarrier.Known())
            mark.frequencyHz = rate / (2.0 * steadyCarrier.halfPeriod);
        // Each edge is read with the phase of the tone next to it, so a change of pitch inside the mark
        // does not matter.
        const Carrier riseCarrier = FitCarrier(Between(crossings, first, first + phaseSpan));
        const Carrier fallCarrier = FitCarrier(Between(crossings, last - phaseSpan, last));

        // The search windows stop short of the neighbouring marks.
        std::size_t from = region.first - search;
        std::size_t to = region.last + search;
        if (r > 0)
            from = std::max(from, (regions[r - 1].last + region.first) / 2);
        if (r + 1 < regions.size())
            to = std::min(to, (region.last + regions[r + 1].first) / 2);
        const std::size_t middle = (region.first + region.last) / 2;
        const auto rise = Envelope(x, from, hasSteadyPart ? region.first + inset : middle, riseCarrier, rate);
        const auto fall = Envelope(x, hasSteadyPart ? region.last - inset : middle, to, fallCarrier, rate);

        // The steady level next to each edge, read with that edge's phase.
        double steady = 0.0;
        std::vector<double> levels;
        if (hasSteadyPart && riseCarrier.Known() && fallCarrier.Known()) {
            const auto span = static_cast<std::size_t>(phaseSpan);
            const std::size_t riseEnd = std::min(region.first + span, region.last - inset);
            const std::size_t fallStart =
                std::max(region.last > span ? region.last - span : 0, region.first + inset);
            for (const auto& point : Envelope(x, region.first + inset, riseEnd, riseCarrier, rate))
                levels.push_back(point.second);
            for (const auto& point : Envelope(x, fallStart, region.last - inset, fallCarrier, rate))
                levels.push_back(point.second);
        }
        if (!levels.empty()) {
            std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2),
                             levels.end());
            steady = levels[levels.size() / 2];
        } else {
            for (const auto& point : rise)
                steady = std::max(steady, point.second);
            for (const auto& point : fall)
                steady = std::max(steady, point.second);
        }

        mark.amplitude = steady;
        mark.startSeconds = Crossing(rise, 0.5 * steady, true) / rate;
        mark.endSeconds = Crossing(fall, 0.5 * steady, false) / rate;
        mark.riseSeconds = (Crossing(rise, 0.9 * steady, true) - Crossing(rise, 0.1 * steady, true)) / rate;
        mark.fallSeconds = (Crossing(fall, 0.1 * steady, false) - Crossing(fall, 0.9 * steady, false)) / rate;
        marks.push_back(mark);
    }
    return marks;
}

std::vector<Mark> FindMarks(const std::vector<std::int16_t>& samples, double sampleRateHz)
{
    std::vector<float> x(samples.size());
    std::transform(samples.begin(), samples.end(), x.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return FindMarks(x, sampleRateHz);
}

std::vector<KeyedMark> MarksOfKeying(const std::vector<KeyingEvent>& events)
{
    std::vector<KeyedMark> marks;
    bool sounding = false;
    for (const KeyingEvent& event : events) {
        if (event.on && !sounding) {
            marks.push_back({event.atSeconds, event.atSeconds, event.frequencyHz});
            sounding = true;
        } else if (!event.on && sounding) {
            marks.back().endSeconds = event.atSeconds;
            sounding = false;
        }
    }
    if (sounding)
        marks.pop_back(); // never ended: no length to compare
    return marks;
}

namespace {

LengthErrors Summarise(const std::vector<double>& errors)
{
    LengthErrors summary;
    summary.count = errors.size();
    for (double error : errors) {
        summary.meanSeconds += std::abs(error);
        summary.largestSeconds = std::max(summary.largestSeconds, std::abs(error));
    }
    if (!errors.empty())
        summary.meanSeconds /= static_cast<double>(errors.size());
    return summary;
}

} // namespace

KeyingComparison CompareMarks(const std::vector<Mark>& found, const std::vector<KeyedMark>& wanted)
{
    KeyingComparison result;
    if (found.size() != wanted.size()) {
        result.mismatch = "the recording has " + std::to_string(found.size()) + " marks where " +
                          std::to_string(wanted.size()) + " were keyed";
        return result;
    }
    std::size_t measured = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        result.markErrorsSeconds.push_back((found[i].endSeconds - found[i].startSeconds) -
                                           (wanted[i].endSeconds - wanted[i].startSeconds));
        if (i > 0)
            result.spaceErrorsSeconds.push_back((found[i].startSeconds - found[i - 1].endSeconds) -
                                                (wanted[i].startSeconds - wanted[i - 1].endSeconds));
        if (found[i].frequencyHz > 0.0) {
            const double error = std::abs(found[i].frequencyHz - wanted[i].frequencyHz);
            result.meanFrequencyErrorHz += error;
            result.largestFrequencyErrorHz = std::max(result.largestFrequencyErrorHz, error);
            ++measured;
        }
        result.meanRiseSeconds += found[i].riseSeconds;
        result.meanFallSeconds += found[i].fallSeconds;
    }
    if (measured > 0)
        result.meanFrequencyErrorHz /= static_cast<double>(measured);
    if (!found.empty()) {
        result.meanRiseSeconds /= static_cast<double>(found.size());
        result.meanFallSeconds /= static_cast<double>(found.size());
    }
    result.marks = Summarise(result.markErrorsSeconds);
    result.spaces = Summarise(result.spaceErrorsSeconds);
    return result;
}

} // namespace platform
