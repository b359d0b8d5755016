// Any bytes as an options file: the reader gives values or a clear message, never a crash or a hang.

#include "options/OptionsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    options::OptionsState state;
    const options::OptionsReadResult result = options::ReadOptions(bytes, state, "fuzz.def");
    if (!result.opened)
        std::abort();
    // A message names its line and holds nothing that a message box cannot show.
    if (!result.error.empty() && result.stoppedAtLine < 1)
        std::abort();
    for (const char c : result.error) {
        if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n')
            std::abort();
    }
    // Whatever was read can be written again as a whole file.
    if (options::OptionsFileLines(state).size() != static_cast<std::size_t>(options::kOptionsFileLines))
        std::abort();
    return 0;
}
