#pragma once

#include "conditions/Conditions.h"
#include "rendering/GeneratedText.h"
#include "rendering/TextRenderer.h"

#include <optional>
#include <string>
#include <vector>

namespace rendering {

/// The settings given as options, which take the place of those of the options file.
struct RenderOverrides
{
    std::optional<int> wpm;
    std::optional<int> cwpm;
    std::optional<int> tone;
    bool noPause = false;
    /// The band conditions (--snr, --bandwidth, --qsb, --qrm, --qrn, --hum, --seed), all off by default.
    conditions::Conditions conditions;
    /// The fist and the timing (--jitter, --weight, --standard-timing): the timing model's when not given.
    double jitter = 0.0;
    double dashRatio = 3.0;
    double chirpHz = 0.0;
    bool standardTiming = false;
};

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
    /// Empty, or the options file whose settings the overrides are applied to (by the caller, which reads
    /// it; settings then still hold the defaults with the overrides).
    std::string optionsFile;
    RenderOverrides overrides;
    RenderSettings settings;
    /// A text made by the program (--words, --calls, --qso, --koch) in place of input.
    std::optional<GeneratedText> generated;
};

/// A parsed command line, or the message for bad usage.
struct ParsedRenderCommandLine
{
    std::optional<RenderRequest> request;
    std::string error; ///< when there is no request: what is wrong, one line
};

/// The most calls or contacts that --calls and --qso make: days of audio.
inline constexpr int kMostGeneratedItems = 100'000;

/// Parses the arguments after the program name: [options] [FILE|-], options in GNU style
/// ("--wpm 20" or "--wpm=20", "-o OUT" or "-oOUT", "--" ends the options).
[[nodiscard]] ParsedRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& arguments);

/// Applies the overrides to settings: a code speed given alone keeps the character speed unless it is
/// slower, and the durations are derived again only when a speed is given. Empty, or the message for
/// speeds that do not go together.
[[nodiscard]] std::string ApplyRenderOverrides(const RenderOverrides& overrides, RenderSettings& settings);

/// The text of --help.
[[nodiscard]] std::string RenderUsage();

} // namespace rendering
