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
///
/// When what is written is heard comes from the server's own timing (its buffer, and how far it has read
/// the stream), asked for at each start and once a second, and carried forward on the local clock in
/// between; the library's own interpolation is not used, as it stands still after a stream is corked
/// and started again until it hears that the stream plays.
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
        ForgetTiming();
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
        m_timed = false;
        Forget(pa_stream_cork(m_stream, 0, nullptr, nullptr));
        // The flush at the stop dropped what the server held: the first samples wait for its timing (a
        // round trip), so that they are placed on its own account of when they are heard.
        ForgetTiming();
        AskTiming();
        if (m_timing == nullptr)
            m_timed = true; // placed on the timing as it was last
        return true;
    }

    void Stop() override
    {
        const LoopLock lock(m_loop);
        const std::lock_guard<std::mutex> own(StreamsLock());
        if (!m_active)
            return;
        m_active = false;
        ForgetTiming();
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

    static void OnTiming(pa_stream* stream, int success, void* self)
    {
        auto* own = static_cast<PulseStream*>(self);
        const std::lock_guard<std::mutex> lock(StreamsLock());
        own->TakeTiming(stream, success != 0);
    }

    /// The server's timing as it answered: its buffer, and how far it has read the stream, then.
    void TakeTiming(pa_stream* stream, bool success)
    {
        if (m_timing != nullptr) {
            pa_operation_unref(m_timing);
            m_timing = nullptr;
        }
        const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
        if (timing != nullptr) {
            // Current at the server, half a round trip before it came.
            m_timingAt = std::chrono::steady_clock::now() -
                         std::chrono::microseconds(static_cast<std::int64_t>(timing->transport_usec));
            m_sinkSeconds = static_cast<double>(timing->sink_usec) / 1e6;
            m_readIndex = timing->read_index;
            if (!m_timed)
                m_writeIndex = timing->write_index; // where the next write goes, after a flush
        }
        if (m_active && !m_timed) {
            m_timed = true;
            // The buffer that the server asked for while the stream was stopped is filled now.
            const std::size_t writable = pa_stream_writable_size(stream);
            if (writable != static_cast<std::size_t>(-1))
                Write(writable);
        }
    }

    /// Asks for the server's timing, unless an answer is awaited.
    void AskTiming()
    {
        if (m_timing != nullptr)
            return;
        m_timingAsked = std::chrono::steady_clock::now();
        m_timing = pa_stream_update_timing_info(m_stream, &PulseStream::OnTiming, this);
    }

    /// A stream that stops or goes must not hear of its timing after (the answer would be of what was
    /// flushed, or come to a freed stream).
    void ForgetTiming()
    {
        if (m_timing == nullptr)
            return;
        pa_operation_cancel(m_timing);
        pa_operation_unref(m_timing);
        m_timing = nullptr;
    }

    void Write(std::size_t bytes)
    {
        if (!m_active || !m_timed)
            return;
        if (SecondsSince(m_timingAsked) > kTimingSeconds)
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
            m_writeIndex += static_cast<std::int64_t>(length);
            bytes -= length;
        }
    }

    /// How long from now until what is written next is heard: the server's own buffer, and what it has
    /// not read of the stream, as it last said, less the time since.
    [[nodiscard]] double Delay() const
    {
        const double unread = static_cast<double>(m_writeIndex - m_readIndex) / (kRateHz * kFrameBytes);
        return std::max(0.0, m_sinkSeconds + unread - SecondsSince(m_timingAt));
    }

    pa_threaded_mainloop* m_loop;
    pa_stream* m_stream;
    StreamClient& m_client;
    bool m_active = false; ///< the rest under the locks
    bool m_timed = false;  ///< the server's timing has come since the start
    pa_operation* m_timing = nullptr; ///< the request for it, while unanswered
    std::chrono::steady_clock::time_point m_timingAsked;
    std::chrono::steady_clock::time_point m_timingAt; ///< when it was current
    double m_sinkSeconds;                             ///< the server's own buffer then
    std::int64_t m_readIndex = 0;                     ///< how far the server had read the stream then
    std::int64_t m_writeIndex = 0;                    ///< where the next sample written goes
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
        return {48, 0.006, 0.0025};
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
    // The latency asked for is the whole way to the ear, the server's buffer included.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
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
