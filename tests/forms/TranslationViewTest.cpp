/*
 * Checks the view between the sending code and the main window's widgets, using a bare window that
 * holds just the named controls. Text goes in as single bytes of code page 1252 and is read back
 * from the widgets as Unicode; key events go the other way and come out as bytes. The remaining
 * calls are checked by the state they leave on the actions, buttons and status label.
 */
#include "forms/TranslationView.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace forms {
namespace {

/// The controls the view looks for, by the names the main window gives them.
class TranslationViewTest : public testing::Test
{
protected:
    // The view is built last, when each control already exists under its object name.
    TranslationViewTest()
    {
        memo = new QPlainTextEdit(&window);
        memo->setObjectName("Memo1");
        for (const char* name : {"StartBitBtn", "PauseBitBtn", "HelpBitBtn"})
            (new QPushButton(&window))->setObjectName(name);
        status = new QLabel(&window);
        status->setObjectName("SendingStatus");
        auto* menu = new QMenu(&window);
        for (const char* name : {"File1", "Translate1", "Edit1", "Options1", "Help1", "File2", "Translate2",
                                 "Edit2", "Options2", "Help2", "Text1", "Keyboard1"}) {
            QAction* item = menu->addAction(name);
            item->setObjectName(name);
            item->setCheckable(true);
        }
        view = std::make_unique<TranslationView>(window);
    }

    // Declared before the view, so it is destroyed after it: the view goes first, then the window
    // deletes its child controls. The raw pointers below own nothing.
    QWidget window;
    QPlainTextEdit* memo;
    QLabel* status;
    std::unique_ptr<TranslationView> view;
};

TEST_F(TranslationViewTest, TheEchoGrowsAtTheEndWhereverTheCaretWas)
{
    memo->setPlainText("old");
    memo->clear();
    view->AppendToCodeWindow("ab");
    view->AppendLineBreakToCodeWindow();
    memo->moveCursor(QTextCursor::Start); // a click into the window while it is being sent
    // Two characters in code page 1252. Read as UTF-8, the same two bytes would be the single
    // letter U+0136, so this also catches a wrong decoding.
    view->AppendToCodeWindow("\xC4\xB6");
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("ab\n\u00C4\u00B6"));
    // characterCount() includes the final paragraph separator: the five characters shown give 6,
    // and the caret belongs at position 5.
    EXPECT_EQ(memo->textCursor().position(), memo->document()->characterCount() - 1) << "caret at the end";
}

TEST_F(TranslationViewTest, TypedKeysActAsTypingAtTheCaret)
{
    memo->setPlainText("ac");
    QTextCursor caret = memo->textCursor();
    caret.setPosition(1);
    memo->setTextCursor(caret);
    // From "a|c", b gives "ab|c", x gives "abx|c", the backspace takes the x away again, and the
    // carriage return breaks the line. Code 1 is dropped, and 0x80 is the euro sign in code page
    // 1252.
    for (char key : std::string("bx\b\r\x01\x80"))
        view->TypeIntoCodeWindow(key);
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("ab\n\u20ACc")) << "Ctrl+A's code types nothing";
}

TEST_F(TranslationViewTest, KeyPressesGiveTheCharactersTheyType)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // Empty when the press types nothing, which lets the caller tell it from a typed
        // character.
        std::optional<std::string> typed;
    };
    // Having text is not enough to count as typing: Ctrl+C and Escape carry control characters and
    // still give nothing, while Enter and Backspace give theirs. A character that code page 1252
    // lacks comes out as 0x7f instead of being dropped.
    const Case cases[] = {
        {"letter", Qt::Key_E, Qt::NoModifier, "e", "e"},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", "A"},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", " "},
        {"A-umlaut", Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("\u00C4"), "\xC4"},
        {"outside code page 1252", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u0416"), "\x7f"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "\b"},
        {"Ctrl+C is a shortcut", Qt::Key_C, Qt::ControlModifier, "\x03", std::nullopt},
        {"an arrow types nothing", Qt::Key_Left, Qt::NoModifier, "", std::nullopt},
        {"Escape types nothing", Qt::Key_Escape, Qt::NoModifier, "\x1b", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(TranslationView::TypedCharacters(event), c.typed);
    }
}

TEST_F(TranslationViewTest, MenusButtonsAndCheckMarksReachTheirControls)
{
    // The popup menu's items end in 2 and the main menu's in 1, so only Options2 may change here.
    view->EnableMenu(sending::MenuBar::Popup, sending::TopMenu::Options, false);
    view->EnableButton(sending::Button::Pause, false);
    view->CheckTranslationItems(false, true);
    view->SetStartButtonHint("Start code translation");
    EXPECT_FALSE(window.findChild<QAction*>("Options2")->isEnabled());
    EXPECT_TRUE(window.findChild<QAction*>("Options1")->isEnabled());
    EXPECT_FALSE(view->ButtonEnabled(sending::Button::Pause));
    EXPECT_TRUE(view->ButtonEnabled(sending::Button::Start));
    EXPECT_FALSE(window.findChild<QAction*>("Text1")->isChecked());
    EXPECT_TRUE(window.findChild<QAction*>("Keyboard1")->isChecked());
    EXPECT_EQ(window.findChild<QPushButton*>("StartBitBtn")->toolTip(), "Start code translation");
    // The status line, in the program's code page.
    view->ShowSendingStatus("Line 1 of 3   0:05 to go   Paused \xB6");
    EXPECT_EQ(status->text(), QString::fromUtf8("Line 1 of 3   0:05 to go   Paused \u00B6"));
    // An empty text clears the line, so no old status stays behind.
    view->ShowSendingStatus({});
    EXPECT_TRUE(status->text().isEmpty());
}

} // namespace
} // namespace forms
