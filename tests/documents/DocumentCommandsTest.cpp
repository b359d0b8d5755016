/*
 * Drives the document commands against fake windows, scripted message boxes and file dialogs, and
 * a printer that records its steps, while the files are real ones in a temporary folder. A test
 * queues the answers and file choices first, runs a command, and then checks the boxes shown, the
 * state of the windows, the text store and the bytes on disk. The flag code.modified links many of
 * the cases: it decides whether a command that would drop the text asks first. The return values
 * differ by command: Save and Save As give true when cancelled, Open when a file was chosen.
 */
#include "documents/DocumentCommands.h"

#include "FakeViews.h"
#include "TempDirectory.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace documents {
namespace {

using documents_test::FakeCodeWindow;
using documents_test::FakeMainWindow;
using documents_test::NumberedLines;
using documents_test::ReadBytes;
using documents_test::TempDirectory;
using platform::MessageButtons;
using platform::MessageKind;
using platform::MessageResult;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Holds one set of fakes and the commands working on them. The commands keep using the other
// members, so they are declared after them: built once those exist and destroyed before them.
class DocumentCommandsTest : public testing::Test
{
protected:
    DocumentCommandsTest() : m_oldDirectory(fs::current_path())
    {
        // The temporary folder becomes the current directory, so a relative name in a test stays
        // inside it. By now m_oldDirectory already holds the directory to go back to.
        fs::current_path(dir.Path());
        // Connects the fake window as the real one would be: a change made through its methods
        // reaches Memo1Change. Tests that write to code.lines directly bypass this, and so set
        // code.modified or call Memo1Change themselves.
        code.onChange = [this] { commands.Memo1Change(); };
    }
    // The body runs before the members are destroyed, so the current directory has been left by
    // the time the temporary folder is deleted.
    ~DocumentCommandsTest() override { fs::current_path(m_oldDirectory); }

    /// Opens path through File > Open.
    void Open(const std::string& path)
    {
        // The choice has to be queued before the command runs, since the command asks for it at
        // once. With code.modified set, the question about saving comes before the dialog.
        dialogs.Choose(path);
        commands.Open1Click(FileTarget::Document);
    }
    /// Lines 1..n of the text store.
    [[nodiscard]] Lines Stored(int n) const
    {
        Lines lines;
        // The store counts its lines from 1 and the window's vector from 0; the list returned can
        // be compared with code.lines as a whole.
        for (int i = 1; i <= n; ++i)
            lines.push_back(textLines.Line(i));
        return lines;
    }
    /// The texts of the boxes shown so far.
    [[nodiscard]] Lines BoxTexts() const
    {
        Lines texts;
        for (const platform::ShownMessage& box : boxes.Shown())
            texts.push_back(box.text);
        return texts;
    }

