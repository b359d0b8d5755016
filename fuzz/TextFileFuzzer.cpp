// Any bytes as a text document: the reader keeps to its limits of lines and characters, and a document
// kept whole saves back, unchanged, as the very bytes it was read from.

#include "documents/DocumentBytes.h"
#include "documents/TextFile.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::Folder() + "/input.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
            if (line.size() > kLength)
                std::abort();
        }
    }
    const documents::ReadResult kept = documents::ReadTextFile(
        path, kLines, kLength, documents::ReadEncoding::Detect, documents::KeepBytes::Yes);
    if (!kept.bytes.whole)
        return 0;
    std::vector<documents::FileLine> lines;
    for (std::size_t i = 0; i < kept.unicodeLines.size(); ++i)
        lines.push_back({{kept.unicodeLines[i]}, kept.bytes.lines.at(i), false});
    const documents::DocumentBytes document(kept.bytes, std::move(lines), kept.encoding);
    const documents::SavePlan plan = document.PlanSave(kept.unicodeLines);
    if (plan.data != std::string_view(reinterpret_cast<const char*>(data), size) ||
        plan.written.PlanSave(kept.unicodeLines).data != plan.data)
        std::abort();
    return 0;
}
