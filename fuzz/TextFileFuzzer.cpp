// Any bytes as a text document: the reader keeps to its limits of lines and characters.

#include "documents/TextFile.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made on the first call only: Folder() creates the folder and enters it once per process, and
    // each later input reuses the same file.
    static const std::string path = fuzz::Folder() + "/input.txt";
    // O_TRUNC drops what a longer earlier input left behind.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write aborts too, so the reader is only ever checked against the complete input.
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size) || ::close(fd) != 0)
        std::abort();
    constexpr std::size_t kLines = 300;
    constexpr std::size_t kLength = 255;
    for (const documents::ReadEncoding encoding :
         {documents::ReadEncoding::Detect, documents::ReadEncoding::Cp1252}) {
        const documents::ReadResult read = documents::ReadTextFile(path, kLines, kLength, encoding);
        if (!read.opened || read.lines.size() > kLines)
            std::abort();
        for (const std::string& line : read.lines) {
            // size() counts bytes, so the limit is checked on the text as returned, after any
            // decoding.
            if (line.size() > kLength)
                std::abort();
        }
    }
    return 0;
}