    TempDirectory dir;
    FakeCodeWindow code;
    FakeMainWindow main;
    TextLines textLines;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedFileDialogs dialogs;
    platform::RecordingPrinter printer;
    // This and the two members after it are read when a command asks, not when the commands are
    // built, so a test may change them at any time before the call.
    bool randomCharacters = false;
    bool nothingSelected = false;
    GenerationResult generation{true, ""};
    DocumentCommands commands{code,
                              main,
                              textLines,
                              boxes,
                              dialogs,
                              printer,
                              {[this] { return randomCharacters; }, [this] { return nothingSelected; },
                               [this](TextLines& into, const std::string& fontName) {
                                   // Clears its target even when it then reports a failure. The
                                   // tests that expect the stored text to survive would therefore
                                   // fail if New handed over the store itself without keeping its
                                   // content.
                                   into.Clear();
                                   if (generation.generated)
                                       for (int i = 1; i <= 100; ++i)
                                           into.SetLine(i, "group " + std::to_string(i) + " " + fontName);
                                   return generation;
                               }},
                              {{dir.Path().string()}}};

private:
    fs::path m_oldDirectory;
};

TEST_F(DocumentCommandsTest, OpenLoadsUpTo300LinesAndSaysWhenThereWereMore)
{
    struct Case
    {
        int fileLines;
        bool tooLarge;
    };
    for (const Case c : {Case{300, false}, Case{301, true}}) {
        SCOPED_TRACE(c.fileLines);
        boxes.Clear();
        // Keeps the second Open from meeting the question about unsaved text, whatever the first
        // one left behind.
        code.modified = false;
        const std::string path = dir.Write("lines.txt", NumberedLines(c.fileLines));
        Open(path);
        EXPECT_EQ(code.lines.size(), 300U);
        EXPECT_EQ(code.lines.back(), "300");
        // Window and store must agree line by line: the lines loaded go to both.
        EXPECT_EQ(Stored(300), code.lines);
        EXPECT_EQ(BoxTexts(), c.tooLarge ? Lines{"File too large!\r\nOnly the first 300 lines loaded.\r\n"
                                                 "Save keeps the lines after them in the file."}
                                         : Lines{});
        EXPECT_EQ(commands.DocumentFileName(), path);
        EXPECT_EQ(main.caption, path);
        // Loaded but covered: the blank panel is what the user sees until Edit or sending.
        EXPECT_TRUE(main.blankPanelShown);
        EXPECT_FALSE(code.visible);
        EXPECT_FALSE(code.modified) << "a loaded file is no change of the user's";
    }
}

TEST_F(DocumentCommandsTest, OpenKeepsLinesToTheirLimits)
{
    const std::string line180(180, 'a');
    // The change from b to c lies exactly at the limit of 255, so one character too many or too
    // few would show in the comparison.
    const std::string line300 = std::string(255, 'b') + std::string(45, 'c');
    // The three lines end in CR LF, in LF alone and with the end of the file; each way must end a
    // line.
    Open(dir.Write("long.txt", line180 + "\r\n" + line300 + "\nlast"));
    EXPECT_EQ(code.lines, (Lines{line180, std::string(255, 'b'), "last"}));
    // The store keeps 100 characters of a line where the window keeps 255. The line of 180 is cut
    // in the store too, yet no box mentions it: the notice is about the window's limit only.
    EXPECT_EQ(Stored(3), (Lines{std::string(100, 'a'), std::string(100, 'b'), "last"}));
    EXPECT_EQ(BoxTexts(), Lines{"Line 2 is longer than 255 characters and shown cut there. Save keeps the "
                                "whole of it while you leave it unchanged."});
}

TEST_F(DocumentCommandsTest, OpenThatFailsChangesNothing)
{
    Open(dir.Write("first.txt", "kept\r\n"));
    code.modified = false;
    const std::string missing = dir.File("missing.txt");
    Open(missing);
    Open("/proc/self/mem"); // opens, then fails to read
    EXPECT_EQ(
        BoxTexts(),
        (Lines{"Could not access file \"" + missing + "\".\r\nNo such file or directory.",
               "Could not read file \"/proc/self/mem\".\r\nInput/output error.\r\nNothing was loaded."}));
    EXPECT_EQ(boxes.Shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes.Shown()[0].buttons, MessageButtons::Ok);
    // Two failures, one at opening and one at reading, leave text, name and caption as they were.
    // The text may thus be replaced only after the whole read has succeeded.
    EXPECT_EQ(code.lines, Lines{"kept"});
    EXPECT_EQ(commands.DocumentFileName(), dir.File("first.txt"));
    EXPECT_EQ(main.caption, dir.File("first.txt"));
}

TEST_F(DocumentCommandsTest, FileDialogsStartAsTheTargetNeeds)
{
    code.modified = true;
    dialogs.Cancel();
    // For Open, false means that nothing was chosen.
    EXPECT_FALSE(commands.Open1Click(FileTarget::OptionsFile)); // no "Save text?" for the options file
    commands.SetOptionsFileName("vntlw.def");
    dialogs.Cancel();
    // For Save and Save As, true means cancelled, the opposite of Open. Callers that go on after a
    // save depend on this difference.
    EXPECT_TRUE(commands.Save1Click(FileTarget::OptionsFile));
    boxes.Answer(MessageResult::No);
    dialogs.Cancel();
    commands.Open1Click(FileTarget::Document);
    dialogs.Cancel();
    EXPECT_TRUE(commands.SaveAs1Click(FileTarget::Document));

    struct Expected
    {
        bool save;
        const char* title;
        int filterIndex;
        const char* fileName;
    };
    // In the order of the calls above. The filter index counts from 1 in the filter text: 2 is the
    // DEF entry, used for the options file, and 1 the text entry, used for the document.
    const Expected kExpected[] = {{false, "Open File", 2, ""},
                                  {true, "Save vntlw.def As", 2, "vntlw.def"},
                                  {false, "Open File", 1, ""},
                                  {true, "Save UNTITLED As", 1, "UNTITLED"}};
    // Stops the test if a dialog is missing, since the loop would otherwise read past the end of
    // the list.
    ASSERT_EQ(dialogs.Shown().size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        SCOPED_TRACE(i);
        const platform::ShownFileDialog& shown = dialogs.Shown()[i];
        EXPECT_EQ(shown.save, kExpected[i].save);
        EXPECT_EQ(shown.settings.title, kExpected[i].title);
        EXPECT_EQ(shown.settings.filter,
                  "Text files (*.TXT)|*.TXT|DEF files (*.DEF)|*.DEF|All files (*.*)|*.*|");
        EXPECT_EQ(shown.settings.filterIndex, kExpected[i].filterIndex);
        EXPECT_EQ(shown.settings.fileName, kExpected[i].fileName);
    }
    EXPECT_EQ(BoxTexts(), Lines{"Save text?"}); // asked once, for the document's Open
    EXPECT_TRUE(code.modified);
}

TEST_F(DocumentCommandsTest, OptionsTargetOnlyChoosesTheName)
{
    code.lines = {"text"};
    code.modified = true;
    commands.SetOptionsFileName("vntlw.def");
    dialogs.Cancel();
    EXPECT_TRUE(commands.SaveAs1Click(FileTarget::OptionsFile));
    // A cancelled dialog leaves the name that was there before.
    EXPECT_EQ(commands.OptionsFileName(), "vntlw.def");
    // A cancelled Save As, then a confirmed Save Options, reports success.
    dialogs.Choose(dir.File("mine.def"));
    // The result belongs to this call alone: a cancel remembered from the Save As before it would
    // wrongly give true here.
    EXPECT_FALSE(commands.Save1Click(FileTarget::OptionsFile));
    EXPECT_EQ(commands.OptionsFileName(), dir.File("mine.def"));
    dialogs.Choose(dir.File("other.def"));
    EXPECT_TRUE(commands.Open1Click(FileTarget::OptionsFile));
    EXPECT_EQ(commands.OptionsFileName(), dir.File("other.def"));

    // With the options file as target the commands only settle a name. No file is written, the
    // text stays modified and the document keeps its own name.
    EXPECT_FALSE(fs::exists(dir.File("mine.def")));
    EXPECT_TRUE(code.modified);
    EXPECT_EQ(commands.DocumentFileName(), "UNTITLED");
}

TEST_F(DocumentCommandsTest, SaveAsksForANameOnlyWhileTheNamePartIsUntitled)
{
    struct Case
    {
        std::string documentName; // opened first; "UNTITLED" alone is the start value
        bool dialog;
    };
    // What counts is the part after the last slash: "sub/UNTITLED" still asks for a name although
    // it has a folder and was opened from disk, while "sub/notes.txt" is written straight away.
    const Case kCases[] = {{"", true}, {"sub/UNTITLED", true}, {"sub/notes.txt", false}};
    fs::create_directory(dir.File("sub"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.documentName);
        if (!c.documentName.empty()) {
            Open(dir.Write(c.documentName, "old\r\n"));
            ASSERT_EQ(commands.DocumentFileName(), dir.File(c.documentName));
        }
        code.lines = {"new", "text"};
        code.modified = true;
        // Dialogs add up over the cases, so the count before the save is kept and only the
        // difference is checked.
        const std::size_t dialogsBefore = dialogs.Shown().size();
        dialogs.Choose(dir.File("chosen.txt"));
        EXPECT_FALSE(commands.Save1Click(FileTarget::Document));
        EXPECT_EQ(dialogs.Shown().size(), dialogsBefore + (c.dialog ? 1 : 0));
        const std::string written = c.dialog ? dir.File("chosen.txt") : dir.File(c.documentName);
        EXPECT_EQ(ReadBytes(written), "new\r\ntext\r\n");
        EXPECT_EQ(commands.DocumentFileName(), written);
        EXPECT_EQ(main.caption, written);
        EXPECT_FALSE(code.modified);
        if (!c.dialog)
            dialogs.Cancel(); // the unused answer
        // Gives the next case a folder without the file. In the case that needed no dialog there
        // is nothing to remove, and fs::remove takes that without an error.
        fs::remove(dir.File("chosen.txt"));
        // Move on from UNTITLED for the next case.
        commands.New1Click();
    }
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    const std::string path = dir.Write("doc.txt", "old\r\n");
    Open(path);
    code.lines = {"new"};
    code.modified = true;                // typed
    dialogs.Choose(dir.Path().string()); // a directory, chosen in Save As
    // False although nothing was saved: the result tells of a cancel only. Whether the text
    // reached the disk is seen from code.modified, which stays set.
    EXPECT_FALSE(commands.SaveAs1Click(FileTarget::Document));
    EXPECT_EQ(BoxTexts(), Lines{"Cannot create file \"" + dir.Path().string() + "\".\r\nIs a directory."});
    EXPECT_TRUE(code.modified);
    EXPECT_EQ(main.caption, path) << "the name of a file that was not written never shows";
    EXPECT_EQ(commands.DocumentFileName(), path);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    // No dialog is queued for this save. It can only succeed if the failed Save As left the old
    // name in place.
    commands.Save1Click(FileTarget::Document);
    EXPECT_EQ(ReadBytes(path), "new\r\n") << "Save still writes to the document's own file";
}

// The commands that can drop the text in the window. The tests below run the same cases through
// each of them.
enum class Command
{
    New,
    Open,
    Exit
};

TEST_F(DocumentCommandsTest, SaveTextQuestionDecidesWhetherTheCommandGoesOn)
{
    struct Case
    {
        const char* name;
        MessageResult answer;
        bool named;     // the document has a file name, else UNTITLED with a Save As dialog that is cancelled
        bool saveFails; // the named document's directory is gone
        bool goesOn;
        bool saved;
    };
    const Case kCases[] = {
        {"Cancel", MessageResult::Cancel, true, false, false, false},
        {"No", MessageResult::No, true, false, true, false},
        {"Yes, saved", MessageResult::Yes, true, false, true, true},
        {"Yes, Save As cancelled", MessageResult::Yes, false, false, false, false},
        {"Yes, save failed", MessageResult::Yes, true, true, false, false},
    };
    for (const Command command : {Command::New, Command::Open, Command::Exit}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(command) << " " << c.name);
            // Each combination has its own folder, windows, boxes and dialogs, so no queued answer
            // or shown box carries over. Only the text store and the printer are the fixture's.
            TempDirectory work;
            FakeCodeWindow window;
            FakeMainWindow mainWindow;
            platform::ScriptedMessageBoxes messages;
            platform::ScriptedFileDialogs fileDialogs;
            // Random text is off here, so the generator is never called and may be left empty.
            DocumentCommands docs(window, mainWindow, textLines, messages, fileDialogs, printer,
                                  {[] { return false; }, [] { return false; }, {}}, {{work.Path().string()}});
            // The document lies in a folder of its own so that the failing case can remove that
            // folder while other.txt stays.
            fs::create_directory(work.File("sub"));
            const std::string docPath = work.Write("sub/doc.txt", "old\r\n");
            const std::string otherPath = work.Write("other.txt", "other\r\n");
            if (c.named) {
                fileDialogs.Choose(docPath);
                docs.Open1Click(FileTarget::Document);
            }
            if (c.saveFails)
                fs::remove_all(work.File("sub"));
            window.lines = {"typed"};
            window.modified = true;
            messages.Answer(c.answer);
            if (!c.named)
                fileDialogs.Cancel();
            // Queued after the cancel, for the order matters: without a name, Yes leads to Save
            // As, which takes the cancel, and only a command that goes on reaches the choice meant
            // for Open.
            fileDialogs.Choose(otherPath);

            switch (command) {
            case Command::New:
                docs.New1Click();
                break;
            case Command::Open:
                docs.Open1Click(FileTarget::Document);
                break;
            case Command::Exit:
                docs.Exit1Click();
                break;
            }

            ASSERT_FALSE(messages.Shown().empty());
            EXPECT_EQ(messages.Shown()[0].text, "Save text?");
            EXPECT_EQ(messages.Shown()[0].kind, MessageKind::Confirmation);
            EXPECT_EQ(messages.Shown()[0].buttons, MessageButtons::YesNoCancel);
            EXPECT_EQ(messages.Shown()[0].helpContext, 0);
            // What the window holds once a command has gone on: New empties it, Open loads the
            // other file, Exit leaves the text alone. If the command stops, the typed text must
            // still be there.
            const Lines carriedOut = command == Command::New    ? Lines{}
                                     : command == Command::Open ? Lines{"other"}
                                                                : Lines{"typed"};
            EXPECT_EQ(window.lines, c.goesOn ? carriedOut : Lines{"typed"});
            EXPECT_EQ(mainWindow.ended, c.goesOn && command == Command::Exit);
            // When the save fails by design the folder is gone, and there is no document left to
            // read.
            if (!c.saveFails) {
                EXPECT_EQ(ReadBytes(docPath), c.saved ? "typed\r\n" : "old\r\n");
            }
            EXPECT_EQ(messages.Shown().size(), c.saveFails ? 2U : 1U); // the save's error box
        }
    }
}

