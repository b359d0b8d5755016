#include "platform/audio/PortAudioToneOutput.h"

#include "platform/audio/QuietAudioLibraries.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace platform {
namespace {

constexpr std::uint32_t kOverflowSet = 1u << 31;
constexpr std::uint32_t kOverflowOn = 1u << 16;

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

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

} // namespace

PortAudioToneOutput::StreamShape PortAudioToneOutput::ShapeOf(LatencyMode mode)
{
    switch (mode) {
    case LatencyMode::Interactive:
        // Periods of 5 ms (two callbacks), a device buffer of 15 ms: a key sounds about 26 ms after it
        // is pressed. Below about 10 ms of suggested latency a sound server's stream runs dry now and
        // then, and each time a gap is heard and all later sound comes later.
        return {120, 0.010, 0.003};
    case LatencyMode::Relaxed:
        // Periods of 200 ms, a device buffer of 600 ms: text sounds about 0.65 s after it is sent, and
        // the chain wakes up 5 times a second instead of 200. In the timing benchmark the sending
        // process then takes 0.44 % of a core, half of it for its own event loop; with 150 ms periods
        // 0.48 %, with 100 ms 0.53 %. The slack lets the server change its own latency by a few tens
        // of milliseconds without an event coming too late.
        return {9600, 0.200, 0.030};
    }
    return {120, 0.010, 0.003};
}

struct StreamCallbacks
{
    static int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                        PaStreamCallbackFlags flags, void* self)
    {
        auto* tone = static_cast<PortAudioToneOutput*>(self);
        if ((flags & paOutputUnderflow) != 0)
            tone->m_underruns.fetch_add(1, std::memory_order_relaxed);
        const double delay = (time != nullptr && time->outputBufferDacTime > time->currentTime)
                                 ? time->outputBufferDacTime - time->currentTime
                                 : 0.0;
        return tone->Render(static_cast<float*>(output), frames, delay);
    }
};

PortAudioToneOutput::Opened PortAudioToneOutput::Open(LatencyMode mode, double startTimeoutSeconds)
{
    QuietAudioLibraries();
    Opened result;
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

    std::unique_ptr<PortAudioToneOutput> output(new PortAudioToneOutput());
    output->m_initialised = true;
    output->m_deviceName = info->name;
    output->m_device = device;
    output->m_mode = mode;
    const PaStreamParameters probe = ParametersFor(device, ShapeOf(mode).suggestedLatencySeconds);
    if (Pa_IsFormatSupported(nullptr, &probe, kSampleRateHz) != paFormatIsSupported)
        output->m_rate = info->defaultSampleRate;
    if (!output->StartStream(startTimeoutSeconds, result.failure, result.detail))
        return result;
    result.output = std::move(output);
    return result;
}

