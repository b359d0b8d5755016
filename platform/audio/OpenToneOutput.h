#pragma once

#include "platform/core/ToneOutput.h"

#include <memory>
#include <string>

namespace platform {

/// The tone output the program plays through, and what to tell the user when it is silent.
struct ToneOutputChoice
{
    std::unique_ptr<ToneOutput> output; ///< never null
    std::string soundOffMessage;        ///< empty when sound plays; otherwise one message, shown once
};

/// The PortAudio output when a device opens and plays; otherwise the silent output, which keeps the
/// sender's timing, with a message that says that sound is off and why.
[[nodiscard]] ToneOutputChoice OpenToneOutput();

} // namespace platform
