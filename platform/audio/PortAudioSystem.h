#pragma once

#include "platform/audio/SoundStream.h"

#include <memory>
#include <string>

namespace platform {

/// The speakers through PortAudio: the device named "pulse" when there is one (the sound server through
/// ALSA's plugin), else the default output. For machines whose sound server cannot be spoken to
/// directly, or none at all.
class PortAudioSystem final : public SoundSystem
{
public:
    struct Opened
    {
        std::unique_ptr<PortAudioSystem> system; ///< null on failure
        SoundFailure failure = SoundFailure::None;
        std::string device; ///< the device chosen, if any
        std::string detail; ///< PortAudio's own words, if any
    };
    /// Starts PortAudio and chooses the device. Blocks (a sound server that does not answer may hold it).
    [[nodiscard]] static Opened Open(LatencyMode mode);
    /// Ends PortAudio.
    ~PortAudioSystem() override;
    PortAudioSystem(const PortAudioSystem&) = delete;
    PortAudioSystem& operator=(const PortAudioSystem&) = delete;

    [[nodiscard]] const std::string& DeviceName() const override { return m_deviceName; }
    [[nodiscard]] double RateHz() const override { return m_rate; }
    [[nodiscard]] StreamShape ShapeOf(LatencyMode mode) const override;
    [[nodiscard]] std::unique_ptr<SoundStream> OpenStream(LatencyMode mode, StreamClient& client,
                                                          std::string& detail) override;

private:
    PortAudioSystem(int device, std::string name, double rate)
        : m_device(device), m_deviceName(std::move(name)), m_rate(rate)
    {}

    int m_device;
    std::string m_deviceName;
    double m_rate;
};

} // namespace platform
