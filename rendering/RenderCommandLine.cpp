/*
 * Turns the command line into a request that is complete and in range, or into one line of error
 * text. A single pass over the arguments collects the names and raw numbers. Checks that need the
 * whole picture, such as the output's extension and one speed against the other, wait until that
 * pass is over, so options may come in any order. The speeds are then stored and handed to the
 * engine's timing model. The usage text states the limits and defaults as plain words, so a change
 * to a check here has to be made there too.
 */
#include "rendering/RenderCommandLine.h"

#include "engine/TimingModel.h"
#include "rendering/AudioFormat.h"

#include <charconv>
#include <string_view>

namespace rendering {

namespace {

// The character speed when only the code speed is given: the program's default, or the code speed when
// that is faster, so that "--wpm 20" alone gives plain 20 wpm.
constexpr std::int16_t kDefaultCharSpeed = 13;

// Accepts a whole decimal number with nothing around it. from_chars stops at the first character
// it cannot use, so the end pointer is compared with the end of the text: "20x" yields 20 but
// stops before the x and is refused. "-5" is accepted here and left to the range checks; a leading
// plus or space, or a value too large for int, is refused.
std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

ParsedRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& arguments)
{
    RenderRequest request;
    std::optional<int> wpm;
    std::optional<int> cwpm;
    std::optional<int> tone;
    bool haveInput = false;
    bool optionsEnded = false;
    const auto fail = [](std::string message) {
        return ParsedRenderCommandLine{std::nullopt, std::move(message)};
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an operand, not an option, and so is an empty string. After "--" even a
        // name such as "-notes.txt" is taken as the input file.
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
        // Returns at once, before later arguments and the final checks are looked at: "--wpm 99
        // --help" shows the help, while an unknown option ahead of it is still an error.
        if (argument == "--help" || argument == "-h") {
            request.action = RenderRequest::Action::Help;
            return {request, {}};
        }
        if (argument == "--version") {
            request.action = RenderRequest::Action::Version;
            return {request, {}};
        }
        if (argument == "--no-pause") {
            request.settings.selection.NoPause = true;
            continue;
        }
        // Options with a value: "--name value", "--name=value", "-o value", "-ovalue".
        std::string name = argument;
        // No value and an empty value differ: "--output=" carries an empty one, which is refused
        // below instead of swallowing the next argument.
        std::optional<std::string> value;
        if (argument.starts_with("--")) {
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
        } else if (argument.size() > 2) {
            // "-oout.wav" splits into "-o" and "out.wav". An equals sign means nothing special in
            // the short form, so "-o=a.wav" names the file "=a.wav".
            name = argument.substr(0, 2);
            value = argument.substr(2);
        }
        // Comes before a value is fetched, so that an unknown last option is reported as unknown
        // and not as lacking a value. "--no-pause=1" also ends here.
        if (name != "-o" && name != "--output" && name != "--wpm" && name != "--cwpm" && name != "--tone")
            return fail("unknown option '" + argument + "'");
        if (!value) {
            if (i + 1 == arguments.size())
                return fail("option '" + name + "' needs a value");
            // The next argument is taken whatever it looks like, which lets "-o -" work; the
            // increment keeps the loop from reading it again as an operand.
            value = arguments[++i];
        }
        if (name == "-o" || name == "--output") {
            if (value->empty())
                return fail("option '" + name + "' needs a file name");
            request.output = *value;
            continue;
        }
        const std::optional<int> number = ParseNumber(*value);
        if (!number)
            return fail("option '" + name + "' needs a whole number, not '" + *value + "'");
        (name == "--wpm" ? wpm : name == "--cwpm" ? cwpm : tone) = *number;
    }

    if (request.output != "-" && !AudioFormatForPath(request.output))
        return fail("the output file's name must end in .wav, .flac, .ogg or .mp3 (or be '-' for WAV on "
                    "standard output)");
    engine::CodeAttributes& attributes = request.settings.attributes;
    // Range checks on the numbers as given, before they meet the 16-bit fields.
    if (wpm && (*wpm < 3 || *wpm > 50))
        return fail("--wpm must be between 3 and 50");
    if (cwpm && (*cwpm < 10 || *cwpm > 50))
        return fail("--cwpm must be between 10 and 50");
    if (tone && (*tone < 100 || *tone > 1000))
        return fail("--tone must be between 100 and 1000");
    const auto codeSpeed = static_cast<std::int16_t>(wpm.value_or(attributes.CodeSpeed));
    // "--wpm 20" alone gives max(13, 20) = 20, "--wpm 5" alone gives 13, and an explicit --cwpm is
    // used as it is.
    const auto charSpeed = static_cast<std::int16_t>(
        cwpm.value_or(wpm ? std::max<int>(kDefaultCharSpeed, *wpm) : attributes.CharSpeed));
    // Catches pairs that pass their own ranges but not together, such as "--wpm 20 --cwpm 15".
    if (charSpeed < codeSpeed)
        return fail("--cwpm must not be below --wpm");
    attributes.CodeSpeed = codeSpeed;
    attributes.CharSpeed = charSpeed;
    engine::Update_Code_Attributes(attributes, codeSpeed, charSpeed);
    if (tone)
        attributes.FreqOfTone = static_cast<std::int16_t>(*tone);
    return {request, {}};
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
           "      --wpm N       code speed in words per minute, 3 to 50 (default 3)\n"
           "      --cwpm N      character speed in words per minute, 10 to 50, not below the code speed\n"
           "                    (default 13, or the code speed when that is higher)\n"
           "      --tone HZ     tone frequency in hertz, 100 to 1000 (default 600)\n"
           "      --no-pause    no pause for unrecognised characters or extra spaces\n"
           "  -h, --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "\n"
           "Exit status: 0 when the file was written, 1 when it could not be, 2 for bad usage.\n";
}

} // namespace rendering
