// The Sending Exercise window: keys of the keyboard and buttons of the mouse key the sidetone through the
// keyer, the letters show as they end, Finish scores and measures the keying and puts it into the
// history, and a missing device says so without stopping the window.

#include "forms/SendingForm.h"
#include "MainWindowWithCourse.h"
#include "Mnemonics.h"
#include "forms/FistHistogram.h"
#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "platform/core/WavFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "practice/History.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace {

constexpr unsigned kLeftCtrl = 0xffe3;
constexpr unsigned kRightCtrl = 0xffe4;

class SendingFormTest : public ::testing::Test
{
protected:
    SendingFormTest()
    {
        EXPECT_EQ(app.course.Open({Path("koch-lesson.txt"), Path("history.txt")}), "");
        form.SetShownText({"CK"});
    }

    std::string Path(const char* name) const { return folder.filePath(QLatin1String(name)).toStdString(); }

    // A key of the keyboard, pressed or let go at the clock's next 0.1 s unit, as X reports it.
    void Key(int unit, unsigned nativeKey, bool press, int qtKey = Qt::Key_Control)
    {
        RunTo(unit);
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey,
                        press ? Qt::ControlModifier : Qt::NoModifier, 37, nativeKey, 0);
        QApplication::sendEvent(form.KeyPad(), &event);
    }
    void Mouse(double unit, Qt::MouseButton button, bool press)
    {
        RunTo(unit);
        if (press)
            QTest::mousePress(form.KeyPad(), button);
        else
            QTest::mouseRelease(form.KeyPad(), button);
    }
    // Moves the clock in steps of a millisecond, as the window's timer would wake it.
    void RunTo(double unit)
    {
        const double until = start + unit * 0.1;
        while (services.clock.NowSeconds() + 0.001 <= until) {
            services.clock.Advance(0.001);
            form.Advance();
        }
        services.clock.AdvanceTo(until);
    }
    std::string Decoded() const { return form.DecodedMemo()->toPlainText().toStdString(); }

    QTemporaryDir folder;
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TSendingForm form{app,
                             [] {
                                 return std::vector<std::string>{"", "CQ DE K1ABC", "  "};
                             },
                             [](int) {}};
    double start = services.clock.NowSeconds();
};

TEST_F(SendingFormTest, PaddlesOnLeftAndRightCtrlKeyAndScoreTheText)
{
    forms::SendingPracticeSettings settings;
    settings.Input = forms::KeyInputKind::Keyboard;
    settings.Keyer = {keying::KeyerMode::IambicA, 12};
    form.SetSettings(settings);
    form.StartBitBtnClick();
    ASSERT_TRUE(form.Keying());
    // C: a squeeze from the dash, let go in its last dot; K: a dash held with a dot tapped in it.
    Key(0, kRightCtrl, true);
    Key(1, kLeftCtrl, true);
    EXPECT_EQ(Decoded(), "");
    Key(11, kLeftCtrl, false);
    Key(11, kRightCtrl, false);
    RunTo(14);
    EXPECT_EQ(Decoded(), "C"); // shown as soon as its character gap is over
    Key(20, kRightCtrl, true);
    Key(21, kLeftCtrl, true);
    Key(22, kLeftCtrl, false);
    Key(27, kRightCtrl, false);
    RunTo(40);
    EXPECT_EQ(Decoded(), "C K ");

    // The sidetone: seven marks, the first at the first press.
    const std::vector<platform::KeyingEvent>& tone = services.toneOutput.Events();
    ASSERT_EQ(tone.size(), 14u);
    EXPECT_TRUE(tone[0].on);
    EXPECT_EQ(tone[0].frequencyHz, settings.SidetoneHz);
    EXPECT_NEAR(tone[0].atSeconds, start, 1e-9);
    EXPECT_NEAR(tone[13].atSeconds, start + 2.9, 1e-9);
    EXPECT_EQ(services.toneOutput.Modes().front(), platform::LatencyMode::Interactive);

    form.FinishBitBtnClick();
    EXPECT_FALSE(form.Keying());
    EXPECT_EQ(services.toneOutput.Modes().back(), platform::LatencyMode::Relaxed);
    EXPECT_TRUE(form.AccuracyLabel()->text().startsWith(QStringLiteral("100.0 %")))
        << form.AccuracyLabel()->text().toStdString();
    EXPECT_TRUE(form.FistLabel()->text().contains(QStringLiteral("12.0 wpm")))
        << form.FistLabel()->text().toStdString();
    int marks = 0;
    for (const int bar : form.Histogram()->MarkBars())
        marks += bar;
    EXPECT_EQ(marks, 7);
    EXPECT_EQ(form.WorstLabel()->text(), QString()); // the keyer's elements are the model's

    const practice::HistoryReadResult history = practice::ReadHistory(Path("history.txt"));
    ASSERT_EQ(history.Records.size(), 1u);
    EXPECT_TRUE(history.Records[0].Sending);
    EXPECT_EQ(history.Records[0].Correct, 2);
    EXPECT_EQ(history.Records[0].CodeSpeed, 12);

    // The sidetone saved: the same seven marks.
    services.fileDialogs.Choose(Path("sending.wav"));
    form.SaveSidetoneBitBtnClick();
    const platform::WavReadResult wav = platform::ReadWav(Path("sending.wav"));
    ASSERT_TRUE(wav.audio) << wav.error;
    EXPECT_EQ(platform::FindMarks(wav.audio->samples, wav.audio->sampleRateHz).size(), 7u);
}

