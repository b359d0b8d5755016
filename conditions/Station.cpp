#include "conditions/Station.h"

#include "engine/CodeTables.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace conditions {
namespace {

// Between two of a station's lines: at least this, and on average this much more.
constexpr double kShortestPauseSeconds = 1.0;
constexpr double kMeanPauseSeconds = 4.0;
// How irregular the other stations' fists are (one sigma, a fraction of each length).
constexpr double kStationJitter = 0.06;

} // namespace

Station::Station(std::uint64_t seed, double sampleRateHz, std::uint16_t toneHz, double wordsPerMinute,
                 float amplitude, std::vector<std::string> script)
    : m_random(seed), m_oscillator(sampleRateHz), m_rate(sampleRateHz), m_toneHz(toneHz),
      m_wpm(wordsPerMinute), m_amplitude(amplitude), m_script(std::move(script))
{
    std::erase_if(m_script, [](const std::string& line) { return line.empty(); });
    m_call = StationText::Call(m_random, m_callBuffer);
    m_partner = StationText::Call(m_random, m_partnerBuffer);
    Key(static_cast<std::int64_t>(m_random.Between(0.0, 3.0) * sampleRateHz));
}

void Station::Push(bool on, double atSample)
{
    if (m_count < kEvents)
        m_events[m_count++] = {on, m_toneHz, atSample};
}

void Station::Key(std::int64_t startSample)
{
    m_count = 0;
    m_next = 0;
    // Every third line is a CQ call of its own; the others are the script's, in turn.
    std::string_view text;
    if (!m_script.empty() && ++m_sent % 3 != 0) {
        text = std::string_view(m_script[m_scriptLine]).substr(0, kLineLength);
        m_scriptLine = (m_scriptLine + 1) % m_script.size();
    } else {
        text = m_text.Next(m_random, m_call, m_partner);
    }
    // Standard timing at the station's speed, a little irregular.
    const double dot = 1.2 / m_wpm * m_rate;
    const auto jittered = [this](double length) {
        const double u1 = m_random.Unit();
        const double u2 = m_random.Unit();
        const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
        return length * (1.0 + std::clamp(kStationJitter * normal, -0.4, 0.4));
    };
    double at = static_cast<double>(startSample);
    bool inProsign = false;
    for (const char c : text) {
        if (c == ' ') {
            at += jittered(4.0 * dot); // on top of the character gap already there
            continue;
        }
        // A prosign in angle brackets is sent run together: no character gaps inside it.
        if (c == '<' || c == '>') {
            inProsign = c == '<';
            if (!inProsign)
                at += jittered(2.0 * dot);
            continue;
        }
        const engine::CodeEntry entry =
            engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c));
        if (entry.Action != engine::CodeAction::Elements)
            continue;
        for (const char element : entry.Elements) {
            Push(true, at);
            at += jittered(element == '-' ? 3.0 * dot : dot);
            Push(false, at);
            at += jittered(dot);
        }
        if (!inProsign)
            at += jittered(2.0 * dot);
    }
    // The pause after the line begins where its last mark ends.
    m_events[m_count] = {false, 0,
                         at + (kShortestPauseSeconds + m_random.Exponential(kMeanPauseSeconds)) * m_rate};
}

void Station::Feed(std::int64_t skew) noexcept
{
    while (m_next < m_count && !m_oscillator.Full()) {
        platform::ToneCommand command = m_events[m_next++];
        command.atSample -= static_cast<double>(skew);
        (void)m_oscillator.Schedule(command);
    }
}

void Station::AddTo(float* out, std::size_t frames, std::int64_t firstSample) noexcept
{
    assert(frames <= m_scratch.size());
    const std::int64_t end = firstSample + static_cast<std::int64_t>(frames);
    if (m_next == m_count && m_oscillator.Idle() && !m_oscillator.ScheduledOn()) {
        // The line has been sent: the next one follows the pause that m_events[m_count] holds.
        const double nextStart = m_events[m_count].atSample;
        if (nextStart <= static_cast<double>(end))
            Key(static_cast<std::int64_t>(std::ceil(nextStart)));
    }
    const double half = m_oscillator.RampSamples() / 2.0;
    const bool silent = m_oscillator.Idle() && !m_oscillator.ScheduledOn() &&
                        (m_next == m_count || m_events[m_next].atSample - half >= static_cast<double>(end));
    if (silent) {
        // Nothing sounds in this block: the synthesiser waits, and its clock falls behind the stage's.
        m_skew = firstSample + static_cast<std::int64_t>(frames) - m_oscillator.NextSample();
        return;
    }
    Feed(m_skew);
    m_oscillator.Render(m_scratch.data(), frames);
    const float gain = m_amplitude / platform::Oscillator::kAmplitude;
    for (std::size_t i = 0; i < frames; ++i)
        out[i] += gain * m_scratch[i];
}

} // namespace conditions