bool PortAudioToneOutput::StartStream(double settleSeconds, Failure& failure, std::string& detail)
{
    const StreamShape shape = ShapeOf(m_mode);
    const auto frames = static_cast<unsigned long>(
        std::max(1.0, std::round(static_cast<double>(shape.framesPerCallback) * m_rate / kSampleRateHz)));
    // An event that just missed a callback waits for the next one, and its edge starts half an edge early.
    m_latencySeconds =
        static_cast<double>(frames) / m_rate + Oscillator::kRampSeconds / 2.0 + shape.slackSeconds;
    // Nothing runs on the audio side now: the new stream's thread takes all this over when it starts.
    m_scheduler = std::make_unique<ToneScheduler>(m_rate, m_latencySeconds, m_mode);
    m_buffers.store(0, std::memory_order_relaxed);
    m_idle.store(true, std::memory_order_relaxed);
    m_settled.store(false, std::memory_order_relaxed);
    m_restarts.store(0, std::memory_order_relaxed);
    m_keyToTone.store(0.0, std::memory_order_relaxed);

    const PaStreamParameters parameters = ParametersFor(m_device, shape.suggestedLatencySeconds);
    PaStream* stream = nullptr;
    PaError error = Pa_OpenStream(&stream, nullptr, &parameters, m_rate, frames, paNoFlag,
                                  &StreamCallbacks::Callback, this);
    if (error != paNoError) {
        failure = Failure::OpenFailed;
        detail = Pa_GetErrorText(error);
        return false;
    }
    m_stream = stream;
    const PaStreamInfo* info = Pa_GetStreamInfo(stream);
    m_deviceBufferSeconds = info != nullptr ? info->outputLatency : shape.suggestedLatencySeconds;
    error = Pa_StartStream(stream);
    if (error != paNoError) {
        failure = Failure::OpenFailed;
        detail = Pa_GetErrorText(error);
        AbortStream();
        return false;
    }
    m_playing = true;

    // Some servers accept a stream and then never ask it for audio; find that out now, not mid-sending.
    const auto start = std::chrono::steady_clock::now();
    while (settleSeconds > 0.0 && !m_settled.load(std::memory_order_acquire)) {
        const bool running = m_buffers.load(std::memory_order_acquire) > 0;
        if (SecondsSince(start) > (running ? settleSeconds : settleSeconds / 2.0)) {
            if (running)
                break; // it plays, only not yet steadily: good enough
            failure = Failure::NotPlaying;
            AbortStream();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void PortAudioToneOutput::AbortStream()
{
    if (m_stream == nullptr)
        return;
    Pa_AbortStream(AsStream(m_stream));
    Pa_CloseStream(AsStream(m_stream));
    m_stream = nullptr;
    m_playing = false;
    // No audio thread now: what it had not taken is dropped with the rest.
    while (m_events.Front() != nullptr)
        m_events.Pop();
    m_overflow.store(0, std::memory_order_relaxed);
    m_toneOn = false;
    m_restartsBefore += m_restarts.load(std::memory_order_relaxed);
    m_restarts.store(0, std::memory_order_relaxed);
}

void PortAudioToneOutput::EndStream(double timeoutSeconds)
{
    if (m_playing) {
        // The last element ends on time and with its falling edge, rather than being cut off.
        ToneOff(std::max(m_lastInstant, m_clock.NowSeconds()));
        Drain(timeoutSeconds);
    }
    AbortStream();
}

PortAudioToneOutput::~PortAudioToneOutput()
{
    EndStream(1.0);
    if (m_initialised)
        Pa_Terminate();
}

void PortAudioToneOutput::SetLatencyMode(LatencyMode mode)
{
    if (mode == m_mode)
        return;
    const LatencyMode before = m_mode;
    const bool playing = m_playing;
    EndStream(1.0);
    m_mode = mode;
    if (!playing)
        return;
    Failure failure = Failure::None;
    std::string detail;
    if (StartStream(1.0, failure, detail))
        return;
    m_mode = before;
    (void)StartStream(1.0, failure, detail);
}

void PortAudioToneOutput::Silence()
{
    if (!m_playing)
        return;
    AbortStream();
    Failure failure = Failure::None;
    std::string detail;
    (void)StartStream(0.0, failure, detail);
}

void PortAudioToneOutput::Send(const KeyingEvent& event)
{
    if (!m_playing)
        return;
    m_lastInstant = std::max(m_lastInstant, event.atSeconds);
    const std::uint32_t state = kOverflowSet | (event.on ? kOverflowOn : 0u) | event.frequencyHz;
    if (m_overflow.load(std::memory_order_acquire) != 0) {
        m_overflow.store(state, std::memory_order_release);
        return;
    }
    if (!m_events.TryPush(event))
        m_overflow.store(state, std::memory_order_release);
}

void PortAudioToneOutput::ToneOn(std::uint16_t frequencyHz, double atSeconds)
{
    if (IsSilentFrequency(frequencyHz))
        return;
    m_toneOn = true;
    Send({true, frequencyHz, atSeconds});
}

void PortAudioToneOutput::ToneOff(double atSeconds)
{
    // An off while off changes nothing, and must not make Drain wait for it.
    if (!m_toneOn)
        return;
    m_toneOn = false;
    Send({false, 0, atSeconds});
}

double PortAudioToneOutput::KeyToToneSeconds() const
{
    const double reported = m_keyToTone.load(std::memory_order_relaxed);
    // PortAudio's figure leaves out a period and the server's own latency: twice it is on the safe side.
    return reported > 0.0 ? reported : m_latencySeconds + 2.0 * m_deviceBufferSeconds;
}

bool PortAudioToneOutput::Drain(double timeoutSeconds)
{
    if (!m_playing)
        return true;
    const auto start = std::chrono::steady_clock::now();
    bool rendered = false;
    while (!rendered && SecondsSince(start) <= timeoutSeconds) {
        if (m_events.Empty() && m_overflow.load(std::memory_order_acquire) == 0) {
            // Two more buffers: the second began after the queue was seen empty, so its idle flag counts.
            const std::uint64_t seen = m_buffers.load(std::memory_order_acquire);
            while (m_buffers.load(std::memory_order_acquire) < seen + 2 &&
                   SecondsSince(start) <= timeoutSeconds)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rendered = m_idle.load(std::memory_order_acquire) && m_events.Empty();
        }
        if (!rendered)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!rendered)
        return false;
    // Rendered is not yet heard: the device still holds the end of it.
    const double heard = m_lastInstant + KeyToToneSeconds() + Oscillator::kRampSeconds;
    while (m_clock.NowSeconds() < heard) {
        if (SecondsSince(start) > timeoutSeconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

int PortAudioToneOutput::Render(float* out, unsigned long frames, double deviceDelaySeconds) noexcept
{
    ToneScheduler& scheduler = *m_scheduler;
    const double now = m_clock.NowSeconds();
    const auto firstSample = static_cast<double>(scheduler.Synthesiser().NextSample());
    scheduler.BeginBuffer(now);
    bool drained = true;
    for (const KeyingEvent* event = m_events.Front(); event != nullptr; event = m_events.Front()) {
        if (!scheduler.Place(*event)) {
            drained = false; // the synthesiser is full: the rest waits for the next buffer
            break;
        }
        m_events.Pop();
    }
    if (drained) {
        const std::uint32_t latest = m_overflow.exchange(0, std::memory_order_acq_rel);
        if (latest != 0)
            scheduler.Place({(latest & kOverflowOn) != 0, static_cast<std::uint16_t>(latest & 0xFFFFu), now});
    }
    scheduler.Render(out, frames);
    if (scheduler.Settled() && deviceDelaySeconds > 0.0) {
        // This buffer's first sample sounds deviceDelay from now; the instant it stands for is the one
        // the mapping puts on it.
        const double instant = firstSample / m_rate + scheduler.MappingOffset() - m_latencySeconds;
        m_keyToTone.store(now + deviceDelaySeconds - instant, std::memory_order_relaxed);
    }
    m_idle.store(drained && scheduler.Idle(), std::memory_order_release);
    m_settled.store(scheduler.Settled(), std::memory_order_release);
    m_restarts.store(scheduler.Restarts(), std::memory_order_relaxed);
    m_buffers.fetch_add(1, std::memory_order_release);
    return paContinue;
}

} // namespace platform
