/*
 * Exercises the keyboard copy window inside a real main form whose clock, tone output, dialogs and
 * printer are fakes, so times, tones and file names can be compared exactly. The simple tests
 * trigger a menu item or resize the window, then read the widgets or the fakes' records. The
 * sending tests queue callbacks at chosen times before triggering Text1. That trigger returns only
 * when the sending is over, so what happens in mid-sending is caught in local flags by the
 * callbacks and checked afterwards. Some times count from services.t0 and others are absolute
 * clock times, and the two must not be mixed.
 */
#include "forms/Kbcopy.h"
#include "forms/BevelPanel.h"
#include "forms/FormFonts.h"
#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Each test gets a fresh main form with the copy window it owns. The members depend on one another
// in order: app takes the services, form takes app, and copy is a reference into form, so their
// declarations cannot be reordered.
class KbcopyTest : public testing::Test
{
protected:
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
    forms::TKBForm& copy = form.KBForm();

    void SetUp() override
    {
        // Without a folder of its own, the save tests would have no valid place to write, so the
        // test stops here.
        ASSERT_TRUE(m_directory.isValid());
        form.show();
        QApplication::processEvents();
    }

    [[nodiscard]] int Scaled(int pixels) const
    {
        // Rounds one design measure to whole pixels. Expected sizes subtract measures rounded
        // separately: at a scale of 1.25, 700 - 22 gives 875 - 28 = 847, while scaling 678 in one
        // go would give 848.
        return static_cast<int>(std::lround(pixels * copy.DesignScale()));
    }
    [[nodiscard]] std::string File(const char* name) const
    {
        return m_directory.filePath(name).toStdString();
    }
    [[nodiscard]] static QByteArray Bytes(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        // A file that cannot be opened yields a marker rather than empty bytes, so a failed
        // comparison tells a missing file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    void TypeIntoCopy(const QString& text)
    {
        for (const QChar c : text) {
            // Delivers the character as the text of a key press straight to the copy's text
            // control, whichever widget has the focus. sendEvent returns once the press is
            // handled, so the text can be read right after.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
            QApplication::sendEvent(copy.CpyWithKBMemo(), &press);
        }
    }
    [[nodiscard]] double FirstToneSeconds() const
    {
        // Event times are absolute, so t0 is taken off to give seconds from the test's start. A
        // sending without any tone gives -1, which no expected time can match.
        for (const platform::KeyingEvent& event : services.toneOutput.Events())
            if (event.on)
                return event.atSeconds - services.t0;
        return -1.0;
    }

private:
    QTemporaryDir m_directory;
};

TEST_F(KbcopyTest, FormResizeFollowsTheFormulasForEachScrollBarSetting)
{
    copy.show();
    struct Case
    {
        // dw and dh are the design pixels that the text area falls short of the window in width
        // and height.
        const char* name;
        int clicks; // of Scroll Bars, then Word Wrap (both: bars on, then wrap off)
        int dw, dh;
    };
    // The vertical bar takes 17 more pixels of width (22 to 39), and turning word wrap off adds
    // the horizontal bar's 18 of height (55 to 73). At scale 1, "both" leaves 661 by 427 of a 700
    // by 500 window.
    constexpr Case kCases[] = {{"no scroll bars", 0, 22, 55}, {"vertical", 1, 39, 55}, {"both", 2, 39, 73}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The clicks are toggles and the window keeps its state from the case before, so each case
        // first goes back to no bars with word wrap on.
        if (copy.CopyScrollBars() != options::ScrollBars::None)
            copy.ScrollbarsClick();
        if (!copy.WordWrapOn())
            copy.WordWrapClick();
        if (c.clicks >= 1)
            copy.ScrollbarsClick();
        if (c.clicks >= 2)
            copy.WordWrapClick();
        // The layout follows the next change of size.
        copy.resize(Scaled(700) - 1, Scaled(500) - 1);
        // Every case ends at this size, and Qt sends no resize event for an unchanged one. The
        // step one pixel smaller makes sure this call is a real change that lays the window out
        // again.
        copy.resize(Scaled(700), Scaled(500));
        QApplication::processEvents();
        EXPECT_EQ(copy.CpyWithKBMemo()->viewport()->size(),
                  QSize(Scaled(700) - Scaled(c.dw), Scaled(500) - Scaled(c.dh)));
        EXPECT_EQ(copy.CpyWithKBPanel()->size(), QSize(Scaled(700) - Scaled(9), Scaled(500) - Scaled(10)));
        EXPECT_EQ(copy.HelpBitBtn()->pos(), QPoint(Scaled(700) - Scaled(103), Scaled(500) - Scaled(44)));
        EXPECT_EQ(copy.StartBitBtn()->pos().x(), Scaled(700) - Scaled(370));
    }
    // The worked example, at the nominal sizes.
    if (copy.DesignScale() == 1.0) {
        // The last case left the bars on and wrap off. Only the bars are turned off here, so the
        // sizes below also show that wrap alone takes no room: 700 - 22 = 678 and 500 - 55 = 445.
        copy.ScrollbarsClick(); // off again
        copy.resize(640, 480);
        copy.resize(700, 500);
        QApplication::processEvents();
        EXPECT_EQ(copy.CpyWithKBMemo()->viewport()->size(), QSize(678, 445));
        EXPECT_EQ(copy.HelpBitBtn()->pos(), QPoint(597, 456));
    }
}

TEST_F(KbcopyTest, ThePopupMenuHoldsEveryItemWithItsStartMarks)
{
    struct Item
    {
        const char* name;
        const char* caption;
        bool checkable;
        bool checked;
    };
    constexpr Item kItems[] = {
        {"File1", "&File", false, false},
        {"Save1", "&Save...", false, false},
        {"SaveAs", "Save &As...", false, false},
        {"Print1", "&Print...", false, false},
        {"Close2", "&Close", false, false},
        {"Window1", "&Window", false, false},
        {"Font1", "&Fonts...", false, false},
        {"Color1", "C&olors...", false, false},
        {"Scrollbars", "&Scroll Bars", true, false},
        {"WordWrap", "&Word Wrap", true, true},
        {"EnableButtons", "&Enable Buttons", true, true},
    };
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.name);
        // Items are looked up by name, so a renamed item fails here instead of crashing the later
        // tests that trigger it.
        const QAction* action = copy.MenuItem(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(item.caption));
        EXPECT_EQ(action->isCheckable(), item.checkable);
        EXPECT_EQ(action->isChecked(), item.checked);
    }
    EXPECT_EQ(copy.windowTitle(), "Keyboard Copy");
    EXPECT_FALSE(copy.isVisible()) << "made hidden at start-up";

    copy.MenuItem("EnableButtons")->trigger();
    // isHidden tells whether the button itself was hidden. isVisible would be false in any case,
    // as the copy window has not been shown.
    EXPECT_TRUE(copy.StartBitBtn()->isHidden());
    EXPECT_TRUE(copy.PauseBitBtn()->isHidden());
    EXPECT_FALSE(copy.MenuItem("EnableButtons")->isChecked());
    copy.MenuItem("EnableButtons")->trigger();
    EXPECT_FALSE(copy.StartBitBtn()->isHidden());

    // Opening the popup menu silences a sounding tone.
    app.codeEngine.Sounder().ToneOn(600);
    // popup returns at once, unlike exec, so the menu can be hidden again without a click to close
    // it.
    copy.PopupMenu1()->popup(copy.mapToGlobal(QPoint(20, 20)));
    copy.PopupMenu1()->hide();
    ASSERT_FALSE(services.toneOutput.Events().empty());
    // The last event must be a tone going off, which proves that the menu ended the tone started
    // above.
    EXPECT_FALSE(services.toneOutput.Events().back().on);
}