TEST_F(DocumentCommandsTest, QuestionOnlyWhileModified)
{
    // Keyboard New clears the window, so nothing is asked.
    code.lines = {"old"};
    // The flag alone decides: the window holds text, yet neither New nor Exit asks.
    code.modified = false;
    commands.New1Click();
    commands.Exit1Click();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(main.ended);

    // Loading a file or generating practice text changes nothing of the user's; an edit does.
    for (const Command command : {Command::Open, Command::New}) {
        SCOPED_TRACE(static_cast<int>(command));
        // With random characters on, New fills the window itself, which makes the second way to
        // have text that the user did not type.
        randomCharacters = command == Command::New;
        code.modified = false;
        main.ended = false;
        if (command == Command::Open)
            Open(dir.Write("a.txt", "a\r\n"));
        else
            commands.New1Click();
        // Makes sure there is text to lose; with an empty window the missing question would prove
        // nothing.
        ASSERT_FALSE(code.lines.empty());
        boxes.Clear();
        for (const Command next : {Command::New, Command::Open})
            if (next == Command::New)
                commands.New1Click();
            else
                commands.Open1Click(FileTarget::Document); // the dialog is cancelled
        commands.Exit1Click();
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(main.ended);

        main.ended = false;
        // The other half of the rule: the same window now asks, and Cancel keeps the program
        // running.
        code.modified = true; // the user types
        boxes.Answer(MessageResult::Cancel);
        commands.Exit1Click();
        EXPECT_EQ(BoxTexts(), Lines{"Save text?"});
        EXPECT_FALSE(main.ended);
    }
}

