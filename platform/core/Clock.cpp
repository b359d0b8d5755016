/*
 * Reads the standard steady clock and converts its ticks to fractional seconds in a double.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace platform {

double SteadyClock::NowSeconds() const
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
