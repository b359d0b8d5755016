// Any bytes as a text document: the reader keeps to its limits of lines and characters, it takes a file
// for UTF-8 exactly when the code page codec calls the bytes UTF-8 (the reader checks them as they stream
// in, the codec all at once), and a document kept whole saves back, unchanged, as the very bytes it was
// read from.

#include "codepage/Cp1252.h"
#include "documents/DocumentBytes.h"
#include "documents/TextFile.h"
#include "fuzz/FuzzFolder.h"

#include <algorithm>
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
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The reader looks at every byte when nothing ends the reading early: no Ctrl+Z, too few line ends to
    // reach the line limit, and far less than a line that ends the reading.
    const bool readWhole = size < documents::kMaxLineBytes && bytes.find('\x1a') == std::string_view::npos &&
                           static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
                               return c == '\r' || c == '\n';
                           })) < kLines;
    for (const documents::ReadEncoding encoding :
         {documents::ReadEncoding::Detect, documents::ReadEncoding::Cp1252, documents::ReadEncoding::Utf8}) {
        const documents::ReadResult read = documents::ReadTextFile(path, kLines, kLength, encoding);
        if (!read.opened || read.lines.size() > kLines)
            std::abort();
        for (const std::string& line : read.lines) {
            if (line.size() > kLength)
                std::abort();
        }
        const bool utf8 = read.encoding == documents::TextEncoding::Utf8;
        if (encoding == documents::ReadEncoding::Cp1252 && utf8)
            std::abort();
        if (readWhole && encoding == documents::ReadEncoding::Detect && utf8 != codepage::ReadsAsUtf8(bytes))
            std::abort();
        if (readWhole && encoding == documents::ReadEncoding::Utf8 && utf8 != codepage::IsValidUtf8(bytes))
            std::abort();
        // A line read as UTF-8 is cut between characters, never inside one.
        if (utf8 && !std::all_of(read.unicodeLines.begin(), read.unicodeLines.end(),
                                 [](const std::string& line) { return codepage::IsValidUtf8(line); }))
            std::abort();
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
    if (plan.data != bytes || plan.written.PlanSave(kept.unicodeLines).data != plan.data)
        std::abort();
    return 0;
}
