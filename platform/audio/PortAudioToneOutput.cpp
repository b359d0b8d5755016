#include "platform/audio/PortAudioToneOutput.h"

#include "platform/audio/QuietAudioLibraries.h"
#include "platform/core/Oscillator.h"
#include "platform/core/PieceRenderer.h"
#include "platform/core/SpscQueue.h"
#include "platform/core/ToneScheduler.h"

#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t kOverflowSet = 1u << 31;
constexpr std::uint32_t kOverflowOn = 1u << 16;

/// A stream whose callback has not run for this long has stalled (its period is 0.2 s at most).
constexpr double kStallSeconds = 0.8;
/// The live stream in the interactive shape closes when no key has sounded for this long.
constexpr double kLiveIdleSeconds = 2.0;
/// A stream stays open this long after its piece has sounded to its end, so that a piece handed over
/// to follow it (a key typed ahead, PlayAfter) can still be joined on to the sample.
constexpr double kJoinLingerSeconds = 2.0;
/// What a piece handed over to follow another was told by the stream of that other one.
enum class JoinAnswer : std::uint8_t
{
    NotAnswered,
    Joined,
    Refused,
};
static_assert(std::atomic<JoinAnswer>::is_always_lock_free, "the audio callback stores it");
/// A stream is closed this long after the last moment that must be heard: the fall of the last edge.
constexpr double kCloseMarginSeconds = Oscillator::kRampSeconds / 2.0 + 0.002;

double Now()
{
    return SteadyClock().NowSeconds();
}

/// PortAudio's start and end (Pa_Initialize, Pa_Terminate) are program-wide: an output that opens while
/// the worker of one before it still ends must wait for it. Never destroyed: a thread left stuck in the
/// sound library at exit may still hold it.
std::mutex& LibraryLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

/// How long closing waits for the worker to leave the sound library; a server that does not answer
/// (stopped, or gone away) holds it for good, and a close must stay quick.
constexpr auto kCloseWait = std::chrono::milliseconds(100);

/// Threads now inside the sound library on an output's behalf: openers and workers.
std::atomic<int> g_threadsInLibrary{0};

/// Counts the calling thread in for as long as it lives.
class InLibrary
{
public:
    InLibrary() { g_threadsInLibrary.fetch_add(1); }
    ~InLibrary() { g_threadsInLibrary.fetch_sub(1); }
    InLibrary(const InLibrary&) = delete;
    InLibrary& operator=(const InLibrary&) = delete;
};

PaStream* AsStream(void* stream)
{
    return static_cast<PaStream*>(stream);
}

PaDeviceIndex ChooseDevice()
{
    // The sound server's own device is best; the default may be a bare card that another program holds.
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info != nullptr && info->maxOutputChannels > 0 && std::strcmp(info->name, "pulse") == 0)
            return i;
    }
    return Pa_GetDefaultOutputDevice();
}

PaStreamParameters ParametersFor(PaDeviceIndex device, double suggestedLatencySeconds)
{
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = 1;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = suggestedLatencySeconds;
    return parameters;
}

unsigned long FramesOf(const PortAudioToneOutput::StreamShape& shape, double rate)
{
    return static_cast<unsigned long>(std::max(1.0, std::round(static_cast<double>(shape.framesPerCallback) *
                                                               rate / PortAudioToneOutput::kSampleRateHz)));
}

/// The moment of the first tone-on of keying at or after moment (never when there is none).
double RiseAfter(const Keying& keying, double moment)
{
    auto event = std::lower_bound(keying.begin(), keying.end(), moment,
                                  [](const KeyingEvent& e, double at) { return e.atSeconds < at; });
    for (bool on = event != keying.begin() && std::prev(event)->on; event != keying.end(); ++event) {
        if (event->on && !on)
            return event->atSeconds;
        on = event->on;
    }
    return ToneOutput::kNever;
}

double DacDelay(const PaStreamCallbackTimeInfo* time)
{
    return (time != nullptr && time->outputBufferDacTime > time->currentTime)
               ? time->outputBufferDacTime - time->currentTime
               : 0.0;
}

} // namespace

/// One piece's stream: the keying, the audio thread's renderer, and what the callback reports.
struct PortAudioToneOutput::PieceStream
{
    PieceStream(std::shared_ptr<const Keying> pieceKeying, double fromSeconds, double atSeconds,
                double rateHz)
        : keying(std::move(pieceKeying)), from(fromSeconds), at(atSeconds), asked(Now()), rate(rateHz),
          lead(std::round(Oscillator::kRampSeconds / 2.0 * rateHz)), renderer(rateHz)
    {
        // Sample 0 comes half an edge before the moment from, so that an edge there keeps its shape and
        // its 50 % point: the very samples that the offline renderer gives from that origin.
        renderer.Start(keying.get(), from - lead / rate, from);
    }

    const std::shared_ptr<const Keying> keying;
    const double from;
    const double at;
    const double asked; ///< when Play was called
    const double rate;
    const double lead; ///< samples before the moment from

    // The audio thread's.
    PieceRenderer renderer;
    const Keying* rendered = keying.get(); ///< the keying the renderer plays (a longer one once joined)
    std::int64_t shift = -1; ///< samples of silence before the moment from; set by the first buffer
    std::int64_t written = 0;
    std::int64_t skip = 0; ///< samples of the piece passed over at the start, once
    double appliedEnd = ToneOutput::kNever;

