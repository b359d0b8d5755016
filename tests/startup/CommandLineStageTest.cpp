#include "startup/StartupSequence.h"

#include "documents/DocumentCommands.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString kNotes = QStringLiteral(VNTL_TEST_DATA "/startup/notes.txt");

struct Program
{
    explicit Program(const QStringList& parameters) : program(services.Services(), {parameters, 1h, false, {}}) {}

    testing_support::FakeServices services;
    startup::StartupSequence program;
};

// An invalid parameter ends the program as soon as the usage box is closed: the message loop does not run.
TEST(CommandLineStage, InvalidParameterEndsTheProgramBeforeTheMessageLoop)
{
    Program p({"/S:20"});
    bool loopRan = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        loopRan = true;
        QApplication::quit();
    });
    probe.start(0);
    EXPECT_EQ(p.program.Run(), 0);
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
    EXPECT_EQ(p.program.App().codeAttributes.PauseBetweenWords, 553);
    EXPECT_EQ(p.program.MainForm()->Memo1()->toPlainText(), "CQ CQ DE VNTL\nPARIS PARIS\n");
    EXPECT_EQ(documents::NamePart(p.program.MainForm()->Documents().DocumentFileName()), "UNTITLED");
    EXPECT_EQ(p.program.MainForm()->windowTitle().contains("notes"), false);
    EXPECT_TRUE(p.program.MainForm()->isVisible());
    p.program.MainForm()->close();
}

} // namespace
