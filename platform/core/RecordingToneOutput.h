#pragma once

#include "platform/core/ToneOutput.h"

#include <cstdint>
#include <vector>

namespace platform {

/// One keying event as the sender asked for it.
struct KeyingEvent
{
    bool on = false;               ///< true: tone on (or re-pitch), false: tone off
    std::uint16_t frequencyHz = 0; ///< the pitch of an "on" event
    double atSeconds = 0.0;        ///< the instant it was meant for
};

/// A tone output that only records: tests read the keying back from it.
class RecordingToneOutput final : public ToneOutput
{
public:
    void ToneOn(std::uint16_t frequencyHz, double atSeconds) override
    {
        m_events.push_back({true, frequencyHz, atSeconds});
    }
    void ToneOff(double atSeconds) override { m_events.push_back({false, 0, atSeconds}); }
    void SetLatencyMode(LatencyMode mode) override { m_modes.push_back(mode); }
    void Silence() override { ++m_silences; }

    [[nodiscard]] const std::vector<KeyingEvent>& Events() const { return m_events; }
    /// Every latency mode asked for, in order (a mode asked for twice running is there twice).
    [[nodiscard]] const std::vector<LatencyMode>& Modes() const { return m_modes; }
    /// How often Silence was called.
    [[nodiscard]] int Silences() const { return m_silences; }
    void Clear()
    {
        m_events.clear();
        m_modes.clear();
        m_silences = 0;
    }

private:
    std::vector<KeyingEvent> m_events;
    std::vector<LatencyMode> m_modes;
    int m_silences = 0;
};

} // namespace platform
