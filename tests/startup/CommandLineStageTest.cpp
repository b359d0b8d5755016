/*
 * Runs the startup sequence with command-line parameters and looks at the windows, message boxes
 * and tones that result. The fake services stand in for the clock, the message boxes and the sound
 * output, and they record what the program did. Text named on the command line is sent inside
 * Start, so a test that wants to act during the sending must schedule that with At before it calls
 * Start. Tests that reach an open main window close it at the end.
 */
#include "startup/StartupSequence.h"

#include "documents/DocumentCommands.h"
#include "forms/CodeWindowLook.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

const QString kNotes = QStringLiteral(VNTL_TEST_DATA "/startup/notes.txt");

// Bundles the fake services with a startup sequence that uses them, so that a test gives just the
// parameters.
struct Program
{
    explicit Program(const QStringList& parameters)
        : program(services.Services(), {Bytes(parameters), 1h, false, {}})
    {}

    // The sequence takes its parameters as bytes, and toStdString gives UTF-8. A file name that is
    // not valid UTF-8 cannot pass through a QString unchanged, so the test for that builds its
    // sequence directly.
    static std::vector<std::string> Bytes(const QStringList& parameters)
    {
        std::vector<std::string> bytes;
        for (const QString& parameter : parameters)
            bytes.push_back(parameter.toStdString());
        return bytes;
    }

    // Must stay declared before program: members are built in this order and destroyed in reverse,
    // so the services exist before the sequence asks for them and outlive it.
    testing_support::FakeServices services;
    startup::StartupSequence program;
};

