#include "forms/BevelPanel.h"
#include "forms/CodeWindowLook.h"
#include "forms/MainMenus.h"
#include "forms/Memo1View.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Each member is built from the one before it and destroyed before it, so the window never
// outlives the context and services it uses.
class DocumentWiringTest : public testing::Test
{
protected:
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};

    void SetUp() override
    {
        // Showing the window and handling the waiting events gives the widgets their real sizes
        // before a test depends on the layout.
        form.show();
        QApplication::processEvents();
    }

    // What the user sees after a command: the title strip, the caption, and whether the code window
    // is shown and covered.
    void ExpectLook(const char* strip, bool memoShown, bool covered)
    {
        EXPECT_EQ(form.Panel4()->Caption(), strip);
        // isHidden asks about the widget's own state, so the answer does not depend on whether its
        // parents are on the screen.
        EXPECT_EQ(!form.Memo1()->isHidden(), memoShown);
        EXPECT_EQ(!form.EditWindowBlankPanel()->isHidden(), covered);
    }
};

// A file of the lines "line 1" to "line <count>", ended by CR LF; its path, or empty when it cannot be
// written.
QString NumberedLinesFile(const QTemporaryDir& dir, const char* name, int count)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    for (int i = 1; i <= count; ++i)
        file.write("line " + QByteArray::number(i) + "\r\n");
    return path;
}

// A window of its own, with what a user does to its code window.
struct CodeWindowUser
{
    CodeWindowUser()
    {
        form.show();
        QApplication::processEvents();
    }
    void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(form.Memo1(), &press);
    }
    // Keys as they reach the code window, covered or not.
    void Keys(const QString& text)
    {
        for (const QChar c : text)
            Press(Qt::Key_unknown, Qt::NoModifier, c);
    }
    // Typing as a user does it: the popup's Edit command uncovers the window first.
    void Type(const QString& text)
    {
        form.Menus().MenuItem("Edit3")->trigger();
        Keys(text);
    }
    // What the window's shortcut map sends an item when its key is pressed, wherever the focus is; the item
    // enabled, as an earlier opening of the Edit menu can leave it.
    void Shortcut(const char* name)
    {
        QAction* item = form.Menus().MenuItem(name);
        item->setEnabled(true);
        QShortcutEvent event(item->shortcut(), 0);
        QApplication::sendEvent(item, &event);
    }
    [[nodiscard]] QString Text() const { return form.Memo1()->toPlainText(); }
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
};

// A step of a table of cases: what the user does, and its name for the trace.
struct UserStep
{
    const char* name;
    std::function<void(CodeWindowUser&)> run;
};

TEST_F(DocumentWiringTest, RandomNewFillsTheCoveredCodeWindow)
{
    form.Menus().MenuItem("New1")->trigger();
    ExpectLook("Randomly Generated Text", true, true);
    EXPECT_EQ(form.windowTitle(), "UNTITLED");
    EXPECT_EQ(form.Memo1()->document()->blockCount(), 101) << "100 lines, each ended by a line break";
    EXPECT_EQ(form.Memo1()->document()->firstBlock().text().size(), 59) << "ten groups of five";
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
}

