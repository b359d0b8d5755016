/*
 * Drives a shown main window through menu commands, buttons and sent events, and checks what
 * happens to the code window, the menus, the window's frame and the faked services. FakeServices
 * goes into the AppContext and that into the form, so a test can queue a dialog's answer before a
 * command and read the recorded message boxes, help topics or tones after it. Items are addressed
 * by name, often together with their twin in the popup. Expected sizes are design sizes multiplied
 * by the form's own scale. Where Qt finishes a layout or window change later, events are processed
 * before anything is read.
 */
#include "forms/BevelPanel.h"
#include "forms/CodeWindowLook.h"
#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "forms/WindowPlacement.h"
#include "support/FakeServices.h"
#include "support/QtPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::MessageButtons;
using platform::MessageKind;

class MainWindowTest : public testing::Test
{
protected:
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};

    // Geometry, visibility and focus mean little before the window is shown, and the events
    // processed here let the first layout settle, so each test starts from real sizes.
    void SetUp() override
    {
        form.show();
        QApplication::processEvents();
    }

    // Goes through the action's own trigger, so the connected handlers run as for a user's choice
    // without a menu being opened. The name picks the menu: Fonts1 is the main item, Fonts2 the
    // popup's.
    void Trigger(const char* name) { form.Menus().MenuItem(name)->trigger(); }
    [[nodiscard]] bool Checked(const char* name) const { return form.Menus().MenuItem(name)->isChecked(); }
    // Returns the main item's mark and checks on the way that the twin agrees, so one expectation
    // in a test covers both menus. The name must be that of an item with a twin, as the twin is
    // dereferenced unchecked.
    [[nodiscard]] bool BothChecked(const char* name) const
    {
        const QAction* item = form.Menus().MenuItem(name);
        EXPECT_EQ(item->isChecked(), form.Menus().Twin(item)->isChecked()) << name << " and its twin differ";
        return item->isChecked();
    }
    [[nodiscard]] bool BothEnabled(const char* name) const
    {
        const QAction* item = form.Menus().MenuItem(name);
        EXPECT_EQ(item->isEnabled(), form.Menus().Twin(item)->isEnabled()) << name << " and its twin differ";
        return item->isEnabled();
    }
    // Rounds width and height separately, halves away from zero: at a scale of 1.5, 609 x 401 is
    // 913.5 x 601.5 and gives 914 x 602. The scale is read at each call, so results follow a font
    // change made in between.
    [[nodiscard]] QSize Scaled(int width, int height) const
    {
        return {static_cast<int>(std::lround(width * form.Placement().DesignScale())),
                static_cast<int>(std::lround(height * form.Placement().DesignScale()))};
    }
    // Uncovers the code window by hand, as it starts hidden behind the blank panel. Setting the
    // text this way also clears the undo history.
    void ShowCodeWindow(const QString& text)
    {
        form.Memo1()->setPlainText(text);
        form.Memo1()->show();
        form.EditWindowBlankPanel()->hide();
    }
};

