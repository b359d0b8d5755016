// Options > Conditions... and the standard-timing box of Code Attributes, as a user works them: what
// comes into force, what is kept in the settings file, and what Test sounds.

#include "MainWindowWithCourse.h"

#include "conditions/BandSettingsFile.h"
#include "forms/Attrunit.h"
#include "forms/BandConditions.h"
#include "forms/ConditionsForm.h"
#include "forms/MainMenus.h"
#include "forms/OptionsDialogs.h"
#include "forms/VNTLMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Drives the Conditions dialog and the timing box of Code Attributes through their menu items and
// buttons, then checks the outcome in the live settings in app, in the settings file read back
// from disk, and in what the tone output recorded. OpenConditions and Control carry the dialog
// tests: one triggers a menu item and hands back the dialog, the other finds a widget in it by
// object name. OK is expected to carry the dialog's values into app and the file, Cancel to drop
// them, and Test to sound them without applying them. The last two tests cover how a sending
// shares the tone output with previews and with Test.
class ConditionsWiringTest : public testing_support::MainWindowWithCourse
{
protected:
    void SetUp() override
    {
        MainWindowWithCourse::SetUp();
        // Must be set before a test presses OK, since the tests read this same path back to see
        // what was kept.
        app.bandSettingsPath = File("conditions.txt");
    }
    // The default is the main menu's item; "Conditions2" is the popup's. GoogleTest's ASSERT
    // macros need a void function, so a missing dialog is only recorded here and null is returned
    // to the caller.
    forms::TConditionsForm* OpenConditions(const char* item = "Conditions1")
    {
        form->Menus().MenuItem(item)->trigger();
        forms::TConditionsForm* dialog = form->Band().Form();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
        return dialog;
    }
    // A wrong name records a failure and returns null, which callers dereference at once, so the
    // name is printed to identify the control before a crash.
    template <typename T> T* Control(const QWidget* dialog, const char* name) const
    {
        T* control = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

TEST_F(ConditionsWiringTest, OkPutsTheConditionsInForceAndKeepsThemCancelDropsThem)
{
    forms::TConditionsForm* dialog = OpenConditions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Conditions");
    Control<QCheckBox>(dialog, "NoiseCheckBox")->setChecked(true);
    Control<QDoubleSpinBox>(dialog, "SnrSpinBox")->setValue(12.0);
    // An S unit is 6 dB, so 12 dB below S9 is 9 - 12 / 6 = S7.0. The label follows the spin box
    // before OK is pressed.
    EXPECT_EQ(dialog->SUnitsLabel()->text(), "The noise reads S7.0 under a signal of S9.");
    Control<QSpinBox>(dialog, "BandwidthSpinBox")->setValue(800);
    Control<QSpinBox>(dialog, "FadingDepthSpinBox")->setValue(20);
    Control<QComboBox>(dialog, "FadingSpeedComboBox")->setCurrentIndex(1);
    Control<QSpinBox>(dialog, "StationsSpinBox")->setValue(2);
    Control<QSpinBox>(dialog, "CrashRateSpinBox")->setValue(30);
    Control<QSpinBox>(dialog, "JitterSpinBox")->setValue(10);
    Control<QDoubleSpinBox>(dialog, "DashRatioSpinBox")->setValue(3.5);
    Control<QPushButton>(dialog, "OKBitBtn")->click();
    EXPECT_FALSE(dialog->isVisible());

    const conditions::Conditions& c = app.bandSettings.conditions;
    EXPECT_TRUE(c.noiseOn);
    EXPECT_EQ(c.snrDb, 12.0);
    EXPECT_EQ(c.bandwidthHz, 800.0);
    EXPECT_EQ(c.fadingDepthDb, 20.0);
    EXPECT_EQ(c.fadingSpeed, conditions::FadingSpeed::Fast);
    EXPECT_EQ(c.stations, 2);
    EXPECT_EQ(c.crashesPerMinute, 30.0);
    // The fist is the engine's.
    EXPECT_DOUBLE_EQ(app.codeAttributes.FistJitter, 0.10);
    // The dash ratio passes through unscaled, while the jitter box holds a percentage: 10 there
    // becomes 0.10 in the engine.
    EXPECT_DOUBLE_EQ(app.codeAttributes.FistDashRatio, 3.5);
    // Kept for the next start.
    const conditions::BandSettingsRead kept = conditions::ReadBandSettings(app.bandSettingsPath);
    EXPECT_EQ(kept.error, "");
    // Comparing the whole struct also catches a field that is lost in the file but has no check of
    // its own above.
    EXPECT_EQ(kept.settings, app.bandSettings);

    // Opened again from the popup menu it shows them; Cancel changes nothing.
    dialog = OpenConditions("Conditions2");
    EXPECT_TRUE(Control<QCheckBox>(dialog, "NoiseCheckBox")->isChecked());
    EXPECT_EQ(Control<QSpinBox>(dialog, "StationsSpinBox")->value(), 2);
    // Gives Cancel a real change to drop: 0 in the dialog against 2 in force and in the file.
    Control<QSpinBox>(dialog, "StationsSpinBox")->setValue(0);
    Control<QPushButton>(dialog, "CancelBitBtn")->click();
    EXPECT_EQ(app.bandSettings.conditions.stations, 2);
    EXPECT_EQ(conditions::ReadBandSettings(app.bandSettingsPath).settings.conditions.stations, 2);
}

TEST_F(ConditionsWiringTest, TheStandardTimingOfCodeAttributesIsKeptWithTheConditions)
{
    form->Menus().MenuItem("Codeattributes1")->trigger();
    forms::TCodeAttrForm* attributes = form->Dialogs().CodeAttrForm();
    ASSERT_NE(attributes, nullptr);
    // click() toggles, so this relies on the box starting unchecked.
    attributes->StandardTimingCheckBox()->click();
    Control<QPushButton>(attributes, "OKBitBtn")->click();
    EXPECT_TRUE(app.codeAttributes.StandardTiming);
    // The flag is held both in the engine's attributes and in the band settings that go to the
    // file, and the two have to agree.
    EXPECT_TRUE(app.bandSettings.standardTiming);
    EXPECT_TRUE(conditions::ReadBandSettings(app.bandSettingsPath).settings.standardTiming);
    // The Conditions dialog's OK keeps it: the dialog has no box for it.
    forms::TConditionsForm* dialog = OpenConditions();
    Control<QSpinBox>(dialog, "HumSpinBox")->setValue(5);
    Control<QPushButton>(dialog, "OKBitBtn")->click();
    EXPECT_TRUE(app.codeAttributes.StandardTiming);
    EXPECT_TRUE(conditions::ReadBandSettings(app.bandSettingsPath).settings.standardTiming);
}

TEST_F(ConditionsWiringTest, TestSoundsAFewSecondsWithTheDialogsValuesAndChangesNothing)
{
    // At 20 wpm the CQ call is longer than the test's few seconds.
    app.codeAttributes.CodeSpeed = 20;
    app.codeAttributes.CharSpeed = 20;
    engine::Update_Code_Attributes(app.codeAttributes, 20, 20);
    // A copy, taken after the speed is set up, so that the comparison below sees only what Test
    // itself changed.
    const engine::CodeAttributes before = app.codeAttributes;
    forms::TConditionsForm* dialog = OpenConditions();
    Control<QSpinBox>(dialog, "JitterSpinBox")->setValue(20);
    Control<QPushButton>(dialog, "TestBitBtn")->click();
    const std::vector<platform::KeyingEvent>& events = services.toneOutput.Events();
    // Also guards the front() and back() calls and the mark lengths below against an empty list.
    ASSERT_GT(events.size(), 10u);
    EXPECT_LE(events.back().atSeconds - events.front().atSeconds, 5.0);
    EXPECT_FALSE(events.back().on) << "the test ends after a whole element";
    // The jitter was heard: the dots are not all alike.
    std::vector<double> marks;
    // A mark lasts from a key-down event to the event after it; stopping one short of the end
    // keeps i + 1 in range.
    for (std::size_t i = 0; i + 1 < events.size(); ++i)
        if (events[i].on)
            marks.push_back(events[i + 1].atSeconds - events[i].atSeconds);
    EXPECT_GT(*std::max_element(marks.begin(), marks.end()) - *std::min_element(marks.begin(), marks.end()),
              0.2 * 0.051 * 3);
    EXPECT_EQ(app.codeAttributes, before);
    // Nothing was applied, so the settings in force still equal a default-constructed
    // BandSettings, although the dialog's jitter stands at 20.
    EXPECT_EQ(app.bandSettings, conditions::BandSettings{});
    EXPECT_TRUE(dialog->isVisible());
    // The test call is heard through the dialog's band even with every condition of the band in force
    // off; afterwards nothing passes through it.
    services.toneOutput.Clear();
    Control<QSpinBox>(dialog, "StationsSpinBox")->setValue(1);
    Control<QPushButton>(dialog, "TestBitBtn")->click();
    EXPECT_EQ(services.toneOutput.StagedPlays(), 1);
    EXPECT_FALSE(services.toneOutput.Staged());
}

TEST_F(ConditionsWiringTest, TranslateTextSoundsThroughTheBandAndPreviewsOnlyWhenChosen)
{
    form->Memo1()->setPlainText(QStringLiteral("PARIS"));
    const auto sendText = [this] {
        services.toneOutput.Clear();
        form->Menus().MenuItem("Text1")->trigger();
        QApplication::processEvents();
    };
    sendText();
    EXPECT_EQ(services.toneOutput.StagedPlays(), 0) << "every condition is off";

    conditions::BandSettings noisy;
    noisy.conditions.noiseOn = true;
    form->Band().Apply(noisy);
    // Noise is in force, but onPreviewsAndKeys is still false, so outside a sending the output is
    // not staged.
    EXPECT_FALSE(services.toneOutput.Staged()) << "previews and keys stay clean";
    sendText();
    // Without this the next check could pass as 0 == 0 when nothing sounded.
    EXPECT_GT(services.toneOutput.Plays(), 0);
    EXPECT_EQ(services.toneOutput.StagedPlays(), services.toneOutput.Plays());
    EXPECT_FALSE(services.toneOutput.Staged()) << "after the sending, the previews' own choice";

    noisy.onPreviewsAndKeys = true;
    form->Band().Apply(noisy);
    EXPECT_TRUE(services.toneOutput.Staged());
    sendText();
    // The end of a sending restores the previews' choice rather than simply switching the band
    // off: here it stays staged, where above it went back to unstaged.
    EXPECT_TRUE(services.toneOutput.Staged());
}

TEST_F(ConditionsWiringTest, TestDuringASendingOnlyBeeps)
{
    forms::TConditionsForm* dialog = OpenConditions();
    form->Memo1()->setPlainText(QStringLiteral("PARIS PARIS"));
    // Stays -1 if the scheduled press never runs, so the check for 0 fails instead of passing
    // unnoticed.
    int playsDuringTest = -1;
    int beepsBefore = services.beeper.Beeps();
    // Half a second into the sending the dialog's Test is pressed.
    services.eventPump.At(services.clock.NowSeconds() + 0.5, [&] {
        // Counted inside the callback, because the sending may already have added plays of its own
        // by then.
        const int plays = services.toneOutput.Plays();
        Control<QPushButton>(dialog, "TestBitBtn")->click();
        playsDuringTest = services.toneOutput.Plays() - plays;
    });
    form->Menus().MenuItem("Text1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(playsDuringTest, 0) << "nothing sounds into the sending";
    EXPECT_EQ(services.beeper.Beeps(), beepsBefore + 1);
}

} // namespace
