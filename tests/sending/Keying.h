#pragma once

#include "platform/testing/RecordingToneOutput.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace sending {

/// A stretch of sound or silence, in whole milliseconds.
struct Stretch
{
    bool tone;
    std::int64_t ms;
    friend bool operator==(const Stretch&, const Stretch&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Stretch& s)
    {
        return out << (s.tone ? "tone " : "silence ") << s.ms;
    }
};

inline std::int64_t ToMs(double seconds)
{
    return std::llround(seconds * 1000.0);
}

/// What the recorded keying sounded like from fromSeconds to untilSeconds: alternating tone and silence,
/// each stretch as long as it lasted. Repeated offs (Pause, a close) and zero-length stretches vanish.
inline std::vector<Stretch> Heard(const std::vector<platform::KeyingEvent>& events, double fromSeconds,
                                  double untilSeconds)
{
    std::vector<Stretch> heard;
    bool sounding = false;
    double since = fromSeconds;
    auto close = [&](double at) {
        const std::int64_t ms = ToMs(at) - ToMs(since);
        if (ms <= 0)
            return;
        if (!heard.empty() && heard.back().tone == sounding)
            heard.back().ms += ms;
        else
            heard.push_back({sounding, ms});
    };
    for (const platform::KeyingEvent& event : events) {
        if (event.on == sounding)
            continue;
        close(event.atSeconds);
        since = event.atSeconds;
        sounding = event.on;
    }
    close(untilSeconds);
    return heard;
}

/// The keying a test expects, built element by element with the element lengths it is given.
class Expected
{
public:
    Expected(std::int64_t dotMs, std::int64_t dashMs, std::int64_t afterMs)
        : m_dot(dotMs), m_dash(dashMs), m_after(afterMs)
    {}
    /// Elements written with "." and "-", each followed by its pause after.
    Expected& Sign(std::string_view elements)
    {
        for (char e : elements) {
            Tone(e == '.' ? m_dot : m_dash);
            Silence(m_after);
        }
        return *this;
    }
    Expected& Tone(std::int64_t ms) { return Add(true, ms); }
    Expected& Silence(std::int64_t ms) { return Add(false, ms); }
    [[nodiscard]] const std::vector<Stretch>& Stretches() const { return m_stretches; }

private:
    Expected& Add(bool tone, std::int64_t ms)
    {
        if (!m_stretches.empty() && m_stretches.back().tone == tone)
            m_stretches.back().ms += ms;
        else
            m_stretches.push_back({tone, ms});
        return *this;
    }

    std::int64_t m_dot, m_dash, m_after;
    std::vector<Stretch> m_stretches;
};

} // namespace sending
