#pragma once

#include "platform/core/ToneOutput.h"

namespace platform {

/// The output used when no sound device can be opened: it accepts the keying and plays nothing, so that
/// the sender's timing is unchanged.
class SilentToneOutput final : public ToneOutput
{
public:
    void ToneOn(std::uint16_t, double) override {}
    void ToneOff(double) override {}
    void SetLatencyMode(LatencyMode) override {}
    void Silence() override {}
};

} // namespace platform
