#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// A keyed sine tone. Each call carries the clock instant (seconds, same origin as platform::Clock)
/// that it is meant for, so that an output with a sample clock can place it exactly.
class ToneOutput
{
public:
    virtual ~ToneOutput() = default;
    /// Starts the tone, or changes its pitch without a gap when it already sounds.
    virtual void ToneOn(std::uint16_t frequencyHz, double atSeconds) = 0;
    /// Stops the tone; harmless when it is silent.
    virtual void ToneOff(double atSeconds) = 0;
};

} // namespace platform
