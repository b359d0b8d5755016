#pragma once

#include "conditions/Random.h"
#include "conditions/StationText.h"
#include "platform/core/Oscillator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace conditions {

/// Another station on the band: its own tone, level, speed and fist, sending the overs of the practice
/// sources' QSOs (its script, in turn) and CQ calls of its own (StationText) with pauses of its own
/// between them. It adds its signal to the samples it is given. Nothing in AddTo allocates: the script is
/// made with the station.
class Station
{
public:
    /// toneHz: its note (the wanted tone and the station's offset); amplitude: its peak, full scale 1.0.
    /// script: the lines it sends in turn (empty lines are passed over); none, CQ calls only.
    Station(std::uint64_t seed, double sampleRateHz, std::uint16_t toneHz, double wordsPerMinute,
            float amplitude, std::vector<std::string> script = {});

    /// Adds the station's samples firstSample.. (on the stage's clock) to out[0..frames).
    void AddTo(float* out, std::size_t frames, std::int64_t firstSample) noexcept;

    [[nodiscard]] std::uint16_t ToneHz() const { return m_toneHz; }
    [[nodiscard]] double WordsPerMinute() const { return m_wpm; }
    [[nodiscard]] float Amplitude() const { return m_amplitude; }

private:
    /// The keying of the next line, from the sample startSample on.
    void Key(std::int64_t startSample);
    void Push(bool on, double atSample);
    void Feed(std::int64_t skew) noexcept;

    /// The keying of a line as long as the longest the station sends (a script line is cut there).
    static constexpr std::size_t kLineLength = 160;
    static constexpr std::size_t kEvents = 2 * 6 * kLineLength + 2;

    Random m_random;
    platform::Oscillator m_oscillator;
    double m_rate;
    std::uint16_t m_toneHz;
    double m_wpm;
    float m_amplitude;
    std::array<char, 8> m_callBuffer{};
    std::array<char, 8> m_partnerBuffer{};
    std::string_view m_call;
    std::string_view m_partner;
    StationText m_text;
    std::vector<std::string> m_script;
    std::size_t m_scriptLine = 0;
    int m_sent = 0;

    /// The keying of the line being sent, in samples of the stage's clock.
    std::array<platform::ToneCommand, kEvents + 1> m_events{}; // and the start of the next line
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    /// The stage's sample minus the synthesiser's: the synthesiser is not run while the station is silent.
    std::int64_t m_skew = 0;
    std::array<float, 256> m_scratch{};
};

} // namespace conditions