// An invalid parameter ends the program as soon as the usage box is closed: the message loop does not run.
TEST(CommandLineStage, InvalidParameterEndsTheProgramBeforeTheMessageLoop)
{
    // The speed itself is within the 3 to 50 range; the usage text shows /S together with a file
    // name, and none is given here.
    Program p({"/S:20"});
    bool loopRan = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        loopRan = true;
        QApplication::quit();
    });
    // A zero timer fires as soon as an event loop processes its events. If Run did enter the loop,
    // the probe would note it and quit, so the test would fail instead of hanging.
    probe.start(0);
    EXPECT_EQ(p.program.Run(), startup::kInvalidParameterExitStatus);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(p.program.TitleForm(), nullptr);
    ASSERT_EQ(p.services.messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(p.services.messageBoxes.Shown()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(p.services.messageBoxes.Shown()[0].helpContext, 6);
    ASSERT_NE(p.program.MainForm(), nullptr);
    EXPECT_TRUE(p.program.MainForm()->isHidden());
    EXPECT_TRUE(p.program.MainForm()->Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(p.services.toneOutput.Events().empty());
}

TEST(CommandLineStage, HelpKeepsTheProgramRunningWithNothingLoaded)
{
    // The /N beside /H still takes effect, as the NoPause check below shows.
    Program p({"/H", "/N"});
    p.program.Start();
    ASSERT_EQ(p.services.messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(p.services.messageBoxes.Shown()[0].kind, platform::MessageKind::Information);
    EXPECT_TRUE(p.program.MainForm()->isVisible());
    EXPECT_TRUE(p.program.App().characterSelection.NoPause);
    EXPECT_TRUE(p.program.MainForm()->Memo1()->toPlainText().isEmpty());
    p.program.MainForm()->close();
}

// The command line sets the applied record and fills the code window; the file does not become the document.
TEST(CommandLineStage, NamedFileIsLoadedIntoTheCodeWindow)
{
    Program p({kNotes, "/S:13", "/T:700"});
    p.program.Start();
    EXPECT_EQ(p.program.TitleForm(), nullptr);
    EXPECT_TRUE(p.services.messageBoxes.Shown().empty());
    EXPECT_TRUE(p.program.Parameters()->TranslateAtStart());
    EXPECT_EQ(p.program.App().codeAttributes.CodeSpeed, 13);
    EXPECT_EQ(p.program.App().codeAttributes.FreqOfTone, 700);
    // Seven dots of 79 ms make the pause between words: 7 x 79 = 553.
    EXPECT_EQ(p.program.App().codeAttributes.PauseBetweenWords, 553);
    EXPECT_EQ(p.program.MainForm()->Memo1()->toPlainText(), "CQ CQ DE VNTL\nPARIS PARIS\n");
    EXPECT_EQ(documents::NamePart(p.program.MainForm()->Documents().DocumentFileName()), "UNTITLED");
    EXPECT_EQ(p.program.MainForm()->windowTitle().contains("notes"), false);
    EXPECT_TRUE(p.program.MainForm()->isVisible());
    p.program.MainForm()->close();
}

// Sending at start runs before the message loop, at the command line's speed and tone, and the main
// window's buttons work meanwhile.
TEST(CommandLineStage, NamedFileIsSentAtOnceAndCancelWorksWhileItSends)
{
    Program p({kNotes, "/S:13", "/T:700"});
    bool sounding = false;
    // Two seconds on the fake clock falls within the sending. The main form is looked up when the
    // callback runs, since it does not have to exist yet when the callback is scheduled.
    p.services.At(2.0, [&] {
        sounding = !p.services.toneOutput.Events().empty();
        p.program.MainForm()->CancelBitBtn()->click();
    });
    p.program.Start();
    EXPECT_TRUE(sounding) << "the file was sounding when Cancel was pressed";
    const auto& events = p.services.toneOutput.Events();
    ASSERT_GE(events.size(), 2u);
    // "C" opens the text: a dash of three 79 ms dots at 700 Hz.
    EXPECT_TRUE(events[0].on);
    EXPECT_EQ(events[0].frequencyHz, 700);
    // The first two events are the tone going on and off again, so their distance is the length of
    // the dash: 3 x 0.079 = 0.237 seconds.
    EXPECT_NEAR(events[1].atSeconds - events[0].atSeconds, 0.237, 1e-9);
    EXPECT_LT(p.services.Now(), 3.0) << "Cancel ended the sending";
    EXPECT_EQ(p.program.MainForm()->Memo1()->toPlainText(), "CQ CQ DE VNTL\nPARIS PARIS\n")
        << "Cancel puts the whole text back";
    p.program.MainForm()->close();
}

// 300 lines of 100 characters wrap in the code window; they are still 300 lines: all are loaded, no
// warning is shown, and they are sent.
TEST(CommandLineStage, ALongFileLoadsItsLinesWithoutAWarningPerLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += QByteArray("PARIS ").repeated(16) + QByteArray::number(1000 + i) + "\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    Program p({path});
    std::size_t linesWhileSending = 0;
    p.services.At(2.0, [&] {
        // Read while the text is being sent, as the check is about what the sender has stored at
        // that moment. Counting wrapped rows as lines would put a shorter piece here.
        linesWhileSending = p.program.App().textLines.Line(300).size();
        p.program.MainForm()->CancelBitBtn()->click();
    });
    p.program.Start();
    EXPECT_TRUE(p.services.messageBoxes.Shown().empty());
    EXPECT_TRUE(p.program.MainForm()->Look().WordWrap());
    EXPECT_EQ(linesWhileSending, 100U) << "line 300 is stored for sending";
    std::string last;
    for (int i = 0; i < 16; ++i)
        last += "PARIS ";
    EXPECT_EQ(p.program.App().textLines.Line(300), last + "1299");
    EXPECT_EQ(p.program.MainForm()->CodeWindowLineCount(), 300);
    // The code window separates lines with a bare line feed, so the file's CR LF pairs are
    // converted before comparing.
    EXPECT_EQ(p.program.MainForm()->Memo1()->toPlainText().toUtf8(), QByteArray(bytes).replace("\r\n", "\n"));
    p.program.MainForm()->close();
}

// A file name is the bytes the shell passed, valid UTF-8 or not.
TEST(CommandLineStage, AFileNameThatIsNotUtf8IsFound)
{
    QTemporaryDir dir;
    // FF and FE cannot occur in UTF-8. The name is therefore joined as bytes, and the file is made
    // with fopen instead of QFile, which takes a QString.
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/\xFF\xFE.txt";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("CQ\r\n", file);
        std::fclose(file);
    }
    testing_support::FakeServices services;
    startup::StartupSequence program(services.Services(), {{path, "/S:13"}, 1h, false, {}});
    services.At(1.0, [&] { program.MainForm()->CancelBitBtn()->click(); });
    program.Start();
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
    EXPECT_EQ(program.MainForm()->Memo1()->toPlainText(), "CQ\n");

    // A missing one is named readably, with the reason.
    testing_support::FakeServices other;
    // The byte that cannot be shown as text must appear in the message as the four characters
    // \xFF.
    startup::StartupSequence missing(other.Services(), {{"/no/such/\xFF.txt"}, 1h, false, {}});
    missing.Start();
    ASSERT_FALSE(other.messageBoxes.Shown().empty());
    EXPECT_EQ(other.messageBoxes.Shown()[0].text,
              "Could not access file \"/no/such/\\xFF.txt\".\r\nNo such file or directory.");
    program.MainForm()->close();
    missing.MainForm()->close();
}

} // namespace
