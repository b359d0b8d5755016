// Keys a straight key on the keyboard through the X server: presses and lets go of one key (Left Ctrl by
// default) at random moments, and writes the steady-clock time of each press and release, for
// analyse_key_edges to compare with the sidetone that the sound server's monitor recorded.
//
//   press_key_x --presses 40 --seed 3 --times FILE [--key Control_L] [--gap 0.3,0.6] [--hold 0.05,0.3]
//
// Each press follows a silence of a random length between the two --gap seconds and is held for a random
// length between the two --hold seconds. TIMES gets one line an event, "down T" or "up T", the time read
// just before the command goes to xdotool. The clock is platform::SteadyClock, record_monitor's time base.

#include "ToolOptions.h"
#include "XdotoolPipe.h"

#include "platform/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <random>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    int presses = 0;
    int seed = 1;
    std::string times;
    std::string key = "Control_L";
    std::string gap = "0.3,0.6";
    std::string hold = "0.05,0.3";
    if (!bench::ParseOptions(argc, argv,
                             {{"--presses", &presses},
                              {"--seed", &seed},
                              {"--times", &times},
                              {"--key", &key},
                              {"--gap", &gap},
                              {"--hold", &hold}}) ||
        presses <= 0 || times.empty()) {
        std::fprintf(stderr,
                     "usage: %s --presses N --seed S --times FILE [--key KEYSYM] [--gap MIN,MAX] "
                     "[--hold MIN,MAX]\n",
                     argv[0]);
        return 2;
    }
    const std::optional<bench::SecondsRange> gapRange = bench::ParseSecondsRange(gap);
    const std::optional<bench::SecondsRange> holdRange = bench::ParseSecondsRange(hold);
    if (!gapRange || !holdRange) {
        std::fprintf(stderr, "--gap and --hold want MIN,MAX seconds\n");
        return 2;
    }
    if (!bench::SteadyClockIsMonotonic()) {
        std::fprintf(stderr,
                     "the steady clock is not CLOCK_MONOTONIC: the times would not match the recording\n");
        return 1;
    }
    bench::XdotoolPipe xdotool;
    if (!xdotool.Start())
        return 1;
    const platform::SteadyClock clock;
    std::ofstream out(times);
    out << std::setprecision(17);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_real_distribution<double> gaps(gapRange->least, gapRange->most);
    std::uniform_real_distribution<double> holds(holdRange->least, holdRange->most);
    bool ok = true;
    for (int i = 0; i < presses && ok; ++i) {
        std::this_thread::sleep_for(std::chrono::duration<double>(gaps(random)));
        double at = clock.NowSeconds();
        ok = xdotool.Send("keydown " + key);
        out << "down " << at << '\n';
        std::this_thread::sleep_for(std::chrono::duration<double>(holds(random)));
        at = clock.NowSeconds();
        ok = ok && xdotool.Send("keyup " + key);
        out << "up " << at << '\n';
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(gapRange->most));
    if (!xdotool.Finish() || !ok) {
        std::fprintf(stderr, "xdotool failed\n");
        return 1;
    }
    return out ? 0 : 1;
}
