#include "rendering/RenderCommandLine.h"

#include "engine/TimingModel.h"
#include "practice/KochCourse.h"
#include "rendering/AudioFormat.h"

#include <charconv>
#include <string_view>

namespace rendering {

namespace {

std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

/// The checks of the generated text's options among themselves and against an input file.
std::string CheckGenerated(const RenderRequest& request, bool haveInput, bool sourceGiven)
{
    if (!request.generated)
        return {};
    const GeneratedText& g = *request.generated;
    if (!sourceGiven && !g.kochLesson)
        return g.seed ? "--seed needs --words, --calls, --qso or --koch" : "--contest needs --qso";
    if (haveInput && request.input != "-")
        return "a text is read from '" + request.input +
               "' or made with --words, --calls, --qso or --koch, "
               "not both";
    if (haveInput)
        return "a text is read from standard input or made with --words, --calls, --qso or --koch, not both";
    if (g.style == sources::QsoStyle::Contest && g.kind != sources::SourceKind::Qsos)
        return "--contest needs --qso";
    if (g.kind == sources::SourceKind::Qsos && g.kochLesson)
        return "--koch restricts --words and --calls; QSOs use every character";
    return {};
}

} // namespace

ParsedRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& arguments)
{
    RenderRequest request;
    RenderOverrides& overrides = request.overrides;
    bool haveInput = false;
    bool optionsEnded = false;
    bool sourceGiven = false;
    const auto fail = [](std::string message) {
        return ParsedRenderCommandLine{std::nullopt, std::move(message)};
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            if (haveInput)
                return fail("only one input file can be given (also '" + argument + "')");
            request.input = argument;
            haveInput = true;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            request.action = RenderRequest::Action::Help;
            return {request, {}};
        }
        if (argument == "--version") {
            request.action = RenderRequest::Action::Version;
            return {request, {}};
        }
        if (argument == "--no-pause") {
            overrides.noPause = true;
            continue;
        }
        if (argument == "--words" || argument == "--contest") {
            GeneratedText& g = request.generated ? *request.generated : request.generated.emplace();
            if (argument == "--contest") {
                g.style = sources::QsoStyle::Contest;
                continue;
            }
            if (sourceGiven)
                return fail("only one of --words, --calls and --qso can be given");
            g.kind = sources::SourceKind::Words;
            sourceGiven = true;
            continue;
        }
        // Options with a value: "--name value", "--name=value", "-o value", "-ovalue".
        std::string name = argument;
        std::optional<std::string> value;
        if (argument.starts_with("--")) {
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
        } else if (argument.size() > 2) {
            name = argument.substr(0, 2);
            value = argument.substr(2);
        }
        if (name != "-o" && name != "--output" && name != "--options" && name != "--wpm" &&
            name != "--cwpm" && name != "--tone" && name != "--calls" && name != "--qso" &&
            name != "--koch" && name != "--seed")
            return fail("unknown option '" + argument + "'");
        if (!value) {
            if (i + 1 == arguments.size())
                return fail("option '" + name + "' needs a value");
            value = arguments[++i];
        }
        if (name == "-o" || name == "--output") {
            if (value->empty())
                return fail("option '" + name + "' needs a file name");
            request.output = *value;
            continue;
        }
        if (name == "--options") {
            if (value->empty())
                return fail("option '" + name + "' needs a file name");
            request.optionsFile = *value;
            continue;
        }
        if (name == "--seed") {
            const std::optional<std::uint64_t> seed = ParseSeed(*value);
            if (!seed)
                return fail("option '--seed' needs a whole number from 0 to 18446744073709551615, not '" +
                            *value + "'");
            (request.generated ? *request.generated : request.generated.emplace()).seed = *seed;
            continue;
        }
        const std::optional<int> number = ParseNumber(*value);
        if (!number)
            return fail("option '" + name + "' needs a whole number, not '" + *value + "'");
        if (name == "--calls" || name == "--qso" || name == "--koch") {
            GeneratedText& g = request.generated ? *request.generated : request.generated.emplace();
            if (name == "--koch") {
                if (*number < practice::kFirstKochLesson || *number > practice::kLastKochLesson)
                    return fail("--koch must be a lesson from 1 to 39");
                g.kochLesson = *number;
                continue;
            }
            if (sourceGiven)
                return fail("only one of --words, --calls and --qso can be given");
            if (*number < 1 || *number > kMostGeneratedItems)
                return fail(name + " must be between 1 and " + std::to_string(kMostGeneratedItems));
            g.kind = name == "--calls" ? sources::SourceKind::Callsigns : sources::SourceKind::Qsos;
            g.count = *number;
            sourceGiven = true;
            continue;
        }
        (name == "--wpm" ? overrides.wpm : name == "--cwpm" ? overrides.cwpm : overrides.tone) = *number;
    }
    if (std::string error = CheckGenerated(request, haveInput, sourceGiven); !error.empty())
        return fail(std::move(error));

    if (request.output != "-" && !AudioFormatForPath(request.output))
        return fail("the output file's name must end in .wav, .flac, .ogg or .mp3 (or be '-' for WAV on "
                    "standard output)");
    // Range checks on the numbers as given, before they meet the 16-bit fields.
    if (overrides.wpm && (*overrides.wpm < 3 || *overrides.wpm > 50))
        return fail("--wpm must be between 3 and 50");
    if (overrides.cwpm && (*overrides.cwpm < 10 || *overrides.cwpm > 50))
        return fail("--cwpm must be between 10 and 50");
    if (overrides.tone && (*overrides.tone < 100 || *overrides.tone > 1000))
        return fail("--tone must be between 100 and 1000");
    // With an options file the speeds can only be checked against the file's, once it is read.
    if (request.optionsFile.empty()) {
        engine::CodeAttributes& attributes = request.settings.attributes;
        // Without a file the durations are those of the default speeds, unless a speed is given.
        engine::Update_Code_Attributes(attributes, attributes.CodeSpeed, attributes.CharSpeed);
        if (std::string error = ApplyRenderOverrides(overrides, request.settings); !error.empty())
            return fail(std::move(error));
    }
    return {request, {}};
}