TEST_F(KbcopyTest, SaveAsksForANameOnceThenSavesThereAndSaveAsAsksAgain)
{
    copy.CpyWithKBMemo()->setPlainText(QStringLiteral("CQ DE é\nline two"));

    // The first Save has no file name yet, so it must ask like Save As. A cancelled dialog still
    // counts in Shown, which is why the later counts go on from 1.
    services.fileDialogs.Cancel();
    copy.MenuItem("Save1")->trigger();
    ASSERT_EQ(services.fileDialogs.Shown().size(), 1U);
    const platform::FileDialogSettings& first = services.fileDialogs.Shown()[0].settings;
    EXPECT_EQ(first.title, "Save  As");
    EXPECT_EQ(first.filter, "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|");
    EXPECT_EQ(first.defaultExtension, "txt");
    EXPECT_TRUE(first.keepFolder);
    EXPECT_EQ(copy.windowTitle(), "Keyboard Copy") << "a cancelled Save As changes nothing";

    const std::string path = File("copy.txt");
    services.fileDialogs.Choose(path);
    copy.MenuItem("Save1")->trigger();
    // The é is the single byte E9 of code page 1252. Line ends become CR LF, and the last line
    // gets one too although the text has none there.
    EXPECT_EQ(Bytes(path), QByteArray("CQ DE \xE9\r\nline two\r\n"));
    EXPECT_EQ(copy.windowTitle().toStdString(), path);

    // Save again: no dialog, the same file; text that code page 1252 lacks is kept as UTF-8.
    copy.CpyWithKBMemo()->setPlainText(QStringLiteral("\u041F\u0420\u0418\u0412\u0415\u0422 é"));
    copy.MenuItem("Save1")->trigger();
    EXPECT_EQ(services.fileDialogs.Shown().size(), 2U);
    // One missing character moves the whole text to UTF-8: the é, E9 before, is now C3 A9. No byte
    // order mark is written.
    EXPECT_EQ(Bytes(path), QByteArray("\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xC3\xA9\r\n"));

    const std::string other = File("other.txt");
    services.fileDialogs.Choose(other);
    copy.MenuItem("SaveAs")->trigger();
    ASSERT_EQ(services.fileDialogs.Shown().size(), 3U);
    // The title shows only the file's name, while the name field is given the full path.
    EXPECT_EQ(services.fileDialogs.Shown()[2].settings.title, "Save copy.txt As");
    EXPECT_EQ(services.fileDialogs.Shown()[2].settings.fileName, path);
    EXPECT_EQ(copy.windowTitle().toStdString(), other);
    EXPECT_EQ(copy.KeyboardCopyFileName(), other);

    // The name field holds the path's first 79 characters, never part of one.
    const QString accented =
        QString::fromStdString(File("x")).chopped(1) + QString(80, QChar(0xE9)) + QStringLiteral(".txt");
    // The first Save As makes the long path the current name, and the second is there to show what
    // the dialog then offers. An é is one QChar but two bytes in UTF-8, so a cut counted in bytes
    // would come out shorter and could split one.
    services.fileDialogs.Choose(accented.toStdString());
    copy.MenuItem("SaveAs")->trigger();
    services.fileDialogs.Choose(other);
    copy.MenuItem("SaveAs")->trigger();
    EXPECT_EQ(services.fileDialogs.Shown().back().settings.fileName, accented.left(79).toStdString());

    // A save that cannot create its file says so and leaves the caption.
    services.fileDialogs.Choose(File("no-such-folder/x.txt"));
    copy.MenuItem("SaveAs")->trigger();
    ASSERT_EQ(services.messageBoxes.Shown().size(), 1U);
    EXPECT_NE(services.messageBoxes.Shown()[0].text.find("Cannot create file"), std::string::npos);
    // The failed save must not take over the new name, so the caption still shows the file of the
    // last good save.
    EXPECT_EQ(copy.windowTitle().toStdString(), other);
}

