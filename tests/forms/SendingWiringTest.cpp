#include "forms/Attrunit.h"
#include "forms/BevelPanel.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// The main window on the fake services: the virtual clock runs the sending, and the scripted actions of
/// the fake event pump stand for clicks and key presses made while a character sounds.
class SendingWiringTest : public testing::Test
{
protected:
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};

    void SetUp() override
    {
        form.show();
        QApplication::processEvents();
    }

    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c == '\r' ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                            c);
            QApplication::sendEvent(form.Memo1(), &press);
        }
    }
    /// Tone lengths in milliseconds, in order.
    [[nodiscard]] std::vector<long> Tones() const
    {
        std::vector<long> tones;
        double on = 0.0;
        for (const platform::KeyingEvent& event : services.toneOutput.Events()) {
            if (event.on)
                on = event.atSeconds;
            else if (on >= 0.0)
                tones.push_back(std::lround((event.atSeconds - on) * 1000.0));
            on = event.on ? on : -1.0;
        }
        return tones;
    }
    [[nodiscard]] bool ToneLeftOn() const
    {
        return !services.toneOutput.Events().empty() && services.toneOutput.Events().back().on;
    }
    [[nodiscard]] bool AllTopMenus(bool enabled) const
    {
        for (const bool main : {true, false})
            for (const QAction* item : form.Menus().TopLevelItems(main))
                if (item->isEnabled() != enabled)
                    return false;
        return true;
    }
};

TEST_F(SendingWiringTest, TranslateTextFromThePopupMenuSendsAndEchoesTheText)
{
    form.Memo1()->setPlainText("te");
    QString shownDuringE;
    bool sendingLook = false;
    // t: 0 to 316 ms; e from 316 + 2735 ms on.
    services.At(3.1, [&] {
        shownDuringE = form.Memo1()->toPlainText();
        sendingLook = form.Panel4()->Caption() == "Translate Text to Code" && form.Memo1()->isVisible() &&
                      form.EditWindowBlankPanel()->isHidden() && AllTopMenus(false) &&
                      form.PauseBitBtn()->isEnabled() && !form.StartBitBtn()->isEnabled() &&
                      !form.HelpBitBtn()->isEnabled();
    });

    form.Menus().MenuItem("Text2")->trigger();

    EXPECT_EQ(Tones(), (std::vector<long>{237, 79}));
    EXPECT_EQ(shownDuringE, "te");
    EXPECT_TRUE(sendingLook);
    EXPECT_EQ(form.Memo1()->toPlainText(), "te") << "the text exactly as it was before sending";
    EXPECT_EQ(form.Panel4()->Caption(), "VNTL");
    EXPECT_TRUE(AllTopMenus(true));
    EXPECT_TRUE(form.Menus().MenuItem("Text1")->isChecked());
    EXPECT_FALSE(form.Menus().MenuItem("Keyboard1")->isChecked());
}

// During Translate > Text the code window is the echo, not an editor: typing, pasting, cutting, undoing,
// deleting and dropping change nothing, and afterwards it holds exactly what was sent.
TEST_F(SendingWiringTest, DuringTranslateTextTheCodeWindowTakesNoEdits)
{
    form.Memo1()->setPlainText("paris test");
    QApplication::clipboard()->setText("PASTED");
    auto key = [&](Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(form.Memo1(), &press);
    };
    QString shown;
    // "p" is echoed at once, "a" 948 + 2735 ms later; the window is uncovered and holds the focus.
    services.At(4.0, [&] {
        Type("XYZ");
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        key(Qt::Key_Return, Qt::NoModifier, "\r");
        key(Qt::Key_Delete);
        key(Qt::Key_V, Qt::ControlModifier);
        form.Memo1()->selectAll();
        key(Qt::Key_X, Qt::ControlModifier);
        // The Edit commands' shortcuts still reach their items while the Edit menu is disabled.
        for (const char* item : {"Paste1", "Cut1", "Delete1", "Undo1"}) {
            form.Menus().MenuItem(item)->setEnabled(true);
            form.Menus().MenuItem(item)->trigger();
        }
        QMimeData dropped;
        dropped.setText("DROPPED");
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.Memo1()->viewport(), &drop);
        QInputMethodEvent composed;
        composed.setCommitString("IME");
        QApplication::sendEvent(form.Memo1(), &composed);
        shown = form.Memo1()->toPlainText();
    });

    form.Menus().MenuItem("Text1")->trigger();

    EXPECT_EQ(shown.toStdString(), "pa");
    EXPECT_EQ(form.Memo1()->toPlainText().toStdString(), "paris test") << "exactly what was sent";
    EXPECT_EQ(Tones().size(), 20U) << "the whole text sounded, .--. .- .-. .. ... - . ... -";

    // Once the sending has returned the window takes typing again.
    form.Memo1()->moveCursor(QTextCursor::End);
    Type("k");
    EXPECT_EQ(form.Memo1()->toPlainText().toStdString(), "paris testk");
}