TEST_F(SendingFormTest, TheMouseKeysAStraightKeyAndOtherKeysAreLeftAlone)
{
    forms::SendingPracticeSettings settings;
    settings.Input = forms::KeyInputKind::Mouse;
    settings.Keyer = {keying::KeyerMode::StraightKey, 12};
    form.SetSettings(settings);
    form.StartBitBtnClick();
    Key(0, kLeftCtrl, true); // not the chosen input
    Key(1, kLeftCtrl, false);
    // N: a dash half a dot long, a gap half a dot short and a dot, with either button.
    Mouse(2, Qt::LeftButton, true);
    Mouse(5.5, Qt::LeftButton, false);
    Mouse(6, Qt::RightButton, true);
    Mouse(7, Qt::RightButton, false);
    RunTo(10); // past the character gap, short of a word gap
    EXPECT_EQ(Decoded(), "N");
    ASSERT_EQ(services.toneOutput.Events().size(), 4u);
    EXPECT_NEAR(services.toneOutput.Events()[0].atSeconds, start + 0.2, 1e-9);
    form.FinishBitBtnClick();
    // Marks and gap add up to five dots of a tenth of a second; the dash and the gap are each half a dot off.
    EXPECT_EQ(form.WorstLabel()->text(),
              QStringLiteral("Keyed furthest from the model: N (0.33 dots off, 1×)"));
}

TEST_F(SendingFormTest, AChosenKeyReplacesTheDefault)
{
    form.findChild<QPushButton*>(QStringLiteral("LeftKeyBitBtn"))->click();
    Key(0, 0x61, true, Qt::Key_A);
    EXPECT_EQ(form.Settings().LeftKey, (forms::KeyboardKey{Qt::Key_A, 0x61}));
    EXPECT_TRUE(
        form.findChild<QPushButton*>(QStringLiteral("LeftKeyBitBtn"))->text().endsWith(QStringLiteral("A")));
    EXPECT_EQ(form.Settings().RightKey, (forms::KeyboardKey{Qt::Key_Control, kRightCtrl}));
}

TEST_F(SendingFormTest, AMissingDeviceIsSaidAndTheWindowGoesOn)
{
    forms::SendingPracticeSettings settings;
    settings.Input = forms::KeyInputKind::Serial;
    settings.SerialPort = Path("ttyNone");
    form.SetSettings(settings);
    form.StartBitBtnClick();
    EXPECT_EQ(form.StatusLabel()->text().toStdString(),
              "The serial port " + Path("ttyNone") + " cannot be opened: No such file or directory.");
    EXPECT_TRUE(form.Keying());
    form.FinishBitBtnClick();
    EXPECT_EQ(form.AccuracyLabel()->text(), QStringLiteral("Nothing was keyed."));
    EXPECT_TRUE(practice::ReadHistory(Path("history.txt")).Records.empty());

    // MIDI: this machine may or may not have the sequencer; either way the window says where it stands.
    settings.Input = forms::KeyInputKind::Midi;
    form.SetSettings(settings);
    form.StartBitBtnClick();
    EXPECT_FALSE(form.StatusLabel()->text().isEmpty());
    EXPECT_TRUE(form.Keying());
    form.FinishBitBtnClick();
}