TEST_F(DocumentWiringTest, APracticeLineFitsTheCodeWindowUnwrapped)
{
    // A wrapped practice line would be stored and sent as two lines, with a word gap at the break.
    form.Menus().MenuItem("New1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form.CodeWindowLineCount(), 100) << "word wrap on, and not one practice line wrapped";
}

TEST_F(DocumentWiringTest, NewForTypingOpensAnEmptyCodeWindow)
{
    app.characterSelection.RandomCharacters = false;
    form.Menus().MenuItem("New2")->trigger();
    ExpectLook("Enter text from keyboard", true, false);
    EXPECT_TRUE(form.Memo1()->toPlainText().isEmpty());
}

TEST_F(DocumentWiringTest, NewWithNothingSelectedBeepsAndPointsToTheSelection)
{
    app.characterSelection.Letters = false;
    app.characterSelection.Numbers = false;
    app.characterSelection.Punctuation = false;
    form.Menus().MenuItem("New1")->trigger();
    EXPECT_EQ(services.beeper.Beeps(), 1);
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(services.messageBoxes.Shown()[0].helpContext, 9);
    ExpectLook("VNTL", false, true);
}

TEST_F(DocumentWiringTest, OpenLoadsTheFileUnderTheCoverAndEditUncoversIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CQ CQ\r\nDE VNTL \xB6\r\n");
    file.close();
    services.fileDialogs.Choose(path.toStdString());

    form.Menus().MenuItem("Open1")->trigger();
    ExpectLook("VNTL", false, true);
    EXPECT_EQ(form.windowTitle(), path);
    EXPECT_EQ(app.textLines.Line(1), "CQ CQ");
    EXPECT_EQ(app.textLines.Line(2), "DE VNTL \xB6");
    EXPECT_EQ(form.Memo1()->toPlainText(), QString::fromUtf8("CQ CQ\nDE VNTL \u00B6\n"));

    // Opening the main menu's Edit menu uncovers the text for editing and stops any sounding of keys.
    emit form.findChild<QMenu*>("Edit1Menu")->aboutToShow();
    ExpectLook("Edit Text for Code", true, false);
    EXPECT_TRUE(app.sendState.Cancelled);
}

TEST_F(DocumentWiringTest, PopupEditCommandUncoversButOpeningThePopupEditMenuDoesNot)
{
    emit form.findChild<QMenu*>("Edit2Menu")->aboutToShow();
    ExpectLook("VNTL", false, true);
    form.Menus().MenuItem("Edit3")->trigger();
    ExpectLook("Edit Text for Code", true, false);
}

TEST_F(DocumentWiringTest, CancelAfterEditGivesTheIdleLook)
{
    form.Menus().MenuItem("New1")->trigger();
    form.Menus().MenuItem("Edit3")->trigger();
    ExpectLook("Edit Text for Code", true, false);
    form.CancelBitBtn()->click();
    ExpectLook("VNTL", false, true);
    EXPECT_FALSE(form.StartBitBtn()->isEnabled());
    EXPECT_FALSE(form.PauseBitBtn()->isEnabled());
    EXPECT_TRUE(form.HelpBitBtn()->isEnabled());
    EXPECT_TRUE(form.CancelBitBtn()->isEnabled());
    for (bool main : {true, false}) {
        for (const QAction* item : form.Menus().TopLevelItems(main))
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
}

// The grey panel hides the text, so nothing that reaches the code window under it may change the text.
// The focus can rest there: Open gives the window the focus and hides it, which in a window that is not
// active (a message box has just closed) leaves it the window's focus; New and Cancel leave it shown under
// the panel. The events are sent to the code window itself, however the focus came to it, each case in a
// window of its own so that no input can hide what another did.
TEST(CoveredCodeWindow, TakesNoEditsUntilTheEditMenuUncoversIt)
{
    using Window = CodeWindowUser;
    QTemporaryDir dir;
    const QString path = NumberedLinesFile(dir, "long.txt", 301);
    ASSERT_FALSE(path.isEmpty());
    QApplication::clipboard()->setText("PASTED");

    const UserStep fills[] = {
        {"Open of a file of 301 lines",
         [&](Window& w) {
             w.services.fileDialogs.Choose(path.toStdString());
             w.form.Menus().MenuItem("Open1")->trigger();
         }},
        {"random New", [](Window& w) { w.form.Menus().MenuItem("New1")->trigger(); }},
        {"Cancel after an edit",
         [](Window& w) {
             w.Type("k");
             w.form.CancelBitBtn()->click();
         }},
    };
    const UserStep inputs[] = {
        {"typed keys", [](Window& w) { w.Keys("fsf"); }},
        {"Delete and Return",
         [](Window& w) {
             w.Press(Qt::Key_Delete, Qt::NoModifier);
             w.Press(Qt::Key_Return, Qt::NoModifier, "\r");
         }},
        {"Ctrl+V and Shift+Insert",
         [](Window& w) {
             w.Press(Qt::Key_V, Qt::ControlModifier);
             w.Press(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"composed input",
         [](Window& w) {
             QInputMethodEvent composed;
             composed.setCommitString("IME");
             QApplication::sendEvent(w.form.Memo1(), &composed);
         }},
        {"a drag and drop",
         [](Window& w) {
             QWidget* viewport = w.form.Memo1()->viewport();
             QMimeData dropped;
             dropped.setText("DROPPED");
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(viewport, &enter);
             QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(viewport, &move);
             QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(viewport, &drop);
         }},
        {"the Paste shortcut", [](Window& w) { w.Shortcut("Paste1"); }},
        {"the Cut shortcut",
         [](Window& w) {
             w.form.Memo1()->selectAll();
             w.Shortcut("Cut1");
         }},
        {"the Delete shortcut",
         [](Window& w) {
             w.form.Memo1()->selectAll();
             w.Shortcut("Delete1");
         }},
    };
    for (const UserStep& fill : fills) {
        SCOPED_TRACE(fill.name);
        for (const UserStep& input : inputs) {
            SCOPED_TRACE(input.name);
            Window w;
            fill.run(w);
            ASSERT_FALSE(w.form.EditWindowBlankPanel()->isHidden());
            const QString filled = w.Text();
            ASSERT_FALSE(filled.isEmpty());
            input.run(w);
            EXPECT_TRUE(w.Text() == filled)
                << "line 1 is now: " << w.form.Memo1()->document()->firstBlock().text().toStdString();
        }
    }

    {
        SCOPED_TRACE("the Undo shortcut after Cancel, with the user's edit still to undo");
        Window w;
        fills[2].run(w);
        ASSERT_TRUE(w.form.Memo1()->document()->isUndoAvailable());
        const QString filled = w.Text();
        w.Shortcut("Undo1");
        EXPECT_TRUE(w.Text() == filled);
    }

    // The Edit menu uncovers the window, which then takes typing and the shortcuts again.
    Window w;
    fills[0].run(w);
    emit w.form.findChild<QMenu*>("Edit1Menu")->aboutToShow();
    ASSERT_TRUE(w.form.EditWindowBlankPanel()->isHidden());
    w.Keys("q");
    w.Shortcut("Paste1");
    EXPECT_EQ(w.form.Memo1()->document()->firstBlock().text(), "qPASTEDline 1");
}

TEST_F(DocumentWiringTest, FileCommandsRunFromBothMenus)
{
    // Every item reaches its own command: Open asks for a file to open, Save and Save As (of the
    // untitled document) for a name to save under; each dialog is cancelled.
    struct Case
    {
        const char* item;
        bool saveDialog;
    };
    constexpr Case kCases[] = {{"Open1", false}, {"Open2", false},  {"Save1", true},
                               {"Save2", true},  {"SaveAs1", true}, {"Saveas2", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.item);
        const std::size_t before = services.fileDialogs.Shown().size();
        form.Menus().MenuItem(c.item)->trigger();
        ASSERT_EQ(services.fileDialogs.Shown().size(), before + 1);
        EXPECT_EQ(services.fileDialogs.Shown().back().save, c.saveDialog);
    }
    form.Menus().MenuItem("PrintSetup1")->trigger();
    form.Menus().MenuItem("Printsetup2")->trigger();
    EXPECT_EQ(services.printer.SetupDialogsRun, 2);
}

TEST_F(DocumentWiringTest, ExitClosesTheWindow)
{
    form.Menus().MenuItem("Exit2")->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DocumentWiringTest, TypingPastThreeHundredLinesWarns)
{
    form.Look().SetWordWrap(false);
    form.Memo1()->setPlainText(QString("x\n").repeated(300));
    services.messageBoxes.Clear();
    form.Memo1()->moveCursor(QTextCursor::End);
    form.Memo1()->insertPlainText("one too many");
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(services.messageBoxes.Shown()[0].text,
              "You are exceeding the 300 line maximum!\r\nThe excess will be truncated.");
}

// Word wrap changes how the lines show, never the file: Open then Save writes the same bytes, a sending
// cancelled in between included, and neither asks "Save text?" afterwards.
TEST_F(DocumentWiringTest, OpenThenSaveIsByteForByteWithWordWrapOnAndOff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.txt");
    QByteArray bytes;
    for (int i = 0; i < 300; ++i) {
        const QByteArray groups = QByteArray("CQ DX ").repeated(i == 150 ? 30 : 16);
        bytes += groups + QByteArray::number(1000 + i) + "\r\n"; // 100 characters, one of 184
    }
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        form.Look().SetWordWrap(wrap);
        services.messageBoxes.Clear();
        services.fileDialogs.Choose(path.toStdString());
        form.Menus().MenuItem("Open1")->trigger();
        EXPECT_TRUE(services.messageBoxes.Shown().empty()) << "all 300 lines load, with no warning";
        EXPECT_EQ(form.CodeWindowLineCount(), 300);
        EXPECT_EQ(app.textLines.Line(300), bytes.right(102).left(100).toStdString());
        EXPECT_EQ(app.textLines.Line(151).size(), 100U);
        EXPECT_FALSE(form.Memo1()->document()->isModified());

        form.Menus().MenuItem("Save1")->trigger();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        file.close();

        services.eventPump.At(services.clock.NowSeconds() + 1.0, [this] { form.CancelBitBtn()->click(); });
        form.Menus().MenuItem("Text1")->trigger();
        EXPECT_EQ(form.Memo1()->document()->findBlockByNumber(150).text().size(), 184)
            << "the long line comes back whole";
        EXPECT_FALSE(form.Memo1()->document()->isModified());
        form.Menus().MenuItem("Save1")->trigger();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        file.close();
        EXPECT_TRUE(services.messageBoxes.Shown().empty());
    }
}

// Whatever the window cuts to show or send, or shows differently from the file, Open then Save writes
// the file as it was, and again after a second Save.
TEST_F(DocumentWiringTest, OpenThenSaveGivesBackEveryFileByteForByte)
{
    const std::string long261(261, 'L');
    std::string lines301;
    for (int i = 1; i <= 301; ++i)
        lines301 += "line " + std::to_string(i) + "\r\n";
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {
        {"three lines of 261 characters", long261 + "\r\n" + long261 + "\r\n" + long261 + "\r\n"},
        {"301 lines", lines301},
        {"text after a Ctrl+Z", "CQ CQ\r\n\x1a"
                                "after the end\r\n\x1a\x1a"},
        {"a Ctrl+Z inside a long line", std::string(300, 'x') + "\x1a"
                                                                "rest"},
        {"U+2029 in a UTF-8 file", "one\xE2\x80\xA9two\r\nthree \xC3\xA9\xE2\x80\xA9\r\n"},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF"
                                    "caf\xC3\xA9\r\nthe end"},
        {"mixed line ends", "crlf\r\nlf\ncr\r\n\n\rlast"},
        {"CR only", "one\rtwo\r\rthree\r"},
        {"Windows-1252", "Gr\xFC\xDF"
                         "e \x80 \x81\x8D\x9D\r\n\xB6\r\n"},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("file.txt").toStdString();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            std::FILE* raw = std::fopen(path.c_str(), "wb");
            ASSERT_NE(raw, nullptr);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), raw);
            std::fclose(raw);
        }
        services.fileDialogs.Choose(path);
        form.Menus().MenuItem("Open1")->trigger();
        services.messageBoxes.Clear(); // what Open said about the file
        for (int save = 1; save <= 2; ++save) {
            form.Menus().MenuItem("Save1")->trigger();
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll().toStdString(), c.bytes) << "save " << save;
        }
        EXPECT_TRUE(services.messageBoxes.Shown().empty()) << "no question, no error";
    }
}

