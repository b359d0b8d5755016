// vntlw-render: renders a text as Morse code into an audio file, as Translate > Text sends it.

#include "documents/TextFile.h"
#include "rendering/AudioExport.h"
#include "rendering/RenderCommandLine.h"
#include "rendering/StreamLines.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

/// A progress line on standard error, redrawn at most a few times a second.
class ProgressLine
{
public:
    // Returns true in every case, so drawing progress can't cancel the rendering. Calls within 200
    // ms of the last drawing are dropped.
    bool Update(const rendering::RenderProgress& progress)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < std::chrono::milliseconds(200))
            return true;
        m_last = now;
        // Whole seconds split into hours, minutes and seconds: 3723 gives 3723 / 3600 = 1, 62 % 60
        // = 2 and 3723 % 60 = 3, shown as 1:02:03. The percentage is cut, not rounded, so 100
        // appears only when the fraction reaches 1.
        const auto seconds = static_cast<long>(progress.audioSeconds);
        if (progress.fraction >= 0.0)
            std::fprintf(stderr, "\rvntlw-render: %3d %%, %ld:%02ld:%02ld of audio",
                         static_cast<int>(progress.fraction * 100.0), seconds / 3600, seconds / 60 % 60,
                         seconds % 60);
        else
            std::fprintf(stderr, "\rvntlw-render: %ld:%02ld:%02ld of audio", seconds / 3600,
                         seconds / 60 % 60, seconds % 60);
        m_drawn = true;
        return true;
    }
    void End()
    {
        // Goes back to the start of the line and erases to its end. Without a drawn line nothing
        // is sent, which keeps control codes out of a redirected standard error.
        if (m_drawn)
            std::fputs("\r\033[K", stderr);
    }

private:
    std::chrono::steady_clock::time_point m_last{};
    bool m_drawn = false;
};

int BadUsage(const std::string& message)
{
    std::fprintf(stderr, "vntlw-render: %s\nTry 'vntlw-render --help' for more information.\n",
                 message.c_str());
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond a file-size limit then fails and is reported, also into a redirected output.
    documents::IgnoreFileSizeSignal();
    const rendering::ParsedRenderCommandLine parsed =
        rendering::ParseRenderCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.request)
        return BadUsage(parsed.error);
    const rendering::RenderRequest& request = *parsed.request;
    if (request.action == rendering::RenderRequest::Action::Help) {
        std::fputs(rendering::RenderUsage().c_str(), stdout);
        return 0;
    }
    if (request.action == rendering::RenderRequest::Action::Version) {
        std::printf("vntlw-render (%s)\n", rendering::SoftwareName().c_str());
        return 0;
    }
    const bool toStdout = request.output == "-";
    // Tested before the input is opened, so a forgotten -o ends with status 2 without waiting for
    // text to be typed. Help and version have returned by now and may write to a terminal.
    if (toStdout && ::isatty(STDOUT_FILENO))
        return BadUsage("standard output is a terminal; name an output file with -o, or redirect it");

    int inputFd = STDIN_FILENO;
    std::string inputName = "standard input";
    if (request.input != "-") {
        inputName = "'" + request.input + "'";
        inputFd = ::open(request.input.c_str(), O_RDONLY | O_CLOEXEC);
        if (inputFd < 0) {
            std::fprintf(stderr, "vntlw-render: cannot open %s: %s\n", inputName.c_str(),
                         std::strerror(errno));
            return kFailure;
        }
    }
    // Borrows the descriptor, which therefore has to stay open until the rendering is over.
    rendering::StreamLines text(inputFd, inputName);

    rendering::AudioTags tags;
    if (request.input != "-") {
        // The title is the part after the last slash: "books/a.txt" gives "a.txt". Text from
        // standard input leaves the title unset.
        const std::size_t slash = request.input.rfind('/');
        tags.title = slash == std::string::npos ? request.input : request.input.substr(slash + 1);
    }
    tags.comment = rendering::SettingsComment(request.settings);
    tags.software = rendering::SoftwareName();

    ProgressLine line;
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    // Holds references to the progress line and the flag, both of which outlive the export call.
    // Without a terminal on standard error it just answers true, so the rendering goes on unseen.
    const rendering::ProgressCallback progress = [&](const rendering::RenderProgress& p) {
        return showProgress ? line.Update(p) : true;
    };
    const rendering::ExportResult result =
        toStdout ? rendering::RenderWavTo(STDOUT_FILENO, text, request.settings, tags, progress)
                 : rendering::ExportAudio(request.output, text, request.settings, tags, progress);
    // Comes before any error message, which would otherwise be printed onto the progress line.
    line.End();
    // Standard input was not opened here, so it is left open. The error text is kept in the reader
    // and can still be read after the close.
    if (inputFd != STDIN_FILENO)
        ::close(inputFd);
    if (result.outcome != rendering::ExportOutcome::Written) {
        const std::string target = toStdout ? "standard output" : "'" + request.output + "'";
        // A failure to read the input is named as such; anything else is the output's.
        if (!text.Error().empty())
            std::fprintf(stderr, "vntlw-render: %s; nothing was written\n", text.Error().c_str());
        else
            std::fprintf(stderr, "vntlw-render: cannot write %s: %s\n", target.c_str(),
                         result.reason.c_str());
        return kFailure;
    }
    return 0;
}
