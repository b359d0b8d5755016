#include "platform/audio/StreamToneOutput.h"

#include "platform/audio/PortAudioSystem.h"
#include "platform/audio/PulseSystem.h"
#include "platform/core/Oscillator.h"
#include "platform/core/PieceRenderer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

/// A running stream whose callback has not run for this long has stalled (its period is 0.2 s at most).
constexpr double kStallSeconds = 0.8;
/// In the interactive shape the stream runs on this long after the key's last sound, ready for the next
/// press; a relaxed one stops once its sound has been heard (a piece starts it again from an empty
/// buffer at once, and a stopped stream costs nothing).
constexpr double kLingerSeconds = 2.0;
/// A stream stopped this long is closed.
constexpr double kCloseSeconds = 30.0;
/// A stream is cut this long after the last moment that must be heard: the fall of the last edge.
constexpr double kCloseMarginSeconds = Oscillator::kRampSeconds / 2.0 + 0.002;
/// Pieces handed over and not yet passed by the callback; a key typed ahead is one piece.
constexpr std::uint32_t kSlots = 64;
/// The callback looks for the end of its piece after every block of this many samples.
constexpr std::size_t kBlock = 256;
/// A key pressed this long before its stream starts still sounds (a stream may take this long to open).
constexpr double kKeyStartSeconds = 0.5;
/// A press this long after the key's last edge begins a new burst, placed afresh.
constexpr double kBurstGapSeconds = 0.5;

double Now()
{
    return SteadyClock().NowSeconds();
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

enum class PieceState : std::uint8_t
{
    Queued,
    Sounding,
    Done,
    Dropped,
};
static_assert(std::atomic<PieceState>::is_always_lock_free && std::atomic<double>::is_always_lock_free,
              "the callback stores them");

} // namespace

/// One piece handed to the callback.
struct StreamToneOutput::Piece
{
    // Fixed before the piece is queued.
    std::shared_ptr<const Keying> keying;
    double from = 0.0;  ///< the moment it plays from
    double at = 0.0;    ///< the clock instant that moment is meant for
    double asked = 0.0; ///< when it was handed over
    bool follows = false;
    double after = 0.0; ///< for one that follows: the moment of the piece before at which it begins
    std::uint32_t index = 0;
    /// The stream's start (epoch) from which the callback may begin it: a piece that must be heard at
    /// once waits for the start that drops what the device buffer holds.
    std::uint32_t firstEpoch = 0;
    /// What the piece's samples pass through (band conditions), or null: the callback's alone once queued.
    std::unique_ptr<SampleStage> stage;

    // From the window's thread.
    std::atomic<double> end{ToneOutput::kNever};
    /// When the stream did not start in time: the instant at which the moment from counts as heard.
    mutable std::atomic<double> lateOrigin{ToneOutput::kNever};

    // From the callback.
    std::atomic<PieceState> state{PieceState::Queued};
    std::atomic<double> origin{ToneOutput::kNever};          ///< the clock instant at which from is heard
    std::atomic<double> renderedMoment{-ToneOutput::kNever}; ///< how far it has been rendered
    /// The moment at which its rendering ended (its last edge, or where it was ended), once not Sounding.
    std::atomic<double> renderedUntil{ToneOutput::kNever};
};

/// What the worker and the audio thread share with the window's thread. The worker holds it too, so that
/// a worker left stuck in the sound library at exit never touches freed memory.
struct StreamToneOutput::Core final : StreamClient
{
    Core(std::unique_ptr<SoundSystem> soundSystem, LatencyMode startMode)
        : system(std::move(soundSystem)), rate(system->RateHz()),
          lead(std::round(Oscillator::kRampSeconds / 2.0 * rate)), mode(startMode), renderer(rate), key(rate),
          keyBuffer(kBlock)
    {}
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core() = default;

    /// The worker's (the opener's before it starts).
    std::unique_ptr<SoundSystem> system;
    const double rate;
    /// Samples from a piece's first sample to its moment from: an edge there keeps its shape and its
    /// 50 % point, the very samples that the offline renderer gives.
    const double lead;