// Undo undoes the user's edits and never the text that a command put into the window.
TEST(DocumentUndo, UndoStopsAtTheTextTheWindowWasFilledWith)
{
    using Window = CodeWindowUser;
    QTemporaryDir dir;
    const QString path = NumberedLinesFile(dir, "ten.txt", 10);
    ASSERT_FALSE(path.isEmpty());
    const UserStep kCases[] = {
        {"Open",
         [&](Window& w) {
             w.Type("typed before");
             w.services.fileDialogs.Choose(path.toStdString());
             w.services.messageBoxes.Answer(platform::MessageResult::No);
             w.form.Menus().MenuItem("Open1")->trigger();
         }},
        {"random New", [](Window& w) { w.form.Menus().MenuItem("New1")->trigger(); }},
        {"a finished sending",
         [](Window& w) {
             w.Type("EE");
             w.form.Menus().MenuItem("Text1")->trigger();
         }},
        {"a cancelled sending",
         [](Window& w) {
             w.Type("EEEEEEEE");
             w.services.eventPump.At(w.services.clock.NowSeconds() + 1.0,
                                     [&w] { w.form.CancelBitBtn()->click(); });
             w.form.Menus().MenuItem("Text1")->trigger();
         }},
        {"Cancel of Translate > Keyboard",
         [](Window& w) {
             w.Type("parked");
             w.form.Menus().MenuItem("Keyboard1")->trigger();
             w.form.CancelBitBtn()->click();
         }},
    };
    for (const UserStep& c : kCases) {
        SCOPED_TRACE(c.name);
        Window w;
        c.run(w);
        const QString filled = w.form.Memo1()->toPlainText();
        ASSERT_FALSE(filled.isEmpty());
        EXPECT_FALSE(w.form.Memo1()->document()->isUndoAvailable());
        w.Type("my");
        ASSERT_NE(w.form.Memo1()->toPlainText(), filled);
        for (int i = 0; i < 4; ++i)
            w.Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.form.Memo1()->toPlainText(), filled);
    }
}

