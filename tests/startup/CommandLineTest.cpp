/*
 * Runs startup::CommandLine on lists of parameters and checks the settings, message boxes, printed
 * usage, loaded lines and exit status that result. A case builds a fresh StartUp, calls Parse once
 * and then reads the results from the members that CommandLine was given to work on. The rules for
 * parameters sit in one table, whose rows pair a parameter list with the state expected
 * afterwards. The later tests take up the limits on file size, files that cannot be opened,
 * hand-set durations and the form that tells options from paths.
 */
#include "startup/CommandLine.h"

#include "documents/TempDirectory.h"
#include "engine/TimingModel.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::MessageButtons;
using platform::MessageKind;

const std::string kNotes = std::string(VNTL_TEST_DATA) + "/startup/notes.txt";

// The tests compare message texts byte for byte, so the mix of \n\r, \r\r and \r\n is part of what
// is expected and must not be evened out.
const std::string kUsage =
    "     VNTLW filename\n\r     VNTLW /H\n\r     VNTLW filespec /S:nn /T:nnnn /N\n\r\r"
    "/H-This help, /S:nn-Code speed (3-50 wpm), \r\n/T:nnn-Tone (100-1000 Hz), "
    "/N-No pause for \r\nunrecognized characters or extra spaces.";
const std::string kHelpBox = "COMMAND-LINE PARAMETERS\n\r\r" + kUsage;
const std::string kInvalidBox = "INVALID COMMAND-LINE PARAMETER\n\r\r" + kUsage;
const std::string kCharSpeed13 =
    "VNTL's character speed of 13 wpm must be \r\ngreater than or equal to the Code Speed.";

// Keeps the loaded lines in a public vector, in the order they were handed over, so that a test
// can look at them without a real window.
class FakeCodeWindow final : public startup::CodeWindowLines
{
public:
    [[nodiscard]] int LineCount() const override { return static_cast<int>(lines.size()); }
    void AppendLines(const std::vector<std::string>& added) override
    {
        lines.insert(lines.end(), added.begin(), added.end());
    }
    std::vector<std::string> lines;
};

struct Message
{
    MessageKind kind;
    MessageButtons buttons;
    int context;
    std::string text;
};

// One start of the program with a command line, from the settings the options file left.
struct StartUp
{
    // Derives the durations once CharSpeed is in place, so that a run starts from attributes that
    // agree with their speeds. The check that durations follow the speeds relies on this for rows
    // that change no speed, such as {}.
    explicit StartUp(std::int16_t charSpeed = 13)
    {
        attributes.CharSpeed = charSpeed;
        engine::Update_Code_Attributes(attributes, attributes.CodeSpeed, charSpeed);
    }

    void Parse(const std::vector<std::string>& parameters) { commandLine.ParseCommandLine(parameters); }

    // commandLine works on attributes, noPause, boxes and window, and its callbacks write to
    // closes and printed through this. These members are declared ahead of it so that they exist
    // before it is built and outlive it. A StartUp must also stay where it was made, as a copy
    // would carry callbacks pointing at the first object.
    engine::CodeAttributes attributes;
    bool noPause = false;
    platform::ScriptedMessageBoxes boxes;
    FakeCodeWindow window;
    int closes = 0;
    /// The usage as printed for the terminal: to standard output (true) or standard error (false).
    std::vector<std::pair<bool, std::string>> printed;
    startup::CommandLine commandLine{
        {attributes, noPause, boxes, window, [this] { ++closes; },
         [this](bool help, const std::string& text) { printed.emplace_back(help, text); }}};
};

