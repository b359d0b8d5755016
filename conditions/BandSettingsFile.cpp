#include "conditions/BandSettingsFile.h"

#include "codepage/Cp1252.h"
#include "documents/TextFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace conditions {
namespace {

// The file is read to this many lines: more than it ever holds.
constexpr int kMaxLines = 200;

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string OnOff(bool on)
{
    return on ? "on" : "off";
}

/// One setting of the file: its name, how it is written and how it is read (false: a bad value).
struct Field
{
    const char* name;
    std::string (*write)(const BandSettings&);
    bool (*read)(std::string_view, BandSettings&);
};

bool ReadNumber(std::string_view text, Range range, double& into)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !range.Holds(value))
        return false;
    into = value;
    return true;
}

bool ReadSwitch(std::string_view text, bool& into)
{
    if (text != "on" && text != "off")
        return false;
    into = text == "on";
    return true;
}

const Field kFields[] = {
    {"seed", [](const BandSettings& s) { return std::to_string(s.conditions.seed); },
     [](std::string_view t, BandSettings& s) {
         const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), s.conditions.seed);
         return error == std::errc() && end == t.data() + t.size() && !t.empty();
     }},
    {"noise", [](const BandSettings& s) { return OnOff(s.conditions.noiseOn); },
     [](std::string_view t, BandSettings& s) { return ReadSwitch(t, s.conditions.noiseOn); }},
    {"snr-db", [](const BandSettings& s) { return Number(s.conditions.snrDb); },
     [](std::string_view t, BandSettings& s) { return ReadNumber(t, kSnrRange, s.conditions.snrDb); }},
    {"bandwidth-hz", [](const BandSettings& s) { return Number(s.conditions.bandwidthHz); },
     [](std::string_view t, BandSettings& s) {
         return ReadNumber(t, kBandwidthRange, s.conditions.bandwidthHz);
     }},
    {"fading-depth-db", [](const BandSettings& s) { return Number(s.conditions.fadingDepthDb); },
     [](std::string_view t, BandSettings& s) {
         return ReadNumber(t, kFadingDepthRange, s.conditions.fadingDepthDb);
     }},
    {"fading-speed",
     [](const BandSettings& s) {
         return std::string(s.conditions.fadingSpeed == FadingSpeed::Fast ? "fast" : "slow");
     },
     [](std::string_view t, BandSettings& s) {
         if (t != "fast" && t != "slow")
             return false;
         s.conditions.fadingSpeed = t == "fast" ? FadingSpeed::Fast : FadingSpeed::Slow;
         return true;
     }},
    {"stations", [](const BandSettings& s) { return std::to_string(s.conditions.stations); },
     [](std::string_view t, BandSettings& s) {
         double count = 0.0;
         if (!ReadNumber(t, kStationsRange, count) || count != std::floor(count))
             return false;
         s.conditions.stations = static_cast<int>(count);
         return true;
     }},
    {"station-level-db", [](const BandSettings& s) { return Number(s.conditions.stationLevelDb); },
     [](std::string_view t, BandSettings& s) {
         return ReadNumber(t, kStationLevelRange, s.conditions.stationLevelDb);
     }},
    {"crashes-per-minute", [](const BandSettings& s) { return Number(s.conditions.crashesPerMinute); },
     [](std::string_view t, BandSettings& s) {
         return ReadNumber(t, kCrashRateRange, s.conditions.crashesPerMinute);
     }},
    {"crash-level-db", [](const BandSettings& s) { return Number(s.conditions.crashLevelDb); },
     [](std::string_view t, BandSettings& s) {
         return ReadNumber(t, kCrashLevelRange, s.conditions.crashLevelDb);
     }},
    {"hum-percent", [](const BandSettings& s) { return Number(s.conditions.humPercent); },
     [](std::string_view t, BandSettings& s) { return ReadNumber(t, kHumRange, s.conditions.humPercent); }},
    {"standard-timing", [](const BandSettings& s) { return OnOff(s.standardTiming); },
     [](std::string_view t, BandSettings& s) { return ReadSwitch(t, s.standardTiming); }},
    {"jitter-percent", [](const BandSettings& s) { return Number(s.jitterPercent); },
     [](std::string_view t, BandSettings& s) { return ReadNumber(t, kJitterRange, s.jitterPercent); }},
    {"dash-ratio", [](const BandSettings& s) { return Number(s.dashRatio); },
     [](std::string_view t, BandSettings& s) { return ReadNumber(t, kDashRatioRange, s.dashRatio); }},
    {"chirp-hz", [](const BandSettings& s) { return Number(s.chirpHz); },
     [](std::string_view t, BandSettings& s) { return ReadNumber(t, kChirpRange, s.chirpHz); }},
    {"previews-and-keys", [](const BandSettings& s) { return OnOff(s.onPreviewsAndKeys); },
     [](std::string_view t, BandSettings& s) { return ReadSwitch(t, s.onPreviewsAndKeys); }},
};

} // namespace

void ApplyTiming(const BandSettings& settings, engine::CodeAttributes& attributes)
{
    attributes.StandardTiming = settings.standardTiming;
    attributes.FistJitter = settings.jitterPercent / 100.0;
    attributes.FistDashRatio = settings.dashRatio;
    attributes.FistSeed = settings.conditions.seed;
    attributes.ChirpHz = settings.chirpHz;
}

std::vector<std::string> BandSettingsLines(const BandSettings& settings)
{
    std::vector<std::string> lines = {"# Vantrel: band conditions and timing (Options > Conditions)"};
    for (const Field& field : kFields)
        lines.push_back(std::string(field.name) + " = " + field.write(settings));
    return lines;
}

BandSettingsParse ParseBandSettings(const std::vector<std::string>& lines)
{
    BandSettingsParse parse;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        const std::string_view name = Trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos) {
            parse.badLine = i + 1;
            parse.badReason = "it has no \"=\"";
            return parse;
        }
        const std::string_view value = Trimmed(line.substr(equals + 1));
        for (const Field& field : kFields) {
            if (name != field.name)
                continue;
            BandSettings changed = parse.settings;
            if (!field.read(value, changed)) {
                parse.badLine = i + 1;
                parse.badReason = "\"" + std::string(value) + "\" is no value for " + std::string(name);
                return parse;
            }
            parse.settings = changed;
        }
    }
    return parse;
}

BandSettingsRead ReadBandSettings(const std::string& path)
{
    const documents::ReadResult read =
        documents::ReadTextFile(path, kMaxLines, 255, documents::ReadEncoding::Cp1252);
    if (!read.opened)
        return std::filesystem::exists(path) ? BandSettingsRead{{}, read.error} : BandSettingsRead{};
    if (!read.error.empty())
        return {{}, read.error};
    const BandSettingsParse parse = ParseBandSettings(read.lines);
    BandSettingsRead result{parse.settings, {}};
    if (parse.badLine != 0)
        result.error = "The conditions file \"" + codepage::PathForMessage(path) + "\" has a bad line " +
                       std::to_string(parse.badLine) + ": " + parse.badReason +
                       ". The settings after it keep their start values.";
    return result;
}

std::string WriteBandSettings(const std::string& path, const BandSettings& settings)
{
    const documents::WriteResult written = documents::WriteTextFile(path, BandSettingsLines(settings));
    return written.ok ? std::string() : written.error;
}

} // namespace conditions