TEST_F(DocumentWiringTest, TheCaptionShowsAPathThatIsNotUtf8)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/\xFF.txt";
    {
        std::FILE* raw = std::fopen(path.constData(), "wb");
        ASSERT_NE(raw, nullptr);
        std::fputs("CQ\r\n", raw);
        std::fclose(raw);
    }
    services.fileDialogs.Choose(path.toStdString());
    form.Menus().MenuItem("Open1")->trigger();
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
    EXPECT_EQ(form.Memo1()->toPlainText(), "CQ\n");
    EXPECT_EQ(form.windowTitle(), dir.path() + QString::fromUtf8("/\uFFFD.txt"));
}

TEST(Memo1ViewTest, LinesAreTheTextLinesWhateverWordWrapShows)
{
    QPlainTextEdit memo;
    // Narrow on purpose, so that the long line further down has to wrap.
    memo.resize(200, 100);
    forms::Memo1View view(memo);
    // An empty document still has one empty block, which must not count as a line.
    EXPECT_EQ(view.LineCount(), 0);

    view.AddLine("first \xB6");
    view.AddLine("");
    view.AddUnicodeLine("third \xD0\x96");
    ASSERT_EQ(view.LineCount(), 3);
    EXPECT_EQ(view.Line(0), "first \xB6");
    EXPECT_EQ(view.Line(1), "");
    // The Cyrillic letter has no place in code page 1252 and becomes 7F in the text store, so a
    // save has to use UnicodeLine to keep it.
    EXPECT_EQ(view.Line(2), "third \x7F") << "code page 1252 for the text store";
    EXPECT_EQ(view.UnicodeLine(2), "third \xD0\x96") << "every character for a save";
    EXPECT_TRUE(view.CodeWindowModified());

    view.ReplaceLine(1, "second");
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("first \u00B6\nsecond\nthird \u0416\n"));
    EXPECT_EQ(view.Text(), "first \xC2\xB6\nsecond\nthird \xD0\x96\n");

    // A line typed without a line break still gets its own line before the next one.
    memo.setPlainText("typed");
    view.AddLine("added");
    EXPECT_EQ(memo.toPlainText(), "typed\nadded\n");

    // A long line is one line however word wrap shows it.
    const std::string longLine = "VVVVV EEEEE ABCDE 12345 KLMNO QRSTU XYZAB CDEFG HIJKL MNOPQ";
    view.Clear();
    // Clearing also resets the modified mark that the added lines had set.
    EXPECT_FALSE(view.CodeWindowModified());
    view.AddLine(longLine);
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo.document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    memo.show();
    // Qt lays out a block only when it is needed; without this call the line count checked next
    // might not be there yet.
    layout->ensureBlockLayout(memo.document()->firstBlock());
    ASSERT_GT(memo.document()->firstBlock().layout()->lineCount(), 1) << "the line wraps";
    EXPECT_EQ(view.LineCount(), 1);
    EXPECT_EQ(view.Line(0), longLine);
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    EXPECT_EQ(view.LineCount(), 1);

    // SetText gives back exactly what Text took, a missing last line break included.
    // A non-breaking space (code 160) and a line separator inside a line included.
    for (const std::string text : {"a\n\nb", "a\n", "", "\n\n",
                                   "no\xC2\xA0"
                                   "break\nsplit\xE2\x80\xA8line"}) {
        // QPlainTextEdit's own toPlainText turns a non-breaking space into a blank and a line
        // separator into a line break, so Text cannot simply return that. The literal with the
        // non-breaking space is split because the "b" of "break" would otherwise be read as
        // another hex digit.
        SCOPED_TRACE(text);
        view.SetText(text);
        EXPECT_EQ(view.Text(), text);
    }
}

} // namespace