    // Shared.
    std::atomic<double> end{ToneOutput::kNever}; ///< from the user interface
    /// From the user interface with end: the stream closes by this moment at the latest, before the rise
    /// of a mark meant for after the end, which would otherwise sound in part before the close.
    std::atomic<double> closeBy{ToneOutput::kNever};
    std::atomic<double> origin{ToneOutput::kNever}; ///< the steady-clock instant at which from is heard
    std::atomic<double> lastBuffer{0.0};            ///< when the callback last ran
    /// The moment at which the rendering ended (the piece's end, or the moment it was ended at); never
    /// while it goes on, so that the piece's end decides when the stream closes.
    std::atomic<double> renderedUntil{ToneOutput::kNever};
    std::atomic<bool> failed{false}; ///< will not sound: it could not start, or its stream stalled
    std::atomic<bool> closed{false}; ///< its stream is closed (callbacks stopped on purpose)
    std::atomic<bool> superseded{false};
    /// Set by the user interface when the stream has not started in time: the instant at which the moment
    /// from counts as heard from then on. A stream that starts later still joins in step with it.
    std::atomic<double> lateOrigin{ToneOutput::kNever};
    std::atomic<int>* underruns = nullptr;
    LatencyMode shape = LatencyMode::Relaxed; ///< of its stream (the mode when it was asked for)

    // Joining (PlayAfter). On a piece that follows another: the stream piece that may render it, its
    // moment 0 as a moment of that one, the longer keying offered to it, and the answer.
    std::shared_ptr<PieceStream> host;      ///< fixed once handed to the worker
    double hostJoin = 0.0;                  ///< fixed likewise
    std::shared_ptr<const Keying> combined; ///< the host's keying with this one's after it
    const Keying* base = nullptr;           ///< the keying that combined was made from
    /// The follower offered just before to the same host while still unanswered, or null.
    std::shared_ptr<PieceStream> before;
    std::atomic<JoinAnswer> answer{JoinAnswer::NotAnswered}; ///< from the host's callback
    // On a stream piece: the follower offered to its callback, and the keyings its renderer may use
    // (the user interface's, kept until the stream is gone).
    std::atomic<PieceStream*> offer{nullptr};
    std::atomic<bool> closing{false}; ///< the worker is about to close the stream: no offer is taken
    /// The moment up to which the callback has rendered (a follower must begin after it, with its rise).
    std::atomic<double> renderedMoment{-ToneOutput::kNever};
    /// The user interface's: the followers offered, the last one joined and any not yet answered (so
    /// that the keying the renderer uses is kept).
    std::vector<std::shared_ptr<PieceStream>> offered;

    void* stream = nullptr; ///< the worker's

    [[nodiscard]] double HeardAt(double now) const
    {
        const double o = origin.load(std::memory_order_acquire);
        return std::isfinite(o) ? from + (now - o) : -ToneOutput::kNever;
    }

    int Render(float* out, unsigned long frames, double dacDelay) noexcept
    {
        const double now = Now();
        // Stored before the origin: whoever sees the origin (acquire) sees a callback time with it, and
        // does not take a stream that has just started for one that has stopped.
        lastBuffer.store(now, std::memory_order_release);
        const double heardFirst = now + dacDelay; // when this buffer's first sample is heard
        if (shift < 0) {
            // Sound that comes after the piece went on without it joins it where it has got to.
            const double late = lateOrigin.load(std::memory_order_acquire);
            const double target = std::isfinite(late) ? late : at;
            shift = std::max<std::int64_t>(0, std::llround((target - heardFirst) * rate));
            skip = std::isfinite(late) ? std::max<std::int64_t>(0, std::llround((heardFirst - target) * rate))
                                       : 0;
        }
        origin.store(heardFirst + (static_cast<double>(shift - written - skip) + lead) / rate,
                     std::memory_order_release);
        if (PieceStream* follower = offer.exchange(nullptr, std::memory_order_acq_rel))
            TakeOrRefuse(*follower);
        for (std::int64_t skipped = 0; skipped < skip;) {
            const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(frames, skip - skipped));
            renderer.Render(out, chunk);
            skipped += static_cast<std::int64_t>(chunk);
        }
        if (skip > 0) {
            written -= skip; // the stream's samples stay counted from its start
            skip = 0;
        }
        const double e = end.load(std::memory_order_acquire);
        if (e < appliedEnd) {
            renderer.End(e);
            appliedEnd = e;
        }
        std::size_t left = frames;
        if (written < shift) {
            const auto silence = static_cast<std::size_t>(std::min<std::int64_t>(left, shift - written));
            std::fill(out, out + silence, 0.0f);
            out += silence;
            left -= silence;
            written += static_cast<std::int64_t>(silence);
        }
        renderer.Render(out, left);
        written += static_cast<std::int64_t>(left);
        renderedMoment.store(renderer.MomentOf(static_cast<double>(renderer.NextSample())),
                             std::memory_order_release);
        if (renderer.Done() && !std::isfinite(renderedUntil.load(std::memory_order_relaxed)))
            renderedUntil.store(renderer.MomentOf(static_cast<double>(renderer.NextSample())),
                                std::memory_order_seq_cst);
        return paContinue;
    }

    /// A follower joins on when it was made from the keying being rendered, its first edge is still ahead
    /// of what has been rendered, the stream is not closing and the piece was not ended early; otherwise
    /// it gets a stream of its own. Followers offered before it and not taken (this callback did not run
    /// in between) share its answer: its keying holds theirs.
    void TakeOrRefuse(PieceStream& follower) noexcept
    {
        PieceStream* first = &follower;
        while (first->before &&
               first->before->answer.load(std::memory_order_acquire) == JoinAnswer::NotAnswered)
            first = first->before.get();
        const double next = renderer.MomentOf(static_cast<double>(renderer.NextSample()));
        const bool inTime = first->base == rendered &&
                            next + Oscillator::kRampSeconds / 2.0 + 1.0 / rate <= first->hostJoin &&
                            !closing.load(std::memory_order_seq_cst) &&
                            end.load(std::memory_order_acquire) == ToneOutput::kNever;
        if (inTime) {
            renderer.Extend(follower.combined.get());
            rendered = follower.combined.get();
            renderedUntil.store(ToneOutput::kNever, std::memory_order_seq_cst);
        }
        // Once answered, a follower may be let go by the user interface: the next one is read first.
        for (PieceStream* f = &follower; f != nullptr;) {
            PieceStream* older = f == first ? nullptr : f->before.get();
            f->answer.store(inTime ? JoinAnswer::Joined : JoinAnswer::Refused, std::memory_order_release);
            f = older;
        }
    }
};