TEST(CommandLine, ParametersGiveSettingsMessagesAndWhatHappensNext)
{
    const auto help = Message{MessageKind::Information, MessageButtons::OkHelp, 6, kHelpBox};
    const auto invalid = Message{MessageKind::Error, MessageButtons::OkHelp, 6, kInvalidBox};
    const auto charSpeed13 = Message{MessageKind::Error, MessageButtons::Ok, 0, kCharSpeed13};
    struct Case
    {
        std::vector<std::string> parameters;
        std::int16_t charSpeed;
        std::int16_t codeSpeed, tone;
        bool noPause;
        std::optional<Message> message;
        // goesOn false means that the main window was closed once and the exit status reports a
        // usage error. loads and sends are separate because they differ for a file that cannot be
        // opened: no line reaches the window, yet TranslateAtStart is true.
        bool goesOn, loads, sends;
    };
    // What a refused command line leaves behind depends on the reason. A value out of range drops
    // its neighbours too: /S:20 /T:50 leaves speed 3. So does a speed above the character speed:
    // with 13, /T:700 /S:20 leaves tone 600. A repeated option is refused but keeps the last
    // value: /S:10 /S:12 leaves 12. With the four options /N /S:5 /T:700 /N nothing is kept. The
    // bounds themselves pass (3 and 50, 100 and 1000), as does a code speed equal to the character
    // speed.
    const Case kCases[] = {
        {{}, 13, 3, 600, false, std::nullopt, true, false, false},
        {{"/H"}, 13, 3, 600, false, help, true, false, false},
        {{"/h"}, 13, 3, 600, false, help, true, false, false},
        {{"-h"}, 13, 3, 600, false, help, true, false, false},
        {{"--help"}, 13, 3, 600, false, help, true, false, false},
        {{"/H", "/N"}, 13, 3, 600, true, help, true, false, false},
        {{"/N", "/H"}, 13, 3, 600, false, invalid, false, false, false},
        {{"/S:20"}, 13, 3, 600, false, invalid, false, false, false},
        {{"/X"}, 13, 3, 600, false, invalid, false, false, false},
        {{"/x:5"}, 13, 3, 600, false, invalid, false, false, false},
        {{kNotes}, 13, 3, 600, false, std::nullopt, true, true, true},
        {{kNotes, "/s:20", "/t:700", "/n"}, 20, 20, 700, true, std::nullopt, true, true, true},
        {{kNotes, "/N", "/T:700", "/S:20"}, 50, 20, 700, true, std::nullopt, true, true, true},
        {{kNotes, "/S:3"}, 13, 3, 600, false, std::nullopt, true, true, true},
        {{kNotes, "/S:50"}, 50, 50, 600, false, std::nullopt, true, true, true},
        {{kNotes, "/S:+13"}, 13, 13, 600, false, std::nullopt, true, true, true},
        {{kNotes, "/S:2"}, 50, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/S:51"}, 50, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/S:"}, 50, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/S:10x"}, 50, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/T:100"}, 13, 3, 100, false, std::nullopt, true, true, true},
        {{kNotes, "/T:1000"}, 13, 3, 1000, false, std::nullopt, true, true, true},
        {{kNotes, "/T:99"}, 13, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/T:1001"}, 13, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/T:-700"}, 13, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/S:20"}, 13, 3, 600, false, charSpeed13, true, false, false},
        {{kNotes, "/N", "/N"}, 13, 3, 600, true, invalid, false, false, false},
        {{kNotes, "/S:10", "/S:12"}, 13, 12, 600, false, invalid, false, false, false},
        {{kNotes, "/NX"}, 13, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/N", "/S:5", "/T:700", "/N"}, 13, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/S:20", "/T:50"}, 20, 3, 600, false, invalid, false, false, false},
        {{kNotes, "/T:700", "/S:20"}, 13, 3, 600, false, charSpeed13, true, false, false},
        // kNotes is an absolute path: a file name, not an option.
        {{kNotes, "/S:13"}, 13, 13, 600, false, std::nullopt, true, true, true},
        // -h and --help mean help only alone; otherwise the first parameter names a file.
        {{"-h", "/N"},
         13,
         3,
         600,
         true,
         Message{MessageKind::Error, MessageButtons::Ok, 0,
                 "Could not access file \"-h\".\r\nNo such file or directory."},
         true,
         false,
         true},
        {{"/no/such/notes.txt"},
         13,
         3,
         600,
         false,
         Message{MessageKind::Error, MessageButtons::Ok, 0,
                 "Could not access file \"/no/such/notes.txt\".\r\nNo such file or directory."},
         true,
         false,
         true},
    };
    for (const Case& c : kCases) {
        std::string line;
        for (const std::string& p : c.parameters)
            line += p + " ";
        SCOPED_TRACE("vntlw " + line + "with character speed " + std::to_string(c.charSpeed));
        StartUp run(c.charSpeed);
        run.Parse(c.parameters);

        EXPECT_EQ(run.attributes.CodeSpeed, c.codeSpeed);
        EXPECT_EQ(run.attributes.FreqOfTone, c.tone);
        EXPECT_EQ(run.noPause, c.noPause);
        // The durations always follow the speeds the command line leaves.
        engine::CodeAttributes derived = run.attributes;
        engine::Update_Code_Attributes(derived, run.attributes.CodeSpeed, run.attributes.CharSpeed);
        // Deriving again from the same speeds must change nothing. Had /S:20 altered CodeSpeed but
        // left the old durations, the copy would get new ones and differ from the original.
        EXPECT_EQ(run.attributes, derived);

        if (c.message) {
            // The fatal check guards the index below, which would read past the end if no box was
            // shown. It also ends the test, so later rows do not run then.
            ASSERT_EQ(run.boxes.Shown().size(), 1u);
            const platform::ShownMessage& shown = run.boxes.Shown()[0];
            EXPECT_EQ(shown.kind, c.message->kind);
            EXPECT_EQ(shown.buttons, c.message->buttons);
            EXPECT_EQ(shown.helpContext, c.message->context);
            EXPECT_EQ(shown.text, c.message->text);
        } else {
            EXPECT_TRUE(run.boxes.Shown().empty());
        }
        EXPECT_EQ(run.commandLine.MainWindowClosed(), !c.goesOn);
        EXPECT_EQ(run.closes, c.goesOn ? 0 : 1);
        // A script sees the failure: the exit status of a usage error, and the usage on standard error;
        // help goes to standard output. No other message is printed.
        EXPECT_EQ(run.commandLine.ExitStatus(), c.goesOn ? 0 : startup::kInvalidParameterExitStatus);
        std::vector<std::pair<bool, std::string>> printed;
        // The expected output is worked out from the message text instead of a column of its own.
        // The flag is true for help and false for an invalid parameter; the other rows must leave
        // printed empty.
        if (c.message && (c.message->text == kHelpBox || c.message->text == kInvalidBox))
            printed.emplace_back(c.message->text == kHelpBox, c.message->text);
        EXPECT_EQ(run.printed, printed);
        EXPECT_EQ(!run.window.lines.empty(), c.loads);
        EXPECT_EQ(run.commandLine.TranslateAtStart(), c.sends);
        EXPECT_EQ(run.commandLine.HelpRequested(), c.message && c.message->text == kHelpBox);
    }
}

