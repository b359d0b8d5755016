// Closing the main window by any means does what File > Exit does: "Save text?" while the text is
// modified (Cancel keeps the program open) and the parked text deleted. A sending ends first.

#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::MessageResult;

/// A program's main window on the fake services, with text the user typed and a parked text file left by
/// a keyboard translation.
struct Program
{
    Program()
    {
        form.show();
        QApplication::processEvents();
        form.Menus().MenuItem("Keyboard1")->trigger();
        parked = form.Documents().ParkedTextPath();
        form.CancelBitBtn()->click();
        form.Menus().MenuItem("Edit3")->trigger();
        form.Memo1()->insertPlainText("my notes");
        services.messageBoxes.Clear();
    }

    [[nodiscard]] bool Parked() const { return std::filesystem::exists(parked); }
    [[nodiscard]] int Questions() const
    {
        int asked = 0;
        for (const platform::ShownMessage& box : services.messageBoxes.Shown())
            asked += box.text == "Save text?";
        return asked;
    }
    /// The window manager's close, as the title bar's button and Alt+F4 send it.
    void CloseFromTheTitleBar()
    {
        QCloseEvent close;
        QApplication::sendEvent(form.windowHandle(), &close);
    }

    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
    std::string parked;
};

std::string ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
}

TEST(Closing, EveryWayOfClosingAsksSaveTextOnceAndCancelKeepsTheProgramOpen)
{
    enum class Way
    {
        TitleBar,
        Close,
        Exit
    };
    struct Answer
    {
        MessageResult result;
        bool dialogCancelled; // Yes, then the Save As dialog cancelled: nothing saved, the program stays
    };
    for (const Way way : {Way::TitleBar, Way::Close, Way::Exit}) {
        for (const auto [answer, dialogCancelled] :
             {Answer{MessageResult::Cancel, false}, Answer{MessageResult::No, false},
              Answer{MessageResult::Yes, false}, Answer{MessageResult::Yes, true}}) {
            SCOPED_TRACE(testing::Message()
                         << "way " << static_cast<int>(way) << ", answer " << static_cast<int>(answer)
                         << (dialogCancelled ? ", cancelled" : ""));
            QTemporaryDir dir;
            const QString saved = dir.filePath("notes.txt");
            Program p;
            ASSERT_TRUE(p.Parked());
            p.services.messageBoxes.Answer(answer);
            if (dialogCancelled)
                p.services.fileDialogs.Cancel();
            else
                p.services.fileDialogs.Choose(saved.toStdString());
            if (way == Way::TitleBar)
                p.CloseFromTheTitleBar();
            else if (way == Way::Close)
                p.form.close();
            else
                p.form.Menus().MenuItem("Exit1")->trigger();

            EXPECT_EQ(p.Questions(), 1) << "asked once, also by Exit";
            const bool stays = answer == MessageResult::Cancel || dialogCancelled;
            EXPECT_EQ(p.form.isVisible(), stays);
            EXPECT_EQ(p.Parked(), stays);
            EXPECT_EQ(ReadFile(saved),
                      answer == MessageResult::Yes && !dialogCancelled ? "my notes\r\n" : "(none)");
            EXPECT_EQ(p.form.Memo1()->toPlainText(), "my notes");
        }
    }
}

// While a text is sent, closing ends the sending first, as it did; then comes the question about the text
// the user had, and Cancel brings the window back, ready for the next sending.
TEST(Closing, DuringASendingTheSendingEndsFirstThenTheQuestionComes)
{
    Program p;
    p.form.Memo1()->setPlainText("5"); // five dots, 790 ms
    p.form.Memo1()->document()->setModified(true);
    p.services.messageBoxes.Answer(MessageResult::Cancel);
    int askedWhileSending = -1;
    p.services.At(0.200, [&] {
        p.CloseFromTheTitleBar();
        askedWhileSending = p.Questions();
    });
    p.form.Menus().MenuItem("Text1")->trigger();
    EXPECT_EQ(askedWhileSending, 0);
    QApplication::processEvents(); // the close that waited for the sending
    EXPECT_EQ(p.Questions(), 1);
    EXPECT_TRUE(p.form.isVisible()) << "Cancel kept the program open";
    EXPECT_EQ(p.form.Memo1()->toPlainText().trimmed(), "5") << "the text as it was before the sending";
    EXPECT_TRUE(p.Parked());

    // The program runs on as before: a sending sounds and pauses again.
    p.services.toneOutput.Clear();
    bool pausedWaited = false;
    const double start = p.services.clock.NowSeconds();
    p.services.eventPump.At(start + 0.100, [&] { p.form.PauseBitBtn()->click(); });
    p.services.eventPump.At(start + 2.100, [&] {
        pausedWaited = true;
        p.form.StartBitBtn()->click();
    });
    p.form.Menus().MenuItem("Text1")->trigger();
    EXPECT_TRUE(pausedWaited);
    EXPECT_GT(p.services.clock.NowSeconds() - start, 2.0) << "the pause held the sending";
    ASSERT_FALSE(p.services.toneOutput.Events().empty()) << "the tones pass again";
}

