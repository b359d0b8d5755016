/*
 * Turns the arguments of vntlw-render into a RenderRequest or a one-line message. One pass over
 * the arguments fills the request, its overrides and, for a made text, its GeneratedText, with
 * small parsers checking each value. Rules that join several options, such as an input file
 * against a made text, wait until the pass is over, because options may come in any order.
 * ApplyRenderOverrides then merges the overrides into the settings: at once when there is no
 * options file, otherwise it is still to be called on the settings read from that file.
 */
#include "rendering/RenderCommandLine.h"

#include "engine/TimingModel.h"
#include "practice/KochCourse.h"
#include "rendering/AudioFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

namespace rendering {

namespace {

// Accepts the text only when the whole of it is a decimal int: "20" gives 20, while "20x" stops
// before the end, "+20" does not start with a digit or minus sign, and 99999999999 overflows, so
// all three give nothing. Ranges are left to the callers.
std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The same whole-text rule as ParseNumber over the full 64 bits, which an int could not hold. For
// an unsigned type from_chars takes no minus sign, so "-1" is refused and does not wrap round to a
// huge seed.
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
    // The generated text exists as soon as any of --words, --calls, --qso, --koch or --contest has
    // been met, so its absence means there is nothing to check.
    if (!request.generated)
        return {};
    const GeneratedText& g = *request.generated;
    // A Koch lesson counts as a source by itself; --contest only sets a style and does not.
    if (!sourceGiven && !g.kochLesson)
        return g.seed ? "--seed needs --words, --calls, --qso or --koch" : "--contest needs --qso";
    // haveInput is needed beside request.input, whose default is "-" as well: an explicit "-"
    // clashes with a made text, an absent one does not. The two messages differ because "-" would
    // be a poor name to show for standard input.
    if (haveInput && request.input != "-")
        return "a text is read from '" + request.input +
               "' or made with --words, --calls, --qso or --koch, "
               "not both";
    if (haveInput)
        return "a text is read from standard input or made with --words, --calls, --qso or --koch, not both";
    // Tested only now because --contest may stand before --qso, when the kind is not yet known.
    if (g.style == sources::QsoStyle::Contest && g.kind != sources::SourceKind::Qsos)
        return "--contest needs --qso";
    if (g.kind == sources::SourceKind::Qsos && g.kochLesson)
        return "--koch restricts --words and --calls; QSOs use every character";
    return {};
}

// from_chars reads a decimal point whatever the locale, but it also accepts "inf" and "nan". The
// isfinite test refuses those, so a range check never meets a NaN.
std::optional<double> ParseDecimal(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// "VALUE" or "VALUE,SECOND": the value and what follows the comma (empty without one).
std::pair<std::string_view, std::string_view> SplitComma(std::string_view text)
{
    // Only the first comma splits: "3,-10" gives "3" and "-10", and "1,2,3" gives "1" and "2,3",
    // whose second part then fails as a number. "3," and "3" give the same result, an empty second
    // part. Both views point into the caller's text, which must outlive them.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

/// A number within range for option name, or the message that says what is wrong.
std::optional<double> InRange(const std::string& name, std::string_view text, conditions::Range range,
                              std::string& error)
{
    // Error is written only on failure, so a caller can make several calls with one string and
    // test it at the end.
    const std::optional<double> value = ParseDecimal(text);
    if (!value) {
        error = "option '" + name + "' needs a number, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    if (!range.Holds(*value)) {
        // snprintf cuts a message that would not fit, and %g prints a whole bound without
        // decimals, 40 and not 40.000000.
        char message[160];
        std::snprintf(message, sizeof message, "%s must be between %g and %g", name.c_str(), range.low,
                      range.high);
        error = message;
        return std::nullopt;
    }
    return value;
}

/// Parses the value of one of the band's and the fist's options into overrides; empty, or what is wrong.
std::string ParseConditionOption(const std::string& name, const std::string& value,
                                 RenderOverrides& overrides)
{
    // The values go straight into the caller's overrides, and some may already be changed when an
    // error comes back. That does no harm as ParseRenderCommandLine then returns no request.
    conditions::Conditions& c = overrides.conditions;
    std::string error;
    const auto [first, second] = SplitComma(value);
    // On failure the target keeps its former value and error holds the message. The branches below
    // test error before a second step so that the first message is the one reported.
    const auto need = [&](std::string_view text, conditions::Range range, double& into) {
        if (const std::optional<double> number = InRange(name, text, range, error))
            into = *number;
    };
    if (name == "--snr") {
        // Noise has a switch of its own because 0 dB is a valid ratio and cannot stand for "off".
        c.noiseOn = true;
        need(value, conditions::kSnrRange, c.snrDb);
    } else if (name == "--bandwidth") {
        need(value, conditions::kBandwidthRange, c.bandwidthHz);
    } else if (name == "--qsb") {
        // An unknown speed word is reported only if the depth was good. "20,fast" sets a depth of
        // 20 and fast fading; "20" and "20," both select slow, which also undoes a "fast" from an
        // earlier --qsb.
        need(first, conditions::kFadingDepthRange, c.fadingDepthDb);
        if (second == "fast")
            c.fadingSpeed = conditions::FadingSpeed::Fast;
        else if (second == "slow" || second.empty())
            c.fadingSpeed = conditions::FadingSpeed::Slow;
        else if (error.empty())
            error = "option '--qsb' takes DEPTH, DEPTH,slow or DEPTH,fast, not '" + value + "'";
    } else if (name == "--qrm") {
        // The count is read as a decimal through the shared range check and then tested for being
        // whole: "2" passes, "2.5" is within 1 to 3 but differs from its floor of 2 and is
        // refused.
        double stations = 0.0;
        need(first, conditions::kStationsRange, stations);
        if (error.empty() && stations != std::floor(stations))
            error = "--qrm needs a whole number of stations, not '" + std::string(first) + "'";
        // The cast loses nothing for an accepted value. After an error it may store 0 or a
        // shortened number, which is dropped with the whole request.
        c.stations = static_cast<int>(stations);
        // Without a second value the level keeps the one it had, the default unless an earlier
        // --qrm set it.
        if (!second.empty() && error.empty())
            need(second, conditions::kStationLevelRange, c.stationLevelDb);
    } else if (name == "--qrn") {
        need(first, conditions::kCrashRateRange, c.crashesPerMinute);
        if (!second.empty() && error.empty())
            need(second, conditions::kCrashLevelRange, c.crashLevelDb);
    } else if (name == "--hum") {
        need(value, conditions::kHumRange, c.humPercent);
    } else if (name == "--jitter") {
        // The range is in percent while the override is a fraction: "--jitter 15" is checked as 15
        // and stored as 0.15.
        double percent = 0.0;
        need(value, conditions::kJitterRange, percent);
        overrides.jitter = percent / 100.0;
    } else if (name == "--weight") {
        need(value, conditions::kDashRatioRange, overrides.dashRatio);
    } else if (name == "--chirp") {
        need(value, conditions::kChirpRange, overrides.chirpHz);
    }
    return error;
}

// This list must match the branches of ParseConditionOption. A name listed here without a branch
// there would be accepted and its value silently ignored; a branch without a name here would be
// reported as an unknown option.
constexpr std::string_view kConditionOptions[] = {"--snr", "--bandwidth", "--qsb",    "--qrm",  "--qrn",
                                                  "--hum", "--jitter",    "--weight", "--chirp"};

bool IsConditionOption(std::string_view name)
{
    return std::find(std::begin(kConditionOptions), std::end(kConditionOptions), name) !=
           std::end(kConditionOptions);
}

} // namespace

// Scans from left to right and stops at the first bad argument, --help or --version, so an error
// before --help wins over it and one after it is not seen. An option given again replaces its
// earlier value, except that a second input file or a second of --words, --calls and --qso is an
// error.
ParsedRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& arguments)
{
    RenderRequest request{};
    RenderOverrides& overrides = request.overrides;
    bool haveInput = false;
    bool optionsEnded = false;
    bool sourceGiven = false;
    // Every random choice follows from the one seed: the made text's, the band's and the fist's.
    std::optional<std::uint64_t> seed;
    const auto fail = [](std::string message) {
        return ParsedRenderCommandLine{std::nullopt, std::move(message)};
    };

    // An index and not a range loop, since an option with a separate value also uses up the next
    // argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an input and not an option, and after "--" a name such as "-notes.txt" is
        // taken as a file too.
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
        // Returned before the checks that follow the loop, so help needs no valid combination of
        // options.
        if (argument == "--help" || argument == "-h") {
            request.action = RenderRequest::Action::Help;
            return {request, {}};
        }
        if (argument == "--version") {
            request.action = RenderRequest::Action::Version;
            return {request, {}};
        }
        // Options without a value are compared with the whole argument. "--no-pause=1" therefore
        // matches none of them and ends as an unknown option below.
        if (argument == "--no-pause") {
            overrides.noPause = true;
            continue;
        }
        if (argument == "--standard-timing") {
            overrides.standardTiming = true;
            continue;
        }
        if (argument == "--words" || argument == "--contest") {
            // The first option about a made text creates it and later ones add to it, so "--koch 5
            // --words" and "--words --koch 5" give the same request.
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
        // Absent and empty differ: "--output=" has an empty value and is refused for that, whereas
        // "--output" alone takes the next argument.
        std::optional<std::string> value;
        if (argument.starts_with("--")) {
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
        } else if (argument.size() > 2) {
            // What follows the letter is the value as it stands: "-oout.wav" gives "out.wav".
            name = argument.substr(0, 2);
            value = argument.substr(2);
        }
        // Checked before a value is looked for, so that a mistyped last option is called unknown
        // and not short of a value. A new option with a value must be added here as well as
        // handled below.
        if (name != "-o" && name != "--output" && name != "--options" && name != "--wpm" &&
            name != "--cwpm" && name != "--tone" && name != "--calls" && name != "--qso" &&
            name != "--koch" && name != "--seed" && !IsConditionOption(name))
            return fail("unknown option '" + argument + "'");
        if (!value) {
            if (i + 1 == arguments.size())
                return fail("option '" + name + "' needs a value");
            // The next argument is taken even when it starts with a dash, which lets "--snr -5"
            // and "-o -" work. The increment keeps the loop from reading it again as an option.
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
            // Held apart until the loop ends, because a made text to store it in may only be
            // created by a later option.
            seed = ParseSeed(*value);
            if (!seed)
                return fail("option '--seed' needs a whole number from 0 to 18446744073709551615, not '" +
                            *value + "'");
            continue;
        }
        if (IsConditionOption(name)) {
            if (std::string error = ParseConditionOption(name, *value, overrides); !error.empty())
                return fail(std::move(error));
            continue;
        }
        // The options left at this point all take a whole number.
        const std::optional<int> number = ParseNumber(*value);
        if (!number)
            return fail("option '" + name + "' needs a whole number, not '" + *value + "'");
        if (name == "--calls" || name == "--qso" || name == "--koch") {
            GeneratedText& g = request.generated ? *request.generated : request.generated.emplace();
            if (name == "--koch") {
                // The bounds come from the course but the message spells them out, so the two must
                // change together.
                if (*number < practice::kFirstKochLesson || *number > practice::kLastKochLesson)
                    return fail("--koch must be a lesson from 1 to 39");
                // A lesson restricts a source and does not set sourceGiven, so it can be combined
                // with --words or --calls.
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
    if (seed) {
        // A made text takes it, and so do the band and the fist; with nothing random it means nothing.
        const bool random = !conditions::AllOff(overrides.conditions) || overrides.jitter > 0.0;
        // A seed with nothing random to drive is refused, so "--seed 7" alone fails while "--seed
        // 7 --jitter 10" passes.
        if (!request.generated && !random)
            return fail("--seed needs --words, --calls, --qso or --koch, or a band condition or --jitter");
        if (request.generated)
            request.generated->seed = *seed;
        // This copy also reaches the fist, as ApplyRenderOverrides sets FistSeed from it.
        overrides.conditions.seed = *seed;
    }

    // The extension decides the format, so a name without a known one is refused here, before any
    // rendering starts.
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
        // With an options file this is skipped and request.settings returns with its defaults, the
        // overrides kept beside it.
        if (std::string error = ApplyRenderOverrides(overrides, request.settings); !error.empty())
            return fail(std::move(error));
    }
    return {request, {}};
}

// The speeds are checked before anything is written, so settings are untouched when a message
// comes back.
std::string ApplyRenderOverrides(const RenderOverrides& overrides, RenderSettings& settings)
{
    engine::CodeAttributes& attributes = settings.attributes;
    if (overrides.wpm || overrides.cwpm) {
        // A code speed alone raises the character speed to it, so that "--wpm 20" gives plain 20 wpm.
        const auto codeSpeed = static_cast<std::int16_t>(overrides.wpm.value_or(attributes.CodeSpeed));
        // With a character speed of 13, "--wpm 20" gives max(13, 20) = 20 for both speeds, while
        // "--wpm 5" keeps 13 for the characters.
        const auto charSpeed = static_cast<std::int16_t>(
            overrides.cwpm.value_or(std::max<int>(attributes.CharSpeed, codeSpeed)));
        // Reached only with --cwpm, since the derived speed is at least the code speed. If --wpm
        // is absent the code speed came from the settings: a file's 15 with "--cwpm 10" fails, and
        // the message names the 15.
        if (charSpeed < codeSpeed)
            return overrides.wpm ? "--cwpm must not be below --wpm"
                                 : "--cwpm must not be below the code speed of the options file (" +
                                       std::to_string(codeSpeed) + ")";
        attributes.CodeSpeed = codeSpeed;
        attributes.CharSpeed = charSpeed;
        // Derives the durations again. Without a speed option this is skipped, which keeps
        // durations that an options file set by itself.
        engine::Update_Code_Attributes(attributes, codeSpeed, charSpeed);
    }
    // The cast to 16 bits is in range for overrides from ParseRenderCommandLine, which lets
    // through 100 to 1000.
    if (overrides.tone)
        attributes.FreqOfTone = static_cast<std::int16_t>(*overrides.tone);
    if (overrides.noPause)
        settings.selection.NoPause = true;
    // From here the values are copied whether or not their options were given, so defaults replace
    // whatever settings held: band conditions, fist, chirp and standard timing come from the
    // command line alone.
    settings.conditions = overrides.conditions;
    attributes.StandardTiming = overrides.standardTiming;
    attributes.FistJitter = overrides.jitter;
    attributes.FistDashRatio = overrides.dashRatio;
    attributes.FistSeed = overrides.conditions.seed;
    attributes.ChirpHz = overrides.chirpHz;
    return {};
}

// One literal, so its ranges and defaults do not follow the constants and checks in the parser and
// must be edited along with them.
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
           "\n"
           "Timing:\n"
           "      --standard-timing\n"
           "                    standard PARIS timing: a dot of 1200/W ms at the character speed W, gaps\n"
           "                    of 1, 3 and 7 dots, stretched (ARRL Farnsworth) at a lower code speed\n"
           "\n"
           "Band conditions and the fist (all off unless given):\n"
           "      --snr DB      noise at this signal-to-noise ratio in the bandwidth, -10 to 40 dB\n"
           "      --bandwidth HZ\n"
           "                    the receiver's bandwidth around the tone, 250 to 2700 (default 500)\n"
           "      --qsb DB[,slow|fast]\n"
           "                    fading this deep, 0 to 40 dB, about every 10 s (slow) or 1 s (fast)\n"
           "      --qrm N[,DB]  N other stations (1 to 3) 50 to 600 Hz away, about DB against the\n"
           "                    signal (-30 to 10, default -6)\n"
           "      --qrn RATE[,DB]\n"
           "                    static crashes a minute (0 to 120), the loudest DB against the signal\n"
           "                    (-20 to 20, default 6)\n"
           "      --hum PERCENT a ripple of the note at 100 Hz, 0 to 50 %\n"
           "      --jitter PERCENT\n"
           "                    each mark and space of the signal off by about this much, 0 to 50 %\n"
           "      --weight RATIO\n"
           "                    a dash's length in dots, 2 to 5 (3 keeps the timing's own)\n"
           "      --chirp HZ    each mark starts this much above the tone and settles on it, 0 to 50\n"
           "      --seed N      also where the band's and the fist's random choices start (1 without it)\n"
           "  -h, --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "\n"
           "Exit status: 0 when the file was written, 1 when it could not be, 2 for bad usage.\n";
}

} // namespace rendering
