/*
 * Drives the Code Attributes dialog through its widgets, with sent key events and button clicks,
 * and checks what reaches the attributes it was opened on. The fixture hands the dialog those
 * attributes, a code engine on a virtual clock and callbacks that record their calls. Edits change
 * the dialog's working copy; OK carries them over to the shared attributes, Cancel and Escape drop
 * them, and Test plays and leaves the attributes as they were. The closing test opens the dialog
 * from the main window's two menus. A QApplication must exist before the tests run.
 */
#include "forms/Attrunit.h"

#include "engine/CodeEngine.h"
#include "engine/TimingModel.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "forms/SpinButton.h"
#include "forms/VNTLMain.h"
#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingToneOutput.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

using forms::AttrField;

// sendEvent delivers at once, so the target has handled both events on return and they can live on
// the stack. A line edit inserts the event's text, not its key code, so characters need the text
// argument.
void Key(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Replaces the edit's text keystroke by keystroke, as a user does.
void TypeInto(QLineEdit* edit, const QString& text)
{
    // Done with key events because setText would clear the edit's modified flag and emit no
    // textEdited.
    edit->selectAll();
    Key(edit, Qt::Key_Delete);
    // The character's code serves as the key: for digits the two are equal in Qt.
    for (QChar c : text)
        Key(edit, c.unicode(), QString(c));
}

// The form is declared last because it works on members above it: they are built before it and
// destroyed after it. The engine and the form are given the same applied, so a test reads there
// what OK has changed.
class AttrunitTest : public testing::Test
{
protected:
    QLineEdit* Edit(AttrField field) const { return form.Edit(field); }
    QPushButton* Button(const char* name) const { return form.findChild<QPushButton*>(name); }

    platform::VirtualClock clock;
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput output;
    platform::ScriptedMessageBoxes boxes;
    engine::CodeAttributes applied;
    engine::CodeEngine code{clock, pump, output, applied};
    int inProsignClears = 0;
    std::vector<int> helpTopics;
    // Keeps the value of each call, so one comparison checks both what was told and how often.
    std::vector<bool> timingsApplied;
    forms::TCodeAttrForm form{{applied, boxes, code, [this] { ++inProsignClears; },
                               [this](int context) { helpTopics.push_back(context); },
                               [this](bool standard) { timingsApplied.push_back(standard); }},
                              nullptr};
};

TEST_F(AttrunitTest, ControlsCarryTheirNamesCaptionsAndHints)
{
    EXPECT_EQ(form.windowTitle(), "Code Attributes");
    EXPECT_FALSE(form.isModal());
    const char* edits[] = {"CodeSpeedEdit",
                           "CharSpeedEdit",
                           "DelayForFastCPUEdit",
                           "FreqOfToneEdit",
                           "DurationOfDotsEdit",
                           "DurationOfDashesEdit",
                           "PauseAfterDotsDashesEdit",
                           "PauseBetweenCharactersEdit",
                           "PauseBetweenWordsEdit"};
    for (const char* name : edits) {
        SCOPED_TRACE(name);
        EXPECT_NE(form.findChild<QLineEdit*>(name), nullptr);
        // CodeSpeedEdit goes with CodeSpeedSpinButton: a spin button is found by its edit's name.
        QString spin = QString::fromLatin1(name).replace("Edit", "SpinButton");
        EXPECT_NE(form.findChild<forms::SpinButton*>(spin), nullptr);
    }
    EXPECT_EQ(Edit(AttrField::CodeSpeed)->maxLength(), 3);
    EXPECT_EQ(Edit(AttrField::FreqOfTone)->maxLength(), 5);

    struct ButtonCase
    {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const ButtonCase kButtons[] = {
        {"OKBitBtn", "&OK", "Accept selections and return to VNTL's main window."},
        {"CancelBitBtn", "&Cancel", "Disregard selections and return to VNTL's main window."},
        {"HelpBitBtn", "He&lp", "Help on Code Attributes"},
        {"TestBitBtn", "&Test", "Update selections and send in code the string \"ABC DEF\"."},
    };
    for (const ButtonCase& b : kButtons) {
        SCOPED_TRACE(b.name);
        QPushButton* button = Button(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->toolTip(), b.hint);
        EXPECT_TRUE(button->font().bold());
    }
    EXPECT_TRUE(Button("TestBitBtn")->isDefault());

    const auto labels = form.findChildren<QLabel*>();
    // Front and back stand for the first and the last row, so the labels must be created in row
    // order, and a further QLabel anywhere in the form breaks the count.
    ASSERT_EQ(labels.size(), 9);
    EXPECT_EQ(labels.front()->text(), "Code speed (3-50) ................................");
    EXPECT_EQ(labels.back()->text(), "Pause between words (60-6000) ..........");
    EXPECT_TRUE(labels.back()->font().bold());
    EXPECT_FALSE(labels.front()->font().bold());
}

TEST_F(AttrunitTest, OpeningFillsTheEditsAndFocusesOk)
{
    form.Codeattributes1Click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Edit(AttrField::CodeSpeed)->text(), "3");
    EXPECT_EQ(Edit(AttrField::DelayForFastCPU)->text(), "1.0");
    EXPECT_EQ(Edit(AttrField::PauseBetweenWords)->text(), "4103");
    EXPECT_EQ(Edit(AttrField::CharSpeed)->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(form.focusWidget(), Button("OKBitBtn"));
    EXPECT_EQ(form.Model().Working(), applied);
}

TEST_F(AttrunitTest, TypingCountsAsAnEditAndOkAppliesIt)
{
    form.Codeattributes1Click();
    TypeInto(Edit(AttrField::DurationOfDots), "100");
    EXPECT_EQ(form.Model().Working().DurationOfDots, 100);
    EXPECT_TRUE(form.Model().DurationsEdited());
    EXPECT_TRUE(form.Model().Working().CustomDurations);
    Button("OKBitBtn")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(applied.DurationOfDots, 100);
    EXPECT_EQ(applied.CodeSpeed, 3);

    form.Codeattributes1Click();
    // The custom durations are now in force, so the reopened dialog shows the character speed in
    // gray; with the defaults it was black.
    EXPECT_EQ(Edit(AttrField::CharSpeed)->palette().color(QPalette::Text), QColor(192, 192, 192));
}

TEST_F(AttrunitTest, TheStandardTimingBoxIsAppliedByOkAndTold)
{
    form.Codeattributes1Click();
    QCheckBox* box = form.StandardTimingCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "StandardTimingCheckBox");
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_FALSE(applied.StandardTiming) << "nothing applies before OK";
    Button("OKBitBtn")->click();
    EXPECT_TRUE(applied.StandardTiming);
    // A single element: OK has called back once. The same comparison after Cancel shows that no
    // second call came.
    EXPECT_EQ(timingsApplied, std::vector<bool>{true});
    // Opened again it shows the choice in force; Cancel keeps it and tells nothing.
    form.Codeattributes1Click();
    EXPECT_TRUE(box->isChecked());
    box->click();
    Button("CancelBitBtn")->click();
    EXPECT_TRUE(applied.StandardTiming);
    EXPECT_EQ(timingsApplied, std::vector<bool>{true});
}

TEST_F(AttrunitTest, SpinButtonHalvesStepTheEdit)
{
    form.Codeattributes1Click();
    form.Spin(AttrField::CodeSpeed)->UpButton()->click();
    EXPECT_EQ(Edit(AttrField::CodeSpeed)->text(), "4");
    EXPECT_FALSE(Edit(AttrField::CodeSpeed)->isModified());
    form.Spin(AttrField::DurationOfDots)->DownButton()->click();
    EXPECT_EQ(Edit(AttrField::DurationOfDots)->text(), "78");
    // The working copy follows a step at once, before OK.
    EXPECT_EQ(form.Model().Working().DurationOfDots, 78);
}

TEST_F(AttrunitTest, EnterPressesTestNotOk)
{
    form.Codeattributes1Click();
    ASSERT_EQ(form.focusWidget(), Button("OKBitBtn"));
    // Return goes to the focused OK button but has to end at the default button, Test.
    Key(Button("OKBitBtn"), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible()) << "OK would have closed the dialog";
    // A has 2 elements, B 4, C 4, D 3, E 1 and F 4: 18 tones, each with one event on and one off,
    // so 36. The waits run on the virtual clock, and the whole string is played before Key
    // returns.
    EXPECT_EQ(output.Events().size(), 36u) << "the 18 tones of ABC DEF";
    EXPECT_EQ(inProsignClears, 1);
    EXPECT_EQ(applied, engine::CodeAttributes{});
}

TEST_F(AttrunitTest, EscapeCancelsAndHelpOpensTopicEight)
{
    form.Codeattributes1Click();
    Button("HelpBitBtn")->click();
    EXPECT_EQ(helpTopics, std::vector<int>{8});
    TypeInto(Edit(AttrField::CodeSpeed), "20");
    // Sent to the edit, not the form: the key has to work while the user is still typing.
    Key(Edit(AttrField::CodeSpeed), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(applied, engine::CodeAttributes{});
    form.Codeattributes1Click();
    // Opening fills the edits anew from applied, so the dropped 20 is gone.
    EXPECT_EQ(Edit(AttrField::CodeSpeed)->text(), "3");
}

// Every label, edit and spin button shows whole and lines up with its row, at whatever font the desktop has.
TEST_F(AttrunitTest, RowsAreAlignedAndNothingIsClipped)
{
    form.Codeattributes1Click();
    // Lets pending show and layout events run before the geometry is read.
    QApplication::processEvents();
    int editLeft = -1;
    int spinLeft = -1;
    // -1 lets the first row start at 0, the top of its parent.
    int previousBottom = -1;
    for (std::size_t i = 0; i < forms::kAttrFieldCount; ++i) {
        const auto field = static_cast<AttrField>(i);
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        QLineEdit* edit = Edit(field);
        forms::SpinButton* spin = form.Spin(field);
        // Pairs row i with the i-th label, relying again on creation in row order.
        auto* label =
            qobject_cast<QLabel*>(edit->parentWidget()->findChildren<QLabel*>().at(static_cast<int>(i)));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance("00000"));
        EXPECT_GE(edit->height(), edit->sizeHint().height());
        EXPECT_GE(spin->height(), spin->sizeHint().height());
        EXPECT_LE(label->geometry().right(), edit->geometry().left());
        EXPECT_LE(edit->geometry().right(), spin->geometry().left());
        // Centers are whole pixels, so widgets of odd and even height may differ by one.
        EXPECT_LE(std::abs(label->geometry().center().y() - edit->geometry().center().y()), 1);
        EXPECT_LE(std::abs(spin->geometry().center().y() - edit->geometry().center().y()), 1);
        if (editLeft < 0) {
            editLeft = edit->x();
            spinLeft = spin->x();
        }
        EXPECT_EQ(edit->x(), editLeft);
        EXPECT_EQ(spin->x(), spinLeft);
        // A row spans from its highest top to its lowest bottom. bottom() is the last pixel
        // inside, so the next row must start strictly below it.
        const int top = std::min({label->y(), edit->y(), spin->y()});
        EXPECT_GT(top, previousBottom) << "rows overlap";
        previousBottom =
            std::max({label->geometry().bottom(), edit->geometry().bottom(), spin->geometry().bottom()});
        // The spin button stands rightmost in its row, so it would be the first to leave the
        // parent on that side; geometry() is in the parent's coordinates.
        EXPECT_TRUE(edit->parentWidget()->rect().contains(spin->geometry()));
    }
    for (const char* name : {"OKBitBtn", "CancelBitBtn", "HelpBitBtn", "TestBitBtn"}) {
        SCOPED_TRACE(name);
        QPushButton* button = Button(name);
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(form.rect().contains(button->geometry()));
    }
}

} // namespace