/// What the worker and the audio threads share with the user interface. The worker holds it too, so
/// that a worker left stuck in the sound library at exit never touches freed memory.
struct PortAudioToneOutput::Core
{
    // Fixed once opened.
    PaDeviceIndex device = paNoDevice;
    double rate = kSampleRateHz;

    // The mailbox from the user interface to the worker.
    enum class Kind
    {
        Play,
        Silence,
        Live,   // open the live stream in the mode (Interactive), or close it once drained (Relaxed)
        Kick,   // a live event came: the live stream must run
        End,    // a piece's end moved earlier: the stream may have to close at once
        Follow, // a piece to follow the one playing: joined on to its stream, or a stream of its own
        Quit
    };
    struct Command
    {
        Kind kind;
        std::shared_ptr<PieceStream> piece;
        LatencyMode mode = LatencyMode::Relaxed;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Command> commands;
    bool workerDone = false;
    std::condition_variable done;

    // Live keying: the user interface produces, the live stream's callback consumes.
    SpscQueue<KeyingEvent, 1024> events;
    std::atomic<std::uint32_t> overflow{0};
    std::atomic<std::uint64_t> liveBuffers{0};
    std::atomic<bool> liveIdle{true};
    std::atomic<bool> liveRunning{false};
    std::atomic<int> restarts{0};
    std::atomic<int> restartsBefore{0};
    std::atomic<int> underruns{0};
    std::atomic<double> keyToTone{0.0};
    std::atomic<double> liveLatency{0.0};
    std::atomic<double> lastLiveEvent{0.0};
    std::atomic<bool> liveToneOn{false}; ///< as sent: a tone that is on has not yet been keyed off

    // The worker's.
    std::shared_ptr<PieceStream> piece;
    /// Pieces whose follower got a stream of its own: they play on to their end.
    std::vector<std::shared_ptr<PieceStream>> finishing;
    /// Followers waiting for their host's answer.
    std::vector<std::shared_ptr<PieceStream>> joining;
    void* liveStream = nullptr;
    std::unique_ptr<ToneScheduler> scheduler;
    LatencyMode liveMode = LatencyMode::Relaxed;
    LatencyMode liveShape = LatencyMode::Relaxed;
    bool closeLiveWhenDrained = false;

