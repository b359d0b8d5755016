/*
 * Checks the options file, a text of 136 lines in which a value is known by its line number alone.
 * Distinct() supplies a filled state, OptionsFileLines() turns it into lines, LinesWith() replaces
 * some of them, Join() makes the bytes, and ReadOptions() reads these over a state of start
 * values. Comparing the result with both the start values and Distinct() shows which lines were
 * taken. The tests cover the layout, shorter older layouts, hand-edited values, range limits,
 * files that end early and paths that can't be opened.
 */
#include "options/OptionsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using generation::BarredBox;
using options::OptionsState;
using options::ScrollBars;

// A state with a value that differs from the start value wherever the file has a line.
options::OptionsState Distinct()
{
    options::OptionsState state;
    generation::CharacterSelection& s = state.selection;
    s.RandomCharacters = false;
    s.Prosigns = true;
    s.CompleteProsigns = true;
    s.Letters = false;
    s.Numbers = false;
    s.Punctuation = false;
    s.PunctuationMode = 'C';
    s.NoPause = true;
    s.BarredOnly = true;
    s.CustomOnly = true;
    // Checked and unchecked boxes stand side by side, such as R1 off and R2 on, so that a shift by
    // one line changes a value.
    for (const BarredBox box : {BarredBox::A, BarredBox::R2, BarredBox::V1, BarredBox::Z})
        s.SetBarredBox(box, true);
    s.BarredActive = true;
    s.CodeSet = std::string(generation::kBarChrUpperCaseCodeSet);
    for (const generation::CustomBox box : {generation::CustomBox::Q, generation::CustomBox::Digit7,
                                            generation::CustomBox::Sla, generation::CustomBox::KN})
        s.SetCustomBox(box, true);
    s.RecomputeCustomProsignsOnly();
    engine::CodeAttributes& a = state.attributes;
    // Given by position: the two speeds, the custom durations flag, the factor, the tone, then
    // dot, dash and the three pauses. They all lie inside the ranges that reading accepts, or
    // every test that loads these lines would stop at one of them.
    a = {12, 25, true, 1.23456789012345, 750, 41, 123, 41, 300, 500};
    state.durationsEdited = true;
    options::WindowSettings& w = state.windows;
    // Both scroll bars go with word wrap off here, because reading a wrapped window reduces Both
    // to Vertical and the state would not come back equal.
    w.codeWindow = {0x00112233, "DejaVu Sans Mono",        0x00445566, 14, true, true, false,
                    false,      options::ScrollBars::Both, false};
    w.mainMenuOff = true;
    w.keyboardCopyOn = true;
    w.mainLeft = 10;
    w.mainTop = -20;
    w.copyLeft = 300;
    w.copyTop = 200;
    w.copyClientHeight = 400;
    w.copyClientWidth = 500;
    w.copyButtonsShown = false;
    // Five above the least 32-bit signed integer, so writing and reading both have to carry the
    // sign and all ten digits.
    w.copyWindow = {-2147483643,
                    "Liberation Serif",
                    0x000000FF,
                    9,
                    false,
                    true,
                    false,
                    false,
                    options::ScrollBars::Vertical,
                    true};
    return state;
}

// The last line gets its line end too, so a text of n lines holds n line ends.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The lines of Distinct() with changes, lines counted from 1.
std::vector<std::string> LinesWith(const std::vector<std::pair<int, std::string>>& changes)
{
    std::vector<std::string> lines = options::OptionsFileLines(Distinct());
    for (const auto& [line, text] : changes)
        lines.at(static_cast<std::size_t>(line - 1)) = text;
    return lines;
}

