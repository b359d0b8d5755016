#include "platform/audio/PortAudioToneOutput.h"

#include "platform/audio/QuietAudioLibraries.h"

#include <portaudio.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {

constexpr std::uint32_t kOverflowSet = 1u << 31;
constexpr std::uint32_t kOverflowOn = 1u << 16;
// The device latency asked of PortAudio. Below about 10 ms a sound server's stream runs dry now and then,
// and each time a gap is heard and all later sound comes later.
constexpr double kSuggestedLatencySeconds = 0.010;
// What the scheduling latency allows, on top of one buffer and half an edge, for the sender's event loop
// handing an event over late and for the stream asking for a buffer early.
constexpr double kSenderLatenessSeconds = 0.003;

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

} // namespace

struct StreamCallbacks
{
    static int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags flags, void* self)
    {
        auto* tone = static_cast<PortAudioToneOutput*>(self);
        if ((flags & paOutputUnderflow) != 0)
            tone->m_underruns.fetch_add(1, std::memory_order_relaxed);
        return tone->Render(static_cast<float*>(output), frames);
    }
};

PortAudioToneOutput::PortAudioToneOutput(double sampleRateHz, double latencySeconds)
    : m_latencySeconds(latencySeconds), m_scheduler(sampleRateHz, latencySeconds)
{}

PortAudioToneOutput::Opened PortAudioToneOutput::Open(double startTimeoutSeconds)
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

    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = 1;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = kSuggestedLatencySeconds;
    double rate = kSampleRateHz;
    if (Pa_IsFormatSupported(nullptr, &parameters, rate) != paFormatIsSupported)
        rate = info->defaultSampleRate;

    // An event that just missed a buffer waits for the next one, and its edge starts half an edge early.
    const double latency = static_cast<double>(kFramesPerBuffer) / rate + Oscillator::kRampSeconds / 2.0 +
                           kSenderLatenessSeconds;
    std::unique_ptr<PortAudioToneOutput> output(new PortAudioToneOutput(rate, latency));
    output->m_initialised = true;
    output->m_deviceName = info->name;
    PaStream* stream = nullptr;
    error = Pa_OpenStream(&stream, nullptr, &parameters, rate, kFramesPerBuffer, paNoFlag,
                          &StreamCallbacks::Callback, output.get());
    if (error != paNoError) {
        result.failure = Failure::OpenFailed;
        result.detail = Pa_GetErrorText(error);
        return result;
    }
    output->m_stream = stream;
    error = Pa_StartStream(stream);
    if (error != paNoError) {
        result.failure = Failure::OpenFailed;
        result.detail = Pa_GetErrorText(error);
        return result;
    }

    // Some servers accept a stream and then never ask it for audio; find that out now, not mid-sending.
    const auto start = std::chrono::steady_clock::now();
    while (!output->m_settled.load(std::memory_order_acquire)) {
        const bool running = output->m_buffers.load(std::memory_order_acquire) > 0;
        if (SecondsSince(start) > (running ? startTimeoutSeconds : startTimeoutSeconds / 2.0)) {
            if (running)
                break; // it plays, only not yet steadily: good enough
            result.failure = Failure::NotPlaying;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    output->m_playing = true;
    result.output = std::move(output);
    return result;
}

PortAudioToneOutput::~PortAudioToneOutput()
{
    if (m_stream != nullptr) {
        if (m_playing) {
            // Let the last element end on time and with its falling edge, rather than cut it off.
            Drain(0.5);
            ToneOff(m_clock.NowSeconds());
            Drain(0.1);
            Pa_StopStream(AsStream(m_stream));
        } else {
            Pa_AbortStream(AsStream(m_stream)); // it may never have run: do not wait for it
        }
        Pa_CloseStream(AsStream(m_stream));
    }
    if (m_initialised)
        Pa_Terminate();
}

void PortAudioToneOutput::Send(const KeyingEvent& event)
{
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
    if (frequencyHz <= 18)
        return;
    Send({true, frequencyHz, atSeconds});
}

void PortAudioToneOutput::ToneOff(double atSeconds)
{
    Send({false, 0, atSeconds});
}

bool PortAudioToneOutput::Drain(double timeoutSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (SecondsSince(start) <= timeoutSeconds) {
        if (m_events.Empty() && m_overflow.load(std::memory_order_acquire) == 0) {
            // Two more buffers: the second began after the queue was seen empty, so its idle flag counts.
            const std::uint64_t seen = m_buffers.load(std::memory_order_acquire);
            while (m_buffers.load(std::memory_order_acquire) < seen + 2 &&
                   SecondsSince(start) <= timeoutSeconds)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (m_idle.load(std::memory_order_acquire) && m_events.Empty())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int PortAudioToneOutput::Render(float* out, unsigned long frames) noexcept
{
    const double now = m_clock.NowSeconds();
    m_scheduler.BeginBuffer(now);
    bool drained = true;
    for (const KeyingEvent* event = m_events.Front(); event != nullptr; event = m_events.Front()) {
        if (!m_scheduler.Place(*event)) {
            drained = false; // the synthesiser is full: the rest waits for the next buffer
            break;
        }
        m_events.Pop();
    }
    if (drained) {
        const std::uint32_t latest = m_overflow.exchange(0, std::memory_order_acq_rel);
        if (latest != 0)
            m_scheduler.Place(
                {(latest & kOverflowOn) != 0, static_cast<std::uint16_t>(latest & 0xFFFFu), now});
    }
    m_scheduler.Render(out, frames);
    m_idle.store(drained && m_scheduler.Idle(), std::memory_order_release);
    m_settled.store(m_scheduler.Settled(), std::memory_order_release);
    m_restarts.store(m_scheduler.Restarts(), std::memory_order_relaxed);
    m_buffers.fetch_add(1, std::memory_order_release);
    return paContinue;
}

} // namespace platform