std::string ApplyRenderOverrides(const RenderOverrides& overrides, RenderSettings& settings)
{
    engine::CodeAttributes& attributes = settings.attributes;
    if (overrides.wpm || overrides.cwpm) {
        // A code speed alone raises the character speed to it, so that "--wpm 20" gives plain 20 wpm.
        const auto codeSpeed = static_cast<std::int16_t>(overrides.wpm.value_or(attributes.CodeSpeed));
        const auto charSpeed = static_cast<std::int16_t>(
            overrides.cwpm.value_or(std::max<int>(attributes.CharSpeed, codeSpeed)));
        if (charSpeed < codeSpeed)
            return overrides.wpm ? "--cwpm must not be below --wpm"
                                 : "--cwpm must not be below the code speed of the options file (" +
                                       std::to_string(codeSpeed) + ")";
        attributes.CodeSpeed = codeSpeed;
        attributes.CharSpeed = charSpeed;
        engine::Update_Code_Attributes(attributes, codeSpeed, charSpeed);
    }
    if (overrides.tone)
        attributes.FreqOfTone = static_cast<std::int16_t>(*overrides.tone);
    if (overrides.noPause)
        settings.selection.NoPause = true;
    return {};
}

std::string RenderUsage()
{
    return "Usage: vntlw-render [OPTION]... [FILE|-]\n"
           "Renders a text as Morse code into an audio file, exactly as Vantrel's Translate > Text sends "
           "it.\n"
           "The text is read from FILE, or from standard input when FILE is '-' or absent; every line is\n"
           "sent, however many there are.\n"
           "\n"
           "  -o, --output OUT  write to OUT, in the format its extension names: .wav (16-bit, 48 kHz),\n"
           "                    .flac, .ogg (Ogg Vorbis) or .mp3; '-' (the default) writes WAV to\n"
           "                    standard output\n"
           "      --options FILE\n"
           "                    take every setting from FILE, an options file as Save Options writes\n"
           "                    it: the speeds, the durations, the tone, the code set, No Pause\n"
           "                    and the barred characters; --wpm, --cwpm, --tone and --no-pause given\n"
           "                    with it override the file's, wherever they stand\n"
           "      --wpm N       code speed in words per minute, 3 to 50 (default 3)\n"
           "      --cwpm N      character speed in words per minute, 10 to 50, not below the code speed\n"
           "                    (default 13, or the code speed when that is higher)\n"
           "      --tone HZ     tone frequency in hertz, 100 to 1000 (default 600)\n"
           "      --no-pause    no pause for unrecognised characters or extra spaces\n"
           "\n"
           "Instead of reading a text, make one (each time another, unless --seed is given):\n"
           "      --words       a page of the 500 most common English words and CW abbreviations\n"
           "      --calls N     N callsigns, five a line\n"
           "      --qso N       N whole QSOs (ragchews), prosigns as <AR>, <KN>, <SK>\n"
           "      --contest     with --qso: contest exchanges instead of ragchews\n"
           "      --koch LESSON words and calls of only the characters of Koch lesson 1 to 39 (groups of\n"
           "                    them when too few fit); alone, a page of the lesson's groups\n"
           "      --seed N      the seed of the text: the same seed makes the same text\n"
           "  -h, --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "\n"
           "Exit status: 0 when the file was written, 1 when it could not be, 2 for bad usage.\n";
}

} // namespace rendering
