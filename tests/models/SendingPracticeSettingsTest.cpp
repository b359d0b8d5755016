/*
 * Checks the text form of the sending practice settings: formatting and parsing must give equal
 * settings, and parsing must stop at the first line it can't take. The second test puts the line
 * in question between two good ones, so that the first shows what is kept and the last whether
 * reading went on.
 */
#include "models/SendingPracticeSettings.h"

#include <gtest/gtest.h>

namespace {

using forms::SendingPracticeSettings;

TEST(SendingPracticeSettings, RoundTripThroughTheLines)
{
    SendingPracticeSettings s;
    s.Input = forms::KeyInputKind::Serial;
    s.Keyer = {keying::KeyerMode::Ultimatic, 27, 60, true, false, true};
    s.LeftKey = {0x41, 0x61};
    s.RightKey = {0x5a, 0};
    s.MidiNotes = {36, 38};
    s.SerialPort = "/dev/ttyACM1";
    s.SerialLines = {platform::ModemLine::Dcd, platform::ModemLine::None};
    s.SidetoneHz = 620;
    const forms::SendingSettingsRead read = forms::ParseSendingSettings(forms::FormatSendingSettings(s));
    EXPECT_EQ(read.Problem, "");
    EXPECT_TRUE(read.Settings == s);
    // Guards the comparison above: with start values in s, a parser that ignored its input would
    // pass too.
    EXPECT_FALSE(read.Settings == SendingPracticeSettings{});
}

TEST(SendingPracticeSettings, ABadLineStopsTheReadingThereAndSaysSo)
{
    struct Case
    {
        const char* line;
        bool understood;
    };
    // Words per minute are tried on both sides of the upper limit, 50 and 51. An empty line and an
    // empty port name are both accepted.
    const Case cases[] = {
        {"wpm=51", false},        {"wpm=4", false},      {"wpm=x", false}, {"weight=80", false},
        {"midi-left=128", false}, {"colour=red", false}, {"input", false}, {"", true},
        {"serial-port=", true},   {"wpm=50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const forms::SendingSettingsRead read = forms::ParseSendingSettings({"swap=1", c.line, "keyer=0"});
        EXPECT_TRUE(read.Settings.Keyer.SwapPaddles); // the line before is kept
        if (c.understood) {
            EXPECT_EQ(read.Problem, "");
            EXPECT_EQ(read.Settings.Keyer.Mode, keying::KeyerMode::StraightKey);
        } else {
            EXPECT_EQ(read.Problem, "Line 2 (\"" + std::string(c.line) +
                                        "\") is not understood: it and the lines after it are left out.");
            // The "keyer=0" line after the bad one was not applied, so the mode keeps its start
            // value.
            EXPECT_EQ(read.Settings.Keyer.Mode, SendingPracticeSettings{}.Keyer.Mode);
        }
    }
}

} // namespace
