#include "platform/audio/PulseSystem.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {
namespace {

constexpr double kRateHz = 48000.0;
constexpr std::size_t kFrameBytes = sizeof(float);
/// How long opening a stream may wait for the server to say it is ready.
constexpr double kStreamReadySeconds = 2.0;
/// How often a running stream asks the server for its timing.
constexpr double kTimingSeconds = 1.0;
/// How long connecting again, after the server went away, may wait for it.
constexpr double kReconnectSeconds = 1.0;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::uint32_t BytesOf(double seconds)
{
    return static_cast<std::uint32_t>(std::max(1.0, std::round(seconds * kRateHz))) *
           static_cast<std::uint32_t>(kFrameBytes);
}

void SignalLoop(void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

/// Holds the connection's lock for its scope.
class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

    /// Lets the connection's thread run for a moment (the lock is held again after it).
    void Pause()
    {
        pa_threaded_mainloop_unlock(m_loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(m_loop);
    }

private:
    pa_threaded_mainloop* m_loop;
};

void Forget(pa_operation* operation)
{
    if (operation != nullptr)
        pa_operation_unref(operation);
}

} // namespace

struct PulseSystem::Connection
{
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;

    Connection() : loop(pa_threaded_mainloop_new()) {}
    ~Connection()
    {
        if (loop == nullptr)
            return;
        Disconnect();
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect()
    {
        const LoopLock lock(loop);
        if (context == nullptr)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    [[nodiscard]] bool Ready() const
    {
        const LoopLock lock(loop);
        return context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY;
    }

    /// Connects the context (the loop runs); false on failure, with noServer when none answered at all.
    bool Connect(double timeoutSeconds, bool& noServer, std::string& detail)
    {
        Disconnect();
        LoopLock lock(loop);
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Vantrel");
        if (context == nullptr) {
            noServer = true;
            detail = "the sound server's library could not start";
            return false;
        }
        pa_context_set_state_callback(
            context, [](pa_context*, void* self) { SignalLoop(self); }, loop);
        // Never starts a server of its own: one that is not running is the user's choice.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            noServer = true;
            detail = pa_strerror(pa_context_errno(context));
            return false;
        }
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state)) {
                noServer = true;
                detail = pa_strerror(pa_context_errno(context));
                return false;
            }
            if (SecondsSince(start) > timeoutSeconds) {
                noServer = false;
                detail = "the sound server did not answer";
                return false;
            }
            lock.Pause();
        }
    }
};

