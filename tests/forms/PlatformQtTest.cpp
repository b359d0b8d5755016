/*
 * Runs the Qt versions of the message boxes, the font dialog, the shell command and the help
 * window, and checks what the user would see or get. Modal dialogs block their caller, so those
 * tests queue a zero-delay timer first, and its lambda presses the buttons from inside the
 * dialog's event loop. What the lambda saw is kept in locals and mostly checked after the call
 * returns. Message boxes pass their topic number to a help object, which is a recording one where
 * the number alone matters and the real one where the window does.
 */
#include "platform/core/Help.h"
#include "platform/qt/AppearanceDialogs.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtHelp.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtShell.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::MessageButtons;
using platform::MessageKind;
using platform::MessageResult;

TEST(QtMessageBoxesTest, LineEndsInEitherOrderBreakOnceAndCodePage1252Decodes)
{
    struct Case
    {
        const char* text;
        QString shown;
    };
    // A carriage return and a line feed side by side make one break in either order, and each one
    // left alone makes its own. In "\n\r\r" the first two characters pair up and the last stands
    // alone, which gives two breaks. The last row has bytes above 0x7F, which must come out as
    // code page 1252 characters: 0x80 as the euro sign, 0x93 and 0x94 as curly quotes.
    const Case kCases[] = {
        {"Save text?", "Save text?"},
        {"File too large!\r\nOnly the first 300 lines loaded.",
         "File too large!\nOnly the first 300 lines loaded."},
        {"COMMAND-LINE PARAMETERS\n\r\r     VNTLW filename\n\r",
         "COMMAND-LINE PARAMETERS\n\n     VNTLW filename\n"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\rb\nc", "a\nb\nc"},
        {"\x80 \xB6 \x93q\x94", QString::fromUtf8("\u20AC \u00B6 \u201Cq\u201D")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::QtMessageBoxes::DisplayText(c.text), c.shown);
    }
}

TEST(QtMessageBoxesTest, HelpShowsTheTopicAndLeavesTheBoxOpen)
{
    // Records the topic numbers it is asked for, so the test can compare them without a help
    // window.
    platform::RecordingHelp help;
    platform::QtMessageBoxes boxes(help);
    bool openAfterHelp = false;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda, not the whole test.
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Help)->click();
        // Pending events run before the look at the box, so a close caused by Help would show as
        // well.
        QApplication::processEvents();
        openAfterHelp = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    // Show returns only after the lambda has pressed OK. The Help click before it must not count
    // as the answer, and the 6 given here is the topic that Help opens.
    EXPECT_EQ(boxes.Show(MessageKind::Error, MessageButtons::OkHelp, 6, "INVALID COMMAND-LINE PARAMETER"),
              MessageResult::Ok);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(help.Topics(), std::vector<int>{6});
}

TEST(QtMessageBoxesTest, ConfirmationAnswersWithTheButtonPressed)
{
    platform::RecordingHelp help;
    platform::QtMessageBoxes boxes(help);
    for (const auto& [button, result] :
         {std::pair{QMessageBox::Yes, MessageResult::Yes}, std::pair{QMessageBox::No, MessageResult::No},
          std::pair{QMessageBox::Cancel, MessageResult::Cancel}}) {
        SCOPED_TRACE(static_cast<int>(result));
        QString caption;
        // The button is copied into a capture of its own, because C++17 does not let a lambda
        // capture a structured binding directly.
        QTimer::singleShot(0, [&caption, button = button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            box->button(button)->click();
        });
        EXPECT_EQ(boxes.Show(MessageKind::Confirmation, MessageButtons::YesNoCancel, 0, "Save text?"),
                  result);
        EXPECT_EQ(caption, "Confirm");
    }
}

TEST(QtAppearanceDialogsTest, FontDialogGivesBackTheFontItOpenedOnAndApplies)
{
    platform::QtAppearanceDialogs dialogs;
    // A family whose first style is an oblique: OK straight away must not make the font italic.
    for (const char* family : {"DejaVu Sans Mono", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        QFont font(family);
        font.setPointSize(12);
        std::vector<QFont> applied;
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            // The order counts: Apply leaves the dialog open, while OK closes it and ends the
            // call.
            for (const char* caption : {"Apply", "OK"}) {
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    // The buttons are found by caption, with the access key mark removed first, so
                    // "&Apply" and "Apply" both match.
                    if (button->text().remove('&') == caption)
                        button->click();
                }
            }
        });
        const std::optional<platform::FontChoice> chosen =
            dialogs.ChooseFont(nullptr, {font, Qt::darkBlue},
                               [&applied](const platform::FontChoice& c) { applied.push_back(c.font); });
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->font.family(), family);
        EXPECT_EQ(chosen->font.pointSize(), 12);
        EXPECT_FALSE(chosen->font.italic());
        EXPECT_FALSE(chosen->font.bold());
        EXPECT_EQ(chosen->color, QColor(Qt::darkBlue));
        // Exactly one call is expected, from Apply. The choice confirmed with OK comes back as the
        // return value and must not be reported through the callback too.
        ASSERT_EQ(applied.size(), 1U);
        EXPECT_EQ(applied[0].family(), family);
    }
}

