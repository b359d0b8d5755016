// Presses Pause and then Start of the program's main window through the X server, at random moments,
// and writes the steady-clock time of each press, for analyse_pauses to compare with the sound that the
// sound server's monitor recorded.
//
//   press_x --cycles 50 --seed 7 --times FILE [--click PAUSE_X,PAUSE_Y,START_X,START_Y]
//           [--run 0.2,0.8] [--hold 0.8]
//   press_x --cycles 200 --seed 7 --times FILE --type KEYS [--run 0.25,0.33]
//
// Each cycle lets the sending run for a random time between the two --run seconds, presses Pause (Alt+P,
// or a click of the left button at PAUSE_X,PAUSE_Y on the screen), waits --hold seconds, and presses
// Start (Alt+S, or a click at START_X,START_Y). The events go through one xdotool process reading its
// commands from a pipe, so that a press is on its way to the X server within a millisecond of the time
// written for it: the time is read just before the command is written to the pipe. TIMES gets one line a
// press, "pause T" or "start T". With --type, each cycle waits a random --run time and types the next
// key of KEYS (over and over) instead, and TIMES gets the time of each key alone, a line each, for
// analyse_key_latency. The clock is platform::SteadyClock, record_monitor's time base
// (CLOCK_MONOTONIC; checked at the start).

#include "ToolOptions.h"
#include "XdotoolPipe.h"

#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <random>
#include <string>
#include <thread>

namespace {

void SleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace

int main(int argc, char** argv)
{
    int cycles = 0;
    int seed = 1;
    double hold = 0.8;
    std::string times;
    std::string click;
    std::string run = "0.2,0.8";
    std::string typed;
    if (!bench::ParseOptions(argc, argv,
                             {{"--cycles", &cycles},
                              {"--seed", &seed},
                              {"--run", &run},
                              {"--hold", &hold},
                              {"--times", &times},
                              {"--click", &click},
                              {"--type", &typed}}) ||
        cycles <= 0 || times.empty()) {
        std::fprintf(stderr,
                     "usage: %s --cycles N --seed S --times FILE [--click PX,PY,SX,SY | --type KEYS] "
                     "[--run MIN,MAX] [--hold S]\n",
                     argv[0]);
        return 2;
    }
    const std::optional<bench::SecondsRange> runRange = bench::ParseSecondsRange(run);
    if (!runRange) {
        std::fprintf(stderr, "--run wants MIN,MAX seconds\n");
        return 2;
    }
    int pauseX = 0;
    int pauseY = 0;
    int startX = 0;
    int startY = 0;
    const bool clicking = !click.empty();
    if (clicking && std::sscanf(click.c_str(), "%d,%d,%d,%d", &pauseX, &pauseY, &startX, &startY) != 4) {
        std::fprintf(stderr, "--click wants PAUSE_X,PAUSE_Y,START_X,START_Y\n");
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
    auto send = [&xdotool](const std::string& command) { return xdotool.Send(command); };

    const platform::SteadyClock clock;
    std::ofstream out(times);
    out << std::setprecision(17);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_real_distribution<double> running(runRange->least, runRange->most);
    bool ok = true;
    for (int i = 0; i < cycles && ok && !typed.empty(); ++i) {
        SleepSeconds(running(random));
        const char key = typed[static_cast<std::size_t>(i) % typed.size()];
        const double at = clock.NowSeconds();
        ok = send(std::string("key --delay 0 ") + key);
        out << at << '\n';
    }
    for (int i = 0; i < cycles && ok && typed.empty(); ++i) {
        for (const bool pausing : {true, false}) {
            SleepSeconds(pausing ? running(random) : hold);
            std::string press = pausing ? "key --delay 0 alt+p" : "key --delay 0 alt+s";
            if (clicking) {
                // The pointer goes there first, so that the timed event is the click alone.
                ok = ok && send("mousemove " + std::to_string(pausing ? pauseX : startX) + " " +
                                std::to_string(pausing ? pauseY : startY));
                SleepSeconds(0.05);
                press = "click 1";
            }
            const double at = clock.NowSeconds();
            ok = ok && send(press);
            out << (pausing ? "pause " : "start ") << at << '\n';
        }
    }
    // The sound that the last Start brings, before the recording ends.
    SleepSeconds(runRange->most);
    if (!xdotool.Finish() || !ok) {
        std::fprintf(stderr, "xdotool failed\n");
        return 1;
    }
    return out ? 0 : 1;
}
