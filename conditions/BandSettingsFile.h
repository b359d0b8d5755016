#pragma once

#include "conditions/Conditions.h"
#include "engine/CodeAttributes.h"

#include <optional>
#include <string>
#include <vector>

namespace conditions {

/// What the Conditions dialog sets and its file keeps: the band, the timing model and the fist, and
/// whether the previews and typed keys sound through the band too.
struct BandSettings
{
    Conditions conditions;
    bool standardTiming = false;
    double jitterPercent = 0.0; ///< kJitterRange
    double dashRatio = 3.0;     ///< kDashRatioRange
    double chirpHz = 0.0;       ///< kChirpRange
    /// The character panels' signs, the Test patterns and Translate > Keyboard's keys sound through the
    /// band as Translate > Text does; off, they stay clean.
    bool onPreviewsAndKeys = false;

    friend bool operator==(const BandSettings&, const BandSettings&) = default;
};

/// Puts the timing model and the fist into the code attributes that the engine reads.
void ApplyTiming(const BandSettings& settings, engine::CodeAttributes& attributes);

/// The file's lines: one "name = value" a line, after a comment that says what the file is.
[[nodiscard]] std::vector<std::string> BandSettingsLines(const BandSettings& settings);

struct BandSettingsParse
{
    BandSettings settings;   ///< the lines read up to the first bad one, the rest at their start values
    std::size_t badLine = 0; ///< 1-based; 0 when every line was good
    std::string badReason;   ///< what is wrong with it
};
/// Reads the lines of a settings file. Blank lines, comments (#) and names it does not know are passed
/// over, so that a file of a later version still reads.
[[nodiscard]] BandSettingsParse ParseBandSettings(const std::vector<std::string>& lines);

struct BandSettingsRead
{
    BandSettings settings;
    std::string error; ///< for the user (code page 1252), naming the file; empty when all went well
};
/// Reads the file at path; a file that is not there gives the start values and no error.
[[nodiscard]] BandSettingsRead ReadBandSettings(const std::string& path);
/// Writes the file, replacing the old one only when the whole write succeeded; empty, or the error.
[[nodiscard]] std::string WriteBandSettings(const std::string& path, const BandSettings& settings);

} // namespace conditions