    // The queue: the window's thread writes a slot, then publishes it; the callback takes slots in turn.
    std::array<std::atomic<Piece*>, kSlots> slots{};
    std::atomic<std::uint32_t> published{0};    ///< the window's thread's
    std::atomic<std::uint32_t> taken{0};        ///< the callback's (the worker's while the stream stops)
    std::atomic<std::uint32_t> dropBefore{0};   ///< the window's thread's: pieces before it are dropped
    std::atomic<std::uint32_t> failedBefore{0}; ///< the worker's: pieces before it will not sound

    // The live key: the window's thread stores the frequency, then the instant; a key is down while its
    // last press is later than its last release.
    std::atomic<double> pressedAt{-ToneOutput::kNever};
    std::atomic<double> releasedAt{-ToneOutput::kNever};
    std::atomic<std::uint16_t> keyHz{0};

    // The stream.
    std::atomic<std::uint32_t> epoch{0};   ///< the worker's: counts the stream's starts
    std::atomic<bool> running{false};      ///< the worker's: started and not stopped
    std::atomic<bool> relaxedShape{false}; ///< the worker's: the shape it is open in
    /// The worker's, with the shape: the key margin in samples (see Keys).
    std::atomic<double> keyMargin{0.0};
    /// The window's thread's: the instant at which the worker stops the stream, dropping what it holds.
    std::atomic<double> cutAt{ToneOutput::kNever};
    /// Under the mailbox's lock: a piece's moment at which the worker stops the stream, once heard (the
    /// piece's origin moves with the device clock, so the instant is found when it comes).
    std::shared_ptr<const Piece> cutPiece;
    double cutMoment = ToneOutput::kNever;
    std::atomic<double> lastBuffer{0.0}; ///< the callback's: when it last ran
    std::atomic<bool> busy{false};       ///< the callback's: a piece or the key sounds, or is queued
    std::atomic<double> lastSound{0.0};  ///< the callback's: when it was last busy
    /// The callback's: the instant at which the last busy buffer has been heard to its end.
    std::atomic<double> heardUntil{0.0};
    /// The window's thread's: when it last handed something over (a piece, a key's edge).
    std::atomic<double> touched{0.0};
    std::atomic<int> underruns{0};
    std::atomic<LatencyMode> mode;

    // The mailbox from the window's thread to the worker.
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
    bool quit = false;
    bool workerDone = false;
    std::condition_variable done;

    // The callback's own.
    PieceRenderer renderer;
    Oscillator key;
    std::vector<float> keyBuffer;
    Piece* current = nullptr;
    std::uint32_t seenEpoch = ~0u;
    double appliedEnd = ToneOutput::kNever;
    std::int64_t currentFromSample = 0; ///< the sample of the current piece's moment from
    std::uint32_t lastIndex = ~0u;      ///< the piece rendered last, and its moment from's sample
    double lastFrom = 0.0;
    std::int64_t lastFromSample = 0;
    double keyOffset = 0.0; ///< the key's sample is its instant times the rate plus this
    bool keyAnchored = false;
    double lastKeyInstant = -ToneOutput::kNever;
    double appliedPress = -ToneOutput::kNever;
    double appliedRelease = -ToneOutput::kNever;

    // The worker's own.
    std::unique_ptr<SoundStream> stream;
    double stoppedAt = 0.0;