    void Post(Command command)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(std::move(command));
        }
        wake.notify_one();
    }

    // ---- audio threads ----
    int RenderLive(float* out, unsigned long frames, double dacDelay) noexcept
    {
        ToneScheduler& live = *scheduler;
        const double now = Now();
        const auto firstSample = static_cast<double>(live.Synthesiser().NextSample());
        live.BeginBuffer(now);
        bool drained = true;
        // A stream fills its device buffer faster than real time at first: keying waits until it runs
        // steadily, so that the mapping from instants to samples holds for every edge of it.
        const bool settled = live.Settled();
        for (const KeyingEvent* event = settled ? events.Front() : nullptr; event != nullptr;
             event = events.Front()) {
            if (!live.Place(*event)) {
                drained = false; // the synthesiser is full: the rest waits for the next buffer
                break;
            }
            events.Pop();
        }
        if (drained && settled) {
            const std::uint32_t latest = overflow.exchange(0, std::memory_order_acq_rel);
            if (latest != 0)
                live.Place({(latest & kOverflowOn) != 0, static_cast<std::uint16_t>(latest & 0xFFFFu), now});
        }
        live.Render(out, frames);
        const double latency = liveLatency.load(std::memory_order_relaxed);
        if (live.Settled() && dacDelay > 0.0) {
            const double instant = firstSample / rate + live.MappingOffset() - latency;
            keyToTone.store(now + dacDelay - instant, std::memory_order_relaxed);
        }
        liveIdle.store(settled && drained && events.Empty() && live.Idle(), std::memory_order_release);
        restarts.store(live.Restarts(), std::memory_order_relaxed);
        liveBuffers.fetch_add(1, std::memory_order_release);
        return paContinue;
    }

    static int PieceCallback(const void*, void* output, unsigned long frames,
                             const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* self)
    {
        auto* piece = static_cast<PieceStream*>(self);
        if ((flags & paOutputUnderflow) != 0 && piece->underruns != nullptr)
            piece->underruns->fetch_add(1, std::memory_order_relaxed);
        return piece->Render(static_cast<float*>(output), frames, DacDelay(time));
    }

    static int LiveCallback(const void*, void* output, unsigned long frames,
                            const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* self)
    {
        auto* core = static_cast<Core*>(self);
        if ((flags & paOutputUnderflow) != 0)
            core->underruns.fetch_add(1, std::memory_order_relaxed);
        return core->RenderLive(static_cast<float*>(output), frames, DacDelay(time));
    }

    // ---- the worker ----
    /// Opens and starts a stream; null on failure, with PortAudio's words in detail.
    void* OpenStream(LatencyMode mode, PaStreamCallback* callback, void* user, std::string& detail) const
    {
        const StreamShape shape = ShapeOf(mode);
        const PaStreamParameters parameters = ParametersFor(device, shape.suggestedLatencySeconds);
        PaStream* stream = nullptr;
        PaError error = Pa_OpenStream(&stream, nullptr, &parameters, rate, FramesOf(shape, rate), paNoFlag,
                                      callback, user);
        if (error != paNoError) {
            detail = Pa_GetErrorText(error);
            return nullptr;
        }
        error = Pa_StartStream(stream);
        if (error != paNoError) {
            detail = Pa_GetErrorText(error);
            Pa_CloseStream(stream);
            return nullptr;
        }
        return stream;
    }

    static void CloseStream(void*& stream)
    {
        if (stream == nullptr)
            return;
        Pa_AbortStream(AsStream(stream));
        Pa_CloseStream(AsStream(stream));
        stream = nullptr;
    }

    static void Close(PieceStream& stream)
    {
        CloseStream(stream.stream);
        stream.closed.store(true, std::memory_order_release);
    }

    /// Closes every piece's stream.
    void ClosePiece()
    {
        if (piece)
            Close(*piece);
        piece.reset();
        for (const std::shared_ptr<PieceStream>& old : finishing)
            Close(*old);
        finishing.clear();
        for (const std::shared_ptr<PieceStream>& follower : joining)
            follower->closed.store(true, std::memory_order_release);
        joining.clear();
    }

    /// Opens next's own stream; false when it could not be opened.
    bool Open(PieceStream& next)
    {
        std::string detail;
        next.stream = OpenStream(next.shape, &PieceCallback, &next, detail);
        if (next.stream == nullptr)
            next.failed.store(true, std::memory_order_release);
        return next.stream != nullptr;
    }

    void StartPiece(std::shared_ptr<PieceStream> next)
    {
        ClosePiece();
        if (next->superseded.load() || next->failed.load())
            return;
        if (Open(*next))
            piece = std::move(next);
    }

    /// A follower that its host refused (or could not answer) plays from a stream of its own, while the
    /// piece before it plays on to its end.
    void StartFollower(std::shared_ptr<PieceStream> next)
    {
        if (next->superseded.load() || next->failed.load())
            return;
        if (piece)
            finishing.push_back(std::move(piece));
        piece.reset();
        if (Open(*next))
            piece = std::move(next);
    }

    /// Followers whose host has answered: joined ones need nothing more, refused ones get their stream.
    void Answers()
    {
        for (auto it = joining.begin(); it != joining.end();) {
            PieceStream& follower = **it;
            const JoinAnswer answer = follower.answer.load(std::memory_order_acquire);
            const PieceStream& host = *follower.host;
            const bool hostGone = host.closed.load() || host.failed.load();
            if (follower.superseded.load() || host.superseded.load() || answer == JoinAnswer::Joined) {
                it = joining.erase(it);
            } else if (answer == JoinAnswer::Refused || hostGone) {
                std::shared_ptr<PieceStream> own = std::move(*it);
                it = joining.erase(it);
                StartFollower(std::move(own));
            } else {
                ++it;
            }
        }
    }

    /// Whether a piece's stream is done with: replaced, failed, stalled, or heard to its end (and, at the
    /// piece's own end, to the end of the time a follower may still join it).
    bool Finished(PieceStream& stream, double now, double linger, double& sleep) const
    {
        if (stream.superseded.load() || stream.failed.load())
            return true;
        const double last = stream.lastBuffer.load();
        if (last > 0.0 && now - last > kStallSeconds) {
            stream.failed.store(true, std::memory_order_release);
            return true;
        }
        const double heard = stream.HeardAt(now);
        if (!std::isfinite(heard))
            return false;
        auto closeAt = [&stream, linger] {
            return std::min(
                {stream.end.load() + kCloseMarginSeconds, stream.closeBy.load(),
                 stream.renderedUntil.load(std::memory_order_seq_cst) + kCloseMarginSeconds + linger});
        };
        double at = closeAt();
        if (heard >= at) {
            // A follower being taken on now would be lost with the stream: either its callback sees the
            // stream closing and refuses it, or this sees the rendering going on.
            stream.closing.store(true, std::memory_order_seq_cst);
            at = closeAt();
            if (heard >= at)
                return true;
            stream.closing.store(false, std::memory_order_seq_cst);
        }
        if (std::isfinite(at))
            sleep = std::min(sleep, std::clamp(at - heard, 0.001, 0.25));
        return false;
    }

    /// Opens the live stream in the shape of mode (again, when it runs in another shape).
    void StartLive(LatencyMode mode)
    {
        if (liveStream != nullptr && liveShape == mode)
            return;
        // What the old shape still holds sounds to its end first.
        const double start = Now();
        while (liveStream != nullptr && !LiveDrained() && Now() - start < 1.5)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        CloseLive();
        const StreamShape shape = ShapeOf(mode);
        const unsigned long frames = FramesOf(shape, rate);
        // An event that just missed a callback waits for the next one, and its edge starts half an edge
        // early.
        const double latency =
            static_cast<double>(frames) / rate + Oscillator::kRampSeconds / 2.0 + shape.slackSeconds;
        liveLatency.store(latency, std::memory_order_relaxed);
        scheduler = std::make_unique<ToneScheduler>(rate, latency, mode);
        liveIdle.store(true, std::memory_order_relaxed);
        keyToTone.store(0.0, std::memory_order_relaxed);
        std::string detail;
        liveStream = OpenStream(mode, &LiveCallback, this, detail);
        liveShape = mode;
        liveRunning.store(liveStream != nullptr, std::memory_order_release);
        if (liveStream == nullptr)
            DropLiveEvents();
    }

    void DropLiveEvents()
    {
        // No audio thread reads the queue now: the worker takes its place as the consumer.
        while (events.Front() != nullptr)
            events.Pop();
        overflow.store(0, std::memory_order_relaxed);
    }

    /// Closes the live stream; with keep, keying that came meanwhile opens it again, for it to sound.
    void CloseLive(bool keep = false)
    {
        if (liveStream == nullptr)
            return;
        CloseStream(liveStream);
        liveRunning.store(false);
        restartsBefore.fetch_add(restarts.exchange(0), std::memory_order_relaxed);
        closeLiveWhenDrained = false;
        // The user interface kicks the worker for keying sent after it saw the stream closed; what it
        // sent before that is still in the queue.
        if (keep && (!events.Empty() || overflow.load() != 0))
            StartLive(LatencyMode::Interactive);
        else
            DropLiveEvents();
    }

    [[nodiscard]] bool LiveDrained() const
    {
        return !liveToneOn.load() && events.Empty() && overflow.load() == 0 &&
               liveIdle.load(std::memory_order_acquire) &&
               Now() > lastLiveEvent.load() + liveLatency.load() +
                           2.0 * ShapeOf(liveShape).suggestedLatencySeconds + 0.05;
    }

    /// What is due without a command; returns how long the worker may sleep.
    double Duties()
    {
        // Nothing due soon: a piece that plays on is checked for its end and for a stall a few times a
        // second, which costs next to nothing; a follower waiting for its answer, every millisecond or two.
        double sleep = 0.25;
        const double now = Now();
        Answers();
        if (!joining.empty())
            sleep = 0.002;
        if (piece && Finished(*piece, now, kJoinLingerSeconds, sleep)) {
            Close(*piece);
            piece.reset();
        }
        for (auto it = finishing.begin(); it != finishing.end();) {
            if (Finished(**it, now, 0.0, sleep)) {
                Close(**it);
                it = finishing.erase(it);
            } else {
                ++it;
            }
        }
        if (liveStream != nullptr) {
            sleep = std::min(sleep, 0.05);
            const bool idleLong = Now() - lastLiveEvent.load() > kLiveIdleSeconds && LiveDrained();
            if ((closeLiveWhenDrained && LiveDrained()) || idleLong)
                CloseLive(true);
        }
        return sleep;
    }

    void Run()
    {
        for (;;) {
            std::deque<Command> taken;
            double sleep = Duties();
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (commands.empty())
                    wake.wait_for(lock, std::chrono::duration<double>(sleep));
                taken.swap(commands);
            }
            bool quit = false;
            for (Command& command : taken) {
                switch (command.kind) {
                case Kind::Play:
                    StartPiece(std::move(command.piece));
                    break;
                case Kind::Follow:
                    if (command.piece->host)
                        joining.push_back(std::move(command.piece));
                    else
                        StartFollower(std::move(command.piece));
                    break;
                case Kind::Silence:
                    ClosePiece();
                    CloseLive();
                    break;
                case Kind::Live:
                    liveMode = command.mode;
                    closeLiveWhenDrained = command.mode == LatencyMode::Relaxed;
                    break;
                case Kind::Kick:
                    StartLive(LatencyMode::Interactive);
                    closeLiveWhenDrained = liveMode == LatencyMode::Relaxed;
                    break;
                case Kind::End:
                    break; // the duties of the next round see the new end
                case Kind::Quit:
                    quit = true;
                    break;
                }
            }
            if (quit)
                break;
        }
        {
            const std::lock_guard<std::mutex> library(LibraryLock());
            ClosePiece();
            CloseLive();
            Pa_Terminate();
        }
        // Out of the library before the close hears of it, so that a program that ends then sees none.
        g_threadsInLibrary.fetch_sub(1);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            workerDone = true;
        }
        done.notify_all();
    }
};

