#pragma once

#include "platform/audio/SoundStream.h"

#include <memory>
#include <string>

namespace platform {

/// The speakers through the sound server's own protocol (PulseAudio, or PipeWire's server for it): no
/// ALSA plugin between, so that a live key's buffers can be a few milliseconds long, and a stream can be
/// stopped and started again (corked, its buffer flushed) without being made anew.
///
/// The streams' samples are rendered on the connection's own thread (a threaded main loop), under its
/// lock; Stop takes that lock, so no Render runs once it returns.
class PulseSystem final : public SoundSystem
{
public:
    struct Connected
    {
        std::unique_ptr<PulseSystem> system; ///< null on failure
        /// No server to speak to (none runs, or none is allowed): another way may be tried. Otherwise a
        /// server was found that did not answer in time, or refused the connection.
        bool noServer = false;
        std::string detail; ///< the server's own words, if any
    };
    /// Connects to the user's sound server, waiting at most timeoutSeconds for it to answer.
    [[nodiscard]] static Connected Connect(double timeoutSeconds);
    /// Disconnects and ends the connection's thread; never waits for the server.
    ~PulseSystem() override;
    PulseSystem(const PulseSystem&) = delete;
    PulseSystem& operator=(const PulseSystem&) = delete;

    [[nodiscard]] const std::string& DeviceName() const override { return m_deviceName; }
    [[nodiscard]] double RateHz() const override;
    [[nodiscard]] StreamShape ShapeOf(LatencyMode mode) const override;
    /// Connects again first when the server went away since (it may be back).
    [[nodiscard]] std::unique_ptr<SoundStream> OpenStream(LatencyMode mode, StreamClient& client,
                                                          std::string& detail) override;

    struct Connection;

private:
    PulseSystem() = default;

    std::unique_ptr<Connection> m_connection;
    std::string m_deviceName = "pulse";
};

} // namespace platform
