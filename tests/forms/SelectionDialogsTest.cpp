/*
 * Drives the three selection dialogs (custom characters, barred characters, character groups)
 * through their real widgets and checks what they leave in the shared character selection, in the
 * main menu's marks and in the generated text. A fixture builds the main window on fake services,
 * and small helpers click buttons, trigger popup entries and press panels by object name. Sound is
 * checked on a virtual clock: a press is sent, the clock is run on, and the recorded tone events
 * are turned back into dots and dashes. Tables pair each box with its code, panel and pattern, so
 * one loop covers a whole dialog. The dialogs edit the selection directly, so what a step leaves
 * checked is still there for the next step of the same test.
 */
#include "forms/Barchr.h"
#include "forms/CharacterPanels.h"
#include "forms/Custom.h"
#include "forms/GenUnit.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using generation::BarredBox;
using generation::CustomBox;

// The Morse letters a..z and digits 0..9, as a learner's chart has them.
const char* const kLetters[] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
// Starts at zero so that the index is the digit itself, which is how CustomRows reads it.
const char* const kDigits[] = {"-----", ".----", "..---", "...--", "....-",
                               ".....", "-....", "--...", "---..", "----."};

// Holds std::string members, not pointers, because the box names and captions of letters and
// digits are put together at run time and would not outlive the loop that makes them.
struct CustomRow
{
    std::string box;
    std::string panel;
    std::string caption;
    // The position that the box sets in the custom set: the lower-case letter for a letter
    // although the caption is upper case, the character itself for digits and most punctuation,
    // and a small number such as 2 for <AR> where no single character exists.
    unsigned char code;
    std::string pattern;
};