TEST_F(KbcopyTest, PrintPrintsTheCopyInItsFontAndLeavesFailuresUnreported)
{
    copy.CpyWithKBMemo()->setPlainText(QStringLiteral("CQ\nDE VNTL"));
    services.printer.Copies = 1;
    services.printer.FailingLine = 1;
    copy.MenuItem("Print1")->trigger();
    const std::vector<std::string>& steps = services.printer.Steps();
    ASSERT_GE(steps.size(), 2U);
    // rfind from position 0 tests for a prefix only, so whatever follows the font family in the
    // step is left open.
    EXPECT_EQ(steps[0].rfind("begin " + copy.CpyWithKBMemo()->font().family().toStdString(), 0), 0U);
    EXPECT_EQ(steps[1], "line CQ");
    EXPECT_TRUE(services.messageBoxes.Shown().empty()) << "printing errors are not reported";
}

TEST_F(KbcopyTest, FontsWithApplyAndColoursChangeTheTextControlOnly)
{
    copy.CpyWithKBMemo()->setPlainText(QString(QChar(0xB6)));
    QFont terminal(QStringLiteral("Terminal"));
    terminal.setPointSize(14);
    QFont applied(QStringLiteral("Serif"));
    applied.setPointSize(11);
    QFont seenAtApply;
    // The fake is given both an Apply choice and a final one that differ in size and colour.
    // Ending at 14 points in blue, not 11 in red, shows that the final choice wins.
    services.appearanceDialogs.AnswerFont(platform::FontChoice{terminal, Qt::blue},
                                          {platform::FontChoice{applied, Qt::red}});
    copy.MenuItem("Font1")->trigger();
    EXPECT_EQ(copy.CpyWithKBMemo()->font().pointSize(), 14);
    EXPECT_EQ(copy.CpyWithKBMemo()->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(copy.CpyWithKBMemo()->toPlainText(), QString(QChar(0xB6))) << "paragraph marks stay";
    ASSERT_EQ(services.appearanceDialogs.FontInitials().size(), 1U);
    EXPECT_EQ(services.appearanceDialogs.FontInitials()[0].font.family(),
              forms::FontOrSubstitute(QStringLiteral("System"), 9.75).family());
    EXPECT_TRUE(services.messageBoxes.Shown().empty());

    services.appearanceDialogs.AnswerColor(QColor(Qt::yellow));
    copy.MenuItem("Color1")->trigger();
    EXPECT_EQ(copy.CpyWithKBMemo()->palette().color(QPalette::Base), QColor(Qt::yellow));
    // The main window's text control must keep its own background.
    EXPECT_NE(form.Memo1()->palette().color(QPalette::Base), QColor(Qt::yellow));
}

TEST_F(KbcopyTest, SendingShowsTheCopyEmptiedAndFocusedAndStartsAfterOneAndAHalfSeconds)
{
    copy.CpyWithKBMemo()->setPlainText(QStringLiteral("from before"));
    form.Menus().MenuItem("KeyboardCopy1")->trigger();
    EXPECT_TRUE(form.Menus().MenuItem("KeyboardCopy1")->isChecked());
    EXPECT_TRUE(form.Menus().Twin(form.Menus().MenuItem("KeyboardCopy1"))->isChecked());
    form.Memo1()->setPlainText("e");

    std::vector<std::pair<QString, bool>> ended;
    // Records each end of a sending, so a second report for the same sending would show up in the
    // count.
    QObject::connect(&copy, &forms::TKBForm::SendingWithCopyEnded,
                     [&](const QString& text, bool cancelled) { ended.emplace_back(text, cancelled); });
    bool shownAndEmpty = false;
    bool buttons = false;
    QString codeWindowWhileTyping;
    // Half a second in, the copy is open but the first tone is still a second away, so the state
    // seen here is that of the lead time.
    services.At(0.5, [&] {
        shownAndEmpty = copy.isVisible() && copy.CpyWithKBMemo()->toPlainText().isEmpty() &&
                        copy.focusWidget() == copy.CpyWithKBMemo();
        buttons = copy.PauseBitBtn()->isEnabled() && !copy.StartBitBtn()->isEnabled() &&
                  !copy.HelpBitBtn()->isEnabled();
        TypeIntoCopy("E");
        codeWindowWhileTyping = form.Memo1()->toPlainText();
    });
    form.Menus().MenuItem("Text1")->trigger();

    EXPECT_TRUE(shownAndEmpty);
    EXPECT_TRUE(buttons);
    EXPECT_NEAR(FirstToneSeconds(), 1.5, 1e-9);
    // One on and one off event make up the dot of the e in the code window.
    EXPECT_EQ(services.toneOutput.Events().size(), 2U) << "one dot: the typed E is not sounded";
    EXPECT_EQ(codeWindowWhileTyping, "e") << "what is typed in the copy stays there";
    EXPECT_EQ(form.Memo1()->toPlainText(), "e");
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0].first, "E");
    EXPECT_FALSE(ended[0].second);
    EXPECT_FALSE(copy.PauseBitBtn()->isEnabled());

    // The next sending empties the copy again; a Cancel is reported with the text.
    const double second = services.clock.NowSeconds();
    // This pump takes absolute clock times, hence the start of the second sending is added. The
    // Cancel comes 0.2 s in, well before a tone is due at 1.5 s.
    services.eventPump.At(second + 0.2, [&] { form.CancelBitBtn()->click(); });
    form.Menus().MenuItem("Text1")->trigger();
    EXPECT_TRUE(copy.CpyWithKBMemo()->toPlainText().isEmpty());
    ASSERT_EQ(ended.size(), 2U);
    EXPECT_TRUE(ended[1].second);
}