namespace {

/// The streams' own lock, taken under the connection's (so never waited for): it makes the order that the
/// connection's lock gives visible to the thread checker, which cannot see into the library, from the
/// making of a stream on. Static, so that it exists before any stream.
std::mutex& StreamsLock()
{
    static std::mutex lock;
    return lock;
}

/// One playback stream, corked while stopped. Everything runs under the connection's lock.
class PulseStream final : public SoundStream
{
public:
    PulseStream(pa_threaded_mainloop* loop, pa_stream* stream, StreamClient& client, double sinkSeconds)
        : m_loop(loop), m_stream(stream), m_client(client), m_sinkSeconds(sinkSeconds)
    {
        const std::lock_guard<std::mutex> own(StreamsLock());
        pa_stream_set_write_callback(m_stream, &PulseStream::OnWrite, this);
        pa_stream_set_underflow_callback(m_stream, &PulseStream::OnUnderflow, this);
    }
    ~PulseStream() override
    {
        const LoopLock lock(m_loop);
        const std::lock_guard<std::mutex> own(StreamsLock());
        m_active = false;
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    bool Start() override
    {
        const LoopLock lock(m_loop);
        const std::lock_guard<std::mutex> own(StreamsLock());
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
            return false;
        m_active = true;
        m_started = std::chrono::steady_clock::now();
        m_writtenFrames = 0;
        Forget(pa_stream_cork(m_stream, 0, nullptr, nullptr));
        // The flush at the stop dropped the server's timing; until it comes again, it is estimated.
        AskTiming();
        // The server asked for the buffer while the stream was stopped: it is filled now.
        const std::size_t writable = pa_stream_writable_size(m_stream);
        if (writable != static_cast<std::size_t>(-1))
            Write(writable);
        return true;
    }

    void Stop() override
    {
        const LoopLock lock(m_loop);
        const std::lock_guard<std::mutex> own(StreamsLock());
        if (!m_active)
            return;
        m_active = false;
        Forget(pa_stream_cork(m_stream, 1, nullptr, nullptr));
        Forget(pa_stream_flush(m_stream, nullptr, nullptr));
    }

private:
    static void OnWrite(pa_stream*, std::size_t bytes, void* self)
    {
        auto* stream = static_cast<PulseStream*>(self);
        const std::lock_guard<std::mutex> own(StreamsLock());
        stream->Write(bytes);
    }
    static void OnUnderflow(pa_stream*, void* self)
    {
        auto* stream = static_cast<PulseStream*>(self);
        const std::lock_guard<std::mutex> own(StreamsLock());
        if (stream->m_active)
            stream->m_client.Underflow();
    }

    /// The server's timing, asked for now and then (each answer wakes both sides; between them it is
    /// interpolated on the local clock).
    void AskTiming()
    {
        m_timingAsked = std::chrono::steady_clock::now();
        Forget(pa_stream_update_timing_info(m_stream, nullptr, nullptr));
    }

    /// Under the loop's lock.
    void Write(std::size_t bytes)
    {
        if (m_active && SecondsSince(m_timingAsked) > kTimingSeconds)
            AskTiming();
        while (m_active && bytes >= kFrameBytes) {
            void* data = nullptr;
            std::size_t length = bytes;
            if (pa_stream_begin_write(m_stream, &data, &length) < 0 || data == nullptr)
                return;
            length = std::min(length, bytes) / kFrameBytes * kFrameBytes;
            if (length == 0) {
                pa_stream_cancel_write(m_stream);
                return;
            }
            m_client.Render(static_cast<float*>(data), length / kFrameBytes, Delay());
            if (pa_stream_write(m_stream, data, length, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            m_writtenFrames += length / kFrameBytes;
            bytes -= length;
        }
    }

    /// How long from now until what is written next is heard: all that is written before it, and the
    /// server's own buffer.
    [[nodiscard]] double Delay()
    {
        pa_usec_t usec = 0;
        int negative = 0;
        if (pa_stream_get_latency(m_stream, &usec, &negative) == 0) {
            const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
            if (timing != nullptr)
                m_sinkSeconds = static_cast<double>(timing->sink_usec) / 1e6;
            return negative != 0 ? 0.0 : static_cast<double>(usec) / 1e6;
        }
        // No timing since the start: the first sample written since was heard the server's own buffer
        // (as it was last) after the start, the rest in turn after it.
        return std::max(0.0, m_sinkSeconds + static_cast<double>(m_writtenFrames) / kRateHz -
                                 SecondsSince(m_started));
    }

    pa_threaded_mainloop* m_loop;
    pa_stream* m_stream;
    StreamClient& m_client;
    bool m_active = false; ///< the rest under the locks
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_timingAsked;
    std::size_t m_writtenFrames = 0; ///< since the start
    double m_sinkSeconds;            ///< the server's own buffer, when its timing last came
};

} // namespace

PulseSystem::Connected PulseSystem::Connect(double timeoutSeconds)
{
    Connected result;
    std::unique_ptr<PulseSystem> system(new PulseSystem());
    system->m_connection = std::make_unique<Connection>();
    Connection& connection = *system->m_connection;
    if (connection.loop == nullptr || pa_threaded_mainloop_start(connection.loop) < 0) {
        result.noServer = true;
        result.detail = "the sound server's library could not start";
        return result;
    }
    if (!connection.Connect(timeoutSeconds, result.noServer, result.detail))
        return result;
    result.system = std::move(system);
    return result;
}

PulseSystem::~PulseSystem() = default;

double PulseSystem::RateHz() const
{
    return kRateHz;
}

StreamShape PulseSystem::ShapeOf(LatencyMode mode) const
{
    switch (mode) {
    case LatencyMode::Interactive:
        // About half of the latency is the server's own buffer, the rest the stream's; the server asks for
        // samples each time its buffer has taken a block, about every 2 ms.
        return {48, 0.006, 0.003};
    case LatencyMode::Relaxed:
        // The server asks for samples about every 100 ms; pieces are rendered ahead, so this costs them
        // no delay, and sound that must not be heard is dropped by stopping the stream.
        return {4800, 0.400, 0.200 + 0.400};
    }
    return {48, 0.006, 0.004};
}

std::unique_ptr<SoundStream> PulseSystem::OpenStream(LatencyMode mode, StreamClient& client,
                                                     std::string& detail)
{
    Connection& connection = *m_connection;
    if (!connection.Ready()) {
        bool noServer = false;
        if (!connection.Connect(kReconnectSeconds, noServer, detail))
            return nullptr;
    }
    const StreamShape shape = ShapeOf(mode);
    LoopLock lock(connection.loop);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(kRateHz), 1};
    pa_stream* stream = pa_stream_new(connection.context, "Morse code", &spec, nullptr);
    if (stream == nullptr) {
        detail = pa_strerror(pa_context_errno(connection.context));
        return nullptr;
    }
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* loop) { SignalLoop(loop); }, connection.loop);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = BytesOf(shape.latencySeconds);
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = BytesOf(static_cast<double>(shape.framesPerCallback) / kRateHz);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    // The latency asked for is the whole way to the ear, the server's buffer included; the timing of
    // what is heard comes with every request, estimated in between.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                                      PA_STREAM_INTERPOLATE_TIMING);
    auto fail = [&] {
        detail = pa_strerror(pa_context_errno(connection.context));
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        return nullptr;
    };
    if (pa_stream_connect_playback(stream, nullptr, &attributes, flags, nullptr, nullptr) < 0)
        return fail();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(state))
            return fail();
        if (SecondsSince(start) > kStreamReadySeconds) {
            fail();
            detail = "the sound server did not answer";
            return nullptr;
        }
        lock.Pause();
    }
    // Until the server's timing comes: about half of the latency is the server's own buffer.
    return std::make_unique<PulseStream>(connection.loop, stream, client, shape.latencySeconds / 2.0);
}

} // namespace platform
