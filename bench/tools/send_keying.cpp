// Sends the test pattern "ABC DEF" over and over through the real sound output, for the timing
// benchmark, and writes the keying that the timing model asks for, for analyse_keying to compare the
// recording with.
//
//   send_keying --code 50 --char 50 --seconds 60 --expected FILE [--sent FILE] [--mode M] [--dry-run]
//
// Prints "cpu use" (the process's CPU seconds over the wall seconds of the sending; "cpu use of the
// sending thread" is the part of it that the event loop and the sender take) and "underruns". --mode chooses
// the output's latency mode: relaxed (the default, as Translate > Text sends) or interactive (as typed keys
// sound).
// --sent also writes the keying as it was sent, on the steady clock. With --dry-run only the expected
// keying is written.

#include "KeyingFile.h"
#include "OpenOutput.h"
#include "ToolOptions.h"

#include "engine/CodeEngine.h"
#include "engine/TimingModel.h"
#include "platform/audio/StreamToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/core/TeeToneOutput.h"
#include "platform/core/VirtualClock.h"
#include "platform/qt/QtEventPump.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingToneOutput.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace {

struct Options
{
    engine::CodeAttributes attributes;
    double seconds = 60.0;
    std::string expected;
    std::string sent;
    platform::LatencyMode mode = platform::LatencyMode::Relaxed;
    bool dryRun = false;
};

bool Parse(int argc, char** argv, Options& options)
{
    int codeSpeed = 50;
    int charSpeed = 50;
    std::string mode = "relaxed";
    if (!bench::ParseOptions(argc, argv,
                             {{"--code", &codeSpeed},
                              {"--char", &charSpeed},
                              {"--seconds", &options.seconds},
                              {"--expected", &options.expected},
                              {"--sent", &options.sent},
                              {"--mode", &mode},
                              {"--dry-run", &options.dryRun}}))
        return false;
    if (mode != "relaxed" && mode != "interactive")
        return false;
    options.mode = mode == "relaxed" ? platform::LatencyMode::Relaxed : platform::LatencyMode::Interactive;
    const std::optional<engine::CodeAttributes> attributes = bench::AttributesForSpeeds(codeSpeed, charSpeed);
    if (!attributes)
        return false;
    options.attributes = *attributes;
    return !options.expected.empty();
}

// The benchmark's text: the pattern, a word gap, the pattern again, and so on; each pattern a piece of
// its own, handed over as soon as the one before plays, as keys typed ahead are.
void SendPatterns(engine::CodeEngine& code, int repetitions)
{
    int sent = 0;
    code.SoundInTurn(
        [&]() -> std::function<void(engine::CodeEngine&)> {
            if (sent == repetitions)
                return {};
            const bool gap = sent++ > 0;
            return [gap](engine::CodeEngine& engine) {
                if (gap)
                    engine.WordGap();
                engine.SendTestPatternElements();
            };
        },
        [] {}, [] { return false; });
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --code WPM --char WPM --seconds S --expected FILE [--sent FILE] "
                     "[--mode relaxed|interactive] [--dry-run]\n",
                     argv[0]);
        return 2;
    }
    engine::CodeAttributes attributes = options.attributes;

    // The timing model: the same sending on a virtual clock.
    platform::VirtualClock virtualClock;
    platform::FakeEventPump virtualPump(virtualClock);
    platform::RecordingToneOutput model;
    engine::CodeEngine modelCode(virtualClock, virtualPump, model, attributes);
    const double start = virtualClock.NowSeconds();
    modelCode.SendTestPattern();
    const double patternSeconds =
        virtualClock.NowSeconds() - start + engine::ScaledDuration(attributes, attributes.PauseBetweenWords) / 1000.0;
    const int repetitions = std::max(1, static_cast<int>(std::ceil(options.seconds / patternSeconds)));
    model.Clear();
    SendPatterns(modelCode, repetitions);
    if (!bench::WriteKeying(options.expected, model.Events())) {
        std::fprintf(stderr, "could not write %s\n", options.expected.c_str());
        return 1;
    }
    if (options.dryRun)
        return 0;

    QCoreApplication app(argc, argv);
    const std::unique_ptr<platform::StreamToneOutput> output = bench::OpenOutput(options.mode);
    if (!output)
        return 1;
    platform::SteadyClock clock;
    platform::QtEventPump pump(clock);
    platform::RecordingToneOutput sent;
    platform::TeeToneOutput tee(*output, sent);
    engine::CodeEngine code(clock, pump, tee, attributes);

    const double cpuBefore = bench::CpuSeconds();
    const double threadBefore = bench::CpuSeconds(RUSAGE_THREAD);
    const double wallBefore = clock.NowSeconds();
    SendPatterns(code, repetitions);
    const double thread = bench::CpuSeconds(RUSAGE_THREAD) - threadBefore;
    output->Drain(3.0);
    const double cpu = bench::CpuSeconds() - cpuBefore;
    const double wall = clock.NowSeconds() - wallBefore;

    if (!options.sent.empty() && !bench::WriteKeying(options.sent, sent.Events())) {
        std::fprintf(stderr, "could not write %s\n", options.sent.c_str());
        return 1;
    }
    std::printf("sending time: %.1f s\n", wall);
    std::printf("cpu use: %.2f %%\n", 100.0 * cpu / wall);
    std::printf("cpu use of the sending thread: %.2f %%\n", 100.0 * thread / wall);
    std::printf("underruns: %d\n", output->Underruns());
    return 0;
}