TEST_F(KbcopyTest, ItsPauseAndStartActOnTheMainWindowsSending)
{
    form.Menus().MenuItem("KeyboardCopy1")->trigger();
    form.Memo1()->setPlainText("t");
    // The dash of t sounds from 1.5 s to 1.737 s.
    bool pausedLook = false;
    // Set after the pause click returns, and so after the callback at 2.0 s has run and pressed
    // Start.
    bool resumedLook = false;
    services.At(1.6, [&] {
        copy.PauseBitBtn()->click();
        // Back from the pause only after Start.
        resumedLook = !copy.StartBitBtn()->isEnabled() && copy.PauseBitBtn()->isEnabled() &&
                      !form.StartBitBtn()->isEnabled() && form.PauseBitBtn()->isEnabled() &&
                      !copy.HelpBitBtn()->isEnabled();
    });
    // Runs while the click at 1.6 s is still waiting in the pause. Help is usable only now, not
    // while the sending runs.
    services.At(2.0, [&] {
        pausedLook = copy.StartBitBtn()->isEnabled() && !copy.PauseBitBtn()->isEnabled() &&
                     form.StartBitBtn()->isEnabled() && !form.PauseBitBtn()->isEnabled() &&
                     copy.HelpBitBtn()->isEnabled() && app.sendState.Paused;
        copy.StartBitBtn()->click();
    });
    form.Menus().MenuItem("Text1")->trigger();
    EXPECT_TRUE(pausedLook);
    EXPECT_TRUE(resumedLook);
    const std::vector<platform::KeyingEvent>& events = services.toneOutput.Events();
    ASSERT_GE(events.size(), 2U);
    EXPECT_NEAR(events[0].atSeconds - services.t0, 1.5, 1e-9);
    EXPECT_FALSE(events[1].on);
    // The tone ends 0.1 s into a dash of 0.237 s.
    EXPECT_NEAR(events[1].atSeconds - services.t0, 1.6, 1e-9) << "the pause silences the dash at once";
}