TEST(CommandLine, FileIsLoadedLineByLineUpToThreeHundredLinesOfHundredCharacters)
{
    documents_test::TempDirectory dir;
    struct Case
    {
        std::string name;
        std::string bytes;
        std::size_t lines;
        std::size_t firstLength;
        bool tooLarge;
    };
    const Case kCases[] = {
        {"300.txt", documents_test::NumberedLines(300), 300, 1, false},
        {"301.txt", documents_test::NumberedLines(301), 300, 1, true},
        {"long.txt", std::string(150, 'E') + "\nK\n", 2, 100, false},
        {"empty.txt", "", 0, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StartUp run;
        run.Parse({dir.Write(c.name, c.bytes)});
        ASSERT_EQ(run.window.lines.size(), c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(run.window.lines.front().size(), c.firstLength);
            // Both numbered files end with "300", as 301.txt loses its last line.
            EXPECT_EQ(run.window.lines.back(), c.tooLarge || c.lines == 300 ? "300" : "K");
        }
        EXPECT_TRUE(run.commandLine.TranslateAtStart());
        if (c.tooLarge) {
            ASSERT_EQ(run.boxes.Shown().size(), 1u);
            EXPECT_EQ(run.boxes.Shown()[0].kind, MessageKind::Information);
            EXPECT_EQ(run.boxes.Shown()[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(run.boxes.Shown()[0].helpContext, 0);
            EXPECT_EQ(run.boxes.Shown()[0].text, "File too large!\r\nOnly the first 300 lines loaded.");
        } else {
            EXPECT_TRUE(run.boxes.Shown().empty());
        }
    }
}

// The name arrives as UTF-8, with the accented e as the two bytes C3 A9, and is expected in the
// box as the single byte E9.
TEST(CommandLine, FileNameInMessagesIsShownInTheProgramsCodePage)
{
    StartUp run;
    run.Parse({"/no/such/caf\xC3\xA9.txt"});
    ASSERT_EQ(run.boxes.Shown().size(), 1u);
    EXPECT_EQ(run.boxes.Shown()[0].text,
              "Could not access file \"/no/such/caf\xE9.txt\".\r\nNo such file or directory.");
}

// "Could not access file" keeps its text and says why on a line of its own; nothing else is read from a
// device or a directory.
TEST(CommandLine, AFileThatCannotBeOpenedIsReportedWithTheReason)
{
    struct Case
    {
        std::string path;
        const char* reason;
    };
    // /dev/zero yields zero bytes without end, so a loader that began to read it would find
    // neither a line break nor the end of the file.
    const Case kCases[] = {{"/no/such/notes.txt", "No such file or directory."},
                           {VNTL_TEST_DATA, "Is a directory."},
                           {"/dev/zero", "It is a device, not a regular file."}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        StartUp run;
        run.Parse({c.path});
        ASSERT_EQ(run.boxes.Shown().size(), 1u);
        EXPECT_EQ(run.boxes.Shown()[0].kind, MessageKind::Error);
        EXPECT_EQ(run.boxes.Shown()[0].text, "Could not access file \"" + c.path + "\".\r\n" + c.reason);
        EXPECT_TRUE(run.window.lines.empty());
        EXPECT_TRUE(run.commandLine.TranslateAtStart());
    }
}

// A code speed computed from hand-set durations may lie outside 3..50 and be saved in the options file;
// a tone given on the command line must not derive nonsense durations from it.
TEST(CommandLine, ToneKeepsHandSetDurationsWhenTheSpeedsCannotDeriveThem)
{
    StartUp run;
    run.attributes.CustomDurations = true;
    run.attributes.DurationOfDots = 10;
    run.attributes.CodeSpeed = 113;
    const engine::CodeAttributes before = run.attributes;
    run.Parse({kNotes, "/T:700"});
    EXPECT_EQ(run.attributes.FreqOfTone, 700);
    // Comparing the whole attributes also catches a duration derived anew from the speed of 113,
    // which a check of the tone alone would miss.
    engine::CodeAttributes expected = before;
    expected.FreqOfTone = 700;
    EXPECT_EQ(run.attributes, expected);
    EXPECT_TRUE(run.commandLine.TranslateAtStart());
}

// The samples with option form are a slash and one letter, in either case, that ends there or is
// followed by a colon. The form does not make an option valid: /x:5 and an empty /S: have it and
// are still refused in the table above. /NX and /tmp go on with more letters and /1 has a digit,
// so they count as paths.
TEST(CommandLine, OptionFormTellsOptionsFromAbsolutePaths)
{
    for (const char* option : {"/H", "/n", "/S:20", "/t:", "/X:anything"})
        EXPECT_TRUE(startup::HasOptionForm(option)) << option;
    for (const char* path : {"/home/me/notes.txt", "/NX", "/tmp", "/", "/1", "notes.txt", "-h"})
        EXPECT_FALSE(startup::HasOptionForm(path)) << path;
}

} // namespace