    void Wake()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            woken = true;
        }
        wake.notify_one();
    }

    void CutAtMoment(std::shared_ptr<const Piece> piece, double moment)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (cutPiece == piece && cutMoment <= moment)
                return;
            cutPiece = std::move(piece);
            cutMoment = moment;
            woken = true;
        }
        wake.notify_one();
    }

    void Cut(double instant)
    {
        double was = cutAt.load();
        while (instant < was && !cutAt.compare_exchange_weak(was, instant)) {
        }
    }

    // ---- the audio thread ----
    void Underflow() noexcept override { underruns.fetch_add(1, std::memory_order_relaxed); }

    void Render(float* out, std::size_t frames, double dacDelay) noexcept override
    {
        const double now = Now();
        lastBuffer.store(now, std::memory_order_release);
        const std::uint32_t e = epoch.load(std::memory_order_acquire);
        if (e != seenEpoch) {
            seenEpoch = e;
            Reset(now);
        }
        const std::int64_t first = renderer.NextSample();
        const double heardFirst = now + dacDelay; // when sample first is heard
        if (current != nullptr)
            current->origin.store(heardFirst + static_cast<double>(currentFromSample - first) / rate,
                                  std::memory_order_release);
        Keys(first, now);
        // Whether this buffer holds any sound: its end must be heard before the stream may stop.
        bool sounded = false;
        for (std::size_t written = 0; written < frames;) {
            const std::size_t length = std::min(kBlock, frames - written);
            if (current == nullptr)
                TakeNext(first, heardFirst);
            if (current != nullptr)
                ApplyEnd();
            sounded = sounded || current != nullptr || !key.Idle() || key.ScheduledOn();
            renderer.Render(out + written, length);
            // The piece's samples pass through its stage as they are rendered, as a file's pass through it
            // in the offline renderer.
            if (current != nullptr && current->stage)
                current->stage->Process(out + written, length);
            key.Render(keyBuffer.data(), length);
            for (std::size_t i = 0; i < length; ++i)
                out[written + i] += keyBuffer[i];
            written += length;
            if (current != nullptr) {
                current->renderedMoment.store(renderer.MomentOf(static_cast<double>(renderer.NextSample())),
                                              std::memory_order_release);
                if (renderer.Done())
                    Finish();
            }
        }
        const bool keyDown =
            pressedAt.load(std::memory_order_acquire) > releasedAt.load(std::memory_order_acquire);
        const bool sounding = current != nullptr || taken.load(std::memory_order_relaxed) !=
                                                        published.load(std::memory_order_acquire);
        const bool isBusy = sounding || keyDown || !key.Idle() || key.ScheduledOn();
        busy.store(isBusy, std::memory_order_release);
        if (isBusy || sounded) {
            lastSound.store(now, std::memory_order_release);
            heardUntil.store(heardFirst + static_cast<double>(frames) / rate, std::memory_order_release);
        }
    }

    /// The key's edges since the last buffer. Each sounds the key margin (and the half edge before its
    /// 50 % point) after its own instant, counted on this buffer's samples, which are rendered now: an
    /// edge waits for the next buffer, at most the margin, so the first of a burst fixes how the instants
    /// map to samples and every later one keeps its distance from it, as marks and spaces keep their
    /// lengths. One that would come too late for that sounds at once, and the burst starts again from it.
    void Keys(std::int64_t first, double now) noexcept
    {
        const double pressed = pressedAt.load(std::memory_order_acquire);
        const double released = releasedAt.load(std::memory_order_acquire);
        const bool newPress = pressed != appliedPress;
        const bool newRelease = released != appliedRelease;
        if (!newPress && !newRelease)
            return;
        appliedPress = pressed;
        appliedRelease = released;
        const double soonest = static_cast<double>(first) + lead;
        auto place = [&](bool on, double instant) {
            double sample = instant * rate + keyOffset;
            if (!keyAnchored || sample < soonest || (on && instant - lastKeyInstant > kBurstGapSeconds)) {
                keyOffset = soonest + keyMargin.load(std::memory_order_relaxed) - now * rate;
                // An edge that waited longer than the margin (the first buffers of a stream) sounds at once.
                keyOffset = std::max(keyOffset, soonest - instant * rate);
                sample = instant * rate + keyOffset;
                keyAnchored = true;
            }
            lastKeyInstant = instant;
            (void)key.Schedule({on, on ? keyHz.load(std::memory_order_relaxed) : std::uint16_t{0}, sample});
        };
        if (newPress && newRelease && released < pressed) {
            place(false, released);
            place(true, pressed);
        } else {
            if (newPress)
                place(true, pressed);
            if (newRelease)
                place(false, released);
        }
    }

    /// Begins the next piece that is not dropped, if any: on the sample of the moment after of the one
    /// before when it follows that one, else on the sample heard at its instant; never before the next.
    void TakeNext(std::int64_t first, double heardFirst) noexcept
    {
        std::uint32_t index = taken.load(std::memory_order_relaxed);
        const std::uint32_t end = published.load(std::memory_order_acquire);
        const std::uint32_t drop = dropBefore.load(std::memory_order_acquire);
        for (; index != end; ++index) {
            Piece* piece = slots[index % kSlots].load(std::memory_order_acquire);
            if (piece->firstEpoch > seenEpoch)
                break;
            if (static_cast<std::int32_t>(index - drop) < 0 || piece->end.load() <= piece->from) {
                piece->state.store(PieceState::Dropped, std::memory_order_release);
                continue;
            }
            const auto earliest =
                static_cast<std::int64_t>(renderer.NextSample() + static_cast<std::int64_t>(lead));
            std::int64_t at = first + std::llround((piece->at - heardFirst) * rate);
            if (piece->follows && lastIndex + 1 == index)
                at = lastFromSample + std::llround((piece->after - lastFrom) * rate);
            at = std::max(at, earliest);
            renderer.Start(piece->keying.get(), piece->from - lead / rate, piece->from,
                           at - static_cast<std::int64_t>(lead));
            current = piece;
            currentFromSample = at;
            appliedEnd = ToneOutput::kNever;
            piece->origin.store(heardFirst + static_cast<double>(at - first) / rate);
            piece->state.store(PieceState::Sounding, std::memory_order_release);
            break;
        }
        taken.store(index, std::memory_order_release);
    }

    /// A piece ended or replaced stops where it is heard: a fall at once, or at its end.
    void ApplyEnd() noexcept
    {
        double e = current->end.load(std::memory_order_acquire);
        if (Dropped(current->index))
            e = std::min(e, renderer.MomentOf(static_cast<double>(renderer.NextSample())));
        if (e < appliedEnd) {
            renderer.End(e);
            appliedEnd = e;
        }
    }

    [[nodiscard]] bool Dropped(std::uint32_t index) const
    {
        const std::uint32_t drop = dropBefore.load(std::memory_order_acquire);
        return static_cast<std::int32_t>(index - drop) < 0;
    }

    void Finish() noexcept
    {
        const double until = std::min(renderer.MomentOf(static_cast<double>(renderer.NextSample())),
                                      current->end.load(std::memory_order_acquire));
        current->renderedUntil.store(until, std::memory_order_release);
        current->state.store(Dropped(current->index) ? PieceState::Dropped : PieceState::Done,
                             std::memory_order_release);
        lastIndex = current->index;
        lastFrom = current->from;
        lastFromSample = currentFromSample;
        taken.store(current->index + 1, std::memory_order_release);
        current = nullptr;
        // The window's thread may let the keying go from now on.
        renderer.Start(nullptr, 0.0, 0.0);
    }

    /// After the stream stopped (callbacks stopped, or the first of a new start): what it held was
    /// dropped, with the piece it sounded. The key, if down, sounds again at once; a tap that came while
    /// the stream was starting still sounds.
    void Reset(double now) noexcept
    {
        if (current != nullptr)
            Finish();
        renderer.Silence();
        key.Silence();
        keyAnchored = false;
        lastIndex = ~0u; // the sample clock heard is a new one: nothing follows on to the sample
        const double pressed = pressedAt.load(std::memory_order_acquire);
        const double released = releasedAt.load(std::memory_order_acquire);
        const bool recent = pressed > now - kKeyStartSeconds;
        appliedPress =
            (pressed > released || recent) ? std::nextafter(pressed, -ToneOutput::kNever) : pressed;
        appliedRelease =
            (recent && released > pressed) ? std::nextafter(released, -ToneOutput::kNever) : released;
    }

    // ---- the worker ----
    /// Opens a stream in the shape of mode; null on failure, with the sound system's words in detail.
    std::unique_ptr<SoundStream> OpenStream(LatencyMode shapeMode, std::string& detail)
    {
        keyMargin.store(system->ShapeOf(shapeMode).keyMarginSeconds * rate);
        relaxedShape.store(shapeMode == LatencyMode::Relaxed);
        return system->OpenStream(shapeMode, *this, detail);
    }

    /// Starts the stream from an empty buffer; false when it would not start.
    bool Start()
    {
        // No callback runs now: the worker passes what was dropped meanwhile.
        std::uint32_t index = taken.load();
        const std::uint32_t drop = dropBefore.load();
        const std::uint32_t end = published.load();
        for (; index != end && static_cast<std::int32_t>(index - drop) < 0; ++index)
            slots[index % kSlots].load()->state.store(PieceState::Dropped);
        taken.store(index);
        lastBuffer.store(0.0);
        epoch.fetch_add(1, std::memory_order_acq_rel);
        if (!stream->Start())
            return false;
        busy.store(true);
        lastSound.store(Now());
        running.store(true);
        return true;
    }

    void Stop()
    {
        if (!running.load())
            return;
        stream->Stop();
        running.store(false);
        busy.store(false);
        stoppedAt = Now();
        // No callback runs now.
        Reset(Now());
    }

    void Close()
    {
        if (!stream)
            return;
        Stop();
        stream.reset();
    }

    /// The stream could not sound what was handed over: that goes on on the clock.
    void Fail()
    {
        failedBefore.store(published.load());
        Close();
    }

    /// What is due; returns how long the worker may sleep. ready: the stream is wanted open, ready for
    /// keys (the mode turned Interactive).
    double Duties(bool& ready)
    {
        double sleep = 0.25;
        const double now = Now();
        const LatencyMode wanted = mode.load();
        double cut = cutAt.load();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (cutPiece) {
                const double origin = cutPiece->origin.load(std::memory_order_acquire);
                const double at = origin + (cutMoment - cutPiece->from);
                if (!std::isfinite(origin) || !running.load()) {
                    cutPiece.reset();
                } else if (now >= at) {
                    cutPiece.reset();
                    cut = now;
                } else {
                    sleep = std::clamp(at - now, 0.0005, sleep);
                }
            }
        }
        if (now >= cut) {
            cutAt.store(ToneOutput::kNever);
            Stop();
        } else if (std::isfinite(cut)) {
            sleep = std::clamp(cut - now, 0.0005, sleep);
        }
        const bool something = taken.load() != published.load() || pressedAt.load() > releasedAt.load();
        // Nothing sounds, a callback has seen what was handed over last, and what it rendered has been
        // heard.
        const double handed = std::max({touched.load(), pressedAt.load(), releasedAt.load()});
        const bool seen = lastBuffer.load() > handed;
        const bool idle =
            !something && !(running.load() && (!seen || busy.load() || now < heardUntil.load() + 0.005));
        // A stream in the other shape goes once nothing sounds; the next sound opens it in this one.
        if (stream && idle && relaxedShape.load() != (wanted == LatencyMode::Relaxed))
            Close();
        if (running.load()) {
            const double last = lastBuffer.load();
            if (last > 0.0 && now - last > kStallSeconds) {
                Fail();
                return sleep;
            }
        }
        if ((something || ready) && !running.load()) {
            std::string detail;
            if (!stream)
                stream = OpenStream(wanted, detail);
            if (!stream || !Start()) {
                // What was handed over goes on on the clock; a stream only made ready is tried again later.
                if (something)
                    Fail();
                else
                    Close();
            }
        }
        ready = false;
        if (running.load() && idle && (relaxedShape.load() || now - lastSound.load() > kLingerSeconds))
            Stop();
        if (stream && !running.load() && !something && now - stoppedAt > kCloseSeconds)
            Close();
        if (running.load())
            sleep = std::min(sleep, kStallSeconds / 4.0);
        return sleep;
    }

    void Run()
    {
        bool ready = mode.load() == LatencyMode::Interactive;
        LatencyMode seen = mode.load();
        for (;;) {
            const LatencyMode now = mode.load();
            if (now != seen) {
                seen = now;
                ready = now == LatencyMode::Interactive;
            }
            const double sleep = Duties(ready);
            std::unique_lock<std::mutex> lock(mutex);
            if (!woken && !quit)
                wake.wait_for(lock, std::chrono::duration<double>(sleep));
            woken = false;
            if (quit)
                break;
        }
        Close();
        system.reset();
        // Out of the library before the close hears of it, so that a program that ends then sees none.
        g_threadsInLibrary.fetch_sub(1);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            workerDone = true;
        }
        done.notify_all();
    }
};

