// vntlw-render: renders a text as Morse code into an audio file, as Translate > Text sends it.

#include "codepage/Cp1252.h"
#include "documents/DocumentFileName.h"
#include "documents/TextFile.h"
#include "options/OptionsFile.h"
#include "rendering/AudioExport.h"
#include "rendering/RenderCommandLine.h"
#include "rendering/StreamLines.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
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

/// Ending on a signal whose default action ends the program (Ctrl+C, Ctrl+\, kill, a timer or a user
/// signal nobody handles): the partial output file is removed first, then the signal ends the program
/// with its own status, as its default action would. SIGXFSZ is not among them: the writer ignores it
/// to get EFBIG and say why.
namespace interrupt {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

/// The temporary file being written, or null. The handler reads only this and calls only unlink,
/// signal and raise, which are safe in a signal handler.
std::atomic<const char*> g_partialFile{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

void EndOnSignal(int signal)
{
    if (const char* path = g_partialFile.load(std::memory_order_acquire))
        ::unlink(path);
    ::signal(signal, SIG_DFL);
    // Delivered as soon as the handler returns, with the default action: the program ends by it.
    ::raise(signal);
}

/// Installs the handler for each of the signals that is not ignored: under nohup a hangup stays
/// ignored.
void Install()
{
    struct sigaction action
    {
    };
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kSignals) {
        struct sigaction old
        {
        };
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

/// Holds the signals back while the temporary file is made and its name is not yet known here, so
/// that none can end the program in between and leave the file.
void Hold(bool hold)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals)
        sigaddset(&set, signal);
    ::sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

} // namespace interrupt

int BadUsage(const std::string& message)
{
    std::fprintf(stderr, "vntlw-render: %s\nTry 'vntlw-render --help' for more information.\n",
                 message.c_str());
    return kBadUsage;
}

/// The settings of the options file with the command line's overrides, or false after saying why.
bool ReadRenderOptions(rendering::RenderRequest& request, int& status)
{
    options::OptionsState state;
    state.attributes = request.settings.attributes;
    state.selection = request.settings.selection;
    const options::OptionsReadResult read = options::ReadOptionsFile(request.optionsFile, state);
    if (!read.error.empty()) {
        // The reader's message is for a message box: code page 1252, its lines ending in CR LF. For a bad
        // line only its first line holds here: the next tells of the program's options taking effect.
        std::string message;
        for (const char c : codepage::Cp1252ToUtf8(read.error)) {
            if (c == '\n' && read.stoppedAtLine != 0)
                break;
            if (c != '\r')
                message += c;
        }
        std::fprintf(stderr, "vntlw-render: %s\n", message.c_str());
        status = kFailure;
        return false;
    }
    request.settings.attributes = state.attributes;
    request.settings.selection = state.selection;
    if (const std::string error = rendering::ApplyRenderOverrides(request.overrides, request.settings);
        !error.empty()) {
        status = BadUsage(error);
        return false;
    }
    return true;
}

/// A seed for a text made without --seed: different on every run.
std::uint64_t RandomSeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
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
    rendering::RenderRequest request = *parsed.request;
    if (request.action == rendering::RenderRequest::Action::Help) {
        std::fputs(rendering::RenderUsage().c_str(), stdout);
        return 0;
    }
    if (request.action == rendering::RenderRequest::Action::Version) {
        std::printf("vntlw-render (%s)\n", rendering::SoftwareName().c_str());
        return 0;
    }
    if (int status = 0; !request.optionsFile.empty() && !ReadRenderOptions(request, status))
        return status;
    const bool toStdout = request.output == "-";
    if (toStdout && ::isatty(STDOUT_FILENO))
        return BadUsage("standard output is a terminal; name an output file with -o, or redirect it");

    int inputFd = STDIN_FILENO;
    std::string inputName = "standard input";
    rendering::AudioTags tags;
    std::unique_ptr<rendering::LineSource> text;
    if (request.generated) {
        const std::uint64_t seed = request.generated->seed.value_or(RandomSeed());
        rendering::GeneratedLines made =
            rendering::MakeGeneratedText(*request.generated, request.settings.selection, seed);
        if (!made.note.empty())
            std::fprintf(stderr, "vntlw-render: %s\n", codepage::Cp1252ToUtf8(made.note).c_str());
        tags.title = made.title;
        text = std::make_unique<rendering::LinesInMemory>(std::move(made.lines));
    } else {
        if (request.input != "-") {
            inputName = "'" + request.input + "'";
            inputFd = ::open(request.input.c_str(), O_RDONLY | O_CLOEXEC);
            if (inputFd < 0) {
                std::fprintf(stderr, "vntlw-render: cannot open %s: %s\n", inputName.c_str(),
                             std::strerror(errno));
                return kFailure;
            }
            tags.title = documents::NamePart(request.input);
        }
        text = std::make_unique<rendering::StreamLines>(inputFd, inputName);
    }

    tags.comment = rendering::SettingsComment(request.settings);
    tags.software = rendering::SoftwareName();

    ProgressLine line;
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    const rendering::ProgressCallback progress = [&](const rendering::RenderProgress& p) {
        return showProgress ? line.Update(p) : true;
    };
    interrupt::Install();
    rendering::ExportResult result;
    if (toStdout) {
        result = rendering::RenderWavTo(STDOUT_FILENO, *text, request.settings, tags, progress);
    } else {
        std::string partialFile; // outlives the export, so the handler's pointer stays valid
        const rendering::TemporaryFileCreated created = [&partialFile](const std::string& path) {
            partialFile = path;
            interrupt::g_partialFile.store(partialFile.c_str(), std::memory_order_release);
            interrupt::Hold(false);
        };
        interrupt::Hold(true);
        result = rendering::ExportAudio(request.output, *text, request.settings, tags, progress, {}, created);
        interrupt::Hold(false);
        // Committed or removed by now.
        interrupt::g_partialFile.store(nullptr, std::memory_order_release);
    }
    line.End();
    if (inputFd != STDIN_FILENO)
        ::close(inputFd);
    if (result.outcome != rendering::ExportOutcome::Written) {
        const std::string target = toStdout ? "standard output" : "'" + request.output + "'";
        // A failure to read the input is named as such; anything else is the output's.
        if (!text->Error().empty())
            std::fprintf(stderr, "vntlw-render: %s; nothing was written\n", text->Error().c_str());
        else
            std::fprintf(stderr, "vntlw-render: cannot write %s: %s\n", target.c_str(),
                         result.reason.c_str());
        return kFailure;
    }
    return 0;
}
