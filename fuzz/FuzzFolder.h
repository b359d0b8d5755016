#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

/// An empty folder of the fuzzer's own, made the current directory, so that whatever names an input
/// holds refer to nothing outside it.
inline const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/vntl-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0)
            std::abort();
        return std::string(pattern);
    }();
    return folder;
}

} // namespace fuzz
