// Plays short pieces through the real sound output, each asked for at a moment of its own, for the
// sending benchmark: a 100 ms tone every second, due 200 ms after it is asked for (as a character
// panel's sign after its 200 ms), and writes each due moment on the steady clock, for
// analyse_key_latency to compare with the recording. Prints what the output said it heard when.
// With --live, a live key instead (platform::LiveKey, the output in its interactive mode, as sending
// practice keys it): pressed at a random moment every 250 to 330 ms, held for 60 to 140 ms, each press's
// instant written for analyse_key_latency, so that the key's event to its tone is measured from the sound.
//
//   play_pieces --pieces 10 [--ahead SECONDS] [--live 1] --due-times FILE      (ahead: 0.2 unless given)

#include "platform/audio/StreamToneOutput.h"
#include "platform/core/Clock.h"
#include "platform/core/LiveKey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <random>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    int pieces = 10;
    double ahead = 0.2;
    std::string dueTimes;
    bool live = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--pieces")
            pieces = std::atoi(argv[i + 1]);
        else if (arg == "--ahead")
            ahead = std::atof(argv[i + 1]);
        else if (arg == "--due-times")
            dueTimes = argv[i + 1];
        else if (arg == "--live")
            live = std::atoi(argv[i + 1]) != 0;
    }
    if (pieces <= 0 || dueTimes.empty()) {
        std::fprintf(stderr, "usage: %s --pieces N [--ahead S] [--live 1] --due-times FILE\n", argv[0]);
        return 2;
    }
    platform::StreamToneOutput::Opened opened = platform::StreamToneOutput::Open(
        live ? platform::LatencyMode::Interactive : platform::LatencyMode::Relaxed);
    if (!opened.output) {
        std::fprintf(stderr, "no sound output: %s\n", opened.detail.c_str());
        return 1;
    }
    platform::StreamToneOutput& output = *opened.output;
    const platform::SteadyClock clock;
    std::ofstream times(dueTimes);
    times << std::setprecision(17);
    if (live) {
        // The session's stream is ready before the first press, as in a practice window.
        output.SetLatencyMode(platform::LatencyMode::Interactive);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        platform::LiveKey key(output, 600);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> gap(0.250, 0.330);
        std::uniform_real_distribution<double> hold(0.060, 0.140);
        for (int i = 0; i < pieces; ++i) {
            std::this_thread::sleep_for(std::chrono::duration<double>(gap(random)));
            const double pressed = clock.NowSeconds();
            key.Press(platform::ClockInstant(pressed));
            times << pressed << '\n';
            std::this_thread::sleep_for(std::chrono::duration<double>(hold(random)));
            key.Release(platform::ClockInstant(clock.NowSeconds()));
        }
        output.Drain(2.0);
        return 0;
    }
    auto tone = std::make_shared<const platform::Keying>(platform::Keying{{true, 600, 0.0}, {false, 0, 0.1}});
    double worst = 0.0;
    for (int i = 0; i < pieces; ++i) {
        const double due = clock.NowSeconds() + ahead;
        output.Play(tone, platform::PieceMoment(0.0), platform::ClockInstant(due));
        times << due << '\n';
        // What the output believes: the moment it says the piece's start is heard.
        double heardAt = 0.0;
        while (clock.NowSeconds() < due + 0.5) {
            const double now = clock.NowSeconds();
            if (heardAt == 0.0 && output.HeardPieceSeconds(platform::ClockInstant(now)).seconds >= 0.0)
                heardAt = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worst = std::max(worst, std::abs(heardAt - due));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    output.Drain(2.0);
    std::printf("output's own largest start error: %.1f ms\n", 1000.0 * worst);
    return 0;
}
