#pragma once

// One xdotool process that reads its commands from a pipe, so that an event is on its way to the X server
// within a millisecond of the moment its command is written; and the check that the times a tool writes
// for its events are on the recording's clock.

#include "platform/core/Clock.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <string>

namespace bench {

/// Whether platform::SteadyClock reads CLOCK_MONOTONIC, the clock that the recording's time base uses.
inline bool SteadyClockIsMonotonic()
{
    const platform::SteadyClock steady;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double monotonic = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return std::abs(steady.NowSeconds() - monotonic) < 0.001;
}

class XdotoolPipe
{
public:
    /// Starts xdotool; false when it could not be started.
    bool Start()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        m_process = fork();
        if (m_process < 0)
            return false;
        if (m_process == 0) {
            dup2(ends[0], STDIN_FILENO);
            close(ends[0]);
            close(ends[1]);
            execlp("xdotool", "xdotool", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[0]);
        signal(SIGPIPE, SIG_IGN);
        m_commands = ends[1];
        return true;
    }
    /// Writes one command; false when xdotool has gone.
    bool Send(const std::string& command) const
    {
        const std::string line = command + "\n";
        return write(m_commands, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    /// Ends the commands and waits for xdotool: true when it ran every one.
    bool Finish()
    {
        close(m_commands);
        int status = 0;
        waitpid(m_process, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_process = -1;
    int m_commands = -1;
};

} // namespace bench
