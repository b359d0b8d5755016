// Any parameters (one a line of the input): the parser takes them or shows the usage, never crashes.

#include "fuzz/FuzzFolder.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "startup/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

class Lines final : public startup::CodeWindowLines
{
public:
    [[nodiscard]] int LineCount() const override { return m_count; }
    void AppendLines(const std::vector<std::string>& lines) override
    {
        // A character takes at most four bytes of UTF-8.
        for (const std::string& line : lines) {
            if (line.size() > 4 * startup::CommandLine::kMaxLineLength)
                std::abort();
        }
        m_count += static_cast<int>(lines.size());
    }

private:
    int m_count = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A file that a parameter may name, in the fuzzer's own empty folder.
    std::ofstream(fuzz::Folder() + "/notes.txt") << "CQ CQ DE VNTL\r\nPARIS\r\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parameters;
    std::string current;
    for (std::size_t i = 0; i < size && parameters.size() < 8; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            parameters.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() && parameters.size() < 8)
        parameters.push_back(std::move(current));
    // A file name stays inside the fuzzer's folder: no path can reach a device or another file.
    if (!parameters.empty() && !startup::HasOptionForm(parameters.front()))
        std::replace(parameters.front().begin(), parameters.front().end(), '/', '_');

    engine::CodeAttributes attributes;
    bool noPause = false;
    platform::ScriptedMessageBoxes boxes;
    Lines lines;
    bool closed = false;
    startup::CommandLine commandLine({attributes, noPause, boxes, lines, [&closed] { closed = true; }});
    commandLine.ParseCommandLine(parameters);
    // What it accepted is in range.
    if (attributes.CodeSpeed < 3 || attributes.CodeSpeed > 50 || attributes.FreqOfTone < 100 ||
        attributes.FreqOfTone > 1000 || lines.LineCount() > startup::CommandLine::kMaxFileLines)
        std::abort();
    return 0;
}
