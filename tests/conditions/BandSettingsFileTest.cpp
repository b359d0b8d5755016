// The conditions' settings file: what it keeps, and what it does with a file that is not as it wrote it.

#include "conditions/BandSettingsFile.h"
#include "documents/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using conditions::BandSettings;

// Gives the settings the round trip and the timing test share: each switch on and each number away
// from zero, so that a field lost on the way through the file shows as a difference.
BandSettings EverythingSet()
{
    BandSettings s;
    // The largest unsigned 64-bit value. A double cannot hold it exactly, so a seed read by way of
    // floating point would come back changed.
    s.conditions.seed = 18446744073709551615ULL;
    s.conditions.noiseOn = true;
    s.conditions.snrDb = -3.5;
    s.conditions.bandwidthHz = 2400.0;
    s.conditions.fadingDepthDb = 22.0;
    s.conditions.fadingSpeed = conditions::FadingSpeed::Fast;
    s.conditions.stations = 3;
    s.conditions.stationLevelDb = -12.25;
    s.conditions.crashesPerMinute = 45.0;
    s.conditions.crashLevelDb = -2.0;
    s.conditions.humPercent = 7.5;
    s.standardTiming = true;
    s.jitterPercent = 12.0;
    s.dashRatio = 3.6;
    s.chirpHz = 25.0;
    s.onPreviewsAndKeys = true;
    return s;
}

TEST(BandSettingsFile, KeepsEverySettingAndAMissingFileGivesTheStartValues)
{
    documents_test::TempDirectory folder;
    const std::string path = folder.File("conditions.txt");
    // A missing file counts as a first start, not as a failure: the error stays empty and the
    // settings are those of a fresh BandSettings.
    const conditions::BandSettingsRead missing = conditions::ReadBandSettings(path);
    EXPECT_EQ(missing.error, "");
    EXPECT_EQ(missing.settings, BandSettings{});
    EXPECT_TRUE(conditions::AllOff(missing.settings.conditions));

    ASSERT_EQ(conditions::WriteBandSettings(path, EverythingSet()), "");
    const conditions::BandSettingsRead read = conditions::ReadBandSettings(path);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.settings, EverythingSet());
}

TEST(BandSettingsFile, ABadLineIsNamedAndTheLinesBeforeItHold)
{
    struct Case
    {
        const char* text;
        std::size_t badLine;
    };
    constexpr Case kCases[] = {
        {"noise = on\nsnr-db = 55\nhum-percent = 5\n", 2},       // out of range
        {"noise = on\nstations = 2.5\n", 2},                     // not a whole number of stations
        {"# comment\n\nnoise = on\nfading-speed = medium\n", 4}, // no such speed
        {"noise = on\nthis line has no equals sign\n", 2},
        {"noise = on\nseed = -4\n", 2},
        {"noise = on\nsome-later-setting = 3\nhum-percent = 5\n", 0}, // names it does not know pass
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines;
        std::string text = c.text;
        // Cuts the text at each line feed and drops the line feed itself. What follows the last
        // line feed would be left out, so each case ends its last line.
        for (std::size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1))
            lines.push_back(text.substr(0, end));
        const conditions::BandSettingsParse parse = conditions::ParseBandSettings(lines);
        EXPECT_EQ(parse.badLine, c.badLine);
        EXPECT_TRUE(parse.settings.conditions.noiseOn) << "the line before the bad one holds";
        EXPECT_EQ(parse.settings.conditions.humPercent, c.badLine == 0 ? 5.0 : 0.0);
    }
    documents_test::TempDirectory folder;
    const std::string path = folder.Write("conditions.txt", "noise = on\r\nsnr-db = loud\r\n");
    const conditions::BandSettingsRead read = conditions::ReadBandSettings(path);
    EXPECT_NE(read.error.find("bad line 2"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("conditions.txt"), std::string::npos) << read.error;
    EXPECT_TRUE(read.settings.conditions.noiseOn);
    // A folder where the file should be cannot be read; the start values hold.
    std::filesystem::create_directory(folder.File("folder.txt"));
    const conditions::BandSettingsRead folderRead = conditions::ReadBandSettings(folder.File("folder.txt"));
    EXPECT_NE(folderRead.error, "");
    EXPECT_EQ(folderRead.settings, BandSettings{});
}

TEST(BandSettingsFile, TheTimingAndTheFistGoIntoTheCodeAttributes)
{
    engine::CodeAttributes attributes;
    const engine::CodeAttributes before = attributes;
    conditions::ApplyTiming(BandSettings{}, attributes);
    EXPECT_EQ(attributes, before) << "the start values leave the timing model as it is";
    conditions::ApplyTiming(EverythingSet(), attributes);
    EXPECT_TRUE(attributes.StandardTiming);
    // The file holds a percentage and the timing model a fraction: 12 percent becomes 0.12. The
    // dash ratio goes over without any scaling.
    EXPECT_DOUBLE_EQ(attributes.FistJitter, 0.12);
    EXPECT_DOUBLE_EQ(attributes.FistDashRatio, 3.6);
    EXPECT_EQ(attributes.FistSeed, EverythingSet().conditions.seed);
    EXPECT_EQ(attributes.ChirpHz, 25.0);
    // A field that has no counterpart in the settings keeps the value it had before.
    EXPECT_EQ(attributes.DurationOfDots, before.DurationOfDots);
}

} // namespace
