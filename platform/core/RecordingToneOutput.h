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

    [[nodiscard]] const std::vector<KeyingEvent>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

private:
    std::vector<KeyingEvent> m_events;
};

} // namespace platform