TEST_F(SendingWiringTest, TheCharacterBeingSoundedStaysInView)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += "e\n";
    form.Memo1()->setPlainText(text);
    // Each line takes 79 + 79 + 2735 + 4103 ms; line 30 is sounding at 203 s.
    bool inView = false;
    int echoedLines = 0;
    services.At(203.0, [&] {
        echoedLines = form.Memo1()->document()->blockCount();
        QTextCursor end(form.Memo1()->document());
        end.movePosition(QTextCursor::End);
        inView = form.Memo1()->viewport()->rect().contains(form.Memo1()->cursorRect(end));
    });

    form.Menus().MenuItem("Text1")->trigger();

    EXPECT_EQ(echoedLines, 30);
    EXPECT_TRUE(inView) << "the caret at the echoed character is inside the visible part";
}

TEST_F(SendingWiringTest, ThePauseStartAndCancelButtonsDriveTheSending)
{
    form.Memo1()->setPlainText("tt");
    bool startEnabledWhilePaused = false;
    services.At(0.100, [&] { form.PauseBitBtn()->click(); });
    services.At(1.000, [&] { startEnabledWhilePaused = form.StartBitBtn()->isEnabled(); });
    services.At(2.100, [&] { form.StartBitBtn()->click(); });
    services.At(2.150, [&] { form.CancelBitBtn()->click(); });

    form.Menus().MenuItem("Text1")->trigger();

    EXPECT_TRUE(startEnabledWhilePaused);
    EXPECT_EQ(Tones(), (std::vector<long>{100}))
        << "the paused dash stays silent and the second t never sounds";
    EXPECT_EQ(form.Memo1()->toPlainText(), "tt") << "refilled with the text from before";
    EXPECT_TRUE(form.Memo1()->isHidden());
    EXPECT_FALSE(form.EditWindowBlankPanel()->isHidden());
    EXPECT_TRUE(form.HelpBitBtn()->isEnabled());
    EXPECT_FALSE(app.sendState.Cancelled);
}

// Alt and a button's letter act at the key press: a Qt button's own mnemonic clicks only when its 100 ms
// press animation ends, a timer that the virtual clock never runs.
TEST_F(SendingWiringTest, AltPAltSAndEscActAtTheKeyPress)
{
    form.Memo1()->setPlainText("tt");
    bool pausedAtOnce = false;
    bool resumedAtOnce = false;
    bool cancelledAtOnce = false;
    services.At(0.100, [&] { QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier); });
    services.At(0.100,
                          [&] { pausedAtOnce = app.sendState.Paused && form.StartBitBtn()->isEnabled(); });
    services.At(0.500, [&] { QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier); });
    services.At(0.500,
                          [&] { resumedAtOnce = !app.sendState.Paused && form.PauseBitBtn()->isEnabled(); });
    // The second t is due after the character gap of 2735 ms.
    services.At(3.000, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    services.At(3.000, [&] { cancelledAtOnce = app.sendState.Cancelled; });
    // Ends a pause that a late key left standing, so that a failure shows instead of waiting for ever.
    services.At(9.000, [&] {
        if (app.sendState.Paused)
            form.CancelBitBtn()->click();
    });

    form.Menus().MenuItem("Text1")->trigger();

    EXPECT_TRUE(pausedAtOnce);
    EXPECT_TRUE(resumedAtOnce);
    EXPECT_TRUE(cancelledAtOnce);
    EXPECT_EQ(Tones(), (std::vector<long>{100})) << "the dash stops at the key; the second t never sounds";
    EXPECT_TRUE(form.Memo1()->isHidden());
}

