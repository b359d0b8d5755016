// Writes the raw recording that parec pipes in (signed 16-bit mono at 48 kHz) to a file, and notes on the
// steady clock when the recording's first sample was heard, so that a sound in the recording can be
// compared with the moment of a key press in another process.
//
//   parec ... --raw | record_monitor RECORDING TIMEBASE
//
// Sample n of the recording was heard at most at the moment it arrived here, so its time is at most
// arrival - (samples after it in that read) / rate. The earliest such bound over all reads is written
// to TIMEBASE, in seconds: a recording time t then stands for the steady-clock time TIMEBASE + t, late
// by at most the pipe's quickest delivery, which makes a measured latency an upper bound.

#include "platform/core/Clock.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <limits>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: parec ... | %s RECORDING TIMEBASE\n", argv[0]);
        return 2;
    }
    constexpr double kSampleRateHz = 48000.0;
    std::ofstream recording(argv[1], std::ios::binary);
    const platform::SteadyClock clock;
    std::vector<char> buffer(4096);
    long long bytes = 0;
    double origin = std::numeric_limits<double>::infinity();
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        const double arrived = clock.NowSeconds();
        recording.write(buffer.data(), got);
        bytes += got;
        origin = std::min(origin, arrived - static_cast<double>(bytes / 2) / kSampleRateHz);
    }
    std::ofstream timebase(argv[2]);
    timebase << std::setprecision(17) << origin << '\n';
    return recording && timebase ? 0 : 1;
}