// Every custom box: its code, its panel and what the panel shows and sounds.
std::vector<CustomRow> CustomRows()
{
    // Ordered by position, not by name: the first 26 entries belong to A to Z and the last ten to
    // 0 to 9. The panel names do not follow the captions, so 'I' (index 8) is on BarJPanel and '0'
    // (index 26) is on BarYPanel. Sorting or tidying this list would break the pairing.
    const char* const letterPanels[] = {
        "BarAChrPanel", "BarBPanel",  "BarCPanel",  "BarDPanel", "BarEPanel",  "BarFPanel",
        "BarGPanel",    "BarHPanel",  "BarJPanel",  "BarKPanel", "BarLPanel",  "BarMPanel",
        "BarNPanel",    "BarOPanel",  "BarPPanel",  "BarQPanel", "BarR1Panel", "BarR2Panel",
        "BarS1Panel",   "BarS2Panel", "BarS3Panel", "BarUPanel", "BarV1Panel", "BarV2Panel",
        "BarWPanel",    "BarXPanel",  "BarYPanel",  "BarZPanel", "Panel1",     "Panel3",
        "Panel4",       "Panel5",     "Panel6",     "Panel7",    "Panel8",     "Panel9"};
    std::vector<CustomRow> rows;
    for (int i = 0; i < 26; ++i) {
        const char upper = static_cast<char>('A' + i);
        rows.push_back({std::string("CustomChkBox") + upper, letterPanels[i], std::string(1, upper),
                        static_cast<unsigned char>('a' + i), kLetters[i]});
    }
    // Digits carry on in letterPanels after the 26 letters: '2' is entry 26 + 2, Panel1.
    for (int i = 0; i < 10; ++i) {
        const char digit = static_cast<char>('0' + i);
        rows.push_back({std::string("CustomChkBox") + digit, letterPanels[26 + i], std::string(1, digit),
                        static_cast<unsigned char>(digit), kDigits[i]});
    }
    // These follow no pattern in their names or codes, so each row is written out. Several share a
    // sound, such as "+" and <AR> with .-.-., and it is the code that tells them apart.
    const std::vector<CustomRow> others = {
        {"CustomChkBoxPer", "PanelPer", ".", '.', ".-.-.-"},
        {"CustomChkBoxCom", "PanelCom", ",", ',', "--..--"},
        {"CustomChkBoxQue", "PanelQue", "?", '?', "..--.."},
        {"CustomChkBoxDas", "PanelDas", "-", '-', "-....-"},
        {"CustomChkBoxEqu", "PanelEqu", "=", '=', "-...-"},
        {"CustomChkBoxCol", "PanelCol", ":", ':', "---..."},
        {"CustomChkBoxSem", "PanelSem", ";", ';', "-.-.-."},
        {"CustomChkBoxLPar", "PanelLPar", "(", '(', "-.--."},
        {"CustomChkBoxRPar", "PanelRPar", ")", ')', "-.--.-"},
        {"CustomChkBoxSla", "PanelSla", "/", '/', "-..-."},
        {"CustomChkBoxQuo", "PanelQuo", "\"", '"', ".-..-."},
        {"CustomChkBoxDol", "PanelDol", "$", '$', "...-..-"},
        {"CustomChkBoxApos", "PanelApos", "'", '\'', ".----."},
        {"CustomChkBoxPar", "PanelPar", "\u00B6", 20, ".-.-.."},
        {"CustomChkBoxUnd", "PanelUnd", "_", '_', "..--.-"},
        {"CustomChkBoxPlu", "PanelPlu", "+", '+', ".-.-."},
        {"CustomChkBoxDN", "PanelDN", "<DN>", 7, "-..-."},
        {"CustomChkBoxAR", "PanelAR", "<AR>", 2, ".-.-."},
        {"CustomChkBoxSK", "PanelSK", "<SK>", 5, "...-.-"},
        {"CustomChkBoxBT", "PanelBT", "<BT>", 3, "-...-"},
        {"CustomChkBoxCL", "PanelCL", "<CL>", 4, "-.-..-.."},
        {"CustomChkBoxKN", "PanelKN", "<KN>", 6, "-.--."},
        {"CustomChkBoxAS", "PanelAS", "<AS>", 1, ".-..."},
        {"CustomChkBoxSN", "PanelSN", "<SN>", 8, "...-."},
        {"CustomChkBoxKA", "PanelKA", "<KA>", 9, "-.-.-"},
        {"CustomChkBoxAL", "PanelAL", "<AL>", 10, ".-.-.."},
        {"CustomChkBoxHH", "PanelHH", "<HH>", 11, "........"},
    };
    // Gives 26 + 10 + 27 = 63 rows, the number that Select All is expected to set in the custom
    // dialog.
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

// Needs neither a code nor a caption of its own: the upper-case letter is both the position in the
// barred set and the text on the panel. Plain pointers are enough since the rows hold literals.
struct BarredRow
{
    const char* box;
    const char* panel;
    char letter;
    const char* pattern;
};

const BarredRow kBarredRows[] = {
    {"BCCheckBoxA", "BarAChrPanel", 'A', ".-.-"}, {"BCCheckBoxB", "BarBPanel", 'B', "-...-"},
    {"BCCheckBoxC", "BarCPanel", 'C', "-.-.."},   {"BCCheckBoxD", "BarDPanel", 'D', ".--.."},
    {"BCCheckBoxE", "BarEPanel", 'E', "..-.."},   {"BCCheckBoxF", "BarFPanel", 'F', "..-.-"},
    {"BCCheckBoxG", "BarGPanel", 'G', "--.-."},   {"BCCheckBoxH", "BarHPanel", 'H', "----"},
    {"BCCheckBoxJ", "BarJPanel", 'J', "-.---"},   {"BCCheckBoxK", "BarKPanel", 'K', "-.-.-"},
    {"BCCheckBoxL", "BarLPanel", 'L', ".-..-"},   {"BCCheckBoxM", "BarMPanel", 'M', "..--."},
    {"BCCheckBoxN", "BarNPanel", 'N', "--.--"},   {"BCCheckBoxO", "BarOPanel", 'O', "---."},
    {"BCCheckBoxP", "BarPPanel", 'P', ".--.-"},   {"BCCheckBoxQ", "BarQPanel", 'Q', "---.-"},
    {"BCCheckBoxR1", "BarR1Panel", 'R', ".-.-."}, {"BCCheckBoxR2", "BarR2Panel", 'R', ".-...-"},
    {"BCCheckBoxS1", "BarS1Panel", 'S', ".-..."}, {"BCCheckBoxS2", "BarS2Panel", 'S', "...---"},
    {"BCCheckBoxS3", "BarS3Panel", 'S', ".-.--"}, {"BCCheckBoxU", "BarUPanel", 'U', "..--"},
    {"BCCheckBoxV1", "BarV1Panel", 'V', "...-."}, {"BCCheckBoxV2", "BarV2Panel", 'V', "...-..."},
    {"BCCheckBoxW", "BarWPanel", 'W', ".---."},   {"BCCheckBoxX", "BarXPanel", 'X', "-..--"},
    {"BCCheckBoxY", "BarYPanel", 'Y', "-.--."},   {"BCCheckBoxZ", "BarZPanel", 'Z', "--..-"},
};

// The set with just this one code in it. Comparing a whole set with it proves both that the code
// is in and that nothing else is, which testing the single position would not.
generation::CharSet Only(unsigned char code)
{
    generation::CharSet set;
    set.set(code);
    return set;
}

class SelectionDialogsTest : public testing::Test
{
protected:
    // The order of these members matters: the context is built from the services, the main window
    // from the context, and they are destroyed in reverse, so each outlives what uses it.
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
    // A reference into the context, not a copy, so the tests see at once what a dialog changes and
    // can set up a state that the dialogs will find.
    generation::CharacterSelection& selection = app.characterSelection;

    void SetUp() override
    {
        form.show();
        QApplication::processEvents();
    }

    // Unlike the group dialog, this one and the barred one are used without being opened first;
    // the tests get the object here and then open it by its own click handler.
    forms::TCustomSelectForm& Custom() { return *form.Dialogs().CustomSelectForm(); }
    forms::TBarChrFrm& Barred() { return *form.Dialogs().BarChrFrm(); }
    // The group dialog does not exist until its menu entry has been used once. The first call
    // therefore also opens it; later calls only return it, so a test that needs it open again must
    // trigger the menu entry itself.
    forms::TCodeGenForm& Group()
    {
        if (form.Dialogs().CodeGenForm() == nullptr)
            form.Menus().MenuItem("StandardGroupSelection1")->trigger();
        return *form.Dialogs().CodeGenForm();
    }

    // Searches all levels below the dialog for an object with this name and this type. A miss
    // records a failure with the name and still returns null, because a function that returns a
    // value cannot use ASSERT; a caller that must stop there has to check.
    template <typename T> static T* Child(QWidget& dialog, const std::string& name)
    {
        T* child = dialog.findChild<T*>(QString::fromStdString(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Looks for the common button base class, so it serves check boxes, radio buttons and push
    // buttons alike. As with a user's click, a disabled button does not react.
    static void Click(QWidget& dialog, const std::string& button)
    {
        Child<QAbstractButton>(dialog, button)->click();
    }
    // Triggers the entry directly without opening the popup menu, which would otherwise have to be
    // closed again.
    static void Popup(QWidget& dialog, const char* entry) { Child<QAction>(dialog, entry)->trigger(); }

    static void Mouse(QWidget* panel, QEvent::Type type)
    {
        // Follows Qt's convention for the held buttons: the left button counts as held during its
        // press and no longer during its release.
        QMouseEvent event(type, QPointF(3, 3), panel->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // Delivered before the call returns, so a test can look at the pattern panel on the next
        // line without running the event loop.
        QApplication::sendEvent(panel, &event);
    }

    /// Lets the virtual clock run for a while, with the event loop's timers firing on their instant.
    void RunFor(double seconds)
    {
        const double end = services.clock.NowSeconds() + seconds;
        // The loop is there because one wait may end early, for instance at a timer. The end is
        // fixed beforehand, so such early returns do not stretch the time that passes.
        while (services.clock.NowSeconds() < end)
            services.eventPump.WaitForEventsUntil(end);
    }

    /// What the tone output played since the last call, as dots and dashes.
    std::string Heard()
    {
        // Events are read in pairs of tone on and tone off, and the length between them decides
        // the sign. The limit of 0.158 s lies midway between the 0.079 s dot and the 0.237 s dash.
        // Gaps are not looked at, so two patterns played one after the other come out joined.
        std::string pattern;
        const auto& events = services.toneOutput.Events();
        for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
            EXPECT_TRUE(events[i].on && !events[i + 1].on);
            // 79 ms dots and 237 ms dashes at the start speeds.
            pattern += events[i + 1].atSeconds - events[i].atSeconds < 0.158 ? '.' : '-';
        }
        // Emptied so that the next call reports only newer tones; without it each row of a table
        // would also hear the rows before it.
        services.toneOutput.Clear();
        return pattern;
    }

    // A short press: the release comes before the sound has begun, and the pattern must still play
    // in full. Four virtual seconds are ample, as the longest pattern in the tables, -.-..-..,
    // takes 0.2 s of delay plus 21 units of 79 ms, about 1.86 s.
    std::string PressAndListen(QWidget& dialog, const std::string& panelName)
    {
        QWidget* panel = Child<QWidget>(dialog, panelName);
        Mouse(panel, QEvent::MouseButtonPress);
        Mouse(panel, QEvent::MouseButtonRelease);
        RunFor(4.0);
        return Heard();
    }

    // Expects the named menu item and its twin to carry the same mark and returns that mark.
    // EXPECT_FALSE on the result therefore says that both are unmarked, not just one.
    [[nodiscard]] bool BothChecked(const char* name) const
    {
        const QAction* item = form.Menus().MenuItem(name);
        EXPECT_EQ(item->isChecked(), form.Menus().Twin(item)->isChecked()) << name;
        return item->isChecked();
    }
};

TEST_F(SelectionDialogsTest, EveryCustomBoxEditsItsCodeAndItsPanelShowsAndSoundsItsCharacter)
{
    Custom().StandardCustomSelection1Click();
    const std::vector<CustomRow> rows = CustomRows();
    // Ties the table to the number of boxes in the program, so a box added there without a row
    // here fails instead of going untested.
    ASSERT_EQ(rows.size(), generation::kCustomBoxCount);
    for (const CustomRow& row : rows) {
        SCOPED_TRACE(row.box);
        Click(Custom(), row.box);
        EXPECT_EQ(selection.CustomSet(), Only(row.code));
        // The second click takes the character out again, so every row starts from an empty set
        // and can compare with a set of one.
        Click(Custom(), row.box);
        EXPECT_TRUE(selection.CustomSet().none());
        auto* panel = Child<QLabel>(Custom(), row.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text().toStdString(), row.caption);
        EXPECT_TRUE(panel->font().bold());
        EXPECT_EQ(PressAndListen(Custom(), row.panel), row.pattern);
    }
}

TEST_F(SelectionDialogsTest, EveryBarredBoxEditsItsLetterAndItsPanelShowsAndSoundsItsSign)
{
    Barred().BarredCharactersUppercase1Click();
    ASSERT_EQ(std::size(kBarredRows), generation::kBarredBoxCount);
    for (const BarredRow& row : kBarredRows) {
        SCOPED_TRACE(row.box);
        Click(Barred(), row.box);
        // R1 and R2 both give the set with 'R' alone; what tells variants apart here is the
        // pattern that their panels sound.
        EXPECT_EQ(selection.BarredSet(), Only(static_cast<unsigned char>(row.letter)));
        Click(Barred(), row.box);
        EXPECT_TRUE(selection.BarredSet().none());
        EXPECT_EQ(Child<QLabel>(Barred(), row.panel)->text().toStdString(), std::string(1, row.letter));
        EXPECT_EQ(PressAndListen(Barred(), row.panel), row.pattern);
    }
}

TEST_F(SelectionDialogsTest, APanelPressShowsThePatternAndSoundsIt200MillisecondsLater)
{
    Custom().StandardCustomSelection1Click();
    // One panel in the dialog shows the pattern for whichever character panel is pressed.
    QLabel* pattern = Custom().DotDashPanel();
    QWidget* panel = Child<QWidget>(Custom(), "BarAChrPanel");
    // Taken before the press, since all the times below are counted from it.
    const double pressed = services.clock.NowSeconds();
    Mouse(panel, QEvent::MouseButtonPress);
    EXPECT_TRUE(pattern->isVisible());
    // A dot is shown as a middle dot, not as a full stop, while the test's own pattern strings use
    // '.'.
    EXPECT_EQ(pattern->text(), QString::fromUtf8("\u00B7-"));
    RunFor(0.199);
    EXPECT_TRUE(services.toneOutput.Events().empty()) << "nothing before 200 ms";
    // Released in the middle of the dash: the pattern goes at once, the sound plays out.
    services.eventPump.At(pressed + 0.200 + 0.079 + 0.079 + 0.1, [&] {
        // Runs 0.458 s after the press. The dot sounds from 0.200 to 0.279 s and the dash from
        // 0.358 to 0.595 s, so the release falls 0.1 s into the dash.
        Mouse(panel, QEvent::MouseButtonRelease);
        EXPECT_FALSE(pattern->isVisible());
    });
    RunFor(1.0);
    const auto& events = services.toneOutput.Events();
    // Two signs give two on and off pairs. An ASSERT, because the next lines index into the list.
    ASSERT_EQ(events.size(), 4u);
    // The virtual clock makes the instant exact, so no tolerance for a slow machine is needed.
    EXPECT_DOUBLE_EQ(events[0].atSeconds, pressed + 0.200);
    EXPECT_EQ(events[0].frequencyHz, app.codeAttributes.FreqOfTone);
    // Comes after the checks of single events because Heard empties the tone output.
    EXPECT_EQ(Heard(), ".-");
    EXPECT_FALSE(pattern->isVisible());
}

// Without the mouse: Tab reaches a panel, which shows it has the focus; Space or Enter sounds it as a
// press does, once however long the key is held; Shift+F10 opens the dialog's popup menu as the Menu key
// does.
TEST_F(SelectionDialogsTest, APanelSoundsFromTheKeyboardAndShiftF10OpensThePopupMenu)
{
    Custom().StandardCustomSelection1Click();
    // A widget has the keyboard focus only while its window is the active one, so hasFocus below
    // would fail without this.
    QApplication::setActiveWindow(&Custom());
    QWidget* panel = Child<QWidget>(Custom(), "BarAChrPanel");
    EXPECT_TRUE(panel->focusPolicy() & Qt::TabFocus);
    // Grabbed before the focus is set, as the picture to compare with; any visible change will do,
    // whatever the focus mark looks like.
    const QImage unfocused = panel->grab().toImage();
    panel->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(panel->hasFocus());
    EXPECT_NE(panel->grab().toImage(), unfocused) << "the focus does not show";

    // Builds the events as a keyboard would: Enter on the keypad carries the keypad modifier and
    // Return does not, and both give a carriage return as text. The result is whether the event
    // was accepted; a key event that is not goes on to the parent widget, and in a dialog Enter
    // then presses the default button.
    auto key = [&](QEvent::Type type, int code, bool repeat = false) {
        QKeyEvent event(type, code, code == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
                        code == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"), repeat);
        QApplication::sendEvent(panel, &event);
        return event.isAccepted();
    };
    for (const int code : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(key(QEvent::KeyPress, code)) << "the key went on to the dialog (its default button)";
        EXPECT_TRUE(Custom().DotDashPanel()->isVisible());
        // An auto-repeat press, as a held key sends. It must not queue the pattern again, or Heard
        // would return ".-.-" below.
        key(QEvent::KeyPress, code, true);
        key(QEvent::KeyRelease, code);
        EXPECT_FALSE(Custom().DotDashPanel()->isVisible());
        RunFor(4.0);
        EXPECT_EQ(Heard(), ".-");
        EXPECT_TRUE(Custom().isVisible()) << "Enter pressed the default button";
    }

    // Found by its key sequence, not by an object name. If the key were changed, nothing would
    // match and the ASSERT would stop the test.
    QShortcut* popupKey = nullptr;
    for (QShortcut* shortcut : Custom().findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::SHIFT | Qt::Key_F10))
            popupKey = shortcut;
    ASSERT_NE(popupKey, nullptr);
    QMenu* popup = Child<QMenu>(Custom(), "CustomSelectPopupMenu");
    // Raises the shortcut's signal directly, so this checks what the shortcut does and not how the
    // key reaches it.
    emit popupKey->activated();
    EXPECT_TRUE(popup->isVisible());
    popup->close();
}

TEST_F(SelectionDialogsTest, PressesDuringASoundFollowItAndSoundOffOnlyShows)
{
    Barred().BarredCharactersUppercase1Click();
    QWidget* v2 = Child<QWidget>(Barred(), "BarV2Panel");
    QWidget* h = Child<QWidget>(Barred(), "BarHPanel");
    Mouse(v2, QEvent::MouseButtonPress);
    EXPECT_EQ(Barred().DotDashPanel()->text(), QString::fromUtf8("\u00B7\u00B7\u00B7-\u00B7\u00B7\u00B7"));
    Mouse(v2, QEvent::MouseButtonRelease);
    // At 0.3 s the first pattern is 0.1 s into its sound, which began at 0.2 s and lasts 15 units
    // of 79 ms, to about 1.385 s. The press of the second panel thus falls well inside it.
    services.eventPump.At(services.clock.NowSeconds() + 0.3, [&] {
        Mouse(h, QEvent::MouseButtonPress);
        Mouse(h, QEvent::MouseButtonRelease);
    });
    RunFor(5.0);
    EXPECT_EQ(Heard(), "...-..."
                       "----")
        << "the second pattern after the first, not inside it";

    // With the sound off a press still shows the pattern for as long as it is held; only the tone
    // is left out.
    Popup(Barred(), "SoundOff");
    EXPECT_TRUE(Child<QAction>(Barred(), "SoundOff")->isChecked());
    Mouse(h, QEvent::MouseButtonPress);
    EXPECT_EQ(Barred().DotDashPanel()->text(), QString::fromUtf8("----"));
    EXPECT_TRUE(Barred().DotDashPanel()->isVisible());
    RunFor(2.0);
    EXPECT_EQ(Heard(), "");
    Mouse(h, QEvent::MouseButtonRelease);
    EXPECT_FALSE(Barred().DotDashPanel()->isVisible());
}

TEST_F(SelectionDialogsTest, APanelPressedWhileATextIsSentStaysSilent)
{
    Custom().StandardCustomSelection1Click();
    QWidget* panel = Child<QWidget>(Custom(), "BarHPanel");
    form.Memo1()->setPlainText("e");
    // Set up before the sending starts, so that the press falls at 0.05 s, within the 79 ms dot of
    // the single "e".
    services.eventPump.At(services.clock.NowSeconds() + 0.05, [&] {
        Mouse(panel, QEvent::MouseButtonPress);
        EXPECT_TRUE(Custom().DotDashPanel()->isVisible()) << "the pattern still shows";
        Mouse(panel, QEvent::MouseButtonRelease);
    });
    form.Menus().MenuItem("Text1")->trigger();
    RunFor(2.0);
    EXPECT_EQ(Heard(), ".") << "the sending's own tone, and nothing of the panel's in or after it";
}

TEST_F(SelectionDialogsTest, VariantBoxesOfALetterExcludeEachOther)
{
    forms::TBarChrFrm& dialog = Barred();
    dialog.BarredCharactersUppercase1Click();
    // Checking S3 must take the mark from S1, since the set has one place for 'S' and the chosen
    // variant is kept beside it, counted from 1.
    Click(dialog, "BCCheckBoxS1");
    Click(dialog, "BCCheckBoxS3");
    EXPECT_FALSE(dialog.Box(BarredBox::S1)->isChecked());
    EXPECT_FALSE(dialog.Box(BarredBox::S2)->isChecked());
    EXPECT_TRUE(dialog.Box(BarredBox::S3)->isChecked());
    EXPECT_TRUE(selection.BarredSet().test('S'));
    EXPECT_EQ(selection.BarredVariant('S'), 3);
    // Puts R on its second variant first, so that Select All has to change a choice and not merely
    // fill empty boxes.
    Click(dialog, "BCCheckBoxR2");
    Popup(dialog, "SelectAll1");
    EXPECT_TRUE(dialog.Box(BarredBox::R1)->isChecked());
    EXPECT_FALSE(dialog.Box(BarredBox::R2)->isChecked());
    EXPECT_TRUE(dialog.Box(BarredBox::S1)->isChecked()) << "Select All takes the first variant";
    EXPECT_FALSE(dialog.Box(BarredBox::S3)->isChecked());
    // All 24 letters that have a barred form, although there are 28 boxes, because one variant per
    // letter is taken.
    EXPECT_EQ(selection.BarredSet().count(), 24u);
}

TEST_F(SelectionDialogsTest, SelectAllThenCancelRestoresTheLastSnapshot)
{
    forms::TCustomSelectForm& custom = Custom();
    custom.StandardCustomSelection1Click();
    Click(custom, "CustomChkBoxA");
    Click(custom, "OKBitBtn");
    EXPECT_FALSE(custom.isVisible());
    EXPECT_TRUE(BothChecked("StandardCustomSelection1"));
    EXPECT_FALSE(BothChecked("StandardGroupSelection1"));

    // Opening the dialog again takes the snapshot that Cancel returns to, here the set with just
    // 'a' that was confirmed above.
    custom.StandardCustomSelection1Click();
    Popup(custom, "SelectAll2");
    EXPECT_EQ(selection.CustomSet().count(), 63u);
    EXPECT_TRUE(custom.Box(CustomBox::HH)->isChecked());
    Click(custom, "CancelBitBtn");
    EXPECT_FALSE(custom.isVisible());
    EXPECT_EQ(selection.CustomSet(), Only('a'));
    EXPECT_TRUE(custom.Box(CustomBox::A)->isChecked());
    EXPECT_FALSE(custom.Box(CustomBox::HH)->isChecked());
    // Stays on because the restored set is not empty; in the barred half below, Cancel restores an
    // empty set and the flag goes off with it.
    EXPECT_TRUE(selection.CustomActive);

    forms::TBarChrFrm& barred = Barred();
    barred.BarredCharactersUppercase1Click();
    Popup(barred, "SelectAll1");
    EXPECT_TRUE(selection.BarredActive);
    EXPECT_TRUE(BothChecked("BarredCharactersUppercase1")) << "the marks follow every change";
    EXPECT_EQ(selection.CodeSet, "Standard") << "the code set waits for OK or Cancel";
    Click(barred, "CancelBitBtn");
    EXPECT_TRUE(selection.BarredSet().none());
    EXPECT_FALSE(selection.BarredActive);
    EXPECT_EQ(selection.CodeSet, "Standard");
    EXPECT_FALSE(BothChecked("BarredCharactersUppercase1"));
}

TEST_F(SelectionDialogsTest, ComingBackToTheDialogTakesANewSnapshot)
{
    // The snapshots run so: empty at opening, then {G} when the dialog becomes active again, then
    // W is added. Cancel gives {G}, where the first snapshot would have given an empty set.
    forms::TBarChrFrm& barred = Barred();
    barred.BarredCharactersUppercase1Click();
    Click(barred, "BCCheckBoxG");
    // The user works in the main window for a while and comes back.
    form.activateWindow();
    QApplication::processEvents();
    barred.activateWindow();
    QApplication::processEvents();
    // The new snapshot depends on the window becoming active, so without that the checks below
    // would say nothing.
    ASSERT_TRUE(barred.isActiveWindow());
    Click(barred, "BCCheckBoxW");
    Click(barred, "CancelBitBtn");
    EXPECT_EQ(selection.BarredSet(), Only('G')) << "Cancel goes back to the last activation";
    EXPECT_TRUE(selection.BarredActive);
    EXPECT_EQ(selection.CodeSet, "BarChrUpperCase") << "Cancel sets the code set to match";
}

TEST_F(SelectionDialogsTest, UnselectClearsEverythingAndTheCloseBoxKeepsIt)
{
    forms::TCustomSelectForm& custom = Custom();
    custom.StandardCustomSelection1Click();
    Click(custom, "CustomChkBoxB");
    Popup(custom, "GenerateCustomCharactersOnly");
    EXPECT_TRUE(selection.CustomOnly);
    // Clears the generate-only choice along with the boxes.
    Popup(custom, "Unselect2");
    EXPECT_TRUE(selection.CustomSet().none());
    EXPECT_FALSE(selection.CustomActive);
    EXPECT_FALSE(selection.CustomOnly);
    EXPECT_FALSE(Child<QAction>(custom, "GenerateCustomCharactersOnly")->isChecked());
    EXPECT_FALSE(BothChecked("StandardCustomSelection1"));

    // Closing by the window's own button is a third way out: it keeps the edits as they are,
    // unlike Cancel, but does not set the code set, unlike OK.
    Click(custom, "CustomChkBoxC");
    custom.close();
    EXPECT_FALSE(custom.isVisible());
    EXPECT_EQ(selection.CustomSet(), Only('c')) << "the close box restores nothing";
    EXPECT_TRUE(selection.CustomActive);

    forms::TBarChrFrm& barred = Barred();
    barred.BarredCharactersUppercase1Click();
    Click(barred, "BCCheckBoxK");
    barred.close();
    EXPECT_TRUE(selection.BarredActive);
    EXPECT_EQ(selection.CodeSet, "Standard") << "the close box confirms nothing";
}

// The condition is the same in both dialogs, so the table reaches them through their common base
// class and only the entry name and the message differ.
TEST_F(SelectionDialogsTest, OkRefusesGenerateOnlyWithNothingChecked)
{
    struct Case
    {
        const char* name;
        forms::BoxSelectionForm* dialog;
        const char* generateOnly;
        const char* text;
    };
    const Case kCases[] = {
        {"custom", &Custom(), "GenerateCustomCharactersOnly",
         "You selected 'Generate Custom Characters Only'\r\n without selecting a character!\r\n\nPlease "
         "select "
         "a character before continuing."},
        {"barred", &Barred(), "GenerateBarredCharactersOnly",
         "You selected 'Generate Barred Characters Only'\r\n without selecting a barred "
         "character!\r\n\nPlease "
         "select a character before continuing."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The fakes live as long as the test, so messages are cleared and beeps counted from here
        // for each case.
        services.messageBoxes.Clear();
        const int beeps = services.beeper.Beeps();
        c.dialog->ShowDialog();
        Popup(*c.dialog, c.generateOnly);
        Click(*c.dialog, "OKBitBtn");
        EXPECT_EQ(services.beeper.Beeps(), beeps + 1);
        ASSERT_EQ(services.messageBoxes.Shown().size(), 1u);
        EXPECT_EQ(services.messageBoxes.Shown()[0].text, c.text);
        EXPECT_EQ(services.messageBoxes.Shown()[0].kind, platform::MessageKind::Information);
        EXPECT_EQ(services.messageBoxes.Shown()[0].buttons, platform::MessageButtons::Ok);
        EXPECT_TRUE(c.dialog->isVisible()) << "the dialog stays open";
        // The refused OK left the dialog open; Cancel must still get out of it although the
        // invalid choice is marked.
        Click(*c.dialog, "CancelBitBtn");
        EXPECT_FALSE(c.dialog->isVisible());
    }
}

TEST_F(SelectionDialogsTest, ConfirmingOneGenerateOnlyClearsTheOther)
{
    Barred().BarredCharactersUppercase1Click();
    Click(Barred(), "BCCheckBoxA");
    Popup(Barred(), "GenerateBarredCharactersOnly");
    Click(Barred(), "OKBitBtn");
    EXPECT_TRUE(selection.BarredOnly);
    EXPECT_EQ(selection.CodeSet, "BarChrUpperCase");
    EXPECT_TRUE(BothChecked("BarredCharactersUppercase1"));
    EXPECT_FALSE(BothChecked("StandardGroupSelection1"));

    // The barred choice made above is still in force here. Confirming the custom one must switch
    // off its flag, the mark in the other dialog's popup menu and its mark in the main menu.
    Custom().StandardCustomSelection1Click();
    Click(Custom(), "CustomChkBoxE");
    Popup(Custom(), "GenerateCustomCharactersOnly");
    Click(Custom(), "OKBitBtn");
    EXPECT_TRUE(selection.CustomOnly);
    EXPECT_FALSE(selection.BarredOnly);
    EXPECT_FALSE(Child<QAction>(Barred(), "GenerateBarredCharactersOnly")->isChecked());
    EXPECT_TRUE(BothChecked("StandardCustomSelection1"));
    EXPECT_FALSE(BothChecked("BarredCharactersUppercase1"));
}

// The four cases are all combinations of the two states that outrank the groups. When both hold, a
// single notice names both instead of two boxes appearing.
TEST_F(SelectionDialogsTest, GroupOkShowsTheOverrideNoticeWhenCustomOrBarredOnlyTakesPrecedence)
{
    struct Case
    {
        bool customActive;
        bool barredOnly;
        const char* notice; ///< nullptr: none
    };
    const Case kCases[] = {
        {true, false, "Changes will not take effect until 'Custom Selection' \r\nis unchecked."},
        {true, true,
         "Changes will not take effect until 'Custom Selection' \r\nand 'Generate Barred Characters Only' "
         "are "
         "\r\nunchecked."},
        {false, true,
         "Changes will not take effect until 'Generate Barred Characters Only' \r\nis unchecked."},
        {false, false, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.customActive << c.barredOnly);
        // Set directly in the selection, not through the dialogs, whose OK handlers would change
        // other state as well.
        selection.CustomActive = c.customActive;
        selection.BarredOnly = c.barredOnly;
        services.messageBoxes.Clear();
        const int beeps = services.beeper.Beeps();
        form.Menus().MenuItem("StandardGroupSelection1")->trigger();
        // A toggle: the numbers are on beforehand, so the click turns them off, and line by line
        // the check below depends on that starting value.
        Click(Group(), "NumberCheckBox");
        Click(Group(), "OKBitBtn");
        EXPECT_FALSE(Group().isVisible());
        EXPECT_FALSE(selection.Numbers) << "committed whatever the notice";
        // Turned on again so that the click of the next case switches them off once more.
        selection.Numbers = true;
        if (c.notice == nullptr) {
            EXPECT_EQ(services.beeper.Beeps(), beeps);
            EXPECT_TRUE(services.messageBoxes.Shown().empty());
            continue;
        }
        EXPECT_EQ(services.beeper.Beeps(), beeps + 1);
        ASSERT_EQ(services.messageBoxes.Shown().size(), 1u);
        EXPECT_EQ(services.messageBoxes.Shown()[0].text, c.notice);
        EXPECT_EQ(services.messageBoxes.Shown()[0].kind, platform::MessageKind::Information);
    }
}

TEST_F(SelectionDialogsTest, GroupSelectionHoldsPendingCopiesAndKeepsThePunctuationRule)
{
    // Must come before the first call of Group, because the dialog copies the committed values
    // when it opens.
    selection.Punctuation = false;
    forms::TCodeGenForm& group = Group();
    EXPECT_TRUE(group.isVisible());
    EXPECT_FALSE(group.isModal());
    // With punctuation off, "none" is the mode that is checked and enabled and Complete is
    // disabled; with it on, this is the other way round.
    auto radio = [&](const char* name) { return Child<QRadioButton>(group, name); };
    EXPECT_TRUE(radio("NoPunctuationBtn")->isChecked());
    EXPECT_TRUE(radio("NoPunctuationBtn")->isEnabled());
    EXPECT_FALSE(radio("CompletePunctuationBtn")->isEnabled());
    EXPECT_FALSE(radio("AbbrevPunctuationBtn")->isChecked());
    EXPECT_EQ(group.focusWidget(), Child<QPushButton>(group, "OKBitBtn"));

    Click(group, "PunctuationCheckBox");
    EXPECT_TRUE(radio("AbbrevPunctuationBtn")->isChecked()) << "no mode chosen: Abbreviated";
    EXPECT_FALSE(radio("NoPunctuationBtn")->isEnabled());
    Click(group, "CompletePunctuationBtn");
    Click(group, "CompleteProsignBtn");
    Click(group, "CharFromKeybdBtn");
    EXPECT_FALSE(radio("RandomCharBtn")->isChecked());
    Click(group, "CancelBitBtn");
    // The clicks above changed only the dialog's own copies, which reach the selection on OK.
    EXPECT_FALSE(selection.Punctuation) << "Cancel drops the pending copies";
    EXPECT_TRUE(selection.RandomCharacters);

    // A second menu entry for the same dialog; it must load the committed values just as the first
    // does.
    form.Menus().MenuItem("StandardGroupSelection2")->trigger();
    EXPECT_TRUE(radio("NoPunctuationBtn")->isChecked()) << "reopening shows the committed values";
    Click(group, "PunctuationCheckBox");
    Click(group, "CompletePunctuationBtn");
    Click(group, "CompleteProsignBtn");
    // Set to a value other than the default so that the check after OK can show that the group
    // dialog leaves the code set alone.
    selection.CodeSet = "BarChrUpperCase";
    Click(group, "OKBitBtn");
    EXPECT_TRUE(selection.Punctuation);
    EXPECT_EQ(selection.PunctuationMode, 'C');
    EXPECT_TRUE(selection.Prosigns);
    EXPECT_TRUE(selection.CompleteProsigns);
    EXPECT_EQ(selection.CodeSet, "BarChrUpperCase");

    form.Menus().MenuItem("StandardGroupSelection1")->trigger();
    EXPECT_TRUE(radio("CompletePunctuationBtn")->isChecked());
    EXPECT_TRUE(radio("CompletePunctuationBtn")->isEnabled());
    EXPECT_FALSE(radio("NoPunctuationBtn")->isEnabled());
    // The dialog's own entry leads to the custom dialog and hides this one.
    Child<QAction>(group, "Customselection1")->trigger();
    EXPECT_FALSE(group.isVisible());
    EXPECT_TRUE(Custom().isVisible());
}

TEST_F(SelectionDialogsTest, HelpButtonsAndPopupEntriesCarryTheirTopics)
{
    struct Case
    {
        QWidget* dialog;
        int topic;
    };
    const Case kCases[] = {{&Group(), 55}, {&Custom(), 58}, {&Barred(), 56}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.topic);
        // Cleared for each dialog, so the comparison with a list of one also shows that a click
        // asks for help just once.
        services.help.Clear();
        Click(*c.dialog, "HelpBitBtn");
        EXPECT_EQ(services.help.Topics(), std::vector<int>{c.topic});
    }
    // A property that was never set reads as 0, so a missing topic fails here too.
    EXPECT_EQ(Child<QAction>(Custom(), "SelectAll2")->property("helpContext").toInt(), 59);
    EXPECT_EQ(Child<QAction>(Barred(), "GenerateBarredCharactersOnly")->property("helpContext").toInt(), 53);
}

TEST_F(SelectionDialogsTest, NewAfterOkDrawsOnlyTheChosenCharacters)
{
    Custom().StandardCustomSelection1Click();
    for (const char* box : {"CustomChkBoxE", "CustomChkBoxT", "CustomChkBox5"})
        Click(Custom(), box);
    // Only the confirmed boxes count for the new page: e, t and 5, with spaces and line breaks
    // between the groups.
    Click(Custom(), "OKBitBtn");
    form.Menus().MenuItem("New1")->trigger();
    const QString page = form.Memo1()->toPlainText();
    ASSERT_FALSE(page.isEmpty());
    for (QChar c : page)
        EXPECT_TRUE(QStringLiteral("et5 \n").contains(c)) << QString(c).toStdString();
    EXPECT_TRUE(page.contains('e') && page.contains('t') && page.contains('5'));

    Custom().StandardCustomSelection1Click();
    // The custom choice has to be emptied first, or it would still be active beside the barred
    // one.
    Popup(Custom(), "Unselect2");
    Click(Custom(), "OKBitBtn");
    Barred().BarredCharactersUppercase1Click();
    Click(Barred(), "BCCheckBoxA");
    Click(Barred(), "OKBitBtn");
    EXPECT_EQ(selection.CodeSet, "BarChrUpperCase");
    form.Menus().MenuItem("New1")->trigger();
    const QString barredPage = form.Memo1()->toPlainText();
    EXPECT_TRUE(barredPage.contains('A')) << "the barred A";
    // Case is what marks a barred letter in the text: a capital A stands for the barred sign, so
    // any other capital would be a barred letter that was not chosen.
    for (QChar c : barredPage)
        EXPECT_FALSE(c.isUpper() && c != 'A') << "ordinary letters in lower case";
}

} // namespace