TEST(OptionsFile, EveryValueComesBackFromTheLinesItWrites)
{
    const options::OptionsState written = Distinct();
    const std::vector<std::string> lines = options::OptionsFileLines(written);
    ASSERT_EQ(lines.size(), 136U);
    EXPECT_EQ(lines[11], " 1.23456789012345E+0000");
    EXPECT_EQ(lines[22], "Bold+Italic");
    EXPECT_EQ(lines[23], "BothScrollbars");
    EXPECT_EQ(lines[34], "-2147483643");

    // Because these differ from what was written, a value that reading skips shows up in the final
    // comparison.
    options::OptionsState read; // the start values
    const options::OptionsReadResult result = options::ReadOptions(Join(lines), read, "vntlw.def");
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.windowsPlaced);
    EXPECT_EQ(read, written);
}

// The layout is fixed: files written by earlier versions, and by hand, are read by it. A writer and reader
// that both moved a value to another line would still agree with each other, so each value's line is
// checked against the layout's numbering.
TEST(OptionsFile, EveryValueStandsOnItsLineOfTheLayout)
{
    OptionsState state = Distinct();
    state.attributes.PauseAfterDotsDashes = 43; // no two durations alike
    const std::vector<std::string> lines = options::OptionsFileLines(state);
    ASSERT_EQ(lines.size(), 136U);
    struct Case
    {
        int line;
        const char* text;
        const char* what;
    };
    // Colours are written in decimal: the background 0x00112233 is 17 * 65536 + 34 * 256 + 51 =
    // 1122867. Among the boxes, the first and last barred ones and the last custom one are listed,
    // with neighbours of opposite value in between.
    const Case kCases[] = {
        {1, "FALSE", "random characters"},
        {2, "TRUE", "prosigns"},
        {4, "FALSE", "letters"},
        {7, "C", "punctuation mode"},
        {8, "TRUE", "no pause"},
        {9, "12", "code speed"},
        {10, "25", "character speed"},
        {13, "750", "tone"},
        {14, "41", "dot"},
        {15, "123", "dash"},
        {16, "43", "pause after dots and dashes"},
        {17, "300", "pause between characters"},
        {18, "500", "pause between words"},
        {19, "1122867", "code window background"},
        {20, "DejaVu Sans Mono", "code window font"},
        {21, "4478310", "code window font colour"},
        {22, "14", "code window font size"},
        {27, "TRUE", "Keyboard Copy on"},
        {28, "10", "main window left"},
        {29, "-20", "main window top"},
        {30, "300", "copy window left"},
        {31, "200", "copy window top"},
        {32, "400", "copy window client height"},
        {33, "500", "copy window client width"},
        {34, "FALSE", "copy window buttons shown"},
        {36, "Liberation Serif", "copy window font"},
        {37, "255", "copy window font colour"},
        {38, "9", "copy window font size"},
        {42, "TRUE", "barred only"},
        {44, "TRUE", "barred A"},
        {45, "FALSE", "barred B"},
        {60, "FALSE", "barred R1"},
        {61, "TRUE", "barred R2"},
        {66, "TRUE", "barred V1"},
        {71, "TRUE", "barred Z"},
        {72, "TRUE", "custom only"},
        {90, "TRUE", "custom Q"},
        {91, "FALSE", "custom R"},
        {107, "TRUE", "custom 7"},
        {119, "TRUE", "custom /"},
        {131, "TRUE", "custom KN"},
        {136, "FALSE", "custom HH"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(lines.at(static_cast<std::size_t>(c.line - 1)), c.text)
            << "line " << c.line << ", " << c.what;
}

TEST(OptionsFile, TheFactorIsWrittenToFifteenSignificantDigits)
{
    struct Case
    {
        double value;
        const char* text;
        bool inRange; ///< a factor that reading takes (1 to 10)
    };
    // Rounding to 15 digits can carry into the exponent: 9.999999999999999 has 16 digits and is
    // written as 10, which is still in range. 1234.5678901234567 is rounded up in its last written
    // digit, from 45 followed by 67 to 46.
    const Case kCases[] = {{1.0, " 1.00000000000000E+0000", true},
                           {0.0, " 0.00000000000000E+0000", false},
                           {-1.5, "-1.50000000000000E+0000", false},
                           {0.0025, " 2.50000000000000E-0003", false},
                           {3.14159265358979323, " 3.14159265358979E+0000", true},
                           {9.999999999999999, " 1.00000000000000E+0001", true},
                           {1234.5678901234567, " 1.23456789012346E+0003", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::string text = options::FormatOptionsReal(c.value);
        EXPECT_EQ(text, c.text);
        // The width is fixed: a sign or blank, one digit, the point, 14 decimals, the E, the sign
        // of the exponent and its four digits make 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23.
        EXPECT_EQ(text.size(), 23U);
        options::OptionsState state;
        std::vector<std::string> lines = LinesWith({{12, text}});
        const options::OptionsReadResult result = options::ReadOptions(Join(lines), state, "f");
        if (!c.inRange) {
            EXPECT_EQ(result.stoppedAtLine, 12);
            continue;
        }
        ASSERT_TRUE(result.error.empty()) << result.error;
        char fifteen[32];
        // One digit before the point and 14 after it are the same 15 digits as in the file. The
        // value read is compared with these and not with the original, which may have lost digits:
        // 3.14159265358979323 comes back as 3.14159265358979.
        std::snprintf(fifteen, sizeof fifteen, "%.14e", c.value);
        EXPECT_EQ(state.attributes.DelayForFastCPU, std::strtod(fifteen, nullptr));
    }
}

// One hand-made file and what must hold after reading it. The check receives the start values next
// to the state read, so that it can tell a value left alone from one that was taken.
struct FileCase
{
    const char* name;
    // A std::string and not a C string, because one of the files contains zero bytes.
    std::string bytes;
    std::function<void(const options::OptionsState& start, const options::OptionsState& read,
                       const options::OptionsReadResult& result)>
        check;
};

// Hand-made files, each read over the start values of a fresh state.
TEST(OptionsFile, HandMadeFilesReadAsTheRulesSay)
{
    std::vector<std::string> lines = options::OptionsFileLines(Distinct());
    std::vector<std::string> withoutSpeedLines = lines;
    withoutSpeedLines.erase(withoutSpeedLines.begin() + 9, withoutSpeedLines.begin() + 11);
    withoutSpeedLines[9] = " 1.00000000000000E+0000";

    const std::vector<FileCase> kCases = {
        {"the layout without lines 10 and 11", Join(withoutSpeedLines),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             EXPECT_TRUE(result.error.empty()) << result.error;
             // This layout has no line for the character speed, which then follows the code speed
             // of 12. The custom durations flag has no line either and ends up off, though
             // Distinct() has it on.
             EXPECT_EQ(read.attributes.CharSpeed, read.attributes.CodeSpeed);
             EXPECT_EQ(read.attributes.CodeSpeed, 12);
             EXPECT_FALSE(read.attributes.CustomDurations);
             EXPECT_FALSE(read.durationsEdited);
             EXPECT_EQ(read.attributes.DelayForFastCPU, 1.0);
             EXPECT_EQ(read.attributes.FreqOfTone, 750) << "the tone from line 11";
             EXPECT_EQ(read.attributes.PauseBetweenWords, 500);
             // The window and selection lines must be found at their shifted places as well, so
             // they are compared whole.
             EXPECT_EQ(read.windows, Distinct().windows);
             EXPECT_EQ(read.selection, Distinct().selection);
         }},
        {"a file that ends after line 26", Join({lines.begin(), lines.begin() + 26}),
         [](const options::OptionsState& start, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             EXPECT_TRUE(result.error.empty()) << result.error;
             EXPECT_FALSE(result.windowsPlaced);
             EXPECT_EQ(read.windows.codeWindow, Distinct().windows.codeWindow);
             EXPECT_TRUE(read.windows.mainMenuOff);
             EXPECT_EQ(read.windows.keyboardCopyOn, start.windows.keyboardCopyOn);
             EXPECT_EQ(read.windows.copyWindow, start.windows.copyWindow);
             EXPECT_EQ(read.windows.copyClientWidth, start.windows.copyClientWidth);
             // Both box sets belong to the lines that this layout lacks, so they keep their start
             // values.
             EXPECT_EQ(read.selection.BarredSet(), start.selection.BarredSet());
             EXPECT_EQ(read.selection.CustomSet(), start.selection.CustomSet());
             EXPECT_EQ(read.attributes, Distinct().attributes);
         }},
        {"both older layouts: no lines 10 and 11, ending after line 24",
         Join({withoutSpeedLines.begin(), withoutSpeedLines.begin() + 24}),
         [](const options::OptionsState& start, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             // The two differences add up: 26 lines less the two speed lines leave 24, and the
             // last one is again the main menu setting.
             EXPECT_TRUE(result.error.empty()) << result.error;
             EXPECT_FALSE(result.windowsPlaced);
             EXPECT_EQ(read.attributes.FreqOfTone, 750);
             EXPECT_TRUE(read.windows.mainMenuOff);
             EXPECT_EQ(read.windows.copyWindow, start.windows.copyWindow);
         }},
        {"truth spellings", Join(LinesWith({{1, "true"}, {2, "True"}, {3, "TRUE "}, {4, "TRUE"}, {8, ""}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult&) {
             EXPECT_FALSE(read.selection.RandomCharacters);
             EXPECT_FALSE(read.selection.Prosigns);
             EXPECT_FALSE(read.selection.CompleteProsigns);
             EXPECT_TRUE(read.selection.Letters);
             EXPECT_FALSE(read.selection.NoPause);
         }},
        {"style keywords", Join(LinesWith({{23, "Bold"}, {39, "bold"}})),
         [](const options::OptionsState& start, const options::OptionsState& read,
            const options::OptionsReadResult&) {
             EXPECT_TRUE(read.windows.codeWindow.bold);
             EXPECT_FALSE(read.windows.codeWindow.italic);
             EXPECT_EQ(read.windows.copyWindow.bold, start.windows.copyWindow.bold) << "unknown: unchanged";
             EXPECT_EQ(read.windows.copyWindow.italic, start.windows.copyWindow.italic);
         }},
        {"scroll bar keywords and word wrap",
         Join(LinesWith({{24, "BothScrollbars"}, {25, "TRUE"}, {40, "VerticalScrollbar"}, {41, "FALSE"}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult&) {
             // The word wrap line comes after the scroll bar line and corrects it: Both with
             // wrapping on becomes Vertical.
             EXPECT_EQ(read.windows.codeWindow.scrollBars, options::ScrollBars::Vertical)
                 << "wrapping needs only one";
             // The correction also works the other way: without wrapping, Vertical gains the
             // horizontal bar and becomes Both.
             EXPECT_EQ(read.windows.copyWindow.scrollBars, options::ScrollBars::Both);
             EXPECT_FALSE(read.windows.copyWindow.wordWrap);
         }},
        {"an unknown scroll bar keyword", Join(LinesWith({{24, "Vertical"}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult&) {
             EXPECT_EQ(read.windows.codeWindow.scrollBars, options::ScrollBars::None);
         }},
        {"600 followed by more text", Join(LinesWith({{13, "600 Hz tone"}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             EXPECT_TRUE(result.error.empty()) << result.error;
             EXPECT_EQ(read.attributes.FreqOfTone, 600);
             EXPECT_EQ(read.attributes.DurationOfDots, 41);
         }},
        {"600Hz stops the load", Join(LinesWith({{13, "600Hz"}})),
         [](const options::OptionsState& start, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             // Without a blank after the digits the whole word is taken as the number and refused.
             // The message has to name the text, the line and the file.
             EXPECT_EQ(result.stoppedAtLine, 13);
             EXPECT_NE(result.error.find("\"600Hz\""), std::string::npos) << result.error;
             EXPECT_NE(result.error.find("line 13"), std::string::npos) << result.error;
             EXPECT_NE(result.error.find("\"my.def\""), std::string::npos) << result.error;
             EXPECT_EQ(read.attributes.CodeSpeed, 12) << "read before the bad line";
             EXPECT_EQ(read.attributes.FreqOfTone, start.attributes.FreqOfTone);
             EXPECT_EQ(read.windows, start.windows);
         }},
        {"a strict line that is not a number", Join(LinesWith({{21, "black"}})),
         [](const options::OptionsState& start, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             EXPECT_EQ(result.stoppedAtLine, 21);
             EXPECT_NE(result.error.find("\"black\" is not a valid whole number"), std::string::npos)
                 << result.error;
             EXPECT_EQ(read.windows.codeWindow.fontName, "DejaVu Sans Mono") << "line 20 was read";
             EXPECT_EQ(read.windows.codeWindow.fontSize, start.windows.codeWindow.fontSize);
         }},
        {"an empty line before a number", Join(LinesWith({{9, ""}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             // The speed comes from line 10, and everything after moves up one line.
             EXPECT_EQ(read.attributes.CodeSpeed, 25);
             // Reading a number passes over an empty line, whereas a truth value takes it as
             // false. The lines that moved up no longer fit the reads that meet them, so the load
             // ends in an error.
             EXPECT_FALSE(result.error.empty());
         }},
        {"a hand-edited pair of variant boxes", Join(LinesWith({{43, "FALSE"}, {60, "TRUE"}, {61, "TRUE"}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult&) {
             // R1 and R2 are both TRUE in the file but exclude each other; the later line wins and
             // R1 is cleared.
             EXPECT_TRUE(read.selection.BarredBoxChecked(BarredBox::R2));
             EXPECT_FALSE(read.selection.BarredBoxChecked(BarredBox::R1));
             EXPECT_TRUE(read.selection.BarredActive) << "a box checked after line 43 sets it again";
         }},
        {"LF-only line ends", Join(lines, "\n"),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             // The same lines with another line end must give the same state, so the reader can't
             // depend on the carriage return.
             EXPECT_TRUE(result.error.empty()) << result.error;
             EXPECT_EQ(read, Distinct());
         }},
        {"a long font name", Join(LinesWith({{20, "A font name of thirty characters"}})),
         [](const options::OptionsState&, const options::OptionsState& read,
            const options::OptionsReadResult&) {
             // Twenty characters of the name are kept, and the cut falls inside "thirty".
             EXPECT_EQ(read.windows.codeWindow.fontName, "A font name of thirt");
         }},
        {"an empty file", "",
         [](const options::OptionsState& start, const options::OptionsState& read,
            const options::OptionsReadResult& result) {
             EXPECT_EQ(read, start) << "nothing is taken from it";
             EXPECT_NE(result.error.find("\"my.def\" is empty"), std::string::npos) << result.error;
         }},
        {"a binary file",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\r\n\x1b[0m\xff\xfe\x80",
                     19),
         [](const options::OptionsState&, const options::OptionsState&,
            const options::OptionsReadResult& result) {
             EXPECT_FALSE(result.error.empty());
             // An error message may quote text from the file, so control bytes must not get into
             // it; only line ends are allowed. The cast matters where char is signed: byte 0xFF
             // would be -1 there and fail the comparison with 32.
             for (const char c : result.error)
                 EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\r' || c == '\n') << result.error;
         }},
        {"Ctrl+Z ends the file", Join({lines.begin(), lines.begin() + 26}) + "\x1a" + "TRUE\r\n",
         [](const options::OptionsState&, const options::OptionsState&,
            const options::OptionsReadResult& result) {
             EXPECT_TRUE(result.error.empty()) << result.error;
             EXPECT_FALSE(result.windowsPlaced);
         }},
    };
    for (const FileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const options::OptionsState start;
        // A fresh copy for each case, so nothing read from one file carries over to the next.
        options::OptionsState read = start;
        const options::OptionsReadResult result = options::ReadOptions(c.bytes, read, "my.def");
        // True for the failing files too: it tells whether there was something to read, not
        // whether reading succeeded.
        EXPECT_TRUE(result.opened);
        c.check(start, read, result);
    }
}

TEST(OptionsFile, AStyleWithUnderlineIsWrittenAsRegularAndAForeignFontNameAsUtf8)
{
    options::OptionsState state = Distinct();
    state.windows.codeWindow.bold = true;
    state.windows.codeWindow.underline = true;
    // Three bytes for each character in UTF-8, nine in all, which have to reach the file
    // unchanged.
    state.windows.copyWindow.fontName = "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF"; // three CJK characters
    const std::vector<std::string> lines = options::OptionsFileLines(state);
    // No keyword covers underline, and the bold and italic that are also set are dropped with it.
    // Reading the line back therefore gives a plain style, as the checks below show.
    EXPECT_EQ(lines[22], "Regular");
    EXPECT_EQ(lines[35], state.windows.copyWindow.fontName);

    options::OptionsState read;
    ASSERT_TRUE(options::ReadOptions(Join(lines), read, "f").error.empty());
    EXPECT_FALSE(read.windows.codeWindow.bold);
    EXPECT_FALSE(read.windows.codeWindow.underline);
    EXPECT_EQ(read.windows.copyWindow.fontName, state.windows.copyWindow.fontName);
}

TEST(OptionsFile, AFileThatCannotBeOpenedChangesNothing)
{
    options::OptionsState state = Distinct();
    // The state is filled beforehand, so a reader that reset it to the start values before opening
    // the file would be caught.
    const options::OptionsReadResult result = options::ReadOptionsFile("/nonexistent/vntlw.def", state);
    EXPECT_FALSE(result.opened);
    EXPECT_NE(result.error.find("Could not access file \"/nonexistent/vntlw.def\"."), std::string::npos);
    EXPECT_EQ(state, Distinct());
}

TEST(OptionsFile, OnlyARegularFileIsOpenedAndOpeningNeverWaits)
{
    // Needs to be a writable array, since mkdtemp puts the name it chose in place of the six X
    // characters.
    char folder[] = "/tmp/vntl-options-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/vntlw.def";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Tries the named pipe and then the folder that holds it, two paths that exist but are not
    // regular files.
    for (const std::string& path : {fifo, std::string(folder)}) {
        SCOPED_TRACE(path);
        options::OptionsState state = Distinct();
        // A named pipe without a writer would hold a blocking open for ever.
        const options::OptionsReadResult result = options::ReadOptionsFile(path, state);
        EXPECT_FALSE(result.opened);
        EXPECT_NE(result.error.find("Could not access file"), std::string::npos) << result.error;
        EXPECT_EQ(state, Distinct());
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder);
}

} // namespace

namespace {

// The values of lines 9 to 18 at and just past the ends of their ranges, each read over the start values:
// a value inside is taken, one outside stops the load at its line with the invalid-number message and
// keeps the value that was there.
TEST(OptionsFile, ValuesOutsideTheCodeAttributesRangesAreRefusedAtTheirLine)
{
    using Field = double (*)(const engine::CodeAttributes&);
    // Lambdas without a capture convert to plain function pointers, and each one returns a double
    // so that whole numbers and the factor fit one table.
    const Field codeSpeed = [](const engine::CodeAttributes& a) { return static_cast<double>(a.CodeSpeed); };
    const Field charSpeed = [](const engine::CodeAttributes& a) { return static_cast<double>(a.CharSpeed); };
    const Field factor = [](const engine::CodeAttributes& a) { return a.DelayForFastCPU; };
    const Field tone = [](const engine::CodeAttributes& a) { return static_cast<double>(a.FreqOfTone); };
    const Field dots = [](const engine::CodeAttributes& a) { return static_cast<double>(a.DurationOfDots); };
    const Field dashes = [](const engine::CodeAttributes& a) {
        return static_cast<double>(a.DurationOfDashes);
    };
    const Field after = [](const engine::CodeAttributes& a) {
        return static_cast<double>(a.PauseAfterDotsDashes);
    };
    const Field charPause = [](const engine::CodeAttributes& a) {
        return static_cast<double>(a.PauseBetweenCharacters);
    };
    const Field wordPause = [](const engine::CodeAttributes& a) {
        return static_cast<double>(a.PauseBetweenWords);
    };
    struct Case
    {
        int line;
        const char* text;
        Field field;
        bool taken;
        double value; ///< when taken
    };
    // For most lines the lowest and highest accepted values stand next to the nearest refused
    // ones, such as 10 and 500 against 9 and 501 for the dot. Each range is checked on its own: a
    // code speed of 50 is taken although the character speed in the same file is 25, and a dash of
    // 30 although the dot is 41.
    const Case kCases[] = {
        // The dialog's 3 to 50, widened to the speeds that edited durations give (1 to 113).
        {9, "3", codeSpeed, true, 3},     {9, "50", codeSpeed, true, 50},
        {9, "1", codeSpeed, true, 1},     {9, "113", codeSpeed, true, 113},
        {9, "0", codeSpeed, false, 0},    {9, "-20", codeSpeed, false, 0},
        {9, "114", codeSpeed, false, 0},  {10, "10", charSpeed, true, 10},
        {10, "50", charSpeed, true, 50},  {10, "9", charSpeed, false, 0},
        {10, "51", charSpeed, false, 0},  {10, "0", charSpeed, false, 0},
        {12, "1.0", factor, true, 1.0},   {12, "10", factor, true, 10.0},
        {12, "0.99", factor, false, 0},   {12, "10.01", factor, false, 0},
        {12, "0", factor, false, 0},      {12, "-1", factor, false, 0},
        {12, "1e10", factor, false, 0},   {12, "1e308", factor, false, 0},
        {13, "100", tone, true, 100},     {13, "1000", tone, true, 1000},
        {13, "99", tone, false, 0},       {13, "1001", tone, false, 0},
        {14, "10", dots, true, 10},       {14, "500", dots, true, 500},
        {14, "9", dots, false, 0},        {14, "501", dots, false, 0},
        {14, "0", dots, false, 0},        {15, "30", dashes, true, 30},
        {15, "1500", dashes, true, 1500}, {15, "29", dashes, false, 0},
        {15, "1501", dashes, false, 0},   {15, "-32768", dashes, false, 0},
        {16, "10", after, true, 10},      {16, "500", after, true, 500},
        {16, "9", after, false, 0},       {16, "501", after, false, 0},
        {17, "20", charPause, true, 20},  {17, "4000", charPause, true, 4000},
        {17, "19", charPause, false, 0},  {17, "4001", charPause, false, 0},
        {18, "60", wordPause, true, 60},  {18, "6000", wordPause, true, 6000},
        {18, "59", wordPause, false, 0},  {18, "6001", wordPause, false, 0},
        {18, "0", wordPause, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.text);
        const options::OptionsState start;
        options::OptionsState read = start;
        // The other 135 lines come from Distinct() and are valid, so the load can fail only at the
        // line under test.
        const options::OptionsReadResult result =
            options::ReadOptions(Join(LinesWith({{c.line, c.text}})), read, "my.def");
        if (c.taken) {
            EXPECT_TRUE(result.error.empty()) << result.error;
            EXPECT_EQ(c.field(read.attributes), c.value);
            continue;
        }
        EXPECT_EQ(result.stoppedAtLine, c.line);
        const std::string message = "Invalid number \"" + std::string(c.text) + "\" on line " +
                                    std::to_string(c.line) + " of the options file \"my.def\".";
        // rfind with position 0 finds the text only at the very beginning, so this tests how the
        // message starts and leaves open what follows.
        EXPECT_EQ(result.error.rfind(message, 0), 0U) << result.error;
        EXPECT_EQ(c.field(read.attributes), c.field(start.attributes)) << "the old value stays";
        EXPECT_EQ(read.windows, start.windows) << "nothing after the line is read";
    }

    // The layout without lines 10 and 11 holds the factor on line 10.
    std::vector<std::string> older = options::OptionsFileLines(Distinct());
    older.erase(older.begin() + 9, older.begin() + 11);
    // 0.5 lies below the lowest factor of 1, so the range also applies in this layout.
    older[9] = " 5.00000000000000E-0001";
    options::OptionsState read;
    const options::OptionsReadResult result = options::ReadOptions(Join(older), read, "old.def");
    // The number is the line's place in this file, 10, and not the 12 it has in the full layout.
    EXPECT_EQ(result.stoppedAtLine, 10);
    // The message quotes the number without the blank that stands before it in the file.
    EXPECT_NE(result.error.find("Invalid number \"5.00000000000000E-0001\" on line 10"), std::string::npos)
        << result.error;
    EXPECT_EQ(read.attributes.DelayForFastCPU, options::OptionsState{}.attributes.DelayForFastCPU);
}

// A file that ends early names its last line and the first that is missing; what it holds is read, and
// nothing of the missing lines changes.
TEST(OptionsFile, AFileThatEndsEarlyNamesTheLineWhereItEnded)
{
    const std::vector<std::string> lines = options::OptionsFileLines(Distinct());
    const std::string whole = Join(lines);
    const std::string five = Join({lines.begin(), lines.begin() + 5});
    struct Case
    {
        const char* name;
        std::string bytes;
        int lastLine;
    };
    // A last line without its line end still counts, as does one cut in the middle: taking off the
    // two characters of the final CR LF leaves 5 lines, and a cut after "DejaVu" leaves 20. Even a
    // file that lacks just the last box, with 135 lines, is reported.
    const Case kCases[] = {
        {"5 whole lines", five, 5},
        {"5 lines, the last without its line end", five.substr(0, five.size() - 2), 5},
        {"5 lines with LF line ends", Join({lines.begin(), lines.begin() + 5}, "\n"), 5},
        {"20 lines, cut inside the font name", whole.substr(0, whole.find("DejaVu") + 6), 20},
        {"30 lines", Join({lines.begin(), lines.begin() + 30}), 30},
        {"135 lines", Join({lines.begin(), lines.begin() + 135}), 135},
        {"Ctrl+Z after line 50", Join({lines.begin(), lines.begin() + 50}) + "\x1a" + "TRUE\r\n", 50},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const options::OptionsState start;
        options::OptionsState read = start;
        const options::OptionsReadResult result = options::ReadOptions(c.bytes, read, "my.def");
        // The stop is the first line that is not there, one after the last that was read: 6 for a
        // file of 5 lines.
        EXPECT_EQ(result.stoppedAtLine, c.lastLine + 1);
        const std::string message = "The options file \"my.def\" ends after line " +
                                    std::to_string(c.lastLine) + ": line " + std::to_string(c.lastLine + 1) +
                                    " and the lines after it are missing.";
        EXPECT_EQ(result.error.rfind(message, 0), 0U) << result.error;
        EXPECT_EQ(read.selection.RandomCharacters, Distinct().selection.RandomCharacters) << "line 1 read";
        if (c.lastLine < 6) {
            EXPECT_EQ(read.selection.Punctuation, start.selection.Punctuation) << "line 6 is missing";
            EXPECT_EQ(read.attributes, start.attributes);
        } else {
            EXPECT_EQ(read.attributes, Distinct().attributes);
        }
        if (c.lastLine < 35) {
            EXPECT_EQ(read.windows.copyWindow, start.windows.copyWindow);
        }
    }
}

} // namespace