TEST_F(SendingWiringTest, KeyboardTranslationSoundsTypedKeysInOrderAndCancelRestoresTheText)
{
    form.Memo1()->setPlainText("parked");
    form.Menus().MenuItem("Keyboard1")->trigger();
    EXPECT_EQ(form.Panel4()->Caption(), "Translate Text to Code from Keyboard");
    EXPECT_TRUE(form.Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(AllTopMenus(false));

    // e and a line break typed while the t sounds.
    services.At(0.050, [&] { Type("e\r"); });
    Type("t");
    EXPECT_EQ(Tones(), (std::vector<long>{237, 79}));
    EXPECT_EQ(form.Memo1()->toPlainText(), "te\n");

    form.CancelBitBtn()->click();
    EXPECT_EQ(form.Memo1()->toPlainText(), "parked\n");
    EXPECT_TRUE(AllTopMenus(true));
    services.toneOutput.Clear();
    Type("x");
    EXPECT_TRUE(services.toneOutput.Events().empty()) << "after Cancel typing is silent";
}

/// Closing the window while a text is being sent (false) or while it is paused (true).
class ClosingWhileSendingTest : public SendingWiringTest, public testing::WithParamInterface<bool>
{
};

TEST_P(ClosingWhileSendingTest, TheWindowHidesTheSendingEndsAndTheProgramExitsWithZero)
{
    const bool paused = GetParam();
    form.Memo1()->setPlainText("5"); // five dots, 790 ms
    if (paused)
        services.At(0.100, [&] { form.PauseBitBtn()->click(); });
    bool hiddenAtOnce = false;
    services.At(0.200, [&] {
        form.close();
        hiddenAtOnce = form.isHidden();
    });

    form.Menus().MenuItem("Text1")->trigger();

    EXPECT_TRUE(hiddenAtOnce);
    EXPECT_FALSE(ToneLeftOn());
    // The close silences the dot that sounds and the rest of the 5 plays out silently; a 5 that a pause
    // cut is done with at once.
    EXPECT_EQ(Tones(), (paused ? std::vector<long>{79} : std::vector<long>{79, 42}));
    EXPECT_EQ(std::lround(services.Now() * 1000.0), paused ? 200 : 5 * 158);
    // The close goes through once the event loop runs, and the loop ends with exit code 0.
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    hang.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(form.isHidden());
}

INSTANTIATE_TEST_SUITE_P(SendingOrPaused, ClosingWhileSendingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "WhilePaused" : "WhileSending";
                         });

} // namespace

namespace {

TEST_F(SendingWiringTest, ClosingDuringTheCodeAttributesTestEndsThePatternAtOnce)
{
    form.Menus().MenuItem("Codeattributes1")->trigger();
    ASSERT_NE(form.Dialogs().CodeAttrForm(), nullptr);
    auto* test = form.Dialogs().CodeAttrForm()->findChild<QPushButton*>("TestBitBtn");
    ASSERT_NE(test, nullptr);
    services.At(0.050, [&] { form.close(); }); // inside the first dot of the 18.8 s pattern

    test->click();

    EXPECT_NEAR(services.Now(), 0.050, 1e-9);
    EXPECT_FALSE(ToneLeftOn());
    EXPECT_EQ(Tones(), std::vector<long>{50});
    EXPECT_TRUE(form.isHidden());
}

} // namespace