// The copy window's keys act on the sending at the key press, its buttons shown or hidden; Esc there is
// the main window's Cancel. The window opens clear of the main window's button bar.
TEST_F(KbcopyTest, ItsKeysPauseStartAndCancelTheSendingAtTheKeyPress)
{
    form.Menus().MenuItem("KeyboardCopy1")->trigger();
    const QWidget* buttonBar = form.CancelBitBtn()->parentWidget();
    // The second round hides the buttons, so keys that worked only through visible buttons would
    // fail there.
    for (const bool buttonsShown : {true, false}) {
        SCOPED_TRACE(buttonsShown ? "buttons shown" : "buttons hidden");
        copy.SetButtonsShown(buttonsShown);
        form.Memo1()->setPlainText("tt");
        services.toneOutput.Clear();
        // The first dash sounds from 1.5 s after the start to 1.737 s, the second t after a gap of 2735 ms.
        const double start = services.clock.NowSeconds();
        bool clearOfBar = false;
        bool paused = false;
        bool resumed = false;
        bool cancelled = false;
        QWidget* keys = copy.CpyWithKBMemo();
        services.eventPump.At(start + 0.5, [&] {
            // Both rectangles are in screen coordinates: frameGeometry already is for a window,
            // and the bar's corner has to be mapped.
            clearOfBar = !copy.frameGeometry().intersects(
                QRect(buttonBar->mapToGlobal(QPoint(0, 0)), buttonBar->size()));
        });
        services.eventPump.At(start + 1.6, [&] { QTest::keyClick(keys, Qt::Key_P, Qt::AltModifier); });
        // The key's own callback may not return before the pause ends, so the flag is read by a
        // second callback for the same time. Its order after the key press matters.
        services.eventPump.At(start + 1.6, [&] { paused = app.sendState.Paused; });
        services.eventPump.At(start + 2.0, [&] { QTest::keyClick(keys, Qt::Key_S, Qt::AltModifier); });
        services.eventPump.At(start + 2.0, [&] { resumed = !app.sendState.Paused; });
        // Falls in the gap between the letters: the second dash is not due before 1.737 + 2.735 =
        // 4.472 s, so the Cancel must keep it from sounding at all.
        services.eventPump.At(start + 2.5, [&] { QTest::keyClick(keys, Qt::Key_Escape); });
        services.eventPump.At(start + 2.5, [&] { cancelled = app.sendState.Cancelled; });
        // A way out if the keys fail: a sending still paused would otherwise wait for a Start that
        // does not come, and the test would hang instead of failing.
        services.eventPump.At(start + 9.0, [&] {
            if (app.sendState.Paused)
                form.CancelBitBtn()->click();
        });

        form.Menus().MenuItem("Text1")->trigger();

        EXPECT_TRUE(clearOfBar);
        EXPECT_TRUE(paused);
        EXPECT_TRUE(resumed);
        EXPECT_TRUE(cancelled);
        const std::vector<platform::KeyingEvent>& events = services.toneOutput.Events();
        ASSERT_GE(events.size(), 2U);
        EXPECT_TRUE(events[0].on);
        EXPECT_FALSE(events[1].on);
        EXPECT_NEAR(events[1].atSeconds - start, 1.6, 1e-9) << "the dash cut short at the key";
        EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.on; }), 1)
            << "nothing sounds after the Cancel";
        EXPECT_TRUE(form.Memo1()->isHidden());
    }
    // With the sending over, Esc while the copy is looked over leaves the main window's text in view.
    form.Documents().Edit1Click(app.sendState.Cancelled);
    ASSERT_FALSE(form.Memo1()->isHidden());
    copy.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &copy);
    QTest::keyClick(copy.CpyWithKBMemo(), Qt::Key_Escape);
    EXPECT_FALSE(form.Memo1()->isHidden());
}