// A MIDI input that a test plays notes into: a pipe stands for the sequencer's descriptor.
class FakeMidi final : public platform::MidiKeyInput
{
public:
    FakeMidi() { EXPECT_EQ(::pipe(m_pipe), 0); }
    ~FakeMidi() override
    {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    int Descriptor() const override { return m_pipe[0]; }
    int ConnectedPorts() const override { return 2; }
    std::vector<platform::MidiNote> ReadNotes() override
    {
        char byte = 0;
        EXPECT_EQ(::read(m_pipe[0], &byte, 1), 1);
        return std::exchange(m_pending, {});
    }
    void Play(platform::MidiNote note)
    {
        m_pending.push_back(note);
        EXPECT_EQ(::write(m_pipe[1], "n", 1), 1);
    }

private:
    int m_pipe[2] = {-1, -1};
    std::vector<platform::MidiNote> m_pending;
};

TEST_F(SendingFormTest, MidiNotesKeyThePaddlesTheyAreChosenFor)
{
    FakeMidi* midi = nullptr;
    forms::SendingDevices devices;
    devices.openMidi = [&midi](const platform::Clock&) {
        auto input = std::make_unique<FakeMidi>();
        midi = input.get();
        return platform::MidiOpenResult{std::move(input), {}};
    };
    forms::TSendingForm midiForm{app, [] { return std::vector<std::string>{}; }, [](int) {}, nullptr,
                                 devices};
    forms::SendingPracticeSettings settings;
    settings.Input = forms::KeyInputKind::Midi;
    settings.Keyer = {keying::KeyerMode::IambicB, 12};
    settings.MidiNotes = {70, 72};
    midiForm.SetShownText({"A"});
    midiForm.SetSettings(settings);
    midiForm.StartBitBtnClick();
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midiForm.StatusLabel()->text(),
              QStringLiteral("MIDI: listening as \"Vantrel key\", connected to 2 port(s)."));
    // A: the dot note, then the dash note tapped during the dot; a note of no paddle changes nothing.
    const double t = services.clock.NowSeconds();
    auto play = [&](int note, bool on, double unit) {
        services.clock.AdvanceTo(t + unit * 0.1);
        midiForm.Advance();
        midi->Play({note, on, t + unit * 0.1});
        QApplication::processEvents();
    };
    play(60, true, 0);
    play(70, true, 0);
    play(70, false, 0.5);
    play(72, true, 0.6);
    play(72, false, 0.8);
    for (int ms = 0; ms < 1000; ++ms) {
        services.clock.Advance(0.001);
        midiForm.Advance();
    }
    midiForm.FinishBitBtnClick();
    ASSERT_TRUE(midiForm.LastResult());
    EXPECT_EQ(midiForm.LastResult()->Decoded, "A ");
    EXPECT_EQ(services.toneOutput.Events().size(), 4u);
}

TEST_F(SendingFormTest, EscFinishesTheSendingAndF1OpensItsHelp)
{
    int topic = 0;
    forms::TSendingForm shown{app, [] { return std::vector<std::string>{}; }, [&topic](int t) { topic = t; }};
    shown.SetShownText({"E"});
    shown.Open();
    shown.activateWindow();
    QApplication::processEvents();
    QTest::keyClick(&shown, Qt::Key_F1);
    EXPECT_EQ(topic, forms::TSendingForm::kHelpContext);
    shown.StartBitBtnClick();
    shown.ContactChanged({platform::KeyContact::Left, true, services.clock.NowSeconds()});
    services.clock.Advance(0.05);
    QTest::keyClick(&shown, Qt::Key_Escape);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_FALSE(shown.Keying());
    ASSERT_TRUE(shown.LastResult());
    EXPECT_EQ(shown.LastResult()->Decoded, "E");
    EXPECT_FALSE(services.toneOutput.Events().back().on); // the tone let go with the key
}