namespace {

// Options > Code Attributes... in either menu opens the one dialog, above the main window, not modal.
TEST(CodeAttributesCommand, BothMenusOpenOneDialogOverTheMainWindow)
{
    // Each object is built from the one before, so this order also has the window destroyed before
    // what it uses.
    testing_support::FakeServices services;
    forms::AppContext app(services.Services());
    forms::TMainForm main(app);
    main.show();
    EXPECT_EQ(main.Dialogs().CodeAttrForm(), nullptr) << "created on first use";
    main.Menus().MenuItem("Codeattributes2")->trigger();
    forms::TCodeAttrForm* dialog = main.Dialogs().CodeAttrForm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), &main);
    EXPECT_TRUE(main.isEnabled());

    dialog->findChild<QPushButton*>("CancelBitBtn")->click();
    EXPECT_FALSE(dialog->isVisible());
    // This is the other menu's item. Cancel has only hidden the dialog, so the same object shows
    // again.
    main.Menus().MenuItem("Codeattributes1")->trigger();
    EXPECT_EQ(main.Dialogs().CodeAttrForm(), dialog) << "kept, not made again";
    EXPECT_TRUE(dialog->isVisible());

    // Test clears the sender's prosign flag and plays through the program's own code engine.
    app.sendState.InProsign = true;
    dialog->findChild<QPushButton*>("TestBitBtn")->click();
    EXPECT_FALSE(app.sendState.InProsign);
    EXPECT_EQ(services.toneOutput.Events().size(), 36u);
    EXPECT_EQ(app.codeAttributes, engine::CodeAttributes{});

    dialog->findChild<QPushButton*>("HelpBitBtn")->click();
    EXPECT_EQ(services.help.Topics(), std::vector<int>{8});
    main.close();
}

} // namespace