TEST_F(KbcopyTest, CloseHidesTheWindowAndASendingGoesOn)
{
    form.Menus().MenuItem("KeyboardCopy1")->trigger();
    form.Memo1()->setPlainText("e e");
    bool hiddenAtOnce = false;
    services.At(1.6, [&] {
        copy.MenuItem("Close2")->trigger();
        // Read inside the callback, as only here is the sending known to be still under way.
        hiddenAtOnce = copy.isHidden();
    });
    form.Menus().MenuItem("Text1")->trigger();
    EXPECT_TRUE(hiddenAtOnce);
    // Two dots give two on and two off events. The close at 1.6 s comes before the second e, so
    // that one sounds with the window hidden.
    EXPECT_EQ(services.toneOutput.Events().size(), 4U) << "both e's sounded";
    copy.show();
    copy.CloseBitBtn()->click();
    EXPECT_TRUE(copy.isHidden());
}

TEST_F(KbcopyTest, APlaceOffEveryScreenPutsTheWindowInTheMiddleOfTheMainWindowsScreen)
{
    // Starting from the current settings keeps the main window's values, so only the copy window's
    // place and size change.
    options::WindowSettings settings = form.CurrentWindowSettings();
    settings.copyLeft = 100;
    settings.copyTop = 80;
    settings.copyClientWidth = 400;
    settings.copyClientHeight = 300;
    form.ApplyWindowSettings(settings, true);
    EXPECT_EQ(copy.frameGeometry().topLeft(), QPoint(100, 80));
    EXPECT_EQ(copy.size(), QSize(400, 300));

    settings.copyLeft = -9000;
    settings.copyTop = 12000;
    form.ApplyWindowSettings(settings, true);
    const QPoint middle = form.screen()->availableGeometry().center();
    // Halving widths and heights may round by a pixel in each direction, so a distance of 2 is
    // allowed.
    EXPECT_LE((copy.frameGeometry().center() - middle).manhattanLength(), 2);
    // Moving the window to the middle must keep the size that was asked for.
    EXPECT_EQ(form.CurrentWindowSettings().copyClientWidth, 400);
}

} // namespace