TEST_F(SendingFormTest, TheSettingsOfAStartAreThereAtTheNextOpening)
{
    forms::SendingPracticeSettings settings;
    settings.Input = forms::KeyInputKind::Mouse;
    settings.Keyer = {keying::KeyerMode::Ultimatic, 31, 55, true, false, true};
    form.SetSettings(settings);
    form.StartBitBtnClick();
    form.FinishBitBtnClick();
    forms::TSendingForm next{app, [] { return std::vector<std::string>{}; }, [](int) {}};
    EXPECT_TRUE(next.Settings() == settings);
    EXPECT_EQ(next.StatusLabel()->text(), QString());

    std::ofstream(Path("sending-practice.txt")) << "wpm=20\r\nkeyer=9\r\n";
    forms::TSendingForm damaged{app, [] { return std::vector<std::string>{}; }, [](int) {}};
    EXPECT_TRUE(damaged.StatusLabel()->text().endsWith(
        QStringLiteral("Line 2 (\"keyer=9\") is not understood: it and the lines after it are left out.")))
        << damaged.StatusLabel()->text().toStdString();
}

TEST_F(SendingFormTest, WordsCallsAndQsoLinesAreShownInCapitals)
{
    auto* source = form.findChild<QComboBox*>(QStringLiteral("SourceComboBox"));
    ASSERT_NE(source, nullptr);
    for (const int index : {0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        source->setCurrentIndex(index);
        form.NewTextBitBtnClick();
        ASSERT_FALSE(form.ShownLines().empty());
        EXPECT_LE(form.ShownLines().size(), 2u);
        for (const std::string& line : form.ShownLines()) {
            EXPECT_FALSE(line.empty());
            EXPECT_EQ(line.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << line;
        }
    }
}

TEST_F(SendingFormTest, EachMnemonicIsItsOwn)
{
    const forms_test::Mnemonics mnemonics = forms_test::MnemonicsOf(form);
    EXPECT_EQ(mnemonics.Clashes, std::vector<QString>{});
    EXPECT_GT(mnemonics.Owners.size(), 10u);
}

TEST_F(SendingFormTest, TheCodeWindowsTextIsShownWithoutItsEmptyLines)
{
    auto* source = form.findChild<QComboBox*>(QStringLiteral("SourceComboBox"));
    ASSERT_NE(source, nullptr);
    source->setCurrentIndex(4);
    form.NewTextBitBtnClick();
    EXPECT_EQ(form.ShownLines(), std::vector<std::string>{"CQ DE K1ABC"});
    EXPECT_EQ(form.ShownTextLabel()->text(), QStringLiteral("CQ DE K1ABC"));
    source->setCurrentIndex(5);
    form.NewTextBitBtnClick();
    EXPECT_EQ(form.StatusLabel()->text(), QStringLiteral("Type the line to key first."));
    EXPECT_EQ(form.ShownLines(), std::vector<std::string>{"CQ DE K1ABC"});
}

} // namespace

namespace {

using SendingWiring = testing_support::MainWindowWithCourse;

// Both menus' items open the one window, on the code window's text when that is the source, and its
// settings file sits beside the Koch lesson's.
TEST_F(SendingWiring, TheMenuItemsOpenTheWindowOnTheCodeWindowsText)
{
    form->Memo1()->setPlainText(QStringLiteral("cq de vntl"));
    form->Menus().MenuItem("SendingExercise1")->trigger();
    forms::TSendingForm* exercise = form->SendingForm();
    ASSERT_NE(exercise, nullptr);
    EXPECT_TRUE(exercise->isVisible());
    exercise->findChild<QComboBox*>(QStringLiteral("SourceComboBox"))->setCurrentIndex(4);
    exercise->NewTextBitBtnClick();
    EXPECT_EQ(exercise->ShownLines(), std::vector<std::string>{"CQ DE VNTL"});
    exercise->close();
    form->Menus().MenuItem("SendingExercise2")->trigger();
    EXPECT_EQ(form->SendingForm(), exercise);
    EXPECT_TRUE(exercise->isVisible());
    // The settings and the history go into the user's folders, made for them on a first run.
    exercise->StartBitBtnClick();
    const double t = services.clock.NowSeconds();
    exercise->ContactChanged({platform::KeyContact::Left, true, t});
    exercise->ContactChanged({platform::KeyContact::Left, false, t + 0.01});
    services.clock.AdvanceTo(t + 1);
    exercise->FinishBitBtnClick();
    EXPECT_EQ(exercise->StatusLabel()->text(), QString());
    EXPECT_TRUE(std::filesystem::exists(File("config/sending-practice.txt")));
    const practice::HistoryReadResult history = practice::ReadHistory(File("data/history.txt"));
    ASSERT_EQ(history.Records.size(), 1u);
    EXPECT_TRUE(history.Records[0].Sending);
}

} // namespace
