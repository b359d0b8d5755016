#pragma once

#include "rendering/TextRenderer.h"

#include <optional>
#include <string>
#include <vector>

namespace rendering {

/// What the command line of vntlw-render asks for.
struct RenderRequest
{
    enum class Action
    {
        Render,
        Help,
        Version,
    };
    Action action = Action::Render;
    std::string input = "-";  ///< a file, or "-" for standard input
    std::string output = "-"; ///< a file whose extension names the format, or "-" for WAV on standard output
    RenderSettings settings;
};

/// A parsed command line, or the message for bad usage.
struct ParsedRenderCommandLine
{
    std::optional<RenderRequest> request;
    std::string error; ///< when there is no request: what is wrong, one line
};

/// Parses the arguments after the program name: [options] [FILE|-], options in GNU style
/// ("--wpm 20" or "--wpm=20", "-o OUT" or "-oOUT", "--" ends the options).
[[nodiscard]] ParsedRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& arguments);

/// The text of --help.
[[nodiscard]] std::string RenderUsage();

} // namespace rendering
