#pragma once

#include "platform/core/ToneOutput.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

/// Why no output could be had.
enum class SoundFailure
{
    None,
    NoSoundSystem,
    NoDevice,
    OpenFailed,
    NotPlaying
};

/// How a stream is opened in one latency mode.
struct StreamShape
{
    /// Samples asked for at a time (PortAudio: per callback; the sound server: its request size).
    unsigned long framesPerCallback;
    /// How far ahead of the ear the stream's buffers run, all told, as asked of the sound system.
    double latencySeconds;
    /// How long after the start of the buffer that first sees a burst of key edges its first edge
    /// sounds: long enough for the edges that come later to keep their distances from it, though each
    /// waits for the next buffer (see the output's Keys).
    double keyMarginSeconds;
};

/// What a stream asks for its samples. Called on the stream's own thread, never on two at once, and
/// never after SoundStream::Stop has returned until the next Start.
class StreamClient
{
public:
    /// Fills out with frames samples (mono), the first of which is heard dacDelaySeconds from now.
    virtual void Render(float* out, std::size_t frames, double dacDelaySeconds) noexcept = 0;
    /// The device ran out of samples (a gap was heard).
    virtual void Underflow() noexcept = 0;

protected:
    ~StreamClient() = default;
};

/// One open stream.
class SoundStream
{
public:
    virtual ~SoundStream() = default;
    /// Starts it from an empty buffer; false when it would not start.
    virtual bool Start() = 0;
    /// Stops it at once, dropping whatever it holds; no Render runs after it returns.
    virtual void Stop() = 0;
};

/// A way to the speakers: the sound server spoken to directly, or PortAudio. Used from one thread at a
/// time (the opener, then the output's worker).
class SoundSystem
{
public:
    virtual ~SoundSystem() = default;
    [[nodiscard]] virtual const std::string& DeviceName() const = 0;
    [[nodiscard]] virtual double RateHz() const = 0;
    [[nodiscard]] virtual StreamShape ShapeOf(LatencyMode mode) const = 0;
    /// A stream in the shape of mode, stopped, whose samples come from client; null on failure, with the
    /// sound system's own words in detail.
    [[nodiscard]] virtual std::unique_ptr<SoundStream> OpenStream(LatencyMode mode, StreamClient& client,
                                                                  std::string& detail) = 0;
};

} // namespace platform