// A program told to end by a signal closes with no question: nobody may be there to answer.
TEST(Closing, EndingWithoutQuestionsAsksNothingAndEndsASendingFirst)
{
    for (const bool sending : {false, true}) {
        SCOPED_TRACE(sending ? "while sending" : "idle");
        Program p;
        if (sending) {
            p.form.Memo1()->setPlainText("5");
            p.form.Memo1()->document()->setModified(true);
            p.services.At(0.200, [&] { p.form.EndWithoutQuestions(); });
            p.form.Menus().MenuItem("Text1")->trigger();
            EXPECT_TRUE(p.form.isHidden());
            QApplication::processEvents();
        } else {
            p.form.EndWithoutQuestions();
        }
        EXPECT_EQ(p.Questions(), 0);
        EXPECT_TRUE(p.form.isHidden());
        EXPECT_FALSE(p.Parked());
    }
}

// A signal's end shows nothing modal: a parked file that cannot be read back or deleted is reported on
// standard error, where Exit reports it in a box.
TEST(Closing, AParkedFileThatCannotBeReadOrDeletedHoldsNoSignalsEnd)
{
    enum class End
    {
        Signal,
        SignalDuringKeyboardTranslation,
        Exit
    };
    for (const End end : {End::Signal, End::SignalDuringKeyboardTranslation, End::Exit}) {
        SCOPED_TRACE(static_cast<int>(end));
        Program p;
        if (end == End::SignalDuringKeyboardTranslation)
            p.form.Menus().MenuItem("Keyboard1")->trigger();
        const std::string parked = p.form.Documents().ParkedTextPath();
        std::filesystem::remove(parked);
        std::filesystem::create_directories(parked + "/inside"); // neither read, deleted nor replaced
        p.services.messageBoxes.Answer(MessageResult::No);
        testing::internal::CaptureStderr();
        if (end == End::Exit)
            p.form.Menus().MenuItem("Exit1")->trigger();
        else
            p.form.EndWithoutQuestions();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(p.form.isHidden());
        const std::string notDeleted = "Could not delete file \"" + parked + "\"";
        if (end == End::Exit) {
            // Asked about the text, then told once of the file, though Exit and the close both tried.
            ASSERT_EQ(p.services.messageBoxes.Shown().size(), 2U);
            EXPECT_EQ(p.services.messageBoxes.Shown().back().text, notDeleted + ".\r\nIs a directory.");
            EXPECT_EQ(said, "");
        } else {
            EXPECT_TRUE(p.services.messageBoxes.Shown().empty()) << "nothing modal";
            const std::string notRead = end == End::SignalDuringKeyboardTranslation
                                            ? "vntlw: Could not access file \"" + parked +
                                                  "\". Is a directory. The code window keeps its text.\n"
                                            : "";
            EXPECT_EQ(said, notRead + "vntlw: " + notDeleted + ". Is a directory.\n");
        }
        std::filesystem::remove_all(parked);
    }
}

// The question is about the document: during keyboard translation its text waits in the parked file,
// and comes back before the question, as Cancel would bring it back.
TEST(Closing, DuringKeyboardTranslationTheParkedTextComesBackBeforeTheQuestion)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("notes.txt");
    Program p;
    p.form.Menus().MenuItem("Keyboard1")->trigger();
    for (const char c : std::string("xyz")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(p.form.Memo1(), &press);
    }
    EXPECT_EQ(p.form.Memo1()->toPlainText(), "xyz");
    p.services.messageBoxes.Answer(MessageResult::Yes);
    p.services.fileDialogs.Choose(saved.toStdString());
    p.CloseFromTheTitleBar();
    EXPECT_EQ(p.Questions(), 1);
    EXPECT_EQ(ReadFile(saved), "my notes\r\n");
    EXPECT_TRUE(p.form.isHidden());
    EXPECT_FALSE(p.Parked());
}

} // namespace
