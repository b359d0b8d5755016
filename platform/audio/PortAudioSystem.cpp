#include "platform/audio/PortAudioSystem.h"

#include "platform/audio/QuietAudioLibraries.h"

#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

constexpr double kWantedRateHz = 48000.0;

/// PortAudio's start and end (Pa_Initialize, Pa_Terminate) and its streams' opening and closing are
/// program-wide: an output that opens while the worker of one before it still ends must wait for it.
/// Never destroyed: a thread left stuck in the sound library at exit may still hold it.
std::mutex& LibraryLock()
{
    static auto* lock = new std::mutex;
    return *lock;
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

unsigned long FramesOf(const StreamShape& shape, double rate)
{
    return static_cast<unsigned long>(
        std::max(1.0, std::round(static_cast<double>(shape.framesPerCallback) * rate / kWantedRateHz)));
}

double DacDelay(const PaStreamCallbackTimeInfo* time)
{
    return (time != nullptr && time->outputBufferDacTime > time->currentTime)
               ? time->outputBufferDacTime - time->currentTime
               : 0.0;
}

int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
             PaStreamCallbackFlags flags, void* self)
{
    auto* client = static_cast<StreamClient*>(self);
    if ((flags & paOutputUnderflow) != 0)
        client->Underflow();
    client->Render(static_cast<float*>(output), frames, DacDelay(time));
    return paContinue;
}

class PortAudioStream final : public SoundStream
{
public:
    explicit PortAudioStream(PaStream* stream) : m_stream(stream) {}
    ~PortAudioStream() override
    {
        Stop();
        const std::lock_guard<std::mutex> library(LibraryLock());
        Pa_CloseStream(m_stream);
    }
    PortAudioStream(const PortAudioStream&) = delete;
    PortAudioStream& operator=(const PortAudioStream&) = delete;

    bool Start() override
    {
        m_running = Pa_StartStream(m_stream) == paNoError;
        return m_running;
    }
    void Stop() override
    {
        if (m_running)
            Pa_AbortStream(m_stream);
        m_running = false;
    }

private:
    PaStream* m_stream;
    bool m_running = false;
};

} // namespace

PortAudioSystem::Opened PortAudioSystem::Open(LatencyMode mode)
{
    QuietAudioLibraries();
    Opened result;
    const std::lock_guard<std::mutex> library(LibraryLock());
    const PaError error = Pa_Initialize();
    if (error != paNoError) {
        result.failure = SoundFailure::NoSoundSystem;
        result.detail = Pa_GetErrorText(error);
        Pa_Terminate();
        return result;
    }
    const PaDeviceIndex device = ChooseDevice();
    if (device == paNoDevice) {
        result.failure = SoundFailure::NoDevice;
        Pa_Terminate();
        return result;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    result.device = info->name;
    double rate = kWantedRateHz;
    std::unique_ptr<PortAudioSystem> system(new PortAudioSystem(device, info->name, rate));
    const PaStreamParameters probe = ParametersFor(device, system->ShapeOf(mode).latencySeconds);
    if (Pa_IsFormatSupported(nullptr, &probe, kWantedRateHz) != paFormatIsSupported)
        system->m_rate = info->defaultSampleRate;
    result.system = std::move(system);
    return result;
}

PortAudioSystem::~PortAudioSystem()
{
    const std::lock_guard<std::mutex> library(LibraryLock());
    Pa_Terminate();
}

StreamShape PortAudioSystem::ShapeOf(LatencyMode mode) const
{
    // PortAudio's ALSA host makes the device period a whole number of callbacks near a quarter of (the
    // latency + a callback), and the device buffer the latency plus a period; the sound server's ALSA
    // plugin wants at least three periods. Two callbacks come as one device period, so a key edge may
    // wait that long for the one after it.
    switch (mode) {
    case LatencyMode::Interactive:
        // Periods of 5 ms (two callbacks), a device buffer of 15 ms. Below about 10 ms of suggested
        // latency a sound server's stream runs dry now and then, and each time a gap is heard.
        return {120, 0.010, 2.0 * 120 / kWantedRateHz};
    case LatencyMode::Relaxed:
        // Periods of 200 ms, a device buffer of three: the chain wakes up 5 times a second instead of
        // 200 (at 100 ms periods the chain cost a Translate > Text at 50 wpm about 0.12 % of a core more).
        // Pieces are rendered ahead, so this costs them no delay; sound that must not be heard is dropped
        // by stopping the stream. A stream fills its whole buffer at its start, as fast as it can, so the
        // key's edges there wait as long as the buffer too.
        return {9600, 0.200, 2.0 * 9600 / kWantedRateHz + 0.200};
    }
    return {120, 0.010, 2.0 * 120 / kWantedRateHz};
}

std::unique_ptr<SoundStream> PortAudioSystem::OpenStream(LatencyMode mode, StreamClient& client,
                                                         std::string& detail)
{
    const StreamShape shape = ShapeOf(mode);
    const PaStreamParameters parameters = ParametersFor(m_device, shape.latencySeconds);
    PaStream* opened = nullptr;
    PaError error = paNoError;
    {
        const std::lock_guard<std::mutex> library(LibraryLock());
        error = Pa_OpenStream(&opened, nullptr, &parameters, m_rate, FramesOf(shape, m_rate), paNoFlag,
                              &Callback, &client);
    }
    if (error != paNoError) {
        detail = Pa_GetErrorText(error);
        return nullptr;
    }
    return std::make_unique<PortAudioStream>(opened);
}

} // namespace platform