TEST_F(DocumentCommandsTest, NewForTypingKeepsTheDirectory)
{
    fs::create_directory(dir.File("work"));
    Open(dir.Write("work/notes.txt", "notes\r\n"));
    boxes.Answer(MessageResult::No);
    commands.New1Click();
    // Only the name part is replaced: work/notes.txt becomes work/UNTITLED. Save treats that as a
    // document without a name and asks for one.
    EXPECT_EQ(commands.DocumentFileName(), dir.File("work/UNTITLED"));
    EXPECT_EQ(main.caption, dir.File("work/UNTITLED"));
    EXPECT_EQ(main.panel4, "Enter text from keyboard");
    // Unlike Open, which covers the text, New for typing takes the cover away and puts the focus
    // in the window.
    EXPECT_FALSE(main.blankPanelShown);
    EXPECT_TRUE(code.lines.empty());
    EXPECT_FALSE(code.modified);
    EXPECT_TRUE(code.visible);
    EXPECT_TRUE(code.focused);
}

TEST_F(DocumentCommandsTest, NewWithRandomTextFillsTheWindowUnderTheCover)
{
    randomCharacters = true;
    code.font.name = "Terminal";
    // Beyond the 100 lines the generator makes. It has to be gone afterwards, or old text would
    // follow the new groups.
    textLines.SetLine(150, "older");
    commands.New1Click();
    ASSERT_EQ(code.lines.size(), 100U);
    EXPECT_EQ(code.lines[0], "group 1 Terminal");
    EXPECT_EQ(code.lines[99], "group 100 Terminal");
    EXPECT_EQ(textLines.Line(150), "");
    EXPECT_EQ(main.panel4, "Randomly Generated Text");
    EXPECT_TRUE(main.blankPanelShown);
    // The cover stays but its hourglass does not: that may show only while the text is being made.
    EXPECT_FALSE(main.blankPanelHourglass);
    EXPECT_EQ(main.caption, "UNTITLED");
    EXPECT_FALSE(code.modified); // generated, not typed: Exit has nothing to ask
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentCommandsTest, NewReportsASelectionThatCannotGenerateBeforeAsking)
{
    randomCharacters = true;
    code.lines = {"kept"};
    // With unsaved text a question would be due. Since just one box may appear below, the
    // complaint must come first and end the command before anything is asked.
    code.modified = true;
    struct Case
    {
        bool nothingSelected;
        GenerationResult generation;
        const char* message;
    };
    // In the first case the generator would succeed, so the message can only come from the check
    // of the selection. In the second the selection passes and the generator's own reason is shown
    // as it stands.
    const Case kCases[] = {
        {true,
         {true, ""},
         "Characters have not been selected. Make selections \r\nfrom the 'Code Generation' menu."},
        {false,
         {false, "No selected character can complete a group."},
         "No selected character can complete a group."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        boxes.Clear();
        nothingSelected = c.nothingSelected;
        generation = c.generation;
        textLines.SetLine(1, "stored");
        // The fake counts beeps over both cases; each refusal adds exactly one.
        const int beeps = main.beeps;
        commands.New1Click();
        ASSERT_EQ(boxes.Shown().size(), 1U);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].kind, MessageKind::Information);
        EXPECT_EQ(boxes.Shown()[0].buttons, MessageButtons::OkHelp);
        EXPECT_EQ(boxes.Shown()[0].helpContext, 9);
        EXPECT_EQ(main.beeps, beeps + 1);
        EXPECT_EQ(code.lines, Lines{"kept"});
        // The generator clears whatever store it is given, so this line shows that a failed
        // attempt does not reach the stored text.
        EXPECT_EQ(textLines.Line(1), "stored");
    }
}

TEST_F(DocumentCommandsTest, CancelledQuestionLeavesTheStoreAsItWas)
{
    randomCharacters = true;
    code.lines = {"kept"};
    code.modified = true;
    textLines.SetLine(1, "stored");
    boxes.Answer(MessageResult::Cancel);
    commands.New1Click();
    // Generation would succeed here, but its result may replace the store only once the question
    // has been answered in favour of going on.
    EXPECT_EQ(textLines.Line(1), "stored");
    EXPECT_EQ(code.lines, Lines{"kept"});
}

TEST_F(DocumentCommandsTest, ExitDeletesTheParkedTextFile)
{
    code.lines = {"parked"};
    // Parking writes the window's text to a file of its own, whose path the commands then give;
    // without this step Exit would have nothing to delete.
    ASSERT_TRUE(commands.SaveTextForKeyboard());
    const std::string parked = commands.ParkedTextPath();
    commands.Exit1Click();
    // No question comes first, for the text is not marked as modified.
    EXPECT_FALSE(fs::exists(parked));
    EXPECT_TRUE(main.ended);

    main.ended = false;
    // The second Exit finds the parked file already gone and still ends the program without a box.
    commands.Exit1Click(); // a missing file is no error
    EXPECT_TRUE(main.ended);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentCommandsTest, ReadyToEndAsksAboutUnsavedTextAndCancelKeepsEverything)
{
    code.lines = {"parked"};
    ASSERT_TRUE(commands.SaveTextForKeyboard());
    const std::string parked = commands.ParkedTextPath();
    code.lines = {"my notes"};
    code.modified = true;
    boxes.Answer(MessageResult::Cancel);
    EXPECT_FALSE(commands.ReadyToEnd());
    ASSERT_EQ(BoxTexts(), Lines{"Save text?"});
    // Cancel means that the program goes on, and the parked text may still be wanted back. It is
    // therefore deleted only after the question has been settled.
    EXPECT_TRUE(fs::exists(parked));
    EXPECT_FALSE(main.ended) << "ReadyToEnd only asks; the caller ends the program";

    boxes.Answer(MessageResult::No);
    // No lets the program end and drops the parked file, but the window's text stays untouched
    // until the caller acts.
    EXPECT_TRUE(commands.ReadyToEnd());
    EXPECT_FALSE(fs::exists(parked));
    EXPECT_EQ(code.lines, Lines{"my notes"});
}