TEST(QtShellTest, RunsTheUsersShellInTheUsersTerminal)
{
    // The environment belongs to the whole process, so both values are kept and put back at the
    // end.
    const QByteArray oldTerminal = qgetenv("TERMINAL");
    const QByteArray oldShell = qgetenv("SHELL");
    qputenv("TERMINAL", "true"); // any program on the path stands for the user's terminal emulator
    qputenv("SHELL", "/bin/bash");
    const platform::QtShell::Command command = platform::QtShell::TerminalCommand();
    // Only the end is compared, because the program comes back as a full path whose directory
    // differs between systems.
    EXPECT_TRUE(command.program.endsWith("/true")) << command.program.toStdString();
    EXPECT_EQ(command.arguments, (QStringList{"-e", "/bin/bash"}));
    // Without SHELL the command falls back to /bin/sh.
    qunsetenv("SHELL");
    EXPECT_EQ(platform::QtShell::TerminalCommand().arguments.last(), "/bin/sh");
    qputenv("TERMINAL", oldTerminal);
    qputenv("SHELL", oldShell);
    // qgetenv gives an empty value for a variable that was not set. Writing that back would leave
    // it set but empty, so it is removed again.
    if (oldTerminal.isEmpty())
        qunsetenv("TERMINAL");
    if (oldShell.isEmpty())
        qunsetenv("SHELL");
}

// Every context number that a menu item, a button or a message box of the program opens.
constexpr int kContextNumbers[] = {1,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                   21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 42, 43, 44, 45,
                                   46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};

TEST(HelpWindowTest, EveryContextNumberHasATopicOfItsOwn)
{
    platform::HelpWindow window;
    QStringList titles;
    for (const int context : kContextNumbers) {
        SCOPED_TRACE(context);
        const QUrl url = platform::HelpWindow::TopicUrl(context);
        // An empty address would make the comparison below meaningless, so the test ends here
        // instead of going on to the next number.
        ASSERT_FALSE(url.isEmpty());
        window.ShowTopic(context);
        EXPECT_EQ(window.Source(), url);
        EXPECT_FALSE(window.TopicTitle().isEmpty());
        titles << window.TopicTitle();
    }
    // Two numbers that led to the same title would leave fewer titles than numbers, so equal
    // counts mean that no topic is shared.
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), static_cast<qsizetype>(std::size(kContextNumbers)));
}

TEST(HelpWindowTest, ANumberWithoutATopicShowsTheContents)
{
    platform::HelpWindow window;
    // 999 is not among the context numbers above. Topic 1 is the contents page, and the window
    // must fall back to it.
    window.ShowTopic(999);
    EXPECT_EQ(window.Source(), platform::HelpWindow::TopicUrl(1));
}

TEST(HelpWindowTest, HelpOpenedFromAModalBoxCanBeUsedAndStaysAfterIt)
{
    platform::QtHelp help;
    platform::QtMessageBoxes boxes(help);
    bool lentToBox = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Help)->click();
        // A modal box blocks input to other windows but not to its own children, so the help
        // window has to become a child of the box to be usable. This is read while the box is
        // open, because the parent changes afterwards.
        lentToBox =
            help.Window() != nullptr && help.Window()->parentWidget() == box && help.Window()->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    boxes.Show(MessageKind::Information, MessageButtons::OkHelp, 9, "Characters have not been selected.");
    EXPECT_TRUE(lentToBox);
    ASSERT_NE(help.Window(), nullptr);
    // A child is destroyed together with its parent, so the window must have been taken back from
    // the box before the box went away.
    EXPECT_EQ(help.Window()->parentWidget(), nullptr);
    // Changing the parent hides a widget in Qt, so the window must also have been shown again,
    // still on topic 9.
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->Source(), platform::HelpWindow::TopicUrl(9));
}

} // namespace