PortAudioToneOutput::StreamShape PortAudioToneOutput::ShapeOf(LatencyMode mode)
{
    switch (mode) {
    case LatencyMode::Interactive:
        // Periods of 5 ms (two callbacks), a device buffer of 15 ms: a key sounds about 26 ms after it
        // is pressed. Below about 10 ms of suggested latency a sound server's stream runs dry now and
        // then, and each time a gap is heard and all later sound comes later.
        return {120, 0.010, 0.003};
    case LatencyMode::Relaxed:
        // Periods of 200 ms, a device buffer of three: the chain wakes up 5 times a second instead of
        // 200 (at 100 ms periods the chain cost a Translate > Text at 50 wpm about 0.12 % of a core more).
        // Pieces are rendered ahead, so this costs them no delay, and a piece ended early closes its
        // stream, which drops what the buffer holds. The slack lets the server change its own latency by
        // a few tens of milliseconds without a live event coming too late.
        return {9600, 0.200, 0.030};
    }
    return {120, 0.010, 0.003};
}

PortAudioToneOutput::Opened PortAudioToneOutput::Open(LatencyMode mode, double startTimeoutSeconds)
{
    QuietAudioLibraries();
    const InLibrary opener;
    Opened result;
    const std::lock_guard<std::mutex> library(LibraryLock());
    PaError error = Pa_Initialize();
    if (error != paNoError) {
        result.failure = Failure::NoSoundSystem;
        result.detail = Pa_GetErrorText(error);
        Pa_Terminate();
        return result;
    }
    const PaDeviceIndex device = ChooseDevice();
    if (device == paNoDevice) {
        result.failure = Failure::NoDevice;
        Pa_Terminate();
        return result;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    result.device = info->name;

    auto core = std::make_shared<Core>();
    core->device = device;
    const PaStreamParameters probe = ParametersFor(device, ShapeOf(mode).suggestedLatencySeconds);
    if (Pa_IsFormatSupported(nullptr, &probe, kSampleRateHz) != paFormatIsSupported)
        core->rate = info->defaultSampleRate;

    // Some servers accept a stream and then never ask it for audio; find that out now, not mid-sending.
    auto trial = std::make_shared<PieceStream>(nullptr, 0.0, Now(), core->rate);
    trial->stream = core->OpenStream(mode, &Core::PieceCallback, trial.get(), result.detail);
    if (trial->stream == nullptr) {
        result.failure = Failure::OpenFailed;
        Pa_Terminate();
        return result;
    }
    const double start = Now();
    while (trial->lastBuffer.load() == 0.0 && Now() - start < startTimeoutSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool playing = trial->lastBuffer.load() != 0.0;
    Core::CloseStream(trial->stream);
    if (!playing) {
        result.failure = Failure::NotPlaying;
        Pa_Terminate();
        return result;
    }

    std::unique_ptr<PortAudioToneOutput> output(new PortAudioToneOutput());
    output->m_core = core;
    output->m_deviceName = info->name;
    output->m_mode = mode;
    core->liveMode = mode;
    g_threadsInLibrary.fetch_add(1); // the worker's, given back at the end of Run
    std::thread([core] { core->Run(); }).detach();
    result.output = std::move(output);
    return result;
}

PortAudioToneOutput::~PortAudioToneOutput()
{
    if (!m_core)
        return;
    if (m_piece)
        m_piece->superseded.store(true);
    m_core->Post({Core::Kind::Quit, nullptr, m_mode});
    std::unique_lock<std::mutex> lock(m_core->mutex);
    // A worker stuck in a server that does not answer keeps its own reference to the core.
    m_core->done.wait_for(lock, kCloseWait, [this] { return m_core->workerDone; });
}

bool PortAudioToneOutput::ThreadLeftInSoundLibrary()
{
    return g_threadsInLibrary.load() > 0;
}

void PortAudioToneOutput::SetLatencyMode(LatencyMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_core->Post({Core::Kind::Live, nullptr, mode});
}

void PortAudioToneOutput::Supersede()
{
    if (!m_piece)
        return;
    m_piece->superseded.store(true);
    if (m_piece->host)
        m_piece->host->superseded.store(true);
}

void PortAudioToneOutput::Silence()
{
    m_toneOn = false;
    m_core->liveToneOn.store(false);
    Supersede();
    m_core->Post({Core::Kind::Silence, nullptr, m_mode});
}

void PortAudioToneOutput::Play(std::shared_ptr<const Keying> keying, double fromSeconds, double atSeconds)
{
    Supersede();
    m_piece = std::make_shared<PieceStream>(std::move(keying), fromSeconds, atSeconds, m_core->rate);
    m_piece->underruns = &m_core->underruns;
    m_piece->shape = m_mode;
    m_core->Post({Core::Kind::Play, m_piece, m_mode});
}

void PortAudioToneOutput::PlayAfter(std::shared_ptr<const Keying> keying, double afterSeconds,
                                    double atSeconds)
{
    auto next = std::make_shared<PieceStream>(keying, 0.0, atSeconds, m_core->rate);
    next->underruns = &m_core->underruns;
    next->shape = m_mode;
    // The stream piece that renders the piece playing now, that piece's moment 0 on it, and the keying
    // that it renders (or will, once it takes what was offered).
    std::shared_ptr<PieceStream> root;
    double base = 0.0;
    std::shared_ptr<const Keying> rendering;
    if (m_piece) {
        const JoinAnswer answer = m_piece->answer.load(std::memory_order_acquire);
        if (!m_piece->host || answer == JoinAnswer::Refused) {
            root = m_piece;
            rendering = m_piece->keying;
        } else {
            root = m_piece->host;
            base = m_piece->hostJoin;
            rendering = m_piece->combined;
        }
    }
    const double join = base + afterSeconds;
    // What the stream has rendered already cannot be joined on to: such a follower starts a stream of
    // its own at once.
    const double margin = Oscillator::kRampSeconds / 2.0 + 2.0 / m_core->rate;
    if (root && !root->closed.load() && !root->failed.load() && !root->superseded.load() &&
        root->end.load() == kNever && !std::isfinite(root->lateOrigin.load()) &&
        root->renderedMoment.load(std::memory_order_acquire) + margin < join) {
        auto combined = std::make_shared<Keying>(*rendering);
        for (const KeyingEvent& event : *keying)
            combined->push_back({event.on, event.frequencyHz, join + event.atSeconds});
        next->host = root;
        next->hostJoin = join;
        next->base = rendering.get();
        next->combined = std::move(combined);
        // Only the last follower joined and those not yet answered can be what the renderer uses.
        std::vector<std::shared_ptr<PieceStream>>& offered = root->offered;
        const auto lastJoined = std::find_if(offered.rbegin(), offered.rend(), [](const auto& f) {
            return f->answer.load(std::memory_order_acquire) == JoinAnswer::Joined;
        });
        const PieceStream* keep = lastJoined != offered.rend() ? lastJoined->get() : nullptr;
        std::erase_if(offered, [keep](const auto& f) {
            return f.get() != keep && f->answer.load(std::memory_order_acquire) != JoinAnswer::NotAnswered;
        });
        if (m_piece != root && m_piece->answer.load(std::memory_order_acquire) == JoinAnswer::NotAnswered)
            next->before = m_piece;
        offered.push_back(next);
        root->offer.store(next.get(), std::memory_order_release);
    }
    // The piece before plays on to its end.
    m_piece = std::move(next);
    m_core->Post({Core::Kind::Follow, m_piece, m_mode});
}

void PortAudioToneOutput::EndPiece(double endSeconds)
{
    if (!m_piece)
        return;
    // A piece rendered far ahead still holds what comes after the end when the stream closes: a rise
    // that begins within the close margin must not be heard in part, as a click.
    const double rise = RiseAfter(*m_piece->keying, endSeconds);
    auto endAt = [](PieceStream& piece, double end, double riseAt) {
        if (end >= piece.end.load())
            return;
        const double closeBy = std::max(end, riseAt - Oscillator::kRampSeconds / 2.0 - kEndLatenessSeconds);
        piece.closeBy.store(std::min(piece.closeBy.load(), closeBy), std::memory_order_release);
        piece.end.store(end, std::memory_order_release);
    };
    endAt(*m_piece, endSeconds, rise);
    // A follower that is (or may be) joined on ends its host there too; so does ending it before it
    // begins, which ends the piece before it at that moment.
    if (m_piece->host && m_piece->answer.load(std::memory_order_acquire) != JoinAnswer::Refused)
        endAt(*m_piece->host, m_piece->hostJoin + endSeconds, m_piece->hostJoin + rise);
    // The worker closes the stream when the end has been heard; at once for a moment already heard. A
    // command, not a bare notify: a worker between its duties and its wait would miss that, and sleep on.
    m_core->Post({Core::Kind::End, nullptr, m_mode});
}

PortAudioToneOutput::PieceStream* PortAudioToneOutput::Sounding(double& offset) const
{
    offset = 0.0;
    if (!m_piece)
        return nullptr;
    if (m_piece->host) {
        const JoinAnswer answer = m_piece->answer.load(std::memory_order_acquire);
        const bool hostGone = m_piece->host->closed.load() || m_piece->host->failed.load();
        if (answer == JoinAnswer::Joined || (answer == JoinAnswer::NotAnswered && !hostGone)) {
            offset = m_piece->hostJoin;
            return m_piece->host.get();
        }
    }
    return m_piece.get();
}

double PortAudioToneOutput::HeardPieceSeconds(double nowSeconds) const
{
    double offset = 0.0;
    PieceStream* sounding = Sounding(offset);
    return sounding != nullptr ? HeardOf(*sounding, nowSeconds) - offset : -kNever;
}

double PortAudioToneOutput::HeardOf(PieceStream& piece, double nowSeconds) const
{
    const double late = piece.lateOrigin.load(std::memory_order_acquire);
    if (std::isfinite(late))
        return piece.from + (nowSeconds - late);
    const double origin = piece.origin.load(std::memory_order_acquire);
    const bool failed = piece.failed.load(std::memory_order_acquire);
    if (std::isfinite(origin)) {
        // A stream that stopped asking for sound: the sound has stopped, the timing goes on.
        const double last = piece.lastBuffer.load(std::memory_order_acquire);
        if (failed || (!piece.closed.load() && last > 0.0 && nowSeconds - last > kStallSeconds)) {
            piece.failed.store(true, std::memory_order_release);
            m_soundStopped = true;
            m_core->wake.notify_one();
        }
        return piece.from + (nowSeconds - origin);
    }
    // Not begun: a stream that starts after the piece went on without it joins it in step (Render).
    double lateOrigin = kNever;
    const double heard = HeardBeforeSound(piece.from, piece.at, piece.asked, failed, nowSeconds, lateOrigin);
    if (std::isfinite(lateOrigin)) {
        m_soundStopped = true;
        piece.lateOrigin.store(lateOrigin, std::memory_order_release);
    }
    return heard;
}

bool PortAudioToneOutput::PieceSounds() const
{
    double offset = 0.0;
    const PieceStream* sounding = Sounding(offset);
    return sounding != nullptr && std::isfinite(sounding->origin.load()) && !sounding->failed.load();
}

std::string PortAudioToneOutput::TakeSoundMessage()
{
    if (PieceSounds()) {
        // Sound is back: a later stop is worth saying again.
        m_soundStopped = false;
        m_messageGiven = false;
    }
    if (!m_soundStopped || m_messageGiven)
        return {};
    m_messageGiven = true;
    return "Sound has stopped: the sound server does not answer. Vantrel goes on without sound, with the "
           "timing of the code unchanged, and tries again at the next sending.";
}

void PortAudioToneOutput::SendLive(const KeyingEvent& event)
{
    m_lastInstant = std::max(m_lastInstant, event.atSeconds);
    m_core->lastLiveEvent.store(Now(), std::memory_order_relaxed);
    m_core->liveToneOn.store(event.on);
    const std::uint32_t state = kOverflowSet | (event.on ? kOverflowOn : 0u) | event.frequencyHz;
    if (m_core->overflow.load(std::memory_order_acquire) != 0)
        m_core->overflow.store(state, std::memory_order_release);
    else if (!m_core->events.TryPush(event))
        m_core->overflow.store(state, std::memory_order_release);
    // After the push: a worker closing the stream meanwhile either sees the event or is kicked.
    if (!m_core->liveRunning.load())
        m_core->Post({Core::Kind::Kick, nullptr, m_mode});
}

void PortAudioToneOutput::ToneOn(std::uint16_t frequencyHz, double atSeconds)
{
    if (IsSilentFrequency(frequencyHz))
        return;
    m_toneOn = true;
    SendLive({true, frequencyHz, atSeconds});
}

void PortAudioToneOutput::ToneOff(double atSeconds)
{
    // An off while off changes nothing, and must not make Drain wait for it.
    if (!m_toneOn)
        return;
    m_toneOn = false;
    SendLive({false, 0, atSeconds});
}

double PortAudioToneOutput::SchedulingLatencySeconds() const
{
    return m_core->liveLatency.load();
}

double PortAudioToneOutput::KeyToToneSeconds() const
{
    const double reported = m_core->keyToTone.load(std::memory_order_relaxed);
    // PortAudio's figure leaves out a period and the server's own latency: twice it is on the safe side.
    return reported > 0.0 ? reported
                          : m_core->liveLatency.load() + 2.0 * ShapeOf(m_mode).suggestedLatencySeconds * 1.5;
}

int PortAudioToneOutput::LateEvents() const
{
    return m_core->restartsBefore.load() + m_core->restarts.load();
}

int PortAudioToneOutput::Underruns() const
{
    return m_core->underruns.load(std::memory_order_relaxed);
}

bool PortAudioToneOutput::Drain(double timeoutSeconds)
{
    const double start = Now();
    auto sleep = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    double offset = 0.0;
    if (PieceStream* sounding = Sounding(offset)) {
        for (;;) {
            const double now = Now();
            sounding = Sounding(offset); // a follower may have been refused meanwhile
            const double heard = HeardOf(*sounding, now);
            const double end = std::min(sounding->end.load(), sounding->renderedUntil.load());
            if ((std::isfinite(end) && heard >= end + kCloseMarginSeconds) || sounding->failed.load())
                break;
            if (now - start > timeoutSeconds)
                return false;
            sleep();
        }
    }
    // Live: everything taken (the worker may still be opening the stream) and rendered, then heard.
    while (!m_core->events.Empty() || (m_core->liveRunning.load() && !m_core->liveIdle.load())) {
        if (Now() - start > timeoutSeconds)
            return false;
        sleep();
    }
    if (m_core->liveRunning.load()) {
        const double heard = m_lastInstant + KeyToToneSeconds() + Oscillator::kRampSeconds;
        while (Now() < heard) {
            if (Now() - start > timeoutSeconds)
                return false;
            sleep();
        }
    }
    return true;
}

} // namespace platform
