#pragma once

// The keying as the benchmark tools pass it between them: one event a line, "on <hertz> <seconds>" or
// "off 0 <seconds>", seconds on the sender's clock.

#include "platform/core/ToneOutput.h"

#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

inline bool WriteKeying(const std::string& path, const std::vector<platform::KeyingEvent>& events)
{
    std::ofstream file(path);
    file << std::setprecision(17);
    for (const platform::KeyingEvent& event : events)
        file << (event.on ? "on " : "off ") << event.frequencyHz << ' ' << event.atSeconds << '\n';
    return static_cast<bool>(file);
}

inline std::optional<std::vector<platform::KeyingEvent>> ReadKeying(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::vector<platform::KeyingEvent> events;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string kind;
        platform::KeyingEvent event;
        if (!(fields >> kind >> event.frequencyHz >> event.atSeconds) || (kind != "on" && kind != "off"))
            return std::nullopt;
        event.on = kind == "on";
        events.push_back(event);
    }
    return events;
}

} // namespace bench