TEST_F(MainWindowTest, StartState)
{
    EXPECT_EQ(form.windowTitle(), "Vantrel");
    EXPECT_EQ(form.Panel4()->Caption(), "VNTL");
    // isHidden looks at the widget's own state, so it holds whether or not the parents are on the
    // screen.
    EXPECT_TRUE(form.Memo1()->isHidden());
    EXPECT_FALSE(form.EditWindowBlankPanel()->isHidden());
    EXPECT_EQ(form.EditWindowBlankPanel()->Color(), QColor(160, 160, 160));
    EXPECT_EQ(form.centralWidget()->palette().color(QPalette::Window), QColor(0, 0, 213));
    EXPECT_FALSE(form.StartBitBtn()->isEnabled());
    EXPECT_FALSE(form.PauseBitBtn()->isEnabled());
    EXPECT_TRUE(form.CancelBitBtn()->isEnabled());
    EXPECT_TRUE(form.HelpBitBtn()->isEnabled());
    EXPECT_FALSE(BothEnabled("Undo1"));
    EXPECT_EQ(form.Look().CodeWindowScrollBars(), options::ScrollBars::None);
    EXPECT_TRUE(form.Look().WordWrap());
    EXPECT_EQ(form.Look().CodeWindowColor(), QColor(192, 192, 192));
    // The design size is that of the central widget; the frame and the menu bar come on top of it.
    EXPECT_EQ(form.centralWidget()->size(), Scaled(609, 401));

    struct Control
    {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The captions include the & of the shortcut letter. The mouse button has no caption, so its
    // icon and hint are all that explain it.
    constexpr Control kButtons[] = {
        {"StartBitBtn", "&Start", "Start code translation"},
        {"PauseBitBtn", "&Pause", "Pause code translation"},
        {"MouseBitBtn", "", "Click for information on popup menu."},
        {"CancelBitBtn", "&Cancel", "Cancel current operation"},
        {"HelpBitBtn", "He&lp", "Help on VNTL's main window"},
    };
    for (const Control& c : kButtons) {
        SCOPED_TRACE(c.name);
        const auto* button = form.findChild<QPushButton*>(c.name);
        // A missing button ends the test here, before the pointer is used.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->toolTip(), c.hint);
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(MainWindowTest, EveryTitleStripCaptionFitsAtTheChosenScale)
{
    forms::BevelPanel* strip = form.Panel4();
    // Each caption is measured, not just the longest string, because in a proportional font the
    // one with the most characters need not be the widest.
    for (const char* caption :
         {"VNTL", "Randomly Generated Text", "Enter text from keyboard", "Edit Text for Code",
          "Translate Text to Code", "Translate Text to Code from Keyboard"}) {
        SCOPED_TRACE(caption);
        const QSize needed = strip->CaptionSize(caption);
        EXPECT_LE(needed.width(), strip->width());
        EXPECT_LE(needed.height(), strip->height());
    }
    for (const char* name : {"StartBitBtn", "PauseBitBtn", "CancelBitBtn", "HelpBitBtn"}) {
        const auto* button = form.findChild<QPushButton*>(name);
        const QFontMetrics metrics(button->font());
        // The & marks the shortcut letter and is not drawn, so "He&lp" is measured as "Help";
        // text() returns a copy, so the button keeps its own. The icon stands beside the text,
        // which is why its width is added.
        EXPECT_LE(metrics.horizontalAdvance(button->text().remove('&')) + button->iconSize().width(),
                  button->width())
            << name;
        EXPECT_LE(metrics.height(), button->height()) << name;
    }
}

TEST_F(MainWindowTest, GrowingTheWindowGrowsTheCodeWindowAndKeepsTheButtonsInPlace)
{
    // Everything is measured before the resize and compared as a difference afterwards, so the
    // test does not depend on the scale in use.
    const QSize memo = form.Memo1()->size();
    const QRect panel5 = form.findChild<QWidget*>("Panel5")->geometry();
    // QRect::right() is left + width - 1, so this is one more than the real gap. The second
    // measurement is made the same way, and the extra one cancels out.
    const int helpFromRight = panel5.width() - form.HelpBitBtn()->geometry().right();
    const QPoint start = form.StartBitBtn()->pos();
    form.resize(form.size() + QSize(200, 100));
    QApplication::processEvents();
    // The code window takes the whole growth, although it is still hidden here.
    EXPECT_EQ(form.Memo1()->size(), memo + QSize(200, 100));
    const QRect grown = form.findChild<QWidget*>("Panel5")->geometry();
    // The button panel keeps its distance from the bottom edge, so it moves down by the full 100.
    // On it, Help stays with the right edge and Start with the left.
    EXPECT_EQ(grown.top(), panel5.top() + 100);
    EXPECT_EQ(grown.width() - form.HelpBitBtn()->geometry().right(), helpFromRight);
    EXPECT_EQ(form.StartBitBtn()->pos(), start);
    EXPECT_GE(form.minimumSize().width(), Scaled(609, 401).width()) << "never smaller than its design";
}

// The two settings are kept apart and combined: bars off gives None whatever the wrapping, bars on
// gives Vertical with word wrap and Both without it, since wrapped lines need no sideways
// scrolling.
TEST_F(MainWindowTest, ScrollBarsFollowWordWrap)
{
    using options::ScrollBars;
    struct Case
    {
        const char* name;
        // Chosen in order from the start state, bars off and wrap on. For {"Scrollbars1",
        // "WordWrap1"} the first choice gives Vertical, and the second turns wrap off and makes it
        // Both.
        std::vector<const char*> clicks;
        options::ScrollBars bars;
        bool wrap;
    };
    const Case kCases[] = {
        {"scroll bars on with wrap", {"Scrollbars1"}, options::ScrollBars::Vertical, true},
        {"then wrap off", {"Scrollbars1", "WordWrap1"}, options::ScrollBars::Both, false},
        {"then wrap on again",
         {"Scrollbars1", "WordWrap1", "WordWrap1"},
         options::ScrollBars::Vertical,
         true},
        {"scroll bars on while wrap is off", {"WordWrap1", "Scrollbars1"}, options::ScrollBars::Both, false},
        {"scroll bars off again",
         {"Scrollbars1", "WordWrap1", "Scrollbars1"},
         options::ScrollBars::None,
         false},
        {"wrap without scroll bars", {"WordWrap1"}, options::ScrollBars::None, false},
        {"from the popup menu", {"Scrollbars2", "WordWrap2"}, options::ScrollBars::Both, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own services, context and window, as the choices are toggles and
        // would otherwise start from the state the case before left.
        testing_support::FakeServices fresh;
        forms::AppContext context(fresh.Services());
        forms::TMainForm window(context);
        for (const char* click : c.clicks)
            window.Menus().MenuItem(click)->trigger();
        EXPECT_EQ(window.Look().CodeWindowScrollBars(), c.bars);
        EXPECT_EQ(window.Look().WordWrap(), c.wrap);
        const QPlainTextEdit* memo = window.Memo1();
        // Bars that are on are shown even when the text fits: the policies are AlwaysOn and
        // AlwaysOff, not as needed.
        EXPECT_EQ(memo->verticalScrollBarPolicy(),
                  c.bars == options::ScrollBars::None ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(memo->horizontalScrollBarPolicy(),
                  c.bars == options::ScrollBars::Both ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(memo->lineWrapMode(), c.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // The last case chooses the popup's items, so this also shows that a choice there reaches
        // the main menu.
        for (const char* name : {"Scrollbars1", "WordWrap1"}) {
            const QAction* item = window.Menus().MenuItem(name);
            EXPECT_EQ(item->isChecked(), window.Menus().Twin(item)->isChecked()) << name;
        }
        EXPECT_EQ(window.Menus().MenuItem("Scrollbars1")->isChecked(), c.bars != options::ScrollBars::None);
        EXPECT_EQ(window.Menus().MenuItem("WordWrap1")->isChecked(), c.wrap);
    }
}

TEST_F(MainWindowTest, LinesAreTextLinesWhateverWordWrapShows)
{
    form.show();
    Trigger("Scrollbars1"); // vertical only, as word wrap is on
    // 160 lines of 100 characters wrap to more than 300 pieces in the code window's width.
    QStringList lines;
    // The space at index 5 replaces a letter, so each line keeps its 100 characters and gets one
    // place to break between words. The letters start over at A after 26 lines.
    for (int i = 0; i < 160; ++i)
        lines << QString(100, QChar('A' + i % 26)).replace(5, 1, ' ');
    ShowCodeWindow(lines.join('\n'));
    QApplication::processEvents();
    int shown = 0;
    QPlainTextEdit* memo = form.Memo1();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo->document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        // A QPlainTextEdit lays out its blocks when they are needed, so blocks far below the
        // visible part may have no lines yet. Without forcing each layout the sum would come out
        // too small.
        layout->ensureBlockLayout(block);
        shown += block.layout()->lineCount();
    }
    // Makes sure the test has something to show: two pieces for each of 160 lines would be 320,
    // and without wrapping the count below would be 160 in any case.
    ASSERT_GT(shown, 300) << "the lines wrap";
    EXPECT_EQ(form.CodeWindowLineCount(), 160);
    // Nothing to turn word wrap off for: wrapping changes how the lines show, not how many there are.
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    // Sent straight to the code window, so it arrives whether or not the window system has made
    // this window active.
    QApplication::sendEvent(memo, &focus);
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
    EXPECT_TRUE(form.Look().WordWrap());
    EXPECT_EQ(form.Look().CodeWindowScrollBars(), options::ScrollBars::Vertical);

    struct Case
    {
        const char* text;
        int lines;
    };
    // A line break ends a line and does not start one. Qt holds "abc\n" as two blocks, the last
    // one empty, and it counts as 1; "abc\n\n" has three and counts as 2. The empty text has one
    // empty block and counts as 0.
    constexpr Case kCases[] = {{"", 0}, {"abc", 1}, {"abc\n", 1}, {"abc\n\n", 2}, {"\n", 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        memo->setPlainText(c.text);
        EXPECT_EQ(form.CodeWindowLineCount(), c.lines);
    }
}

TEST_F(MainWindowTest, FontChangeToAndFromTerminalConvertsParagraphMarks)
{
    // The same text in both forms, with 0xB6 as the paragraph mark outside Terminal and 0x14 in
    // it. One mark stands inside the first line and one ends the text, so a conversion that stops
    // after the first would show.
    const QString ansi = QString("A") + QChar(0xB6) + "B\n" + QChar(0xB6);
    const QString terminal = QString("A") + QChar(0x14) + "B\n" + QChar(0x14);
    form.Memo1()->setPlainText(ansi);
    QFont terminalFont("Terminal");
    terminalFont.setPointSize(12);
    // The answer has to be queued before the command, because the dialog is asked while the
    // command runs.
    services.appearanceDialogs.AnswerFont(platform::FontChoice{terminalFont, Qt::black});
    Trigger("Fonts1");
    EXPECT_EQ(form.Memo1()->toPlainText(), terminal);
    // One message for the whole conversion, though two marks change. The count is asserted because
    // the entry is read next.
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(services.messageBoxes.Shown()[0].text, "Need to translate paragraph symbol.");
    EXPECT_EQ(services.messageBoxes.Shown()[0].kind, MessageKind::Information);
    EXPECT_FALSE(form.Memo1()->isHidden());
    EXPECT_TRUE(form.EditWindowBlankPanel()->isHidden()) << "the code window is uncovered";
    EXPECT_EQ(form.Memo1()->textCursor().position(), 0);

    QFont courier("Courier");
    services.appearanceDialogs.AnswerFont(platform::FontChoice{courier, Qt::black});
    // The way back goes through the popup's item and tells the user again, which makes two
    // messages in all.
    Trigger("Fonts2");
    EXPECT_EQ(form.Memo1()->toPlainText(), ansi);
    EXPECT_EQ(services.messageBoxes.Shown().size(), 2U);
}

TEST_F(MainWindowTest, OtherFontChangesConvertNothing)
{
    // Holds both marks, so a conversion in either direction would change it.
    const QString text = QString("A") + QChar(0xB6) + QChar(0x14);
    form.Memo1()->setPlainText(text);
    // Cancelled: nothing changes.
    const QFont before = form.Memo1()->font();
    // No answer has been queued, which the fake dialog treats as a cancel.
    Trigger("Fonts1");
    EXPECT_EQ(form.Memo1()->font(), before);
    // Another font that is not Terminal: taken, no conversion, no message, still covered.
    QFont other("DejaVu Sans");
    other.setPointSize(14);
    services.appearanceDialogs.AnswerFont(platform::FontChoice{other, QColor(0, 0, 128)});
    Trigger("Fonts1");
    EXPECT_EQ(form.Memo1()->font().family(), "DejaVu Sans");
    EXPECT_EQ(form.Look().CodeWindowFont().color, QColor(0, 0, 128));
    EXPECT_EQ(form.Memo1()->toPlainText(), text);
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
    EXPECT_TRUE(form.Memo1()->isHidden());
    // The dialog opened on the code window's font.
    ASSERT_EQ(services.appearanceDialogs.FontInitials().size(), 2U);
    // Entry 0 is the cancelled dialog and entry 1 the accepted one. The second opened on the old
    // font because the cancel had changed nothing.
    EXPECT_EQ(services.appearanceDialogs.FontInitials()[1].font, before);

    // Apply to Terminal, then cancel: the font stays, the marks do not change.
    QFont terminalFont("Terminal");
    // The first argument is how the dialog ends, here without a choice, and the list holds what is
    // applied while it is open. Applying sets the font at once and the cancel does not take it
    // back, but the marks are converted only when a choice is accepted.
    services.appearanceDialogs.AnswerFont(std::nullopt, {platform::FontChoice{terminalFont, Qt::black}});
    Trigger("Fonts1");
    EXPECT_EQ(form.Memo1()->font().family(), "Terminal");
    EXPECT_EQ(form.Memo1()->toPlainText(), text);
    EXPECT_TRUE(services.messageBoxes.Shown().empty());
}

TEST_F(MainWindowTest, ColourDialogOpensOnTheCurrentColour)
{
    Trigger("Color1"); // cancelled
    EXPECT_EQ(form.Look().CodeWindowColor(), QColor(192, 192, 192));
    services.appearanceDialogs.AnswerColor(QColor(255, 255, 200));
    Trigger("Colors1");
    EXPECT_EQ(form.Look().CodeWindowColor(), QColor(255, 255, 200));
    Trigger("Color1");
    // A colour given by other means than the dialog (the options file, say) is the one it opens on too.
    form.Look().SetCodeWindowColor(QColor(10, 20, 30));
    Trigger("Color1");
    // One entry for each of the four dialogs: the start grey, the same grey since the first was
    // cancelled, the colour chosen in the second, and the one set directly.
    EXPECT_EQ(services.appearanceDialogs.ColorInitials(),
              (std::vector<QColor>{QColor(192, 192, 192), QColor(192, 192, 192), QColor(255, 255, 200),
                                   QColor(10, 20, 30)}));
}

TEST_F(MainWindowTest, MainMenuOffHidesMenuAndBorderAndBack)
{
    form.show();
    Trigger("MainMenuoff1");
    EXPECT_TRUE(form.Placement().MainMenuOff());
    EXPECT_TRUE(BothChecked("MainMenuoff1"));
    // Changing a window's flags hides it in Qt, so it has to be shown again afterwards; this holds
    // for both directions.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.menuBar()->isHidden());
    for (const QAction* item : form.Menus().TopLevelItems(true))
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The design without menu and border is 2 larger each way, 611 x 403 for 609 x 401. Panel1
    // moves from (-1, -1) to (0, 0), so its outermost pixels at the top and left, cut off before,
    // come into view. These positions are not scaled.
    EXPECT_EQ(form.centralWidget()->size(), Scaled(611, 403));
    EXPECT_EQ(form.findChild<QWidget*>("Panel1")->pos(), QPoint(0, 0));

    // Off again through the popup menu, the only way left.
    Trigger("MainMenuoff2");
    EXPECT_FALSE(form.Placement().MainMenuOff());
    EXPECT_FALSE(BothChecked("MainMenuoff1"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.menuBar()->isHidden());
    for (const QAction* item : form.Menus().TopLevelItems(true))
        EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Taking the frameless flag away is not enough: the buttons of the title bar must be asked for
    // again too.
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(form.centralWidget()->size(), Scaled(609, 401));
    EXPECT_EQ(form.findChild<QWidget*>("Panel1")->pos(), QPoint(-1, -1));
}

// The code window and everything around it stay where they are on the screen, at their size, whatever
// the font did to the design scale meanwhile; only the frame and the menu bar come and go.
TEST_F(MainWindowTest, MainMenuOffAndBackKeepTheWindowsPlaceAndSize)
{
    // The order matters, as both rounds use the same form and the larger font stays set once it is
    // given.
    for (const bool largerFont : {false, true}) {
        SCOPED_TRACE(largerFont ? "after a larger font" : "with the start font");
        if (largerFont)
            form.Look().SetCodeWindowFont({QFont(form.Memo1()->font().family(), 24), Qt::black});
        form.move(120, 90);
        QApplication::processEvents();
        const QRect window = form.geometry();
        // Taken in screen coordinates, because the central widget's position inside the window
        // changes when the menu bar goes.
        const QRect client(form.centralWidget()->mapToGlobal(QPoint(0, 0)), form.centralWidget()->size());
        // Both cycles are compared with the first measurement, so an error of a pixel per switch
        // adds up and shows instead of becoming the new reference.
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(testing::Message() << "cycle " << cycle);
            Trigger("MainMenuoff1");
            QApplication::processEvents();
            const QRect clientOff(form.centralWidget()->mapToGlobal(QPoint(0, 0)),
                                  form.centralWidget()->size());
            EXPECT_EQ(clientOff.topLeft(), client.topLeft());
            // The growth is the difference of two rounded sizes, not the rounded 2: at a scale of
            // 1.3 the widths are 794 and 792, a growth of 2, while 2 x 1.3 would round to 3.
            EXPECT_EQ(clientOff.size(), client.size() + Scaled(611, 403) - Scaled(609, 401))
                << "the design's 611 x 403 for 609 x 401";
            Trigger("MainMenuoff2");
            QApplication::processEvents();
            EXPECT_EQ(form.geometry(), window);
            // move() places the frame, not the area inside it, so the frame's corner must be back
            // at the point given.
            EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(120, 90));
        }
    }
}

TEST_F(MainWindowTest, RightClickAnywhereOpensThePopupMenuWithTheToneOff)
{
    form.show();
    for (const char* name : {"EditWindowBlankPanel", "Panel4", "Memo1", "StartBitBtn", "Panel5"}) {
        SCOPED_TRACE(name);
        auto* target = form.findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr);
        // A tone is started for each control, so every pass shows that its own click stopped it.
        app.codeEngine.Sounder().ToneOn(600);
        ASSERT_TRUE(app.codeEngine.Sounder().Sounding());
        // The code window is a scroll area, and the mouse reaches its viewport, not the frame
        // around it, so the event is sent there.
        QWidget* receiver = target == form.Memo1() ? form.Memo1()->viewport() : target;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), receiver->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(receiver, &event);
        EXPECT_TRUE(form.Menus().PopupMenu1()->isVisible());
        EXPECT_FALSE(app.codeEngine.Sounder().Sounding());
        ASSERT_FALSE(services.toneOutput.Events().empty());
        // The last event at the output must be an off, which shows that the stop went through to
        // the device and did not just clear a flag.
        EXPECT_FALSE(services.toneOutput.Events().back().on);
        // Closed again so that a menu left open cannot pass for the next control's.
        form.Menus().PopupMenu1()->hide();
    }
}

TEST_F(MainWindowTest, EditCommandsFollowTheSelectionTheUndoAndTheClipboard)
{
    // The clipboard belongs to the whole application, so text left by another test would enable
    // Paste. It is cleared at the end for the same reason.
    QGuiApplication::clipboard()->clear();
    form.UpdateEditCommands();
    EXPECT_FALSE(BothEnabled("Undo1"));
    EXPECT_FALSE(BothEnabled("Paste1"));
    EXPECT_FALSE(BothEnabled("Cut1"));
    EXPECT_FALSE(BothEnabled("Copy1"));
    EXPECT_FALSE(BothEnabled("Delete1"));
    EXPECT_FALSE(BothEnabled("SelectAll1")) << "an empty code window has no line to select";

    ShowCodeWindow("CQ CQ");
    // Inserted as an edit of its own, because setting the text leaves nothing to undo. There is no
    // selection yet, so Cut stays off while Undo and Select All come on.
    form.Memo1()->insertPlainText(" DE");
    QGuiApplication::clipboard()->setText("paste me");
    form.UpdateEditCommands();
    EXPECT_TRUE(BothEnabled("Undo1"));
    EXPECT_TRUE(BothEnabled("Paste1"));
    EXPECT_FALSE(BothEnabled("Cut1"));
    EXPECT_TRUE(BothEnabled("SelectAll1"));

    form.Memo1()->selectAll();
    // Goes through the popup's opening handler this time, which must refresh the commands just as
    // the direct call does.
    form.PopupMenu1Popup();
    EXPECT_TRUE(BothEnabled("Cut1"));
    EXPECT_TRUE(BothEnabled("Copy1"));
    EXPECT_TRUE(BothEnabled("Delete1"));
    EXPECT_TRUE(BothEnabled("SelectAll1"));
    QGuiApplication::clipboard()->clear();
}

TEST_F(MainWindowTest, MouseButtonExplainsThePopupMenu)
{
    ShowCodeWindow("text");
    // focusWidget() gives a null pointer while none of the application's windows is active, so the
    // last check needs this.
    form.activateWindow();
    QApplication::processEvents();
    app.codeEngine.Sounder().ToneOn(700);
    form.MouseBitBtn()->click();
    EXPECT_FALSE(app.codeEngine.Sounder().Sounding());
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
    EXPECT_EQ(services.messageBoxes.Shown()[0].kind, MessageKind::Information);
    EXPECT_EQ(
        services.messageBoxes.Shown()[0].text,
        "With cursor on the main form, click and hold the right mouse button to display the popup menu. "
        "Release button after making selection.");
    // After the message the focus is in the code window, not on the button that was clicked.
    EXPECT_EQ(QApplication::focusWidget(), form.Memo1());
}

TEST_F(MainWindowTest, HelpAndShellCommands)
{
    form.HelpBitBtn()->click();
    Trigger("Contents2");
    Trigger("OSShell1");
    Trigger("OSshell2");
    // The Help button shows 7 and Contents shows 1, which is not the item's help context of 31 in
    // the menu: F1 on the item and choosing it are different things. The two shell commands add no
    // topic.
    EXPECT_EQ(services.help.Topics(), (std::vector<int>{7, 1}));
    EXPECT_EQ(services.help.HelpFile(), "vntlw.hlp");
    EXPECT_EQ(services.shell.Starts(), 2);
}

TEST_F(MainWindowTest, F1OnAHighlightedMenuItemShowsItsTopic)
{
    form.show();
    struct Case
    {
        const char* menu;
        const char* item; // nullptr: the menu itself, no item highlighted
        int topic;
    };
    // The item's own context wins: New1 gives 11. Fonts1 has 0, so its menu's 26 is shown, and
    // with nothing highlighted the menu's own context is used, as for Options1 with 23. A submenu
    // is found under the name of its item with "Menu" added.
    constexpr Case kCases[] = {
        {"File1Menu", "New1", 11},         {"Edit2Menu", "Edit3", 22},
        {"CodeWindow1Menu", "Fonts1", 26}, // no topic of its own: its menu's
        {"Options1Menu", nullptr, 23},     {"Codegeneration2Menu", "StandardGroupSelection2", 9},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.menu);
        // Cleared for each case, so the comparison below also fails if one key press asks for help
        // twice.
        services.help.Clear();
        auto* menu = form.findChild<QMenu*>(c.menu);
        ASSERT_NE(menu, nullptr);
        // popup() returns at once, where exec() would wait for a choice and never reach the key
        // press.
        menu->popup(form.mapToGlobal(QPoint(10, 10)));
        if (c.item != nullptr)
            menu->setActiveAction(form.Menus().MenuItem(c.item));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(menu, &f1);
        QApplication::processEvents();
        // The menu has to close, so that it does not stay open over the help.
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(services.help.Topics(), std::vector<int>{c.topic});
    }
}

TEST_F(MainWindowTest, GenerationMarksFollowTheSelection)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*set)(generation::CharacterSelection&);
        bool group, custom, barred;
    };
    // Group gives way to Custom as soon as CustomActive or CustomOnly is set, and BarredOnly turns
    // Custom off in its turn. A single barred letter leaves Group marked, so the barred mark can
    // stand beside another and the three are not an exclusive group.
    const Case kCases[] = {
        {"start values", [](generation::CharacterSelection&) {}, true, false, false},
        {"custom active", [](generation::CharacterSelection& s) { s.CustomActive = true; }, false, true,
         false},
        {"custom only", [](generation::CharacterSelection& s) { s.CustomOnly = true; }, false, true, false},
        {"barred only",
         [](generation::CharacterSelection& s) {
             s.CustomOnly = true;
             s.BarredOnly = true;
         },
         false, false, true},
        {"barred letter chosen",
         [](generation::CharacterSelection& s) { s.SetBarredBox(generation::BarredBox::A, true); }, true,
         false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Assigned in place, because the form works with the context's own object; it also removes
        // what the case before had set.
        app.characterSelection = generation::CharacterSelection();
        c.set(app.characterSelection);
        // Opening a Code Generation submenu refreshes the marks.
        QMenu* menu = form.findChild<QMenu*>("Codegeneration2Menu");
        ASSERT_NE(menu, nullptr);
        // The signal is sent without opening the menu. It comes from the popup's submenu alone,
        // yet BothChecked looks at the main menu as well, so one refresh has to serve both.
        emit menu->aboutToShow();
        EXPECT_EQ(BothChecked("StandardGroupSelection1"), c.group);
        EXPECT_EQ(BothChecked("StandardCustomSelection1"), c.custom);
        EXPECT_EQ(BothChecked("BarredCharactersUppercase1"), c.barred);
    }
}

TEST_F(MainWindowTest, AboutBoxIsModalAndGoneAfterOk)
{
    bool shown = false;
    QString caption;
    // Must be queued before the command: About2 does not return until the box is closed, and the
    // timer fires inside the box's own event loop. The captured locals are still alive then.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        shown = box != nullptr && box->objectName() == "AboutForm";
        // With no modal box there is nothing to click, and the test fails on shown instead of
        // using a null pointer.
        if (box == nullptr)
            return;
        caption = box->windowTitle();
        box->findChild<QPushButton*>("BitBtn1")->click();
    });
    Trigger("About2");
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "About VNTL");
    // The box must no longer be a child of the form. A box that was just hidden would still be
    // found here, and one more would stay behind at each opening.
    EXPECT_EQ(form.findChild<QDialog*>("AboutForm"), nullptr);
}

} // namespace