namespace {

/// The sound server spoken to directly, or, where none answers, PortAudio. VNTL_SOUND_SYSTEM=portaudio
/// takes PortAudio whatever runs (to compare the two); =pulse the server or nothing.
std::unique_ptr<SoundSystem> OpenSystem(LatencyMode mode, double timeoutSeconds, StreamToneOutput::Opened& result)
{
    const char* wanted = std::getenv("VNTL_SOUND_SYSTEM");
    const std::string choice = wanted != nullptr ? wanted : "";
    if (choice != "portaudio") {
        PulseSystem::Connected connected = PulseSystem::Connect(timeoutSeconds);
        if (connected.system) {
            result.device = connected.system->DeviceName();
            return std::move(connected.system);
        }
        // A server that is there and does not answer would not answer PortAudio either.
        if (!connected.noServer || choice == "pulse") {
            result.failure = connected.noServer ? SoundFailure::NoDevice : SoundFailure::NotPlaying;
            result.device = "pulse";
            result.detail = connected.detail;
            return nullptr;
        }
    }
    PortAudioSystem::Opened opened = PortAudioSystem::Open(mode);
    result.failure = opened.failure;
    result.device = opened.device;
    result.detail = opened.detail;
    return std::move(opened.system);
}

} // namespace

StreamToneOutput::Opened StreamToneOutput::Open(LatencyMode mode, double startTimeoutSeconds)
{
    const InLibrary opener;
    Opened result;
    std::unique_ptr<SoundSystem> system = OpenSystem(mode, startTimeoutSeconds, result);
    if (!system)
        return result;
    const std::string deviceName = system->DeviceName();
    auto core = std::make_shared<Core>(std::move(system), mode);

    // Some servers accept a stream and then never ask it for audio; find that out now, not mid-sending.
    core->stream = core->OpenStream(mode, result.detail);
    if (!core->stream || !core->Start()) {
        core->Close();
        result.failure = Failure::OpenFailed;
        return result;
    }
    const double start = Now();
    while (core->lastBuffer.load() == 0.0 && Now() - start < startTimeoutSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool playing = core->lastBuffer.load() != 0.0;
    core->Close();
    if (!playing) {
        result.failure = Failure::NotPlaying;
        return result;
    }

    std::unique_ptr<StreamToneOutput> output(new StreamToneOutput());
    output->m_core = core;
    output->m_deviceName = deviceName;
    output->m_mode = mode;
    g_threadsInLibrary.fetch_add(1); // the worker's, given back at the end of Run
    std::thread([core] { core->Run(); }).detach();
    result.output = std::move(output);
    return result;
}

StreamToneOutput::~StreamToneOutput()
{
    if (!m_core)
        return;
    m_core->dropBefore.store(m_core->published.load());
    {
        const std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->quit = true;
    }
    m_core->wake.notify_one();
    std::unique_lock<std::mutex> lock(m_core->mutex);
    // A worker stuck in a server that does not answer keeps its own reference to the core.
    m_core->done.wait_for(lock, kCloseWait, [this] { return m_core->workerDone; });
}

bool StreamToneOutput::ThreadLeftInSoundLibrary()
{
    return g_threadsInLibrary.load() > 0;
}

void StreamToneOutput::SetLatencyMode(LatencyMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_core->mode.store(mode);
    m_core->Wake();
}

void StreamToneOutput::Silence()
{
    if (m_keyDown)
        ToneOff(ClockInstant(m_clock.NowSeconds()));
    m_core->dropBefore.store(m_core->published.load(), std::memory_order_release);
    if (m_core->relaxedShape.load() && m_core->running.load())
        m_core->Cut(m_clock.NowSeconds());
    m_core->Wake();
}

void StreamToneOutput::Queue(std::shared_ptr<const Keying> keying, double fromSeconds, double atSeconds,
                                bool follows, double afterSeconds)
{
    Forget();
    auto piece = std::make_shared<Piece>();
    piece->keying = std::move(keying);
    piece->from = fromSeconds;
    piece->at = atSeconds;
    piece->asked = m_clock.NowSeconds();
    piece->follows = follows;
    piece->after = afterSeconds;
    Core& core = *m_core;
    if (m_stageMaker)
        piece->stage = m_stageMaker(core.rate);
    const std::uint32_t index = core.published.load(std::memory_order_relaxed);
    piece->index = index;
    if (follows && core.relaxedShape.load() && core.running.load()) {
        // What the stream holds is silence past the moment after of the one before: the stream starts
        // again there, from an empty buffer.
        const Piece& before = *m_pieces.back();
        const PieceState state = before.state.load(std::memory_order_acquire);
        const bool passed =
            state == PieceState::Done || state == PieceState::Dropped ||
            before.renderedMoment.load(std::memory_order_acquire) + 2.0 * core.lead / core.rate >=
                afterSeconds;
        if (passed) {
            piece->firstEpoch = core.epoch.load() + 1;
            if (std::isfinite(before.origin.load()))
                core.CutAtMoment(m_pieces.back(), afterSeconds);
            else
                core.Cut(piece->asked);
        }
    }
    core.touched.store(piece->asked, std::memory_order_release);
    if (!follows) {
        core.dropBefore.store(index, std::memory_order_release);
        // In the relaxed shape the device buffer is far ahead of the ear: the stream starts again, from
        // an empty buffer, so that the piece is heard at its instant.
        if (core.relaxedShape.load() && core.running.load()) {
            piece->firstEpoch = core.epoch.load() + 1;
            core.Cut(piece->asked);
        }
    }
    if (index - core.taken.load(std::memory_order_acquire) >= kSlots) {
        // The callback has not passed the pieces before (the stream is not running): this one goes on
        // on the clock.
        piece->state.store(PieceState::Dropped);
        core.failedBefore.store(index + 1);
        m_pieces.push_back(std::move(piece));
        return;
    }
    core.slots[index % kSlots].store(piece.get(), std::memory_order_release);
    m_pieces.push_back(std::move(piece));
    core.published.store(index + 1, std::memory_order_release);
    core.Wake();
}

void StreamToneOutput::Forget()
{
    const std::uint32_t taken = m_core->taken.load(std::memory_order_acquire);
    while (m_pieces.size() > 2 && static_cast<std::int32_t>(m_pieces.front()->index - taken) < 0)
        m_pieces.pop_front();
}

void StreamToneOutput::Play(std::shared_ptr<const Keying> keying, PieceMoment from, ClockInstant at)
{
    Queue(std::move(keying), from.seconds, at.seconds, false, 0.0);
}

void StreamToneOutput::PlayAfter(std::shared_ptr<const Keying> keying, PieceMoment after, ClockInstant at)
{
    Queue(std::move(keying), 0.0, at.seconds, !m_pieces.empty(), after.seconds);
}

void StreamToneOutput::EndPiece(PieceMoment end)
{
    if (m_pieces.empty())
        return;
    EndAt(m_pieces.size() - 1, end.seconds);
    m_core->Wake();
}

void StreamToneOutput::EndAt(std::size_t index, double endSeconds)
{
    Piece& piece = *m_pieces[index];
    if (endSeconds < piece.end.load()) {
        // Sequentially consistent with the callback's taking of the piece: either it sees the end and
        // drops the piece, or the origin it stores is seen here and the stream is cut.
        piece.end.store(endSeconds);
        // In the relaxed shape the stream holds far more than is heard: it stops when the end has been
        // heard, before the rise of a mark meant for after the end (which would sound in part, as a click).
        const double origin = piece.origin.load();
        if (m_core->relaxedShape.load() && m_core->running.load() && std::isfinite(origin) && piece.keying) {
            const double rise = RiseAfter(*piece.keying, endSeconds);
            const double closeBy =
                std::max(endSeconds, rise - Oscillator::kRampSeconds / 2.0 - kEndLatenessSeconds);
            double closeAt = std::min(endSeconds + kCloseMarginSeconds, closeBy);
            if (endSeconds <= piece.from) {
                // None of it is to be heard, yet the device may hold its first rise: the stream stops
                // before that, as soon as what came before it has been heard, not on the eve of the rise.
                closeAt = std::min(closeAt, rise - Oscillator::kRampSeconds / 2.0 - kEndLatenessSeconds);
                const double before = index > 0 ? m_pieces[index - 1]->renderedUntil.load() : kNever;
                if (piece.follows && std::isfinite(before))
                    closeAt = std::min(closeAt, before + kCloseMarginSeconds - piece.after + piece.from);
            }
            m_core->CutAtMoment(m_pieces[index], closeAt);
        }
    }
    // A moment before the start of a piece that follows another ends that one too.
    if (piece.follows && endSeconds < piece.from && index > 0)
        EndAt(index - 1, piece.after + endSeconds);
}

PieceMoment StreamToneOutput::HeardPieceSeconds(ClockInstant now) const
{
    return PieceMoment(m_pieces.empty() ? -kNever : HeardOf(m_pieces.size() - 1, now.seconds));
}

double StreamToneOutput::HeardOf(std::size_t index, double nowSeconds) const
{
    const Piece& piece = *m_pieces[index];
    const double late = piece.lateOrigin.load(std::memory_order_acquire);
    if (std::isfinite(late))
        return piece.from + (nowSeconds - late);
    const double origin = piece.origin.load(std::memory_order_acquire);
    const bool failed = static_cast<std::int32_t>(piece.index - m_core->failedBefore.load()) < 0;
    if (std::isfinite(origin)) {
        // A stream that stopped asking for sound: the sound has stopped, the timing goes on.
        const double last = m_core->lastBuffer.load(std::memory_order_acquire);
        if (failed || (m_core->running.load() && last > 0.0 && nowSeconds - last > kStallSeconds))
            m_soundStopped = true;
        return piece.from + (nowSeconds - origin);
    }
    if (piece.state.load(std::memory_order_acquire) == PieceState::Dropped && !failed)
        return piece.from + std::max(0.0, nowSeconds - std::max(piece.at, piece.asked)); // never to sound
    // One that follows a piece still heard begins where that one reaches its moment after.
    if (piece.follows && index > 0 && !failed) {
        const double before = HeardOf(index - 1, nowSeconds) - piece.after;
        if (before < piece.from)
            return before;
    }
    ClockInstant lateOrigin(kNever);
    const PieceMoment heard =
        HeardBeforeSound(PieceMoment(piece.from), ClockInstant(piece.at), ClockInstant(piece.asked), failed,
                         ClockInstant(nowSeconds), lateOrigin);
    if (std::isfinite(lateOrigin.seconds)) {
        m_soundStopped = true;
        piece.lateOrigin.store(lateOrigin.seconds, std::memory_order_release);
    }
    return heard.seconds;
}

bool StreamToneOutput::PieceSounds() const
{
    if (m_pieces.empty())
        return false;
    const Piece& piece = *m_pieces.back();
    const bool failed = static_cast<std::int32_t>(piece.index - m_core->failedBefore.load()) < 0;
    return std::isfinite(piece.origin.load()) && !failed && !std::isfinite(piece.lateOrigin.load());
}

std::string StreamToneOutput::TakeSoundMessage()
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

void StreamToneOutput::ToneOn(std::uint16_t frequencyHz, ClockInstant at)
{
    const double atSeconds = at.seconds;
    if (IsSilentFrequency(frequencyHz))
        return;
    m_core->keyHz.store(frequencyHz, std::memory_order_relaxed);
    // A re-pitch while down is a press at the new pitch.
    m_core->pressedAt.store(std::max(atSeconds, std::nextafter(m_core->releasedAt.load(), kNever)),
                            std::memory_order_release);
    m_keyDown = true;
    m_keyChanged = m_clock.NowSeconds();
    m_core->touched.store(m_keyChanged, std::memory_order_release);
    m_core->Wake();
}

void StreamToneOutput::ToneOff(ClockInstant at)
{
    const double atSeconds = at.seconds;
    if (!m_keyDown)
        return;
    m_keyDown = false;
    m_core->releasedAt.store(std::max(atSeconds, std::nextafter(m_core->pressedAt.load(), kNever)),
                             std::memory_order_release);
    m_keyChanged = m_clock.NowSeconds();
    m_core->touched.store(m_keyChanged, std::memory_order_release);
    m_core->Wake();
}

int StreamToneOutput::Underruns() const
{
    return m_core->underruns.load(std::memory_order_relaxed);
}

bool StreamToneOutput::Drain(double timeoutSeconds)
{
    const double start = Now();
    for (;;) {
        const double now = Now();
        bool heard = true;
        if (!m_pieces.empty()) {
            const Piece& last = *m_pieces.back();
            const PieceState state = last.state.load(std::memory_order_acquire);
            const bool failed = static_cast<std::int32_t>(last.index - m_core->failedBefore.load()) < 0;
            const bool over = state == PieceState::Done || state == PieceState::Dropped;
            heard = failed || (over && (!std::isfinite(last.origin.load()) ||
                                        HeardOf(m_pieces.size() - 1, now) >=
                                            last.renderedUntil.load() + kCloseMarginSeconds));
        }
        // The key's last edge was taken by a callback and has been heard.
        const double lastEdge = std::max(m_core->pressedAt.load(), m_core->releasedAt.load());
        const bool keyHeard = !m_keyDown && m_core->lastBuffer.load() > m_keyChanged &&
                              !m_core->busy.load() &&
                              now > std::max(m_core->heardUntil.load(), lastEdge) + 0.005;
        if (heard && (keyHeard || !m_core->running.load()))
            return true;
        if (now - start > timeoutSeconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace platform
