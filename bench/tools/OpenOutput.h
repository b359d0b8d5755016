#pragma once

// The real sound output for a benchmark tool, or none with the reason on standard error.

#include "platform/audio/StreamToneOutput.h"

#include <cstdio>
#include <memory>

namespace bench {

[[nodiscard]] inline std::unique_ptr<platform::StreamToneOutput>
OpenOutput(platform::LatencyMode mode = platform::LatencyMode::Relaxed)
{
    platform::StreamToneOutput::Opened opened = platform::StreamToneOutput::Open(mode);
    if (!opened.output)
        std::fprintf(stderr, "no sound output (device \"%s\": %s)\n", opened.device.c_str(),
                     opened.detail.c_str());
    return std::move(opened.output);
}

} // namespace bench