TEST_F(DocumentCommandsTest, TheParkedTextGoesWithTheCommandsHoweverTheProgramEnds)
{
    // A folder apart from the fixture's, so that the check for emptiness sees only what these
    // commands left behind.
    TempDirectory places;
    std::string parked;
    {
        // Lives in a block of its own because its destructor is what is tested: it has to delete
        // the parked file when neither Exit nor ReadyToEnd has run.
        DocumentCommands program{code,    main,    textLines, boxes,
                                 dialogs, printer, {},        {{places.Path().string()}}};
        code.lines = {"parked"};
        ASSERT_TRUE(program.SaveTextForKeyboard());
        parked = program.ParkedTextPath();
        ASSERT_TRUE(fs::exists(parked));
    }
    EXPECT_FALSE(fs::exists(parked)) << "no Exit ran: a signal ends the program this way";
    EXPECT_TRUE(fs::is_empty(places.Path())) << "its folder goes too";

    // At a signal's end the window may never close (it was busy): what cannot be deleted is said here.
    testing::internal::CaptureStderr();
    {
        DocumentCommands program{code,    main,    textLines, boxes,
                                 dialogs, printer, {},        {{places.Path().string()}}};
        ASSERT_TRUE(program.SaveTextForKeyboard());
        parked = program.ParkedTextPath();
        // Puts a folder with something in it where the file was. It cannot be deleted as a file,
        // so the destructor's clean-up has to fail.
        fs::remove(parked);
        fs::create_directories(parked + "/inside");
        // Must come before the block ends, since it sends the destructor's message to standard
        // error instead of a box.
        program.ReportOnStandardError();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vntlw: Could not delete file \"" + parked + "\". Is a directory.\n");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentCommandsTest, EditKeepsTheFirst300Lines)
{
    struct Case
    {
        int lines;
        int stored;
    };
    // Below the limit, one line above it and far above it.
    for (const Case c : {Case{12, 12}, Case{301, 300}, Case{420, 300}}) {
        SCOPED_TRACE(c.lines);
        code.lines.clear();
        for (int i = 1; i <= c.lines; ++i)
            code.lines.push_back("line " + std::to_string(i));
        // Starts from a hidden and disabled window, so the checks below show that Edit itself
        // turns both on.
        code.visible = false;
        code.enabled = false;
        code.modified = false;
        textLines.Clear();
        bool cancelled = false;
        commands.Edit1Click(cancelled);
        // Edit sets the caller's flag to true in every case, whether or not lines were cut.
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(code.lines.size(), static_cast<std::size_t>(c.stored));
        EXPECT_EQ(code.lines.back(), "line " + std::to_string(c.stored));
        EXPECT_EQ(Stored(c.stored), code.lines);
        if (c.stored < 300) {
            EXPECT_EQ(textLines.Line(c.stored + 1), ""); // nothing beyond n is written
        }
        // Cutting the text is a change the user could lose, so it counts as one: with 301 or 420
        // lines the flag is set, with 12 it stays clear.
        EXPECT_EQ(code.modified, c.lines > 300);
        EXPECT_EQ(main.panel4, "Edit Text for Code");
        EXPECT_FALSE(main.blankPanelShown);
        EXPECT_FALSE(main.hourglass);
        EXPECT_TRUE(code.visible);
        EXPECT_TRUE(code.enabled);
    }
    // Once for each of the three cases.
    EXPECT_EQ(main.editCommandUpdates, 3);
    EXPECT_TRUE(boxes.Shown().empty()); // truncating warns no more
}

TEST_F(DocumentCommandsTest, WarnsOnceTheWindowHoldsMoreThan300Lines)
{
    code.lines = Lines(300, "x");
    // Called by hand, because assigning the lines does not report a change. Exactly 300 lines are
    // still allowed.
    commands.Memo1Change();
    EXPECT_TRUE(boxes.Shown().empty());
    code.AddLine("one too many");
    ASSERT_EQ(boxes.Shown().size(), 1U);
    EXPECT_EQ(boxes.Shown()[0].text,
              "You are exceeding the 300 line maximum!\r\nThe excess will be truncated.");
    EXPECT_EQ(boxes.Shown()[0].kind, MessageKind::Information);
}

