#include "startup/HeadlessStart.h"

#include "startup/CommandLine.h"

#include "platform/qt/QtMessageBoxes.h"

#include <cstdlib>
#include <ostream>

namespace startup {

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

/// The boxes of a run without a window: the usage reaches the terminal through printUsage, and every
/// other message is beside the point, as the run ends anyway.
class NoBoxes final : public platform::MessageBoxes
{
public:
    platform::MessageResult Show(platform::MessageKind, platform::MessageButtons, int,
                                 const std::string&) override
    {
        return platform::MessageResult::Ok;
    }
};

/// A code window that keeps nothing: the file a run without display names is never sent.
class NoCodeWindow final : public CodeWindowLines
{
public:
    [[nodiscard]] int LineCount() const override { return 0; }
    void AppendLines(const std::vector<std::string>&) override {}
};

} // namespace

bool DisplayNamed()
{
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

void PrintUsage(std::ostream& stream, const std::string& message)
{
    stream << platform::QtMessageBoxes::DisplayText(message).toLocal8Bit().toStdString() << std::endl;
}

int RunWithoutDisplay(const std::vector<std::string>& parameters, std::ostream& out, std::ostream& err)
{
    engine::CodeAttributes attributes;
    bool noPause = false;
    NoBoxes boxes;
    NoCodeWindow codeWindow;
    CommandLine commandLine(CommandLineTargets{
        attributes, noPause, boxes, codeWindow, {}, [&out, &err](bool help, const std::string& message) {
            PrintUsage(help ? out : err, message);
        }});
    commandLine.ParseCommandLine(parameters);
    if (commandLine.HelpRequested())
        return 0;
    if (commandLine.MainWindowClosed())
        return commandLine.ExitStatus();
    err << "vntlw: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "run it in a desktop session, or use vntlw-render for sound files."
        << std::endl;
    return 1;
}

} // namespace startup