TEST_F(DocumentCommandsTest, KeyboardTranslationParksTheTextAndGetsItBack)
{
    // Every character comes back: text that looks like UTF-8 in code page 1252 ("cafÃ©"), characters
    // the code page lacks, and a line far longer than Open reads.
    const Lines parked = {"before", "", "caf\xC3\x83\xC2\xA9", "\xD0\x96 \xE2\x82\xAC",
                          std::string(600, 'x')};
    // The third line would be the bytes C3 A9 in code page 1252. A reader that guesses the
    // encoding would take them for UTF-8 and give back "caf\xC3\xA9", one character shorter. The
    // parked file therefore cannot go through the usual guess.
    code.lines = parked;
    code.modified = true;
    ASSERT_TRUE(commands.SaveTextForKeyboard());
    code.Clear();
    // What is typed while the text is parked is thrown away: restoring replaces the window's
    // content and does not add to it.
    code.AddLine("typed while sending");
    ASSERT_TRUE(commands.RestoreTextAfterKeyboard());
    EXPECT_EQ(code.lines, parked);
    EXPECT_TRUE(code.modified); // still unsaved, so Exit will ask

    // An empty text has to come back as no lines at all, not as one blank line, and the flag as it
    // was when the text was parked.
    code.lines.clear();
    code.modified = false;
    ASSERT_TRUE(commands.SaveTextForKeyboard());
    code.AddLine("typed");
    ASSERT_TRUE(commands.RestoreTextAfterKeyboard());
    EXPECT_TRUE(code.lines.empty());
    EXPECT_FALSE(code.modified);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentCommandsTest, TempFileFailuresAreReported)
{
    code.lines = {"text"};
    // Nothing has been parked yet. The restore must find that out before it clears the window,
    // which keeps its text.
    EXPECT_FALSE(commands.RestoreTextAfterKeyboard()); // never written
    EXPECT_EQ(code.lines, Lines{"text"});
    ASSERT_TRUE(commands.SaveTextForKeyboard());
    const std::string temp = commands.ParkedTextPath();

    // A folder that is not empty in the file's place: it can be neither replaced nor deleted.
    fs::remove(temp);
    fs::create_directories(temp + "/inside");
    EXPECT_FALSE(commands.SaveTextForKeyboard());
    commands.RemoveParkedText();
    // In order: the restore without a file, the failed parking and the failed deletion. The first
    // box names VNTLW.TMP without a folder, since no path had been set up by then.
    EXPECT_EQ(BoxTexts(), (Lines{"Could not access file \"VNTLW.TMP\".\r\nNo such file or directory.\r\n"
                                 "The code window keeps its text.",
                                 "Cannot create file \"" + temp +
                                     "\".\r\nIs a directory.\r\nKeyboard translation was not started.",
                                 "Could not delete file \"" + temp + "\".\r\nIs a directory."}));
    // A parking that fails stops the keyboard translation and is an error; a file that stays
    // behind harms no text and is only a warning.
    EXPECT_EQ(boxes.Shown()[1].kind, MessageKind::Error);
    EXPECT_EQ(boxes.Shown()[2].kind, MessageKind::Warning);

    // The file is told of once; at a signal's end nobody is there to answer, so a message goes to standard
    // error in one line.
    boxes.Clear();
    commands.RemoveParkedText();
    EXPECT_TRUE(boxes.Shown().empty()) << "told once already";
    commands.ReportOnStandardError();
    // Capturing has to start before the call that writes. The line breaks of the box become spaces
    // in the line expected.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(commands.SaveTextForKeyboard());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vntlw: Cannot create file \"" + temp +
                  "\". Is a directory. Keyboard translation was not started.\n");
    EXPECT_TRUE(boxes.Shown().empty());
    // Removed by the test, because the commands themselves cannot delete it.
    fs::remove_all(temp);
}

TEST_F(DocumentCommandsTest, RestoringALongTextWarnsOnce)
{
    code.lines = Lines(350, "x");
    ASSERT_TRUE(commands.SaveTextForKeyboard());
    code.Clear();
    ASSERT_TRUE(commands.RestoreTextAfterKeyboard());
    // Parking does not cut: all 350 lines return. The limit of 300 applies only when Edit is
    // chosen.
    EXPECT_EQ(code.lines.size(), 350U);
    // Fifty lines lie beyond the limit. A restore that reported each of them as a change would
    // bring up to fifty warnings.
    EXPECT_EQ(boxes.Shown().size(), 1U);
}

TEST_F(DocumentCommandsTest, PrintsEveryCopyOnItsOwnPage)
{
    // The window's own characters are printed, those beyond code page 1252 (the omega) too.
    code.lines = {"CQ CQ", "DE VNTL \xCE\xA9"};
    code.font = {"Courier", 12.0, false, false};
    // A value stands for a dialog that was confirmed with that many copies; without one the dialog
    // counts as cancelled.
    printer.Copies = 3;
    commands.Print1Click();
    // A new page comes between copies, not after the last, and each copy after the first starts
    // with an empty line. Three copies of two lines make 12 steps.
    EXPECT_EQ(printer.Steps(), (Lines{"begin Courier 12", "line CQ CQ", "line DE VNTL \xCE\xA9", "page",
                                      "line ", "line CQ CQ", "line DE VNTL \xCE\xA9", "page", "line ",
                                      "line CQ CQ", "line DE VNTL \xCE\xA9", "end"}));
    EXPECT_TRUE(boxes.Shown().empty());

    printer.Copies.reset(); // dialog cancelled
    commands.Print1Click();
    // Still the 12 steps of the first job: a cancelled dialog does not even begin one.
    EXPECT_EQ(printer.Steps().size(), 12U);
}

TEST_F(DocumentCommandsTest, APrintErrorEndsTheJobAndIsReported)
{
    code.lines = {"one", "two"};
    printer.Copies = 2;
    printer.FailingLine = 2; // the empty line at the top of the second copy
    commands.Print1Click();
    // The two lines of the first copy and the page change went through. After the failure nothing
    // more of the second copy is sent, but the job is still closed with its end step.
    EXPECT_EQ(printer.Steps(), (Lines{"begin Courier 12", "line one", "line two", "page", "end"}));
    EXPECT_EQ(BoxTexts(), Lines{"The printer is out of paper."});
}

TEST_F(DocumentCommandsTest, AUtf8DocumentIsSavedAsUtf8)
{
    const std::string path = dir.Write("utf8.txt", "caf\xC3\xA9\n");
    Open(path);
    EXPECT_EQ(code.lines, Lines{"caf\xC3\xA9"});
    // The window holds the text in UTF-8 and the store in code page 1252, where the accented
    // letter is one byte.
    EXPECT_EQ(textLines.Line(1), "caf\xE9");
    code.AddLine("na\xEFve"); // typed: a line of its own, ended as the file's lines are
    commands.Save1Click(FileTarget::Document);
    // The new line takes on the file's form: its accented letter is written as two bytes and it
    // ends in LF alone.
    EXPECT_EQ(ReadBytes(path), "caf\xC3\xA9\nna\xC3\xAFve\n");

    // A new document does not inherit the encoding or the line ends of the one before: it is
    // written in code page 1252 with CR LF.
    commands.New1Click();
    code.AddLine("caf\xE9");
    dialogs.Choose(dir.File("new.txt"));
    commands.Save1Click(FileTarget::Document);
    EXPECT_EQ(ReadBytes(dir.File("new.txt")), "caf\xE9\r\n");
}

TEST_F(DocumentCommandsTest, ASaveNeverLosesACharacter)
{
    struct Case
    {
        const char* name;
        std::string fileBytes; // opened first; empty: typed into a new document
        Lines typed;
        std::string saved;
    };
    // Typed text is written in code page 1252 as long as every character fits. A single one that
    // does not turns the whole file to UTF-8: in the second case even the letters that would fit
    // take two bytes. Files saved unchanged keep their own bytes.
    const Case kCases[] = {
        {"typed, fits code page 1252",
         "",
         {"Gr\xC3\xBC\xC3\x9F"
          "e \xC3\xA9"},
         "Gr\xFC\xDF"
         "e \xE9\r\n"},
        {"typed, o double acute and Zhe",
         "",
         {"Gr\xC3\xBC\xC3\x9F"
          "e \xC3\xA9 \xC5\x91 \xD0\x96"},
         "Gr\xC3\xBC\xC3\x9F"
         "e \xC3\xA9 \xC5\x91 \xD0\x96\r\n"},
        {"a UTF-8 file of Chinese and an emoji, saved unchanged",
         "\xE4\xB8\xAD\xE6\x96\x87\r\n\xF0\x9F\x98\x80 73\r\n",
         {},
         "\xE4\xB8\xAD\xE6\x96\x87\r\n\xF0\x9F\x98\x80 73\r\n"},
        {"an old code page 1252 file, saved unchanged",
         "Gr\xFC\xDF"
         "e \x80\r\n",
         {},
         "Gr\xFC\xDF"
         "e \x80\r\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        const std::string path = dir.File("saved.txt");
        if (c.fileBytes.empty()) {
            // Starts without a name and without anything remembered from the file of the case
            // before, so the encoding depends on the typed text alone.
            commands.New1Click();
            code.lines = c.typed;
            code.modified = true;
            dialogs.Choose(path);
            commands.SaveAs1Click(FileTarget::Document);
        } else {
            Open(dir.Write("saved.txt", c.fileBytes));
            commands.Save1Click(FileTarget::Document);
        }
        EXPECT_EQ(ReadBytes(path), c.saved);
        EXPECT_FALSE(code.modified);
        // What was saved opens as the same text, and saves as the same bytes again.
        const Lines shown = code.lines;
        // Reads the saved bytes back: if the encoding were guessed differently at Open than it was
        // chosen at Save, the lines would differ here.
        Open(path);
        EXPECT_EQ(code.lines, shown);
        commands.Save1Click(FileTarget::Document);
        EXPECT_EQ(ReadBytes(path), c.saved);
        EXPECT_EQ(BoxTexts(), Lines{}) << "no question, no error";
    }
}

// After an edit, Save writes the user's lines as the window holds them and every other line of the file
// as the file held it, with what followed the lines loaded; only an edit of a line the window showed cut
// loses something of the file, and that is asked first.
TEST_F(DocumentCommandsTest, ASaveAfterAnEditKeepsWhatTheUserDidNotChange)
{
    // 261 characters: the window shows the 255 L and hides the last six, which only the file still
    // has.
    const std::string long261 = std::string(255, 'L') + "tail!!";
    struct Case
    {
        const char* name;
        std::string fileBytes;
        std::function<void(Lines&)> edit;
        std::string saved;
        bool asked; // "Saving will shorten", answered Yes
    };
    const Case kCases[] = {
        {"a long line between two edited ones stays whole", "first\r\n" + long261 + "\r\nlast\r\n",
         [](Lines& l) { l.front() = "FIRST", l.back() = "LAST"; }, "FIRST\r\n" + long261 + "\r\nLAST\r\n",
         false},
        {"an edited long line keeps only what was shown", "short\r\n" + long261 + "\r\n",
         [](Lines& l) { l[1] += "+"; }, "short\r\n" + std::string(255, 'L') + "+\r\n", true},
        {"a long line deleted asks nothing", "short\r\n" + long261 + "\r\n", [](Lines& l) { l.pop_back(); },
         "short\r\n", false},
        {"the text after a Ctrl+Z follows",
         "one\r\ntwo\r\n\x1a"
         "after\r\n",
         [](Lines& l) { l[0] = "ONE"; },
         "ONE\r\ntwo\r\n\x1a"
         "after\r\n",
         false},
        {"the lines past 300 follow", NumberedLines(302), [](Lines& l) { l.resize(1); },
         "1\r\n301\r\n302\r\n", false},
        {"a line added after a last line without a line end", "a\nb", [](Lines& l) { l.push_back("c"); },
         "a\nb\nc\n", false},
        {"new lines end as most lines of the file do", "a\r\nb\rc\nd\n",
         [](Lines& l) { l.insert(l.begin() + 1, "new"); }, "a\r\nnew\nb\rc\nd\n", false},
        {"the byte order mark stays when the first line changes",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         [](Lines& l) { l[0] = "th\xC3\xA9"; },
         "\xEF\xBB\xBF"
         "th\xC3\xA9\r\n",
         false},
        {"a character code page 1252 lacks makes the whole file UTF-8",
         "Gr\xFC\xDF\r\n" + long261 + "\r\n\x1a\xE9", [](Lines& l) { l.push_back("\xD0\x96"); },
         "Gr\xC3\xBC\xC3\x9F\r\n" + long261 + "\r\n\xD0\x96\r\n\x1a\xC3\xA9", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        const std::string path = dir.Write("edited.txt", c.fileBytes);
        Open(path);
        // Drops the notices Open gave about long lines or too many of them, so only what Save
        // shows is compared.
        boxes.Clear();
        c.edit(code.lines);
        // The edit changes the lines directly, which does not mark the text, so the flag is set as
        // typing would set it.
        code.modified = true;
        EXPECT_FALSE(commands.Save1Click(FileTarget::Document));
        // In the last case the new line goes before the Ctrl+Z, at the end of the loaded text. The
        // accented letter behind it is converted as well, though the window never showed it: a
        // file must not mix two encodings.
        EXPECT_EQ(ReadBytes(path), c.saved);
        EXPECT_FALSE(code.modified);
        EXPECT_EQ(BoxTexts(),
                  c.asked ? Lines{"Saving will shorten the file \"" + path +
                                  "\":\r\nline 2 of the file, longer than 255 characters, was edited, "
                                  "and only what the window shows of it would be kept.\r\n"
                                  "Save anyway?"}
                          : Lines{});
        // What was written is the document's file now: saved again, it stays the same.
        commands.Save1Click(FileTarget::Document);
        // The second save must not repeat the question: after the first, the file no longer has a
        // hidden rest that could be lost.
        EXPECT_EQ(ReadBytes(path), c.saved);
        EXPECT_EQ(boxes.Shown().size(), c.asked ? 1U : 0U);
    }
}

TEST_F(DocumentCommandsTest, AnAnswerOtherThanYesKeepsTheFileThatWouldBeShortened)
{
    const std::string bytes = "CQ\r\n" + std::string(300, 'x') + "\r\n";
    for (const MessageResult answer : {MessageResult::No, MessageResult::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Written anew for each answer, so both start from the whole file.
        const std::string path = dir.Write("long.txt", bytes);
        Open(path);
        // Changes the line the window showed cut, whose hidden 45 characters would be lost in a
        // save.
        code.lines[1] = "typed over";
        code.modified = true;
        boxes.Clear();
        boxes.Answer(answer);
        EXPECT_TRUE(commands.Save1Click(FileTarget::Document)) << "counts as a cancelled save";
        EXPECT_EQ(boxes.Shown().size(), 1U);
        EXPECT_EQ(boxes.Shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_TRUE(code.modified);

        // Saved elsewhere, the original is not touched: nothing to ask.
        dialogs.Choose(dir.File("copy.txt"));
        EXPECT_FALSE(commands.SaveAs1Click(FileTarget::Document));
        // The copy holds only what the window showed, which takes nothing away from the original.
        EXPECT_EQ(ReadBytes(dir.File("copy.txt")), "CQ\r\ntyped over\r\n");
        EXPECT_EQ(boxes.Shown().size(), 1U);
    }
}

// A file that could not be kept whole (reading stopped inside a 4 MB line, or more than the bytes kept)
// is said so at Open, and Save asks before it writes the part loaded over it, edited or not.
TEST_F(DocumentCommandsTest, AFileNotKeptWholeIsOnlyOverwrittenAfterAsking)
{
    struct Case
    {
        const char* name;
        std::string path;
        std::string notice;
    };
    // The line goes 2000 bytes past the limit, so reading has to stop in the middle of it.
    const std::string endless = dir.Write("endless.txt", "CQ\r\n" + std::string(kMaxLineBytes + 2000, 'x'));
    const std::string huge = dir.Write("huge.txt", NumberedLines(301));
    // Makes the file one byte larger than what may be kept, without having to write that much
    // text.
    fs::resize_file(huge, kMaxKeptBytes + 1); // the 301st line, then NUL bytes
    const Case kCases[] = {
        {"cut in a line", endless, "File too large!\r\nLine 2 is longer than 4 MB: the file was cut there."},
        {"too large to keep", huge,
         "File too large!\r\nOnly the first 300 lines loaded.\r\nThe file is larger than 64 MB: Save will "
         "ask before it writes over it with what was loaded."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        Open(c.path);
        EXPECT_EQ(BoxTexts(), Lines{c.notice});
        // Taken before the first save, to show that No leaves the size alone and Yes makes the
        // file shorter.
        const auto size = fs::file_size(c.path);
        boxes.Clear();
        boxes.Answer(MessageResult::No);
        // The text has not been edited since Open. The question still comes, because here even an
        // unchanged save would lose the part that was not loaded.
        EXPECT_TRUE(commands.Save1Click(FileTarget::Document));
        EXPECT_EQ(BoxTexts(), Lines{"Saving will shorten the file \"" + c.path +
                                    "\":\r\nonly the start of it was loaded, and the rest would be lost.\r\n"
                                    "Save anyway?"});
        EXPECT_EQ(fs::file_size(c.path), size);
        boxes.Answer(MessageResult::Yes);
        EXPECT_FALSE(commands.Save1Click(FileTarget::Document));
        EXPECT_LT(fs::file_size(c.path), size);
    }
}

TEST_F(DocumentCommandsTest, OpenRefusesWhatIsNotAFileAndSaysWhenItCutTheFile)
{
    Open(dir.Write("first.txt", "kept\r\n"));
    const std::string fifo = dir.File("pipe");
    // Opening a pipe without a writer would normally wait for one. The kind of file must be found
    // out without such a wait, or the test would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The device would deliver zeros without end, the pipe nothing at all, and the folder cannot
    // be read as text. Each is refused by name and the loaded document stays.
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir.Path().string()})
        Open(path);
    EXPECT_EQ(BoxTexts(),
              (Lines{"Could not access file \"/dev/zero\".\r\nIt is a device, not a regular file.",
                     "Could not access file \"" + fifo + "\".\r\nIt is a named pipe, not a regular file.",
                     "Could not access file \"" + dir.Path().string() + "\".\r\nIs a directory."}));
    EXPECT_EQ(code.lines, Lines{"kept"});
    EXPECT_EQ(commands.DocumentFileName(), dir.File("first.txt"));

    boxes.Clear();
    Open(dir.Write("endless.txt", "CQ\r\n" + std::string(kMaxLineBytes + 2000, 'x')));
    EXPECT_EQ(BoxTexts(), Lines{"File too large!\r\nLine 2 is longer than 4 MB: the file was cut there."});
    // The line that was cut at 4 MB is cut again to what the window takes. Only the first cut is
    // told, since it covers the second.
    EXPECT_EQ(code.lines, (Lines{"CQ", std::string(kOpenLineLength, 'x')}));
}

// ulimit -f 4, then Save As: the message, the old file intact, no temporary file, and the program (the
// child here) still running rather than killed by SIGXFSZ.
TEST_F(DocumentCommandsTest, ASaveUnderAFileSizeLimitFailsAndTheProgramGoesOn)
{
    const std::string path = dir.Write("doc.txt", "old\r\n");
    // Runs in a child process and gives its result as an exit code, as the checks of the parent
    // cannot see the child's state.
    const auto scenario = [&] {
        // 100 lines of 100 characters with CR LF are 10200 bytes, well above the limit of 4096 set
        // below, so the write has to fail partway.
        code.lines = Lines(100, std::string(100, 'n'));
        code.modified = true;
        rlimit small{};
        small.rlim_cur = small.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        dialogs.Choose(path);
        commands.SaveAs1Click(FileTarget::Document);
        const bool reported =
            BoxTexts() == Lines{"Could not write file \"" + path +
                                "\".\r\nFile too large.\r\nThe file on disk was left as it was."};
        // Exactly one entry in the folder, the document itself: a temporary file left from the
        // failed write would be a second one.
        const bool intact = ReadBytes(path) == "old\r\n" &&
                            std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()) == 1;
        return reported && intact && code.modified ? 0 : 1;
    };
    // The size limit ends with the child and does not touch the tests that follow. A child killed
    // by the signal would have no exit code 0, so that way of ending fails the test as well.
    EXPECT_EXIT(std::_Exit(scenario()), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace documents
