/*
 * Runs an exercise in which the learner keys a shown text and has it decoded and scored.
 * NewTextBitBtnClick fills m_shown from the chosen source; StartBitBtnClick builds m_session over
 * it and then opens the input. Keyboard, mouse, MIDI and serial changes meet in ContactChanged,
 * which feeds the session, shows newly decoded text and sets the timer for the session's next
 * deadline, where Advance carries on. FinishBitBtnClick stops timer and input, shows the score and
 * may add it to the history. The session is worked on the window's thread, so serial changes are
 * queued to it.
 */
#include "forms/SendingForm.h"

#include "codepage/Cp1252.h"
#include "documents/TextFile.h"
#include "forms/AppContext.h"
#include "forms/FistHistogram.h"
#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"
#include "generation/Generator.h"
#include "keying/SidetoneRecording.h"
#include "platform/core/WavFile.h"
#include "practice/Course.h"
#include "practice/History.h"
#include "practice/KochCourse.h"
#include "sources/PracticePage.h"
#include "sources/QsoGenerator.h"
#include "sources/WordLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <limits>

namespace forms {

namespace {

static_assert(kQtControlKey == Qt::Key_Control, "the settings' default keys are the Control keys");

// The text sources, in the order of the window's list.
enum TextSource
{
    // The values are the list's indexes, starting at 0, and are compared with currentIndex
    // directly. A new source needs the same place in BuildWindow's list and a case in both
    // NewTextBitBtnClick and AddToHistory, whose default names the record "Own line".
    KochGroups,
    Words,
    Callsigns,
    QsoLines,
    CodeWindowText,
    OwnLine,
};

// How many groups of the current selection a fresh text holds: two lines of the page's ten.
constexpr std::size_t kShownGroups = 20;
// The most lines of the code window's text that are shown.
constexpr std::size_t kMostShownLines = 6;

// A first run may have none of the user's folders yet; a write that still fails says why.
void MakeFolderOf(const std::string& path)
{
    // The error is dropped on purpose: if the folder could not be made, the write that follows
    // reports its own failure.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}

// Letters in capitals, as the learner reads a text to key (both cases sound alike).
std::vector<std::string> Capitals(std::vector<std::string> lines)
{
    // Only a to z are changed: 'q' is 113, and 113 - 97 + 65 gives 81, 'Q'. Bytes outside that
    // range, accented letters among them, stay as they are. The lines are taken by value, so the
    // caller's own are untouched.
    for (std::string& line : lines)
        for (char& c : line)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return lines;
}

// Both Control keys share one Qt key code, so the native code is looked at first to name the side.
// Other keys are named by Qt from the Qt code.
QString KeyName(const KeyboardKey& key)
{
    if (key.NativeKey == 0xffe3)
        return QObject::tr("Left Ctrl");
    if (key.NativeKey == 0xffe4)
        return QObject::tr("Right Ctrl");
    return QKeySequence(key.QtKey).toString(QKeySequence::NativeText);
}

QString DotsText(const keying::Spread& s)
{
    if (s.Count == 0)
        return QObject::tr("none");
    return QObject::tr("%1 ± %2").arg(s.MeanDots, 0, 'f', 2).arg(s.DeviationDots, 0, 'f', 2);
}

// Turns an index of a line box into a line: 0 none, 1 CTS, 2 DSR, 3 DCD. The clamp makes -1, a box
// with no selection, come out as None. ShowControls goes the other way by casting the enum, so
// box, table and enum must keep one order.
platform::ModemLine LineAt(int index)
{
    constexpr platform::ModemLine kLines[] = {platform::ModemLine::None, platform::ModemLine::Cts,
                                              platform::ModemLine::Dsr, platform::ModemLine::Dcd};
    return kLines[std::clamp(index, 0, 3)];
}

// The keys and mouse of the window: they reach the session through the same door as a device's changes.
class KeyPadWidget final : public QLabel
{
public:
    KeyPadWidget(TSendingForm& form, QWidget* parent) : QLabel(parent), m_form(form)
    {
        setObjectName(QStringLiteral("KeyPad"));
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        setMinimumHeight(56);
        // Without this the label would not paint its background, and the colour set below would
        // not be seen.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(255, 255, 240));
        setPalette(p);
        setWordWrap(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!Button(event, true))
            QLabel::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!Button(event, false))
            QLabel::mouseReleaseEvent(event);
    }

private:
    // True when the button is a paddle of the mouse input.
    bool Button(QMouseEvent* event, bool closed)
    {
        // Buttons count only when the mouse is the chosen input; otherwise the event goes on to
        // QLabel. A taken event is accepted even when no sending is under way, and ContactChanged
        // then drops the change.
        const Qt::MouseButton button = event->button();
        if (m_form.Settings().Input != KeyInputKind::Mouse ||
            (button != Qt::LeftButton && button != Qt::RightButton))
            return false;
        event->accept();
        const platform::KeyContact contact =
            button == Qt::LeftButton ? platform::KeyContact::Left : platform::KeyContact::Right;
        // NaN says that the change carries no time of its own; ContactChanged puts in the clock's
        // reading.
        m_form.ContactChanged({contact, closed, std::numeric_limits<double>::quiet_NaN()});
        return true;
    }

    TSendingForm& m_form;
};

} // namespace

// The order matters: LoadSettings may report a problem in the status label, which BuildWindow must
// have made, and ShowControls then puts the loaded settings into the controls.
TSendingForm::TSendingForm(AppContext& app, std::function<std::vector<std::string>()> codeWindowText,
                           std::function<void(int)> showTopic, QWidget* parent, SendingDevices devices)
    : QDialog(parent), m_app(app), m_codeWindowText(std::move(codeWindowText)),
      m_showTopic(std::move(showTopic)), m_devices(std::move(devices))
{
    SetPracticeWindowLook(*this, "SendingForm", tr("Sending Exercise"));
    m_timer = new QTimer(this);
    // Single shot, because Schedule sets a new time after each step of the session.
    m_timer->setSingleShot(true);
    // Qt's default coarse timer may be off by about five per cent, too much for deadlines measured
    // in dots: at 20 wpm a dot lasts 60 ms.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TSendingForm::Advance);
    BuildWindow();
    LoadSettings();
    ShowControls();
    // Installed on the application, so key events are seen before the widget that has the focus
    // gets them. eventFilter narrows them down to this window.
    qApp->installEventFilter(this);
}

// The input is closed by hand because the notifier is a child of the window: left to Qt, it would
// be deleted only after the member m_midi, whose descriptor it watches.
TSendingForm::~TSendingForm()
{
    qApp->removeEventFilter(this);
    CloseInput();
}

// Makes the widgets and their connections but puts no settings into them; ShowControls does that.
// The signals are connected after the lists are filled, since filling an empty combo box changes
// its index and would call ReadControls too early.
void TSendingForm::BuildWindow()
{
    const QFont text = InterfaceFont(PointsForCharacterHeight(12), false);
    setFont(text);
    auto* layout = new QVBoxLayout(this);

    auto* sourceRow = new QHBoxLayout;
    auto* sourceLabel = new QLabel(tr("&Text:"), this);
    m_sourceBox = new QComboBox(this);
    m_sourceBox->setObjectName(QStringLiteral("SourceComboBox"));
    // The items must stand in the order of TextSource.
    m_sourceBox->addItems({tr("Groups of the selection (Koch lesson)"), tr("Words"), tr("Callsigns"),
                           tr("Lines of a QSO"), tr("The code window's text"), tr("A line of your own")});
    sourceLabel->setBuddy(m_sourceBox);
    m_ownLineEdit = new QLineEdit(this);
    m_ownLineEdit->setObjectName(QStringLiteral("OwnLineEdit"));
    m_ownLineEdit->setPlaceholderText(tr("CQ CQ DE ..."));
    auto* newText =
        MakePracticeButton(this, "NewTextBitBtn", tr("&New Text"), tr("Show a fresh text to key"));
    sourceRow->addWidget(sourceLabel);
    sourceRow->addWidget(m_sourceBox);
    sourceRow->addWidget(m_ownLineEdit, 1);
    sourceRow->addWidget(newText);
    layout->addLayout(sourceRow);

    m_shownLabel = new QLabel(this);
    m_shownLabel->setObjectName(QStringLiteral("ShownTextLabel"));
    m_shownLabel->setFont(InterfaceFont(PointsForCharacterHeight(18), true));
    m_shownLabel->setWordWrap(true);
    m_shownLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_shownLabel);

    auto* keyRow = new QHBoxLayout;
    m_inputBox = new QComboBox(this);
    m_inputBox->setObjectName(QStringLiteral("InputComboBox"));
    // The order must be that of KeyInputKind, since ShowControls and ReadControls cast between
    // index and enum.
    m_inputBox->addItems({tr("Keyboard"), tr("Mouse"), tr("MIDI"), tr("Serial port")});
    m_modeBox = new QComboBox(this);
    m_modeBox->setObjectName(QStringLiteral("KeyerComboBox"));
    // In the order of keying::KeyerMode, for the same cast.
    m_modeBox->addItems({tr("Straight key"), tr("Iambic A"), tr("Iambic B"), tr("Ultimatic")});
    m_speedSpin = new QSpinBox(this);
    m_speedSpin->setObjectName(QStringLiteral("SpeedSpinEdit"));
    // The spin box holds a value to its range: a setting of 60 wpm would be shown as 50, and the
    // next ReadControls would store 50. The weight below behaves likewise.
    m_speedSpin->setRange(5, 50);
    m_speedSpin->setSuffix(tr(" wpm"));
    m_weightSpin = new QSpinBox(this);
    m_weightSpin->setObjectName(QStringLiteral("WeightSpinEdit"));
    m_weightSpin->setRange(25, 75);
    m_weightSpin->setSuffix(tr(" %"));
    m_swapBox = new QCheckBox(tr("S&wap paddles"), this);
    m_swapBox->setObjectName(QStringLiteral("SwapCheckBox"));
    m_dotMemoryBox = new QCheckBox(tr("&Dot memory"), this);
    m_dotMemoryBox->setObjectName(QStringLiteral("DotMemoryCheckBox"));
    m_dotMemoryBox->setToolTip(tr("A dot paddle closed during a dash sends a dot next"));
    m_dashMemoryBox = new QCheckBox(tr("D&ash memory"), this);
    m_dashMemoryBox->setObjectName(QStringLiteral("DashMemoryCheckBox"));
    m_dashMemoryBox->setToolTip(tr("A dash paddle closed during a dot sends a dash next"));
    auto* inputLabel = new QLabel(tr("&Key:"), this);
    inputLabel->setBuddy(m_inputBox);
    keyRow->addWidget(inputLabel);
    keyRow->addWidget(m_inputBox);
    keyRow->addWidget(m_modeBox);
    auto* speedLabel = new QLabel(tr("S&peed:"), this);
    speedLabel->setBuddy(m_speedSpin);
    keyRow->addWidget(speedLabel);
    keyRow->addWidget(m_speedSpin);
    auto* weightLabel = new QLabel(tr("W&eight:"), this);
    weightLabel->setBuddy(m_weightSpin);
    keyRow->addWidget(weightLabel);
    keyRow->addWidget(m_weightSpin);
    keyRow->addWidget(m_swapBox);
    keyRow->addWidget(m_dotMemoryBox);
    keyRow->addWidget(m_dashMemoryBox);
    keyRow->addStretch();
    layout->addLayout(keyRow);

    auto* deviceRow = new QHBoxLayout;
    m_leftKeyButton =
        MakePracticeButton(this, "LeftKeyBitBtn", QString(), tr("Press, then press the key to use"));
    m_rightKeyButton =
        MakePracticeButton(this, "RightKeyBitBtn", QString(), tr("Press, then press the key to use"));
    m_leftNoteSpin = new QSpinBox(this);
    m_leftNoteSpin->setObjectName(QStringLiteral("LeftNoteSpinEdit"));
    // MIDI note numbers run from 0 to 127.
    m_leftNoteSpin->setRange(0, 127);
    m_leftNoteSpin->setPrefix(tr("dot note "));
    m_rightNoteSpin = new QSpinBox(this);
    m_rightNoteSpin->setObjectName(QStringLiteral("RightNoteSpinEdit"));
    m_rightNoteSpin->setRange(0, 127);
    m_rightNoteSpin->setPrefix(tr("dash note "));
    m_serialEdit = new QLineEdit(this);
    m_serialEdit->setObjectName(QStringLiteral("SerialPortEdit"));
    m_leftLineBox = new QComboBox(this);
    m_leftLineBox->setObjectName(QStringLiteral("LeftLineComboBox"));
    m_rightLineBox = new QComboBox(this);
    m_rightLineBox->setObjectName(QStringLiteral("RightLineComboBox"));
    // The order must match the table in LineAt.
    for (QComboBox* box : {m_leftLineBox, m_rightLineBox})
        box->addItems({tr("none"), QStringLiteral("CTS"), QStringLiteral("DSR"), QStringLiteral("DCD")});
    // The fields of all inputs share one row; ShowControls leaves visible only those of the chosen
    // input.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_leftKeyButton, m_rightKeyButton, m_leftNoteSpin, m_rightNoteSpin,
                                         m_serialEdit, m_leftLineBox, m_rightLineBox})
        deviceRow->addWidget(w);
    deviceRow->addStretch();
    layout->addLayout(deviceRow);

    m_keyPad = new KeyPadWidget(*this, this);
    layout->addWidget(m_keyPad);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_statusLabel->setWordWrap(true);
    layout->addWidget(m_statusLabel);

    m_decoded = new QPlainTextEdit(this);
    m_decoded->setObjectName(QStringLiteral("DecodedMemo"));
    m_decoded->setReadOnly(true);
    // Keeps clicks and the Tab key from moving the focus into the decoded text while the learner
    // is keying.
    m_decoded->setFocusPolicy(Qt::NoFocus);
    m_decoded->setFont(InterfaceFont(PointsForCharacterHeight(16), false));
    m_decoded->setMaximumHeight(90);
    layout->addWidget(m_decoded);

    auto* results = new QHBoxLayout;
    auto* figures = new QVBoxLayout;
    m_accuracyLabel = new QLabel(this);
    m_accuracyLabel->setObjectName(QStringLiteral("AccuracyLabel"));
    m_accuracyLabel->setFont(InterfaceFont(PointsForCharacterHeight(14), true));
    m_fistLabel = new QLabel(this);
    m_fistLabel->setObjectName(QStringLiteral("FistLabel"));
    m_worstLabel = new QLabel(this);
    m_worstLabel->setObjectName(QStringLiteral("WorstLabel"));
    m_worstLabel->setWordWrap(true);
    figures->addWidget(m_accuracyLabel);
    figures->addWidget(m_fistLabel);
    figures->addWidget(m_worstLabel);
    figures->addStretch();
    results->addLayout(figures);
    m_histogram = new FistHistogram(this);
    results->addWidget(m_histogram, 1);
    layout->addLayout(results, 1);

    auto* buttons = new QHBoxLayout;
    m_startButton = MakePracticeButton(this, "StartBitBtn", tr("&Start"), tr("Begin keying the text"), "ok");
    m_finishButton = MakePracticeButton(this, "FinishBitBtn", tr("&Finish"), tr("Score what was keyed"));
    m_saveButton = MakePracticeButton(this, "SaveSidetoneBitBtn", tr("Sa&ve Sidetone..."),
                                      tr("Save what was keyed as a WAV file"));
    auto* close = MakePracticeButton(this, "CloseBitBtn", tr("&Close"), tr("Close this window"));
    auto* help =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on the Sending Exercise"), "help");
    for (QPushButton* b : {m_startButton, m_finishButton, m_saveButton, close, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(newText, &QPushButton::clicked, this, &TSendingForm::NewTextBitBtnClick);
    connect(m_startButton, &QPushButton::clicked, this, &TSendingForm::StartBitBtnClick);
    connect(m_finishButton, &QPushButton::clicked, this, &TSendingForm::FinishBitBtnClick);
    connect(m_saveButton, &QPushButton::clicked, this, &TSendingForm::SaveSidetoneBitBtnClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, [this] { m_showTopic(kHelpContext); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, help, &QPushButton::click);
    // Only marks which paddle is waiting for a key. The next key pressed in the window is caught
    // by eventFilter, which stores it and has ShowControls restore the caption.
    connect(m_leftKeyButton, &QPushButton::clicked, this, [this] {
        m_capturing = platform::KeyContact::Left;
        m_leftKeyButton->setText(tr("Press a key..."));
    });
    connect(m_rightKeyButton, &QPushButton::clicked, this, [this] {
        m_capturing = platform::KeyContact::Right;
        m_rightKeyButton->setText(tr("Press a key..."));
    });
    // ReadControls comes first so that edits made in the other controls are kept; ShowControls
    // would otherwise write the old settings over them.
    connect(m_inputBox, &QComboBox::currentIndexChanged, this, [this] {
        ReadControls();
        ShowControls();
    });
}

// Brings the whole window in line with m_settings and with whether a sending is under way. To be
// called after either changes.
void TSendingForm::ShowControls()
{
    // Setting the index would otherwise call the handler connected in BuildWindow, and its
    // ReadControls would copy the stale values of the controls not yet set back into m_settings.
    const QSignalBlocker block(m_inputBox);
    m_inputBox->setCurrentIndex(static_cast<int>(m_settings.Input));
    m_modeBox->setCurrentIndex(static_cast<int>(m_settings.Keyer.Mode));
    // The spin box takes whole numbers only, so 22.6 wpm appears as 23.
    m_speedSpin->setValue(static_cast<int>(std::lround(m_settings.Keyer.WordsPerMinute)));
    m_weightSpin->setValue(m_settings.Keyer.WeightPercent);
    m_swapBox->setChecked(m_settings.Keyer.SwapPaddles);
    m_dotMemoryBox->setChecked(m_settings.Keyer.DotMemory);
    m_dashMemoryBox->setChecked(m_settings.Keyer.DashMemory);
    m_leftKeyButton->setText(tr("Dot key: %1").arg(KeyName(m_settings.LeftKey)));
    m_rightKeyButton->setText(tr("Dash key: %1").arg(KeyName(m_settings.RightKey)));
    m_leftNoteSpin->setValue(m_settings.MidiNotes.Left);
    m_rightNoteSpin->setValue(m_settings.MidiNotes.Right);
    m_serialEdit->setText(QString::fromStdString(m_settings.SerialPort));
    m_leftLineBox->setCurrentIndex(static_cast<int>(m_settings.SerialLines.Left));
    m_rightLineBox->setCurrentIndex(static_cast<int>(m_settings.SerialLines.Right));
    const KeyInputKind input = m_settings.Input;
    m_leftKeyButton->setVisible(input == KeyInputKind::Keyboard);
    m_rightKeyButton->setVisible(input == KeyInputKind::Keyboard);
    m_leftNoteSpin->setVisible(input == KeyInputKind::Midi);
    m_rightNoteSpin->setVisible(input == KeyInputKind::Midi);
    m_serialEdit->setVisible(input == KeyInputKind::Serial);
    m_leftLineBox->setVisible(input == KeyInputKind::Serial);
    m_rightLineBox->setVisible(input == KeyInputKind::Serial);
    QString hint;
    switch (input) {
    case KeyInputKind::Keyboard:
        hint = tr("Key with %1 (dot) and %2 (dash); a straight key is either.")
                   .arg(KeyName(m_settings.LeftKey), KeyName(m_settings.RightKey));
        break;
    case KeyInputKind::Mouse:
        hint =
            tr("Key here with the mouse: the left button is the dot, the right the dash; a straight key is "
               "either.");
        break;
    case KeyInputKind::Midi:
        hint = tr(
            "Key with the MIDI notes chosen; any MIDI device or program can play them to \"Vantrel key\".");
        break;
    case KeyInputKind::Serial:
        hint = tr("Key with the serial port's lines chosen; DTR and RTS are raised to feed the key.");
        break;
    }
    // Sets the label's text through its Qt property, which needs no knowledge of the KeyPadWidget
    // class.
    m_keyPad->setProperty("text", hint);
    const bool keying = Keying();
    m_startButton->setEnabled(!keying);
    m_finishButton->setEnabled(keying);
    // There is sidetone to save only after a finished sending that left key edges behind.
    m_saveButton->setEnabled(!keying && !m_lastEdges.empty());
    // Locked while keying because the choices are still used then: the MIDI handler reads the
    // notes as they come in, and AddToHistory takes the speed and the text source at the end.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_inputBox, m_modeBox, m_speedSpin, m_weightSpin, m_swapBox, m_dotMemoryBox, m_dashMemoryBox,
             m_leftKeyButton, m_rightKeyButton, m_leftNoteSpin, m_rightNoteSpin, m_serialEdit, m_leftLineBox,
             m_rightLineBox, m_sourceBox, m_ownLineEdit})
        w->setEnabled(!keying);
}

// The counterpart of ShowControls. The two paddle keys are not read here, as eventFilter writes
// them to m_settings directly, and the sidetone pitch has no control in the window.
void TSendingForm::ReadControls()
{
    m_settings.Input = static_cast<KeyInputKind>(m_inputBox->currentIndex());
    m_settings.Keyer.Mode = static_cast<keying::KeyerMode>(m_modeBox->currentIndex());
    m_settings.Keyer.WordsPerMinute = m_speedSpin->value();
    m_settings.Keyer.WeightPercent = m_weightSpin->value();
    m_settings.Keyer.SwapPaddles = m_swapBox->isChecked();
    m_settings.Keyer.DotMemory = m_dotMemoryBox->isChecked();
    m_settings.Keyer.DashMemory = m_dashMemoryBox->isChecked();
    m_settings.MidiNotes = {m_leftNoteSpin->value(), m_rightNoteSpin->value()};
    m_settings.SerialPort = m_serialEdit->text().toStdString();
    m_settings.SerialLines = {LineAt(m_leftLineBox->currentIndex()), LineAt(m_rightLineBox->currentIndex())};
}

void TSendingForm::SetSettings(const SendingPracticeSettings& settings)
{
    m_settings = settings;
    ShowControls();
}

// Places the settings beside the lesson file: "/a/b/lesson" gives "/a/b/" and the settings' file
// name. A lesson path without a slash gives an empty path, at which LoadSettings and SaveSettings
// do nothing.
std::string TSendingForm::SettingsPath() const
{
    const std::string& lesson = m_app.course.Files().LessonFile;
    const std::size_t slash = lesson.rfind('/');
    return slash == std::string::npos ? std::string() : lesson.substr(0, slash + 1) + kSettingsFileName;
}

void TSendingForm::LoadSettings()
{
    const std::string path = SettingsPath();
    if (path.empty())
        return;
    const documents::ReadResult read = documents::ReadTextFile(path, 100, 1000);
    // A missing file is the normal first run and passes in silence with the settings unchanged. A
    // file that exists but cannot be opened goes on to the error test.
    if (!read.opened && !std::filesystem::exists(path))
        return; // none kept yet
    if (!read.error.empty()) {
        Tell(QString::fromStdString(codepage::Cp1252ToUtf8(read.error)));
        return;
    }
    // What the parser returns is taken over even when it also names a problem; the problem is then
    // shown with the file's path.
    const SendingSettingsRead parsed = ParseSendingSettings(read.lines);
    m_settings = parsed.Settings;
    if (!parsed.Problem.empty())
        Tell(QString::fromStdString(
            codepage::Cp1252ToUtf8(codepage::PathForMessage(path) + ": " + parsed.Problem)));
}

// A failed write is only reported, so StartBitBtnClick goes on with the settings in memory.
void TSendingForm::SaveSettings()
{
    const std::string path = SettingsPath();
    if (path.empty())
        return;
    MakeFolderOf(path);
    const documents::WriteResult written = documents::WriteTextFile(path, FormatSendingSettings(m_settings));
    if (!written.ok)
        Tell(QString::fromStdString(codepage::Cp1252ToUtf8(written.error)));
}

void TSendingForm::Open()
{
    // A text is made only when there is none, so reopening the window keeps the text shown before.
    if (m_shown.empty())
        NewTextBitBtnClick();
    ShowPracticeWindow(*this);
}

// Keeps the text twice: the bytes in m_shown, which the session is built from, and a converted
// form for the label.
void TSendingForm::SetShownText(const std::vector<std::string>& lines)
{
    m_shown = lines;
    QStringList shown;
    for (const std::string& line : lines)
        shown << QString::fromStdString(codepage::Cp1252ToUtf8(line));
    m_shownLabel->setText(shown.join(QLatin1Char('\n')));
}

// Gathers lines from the chosen source and shows them in capitals. A source that fails says why
// and returns before SetShownText, so the text shown before stays in place.
void TSendingForm::NewTextBitBtnClick()
{
    std::vector<std::string> lines;
    switch (m_sourceBox->currentIndex()) {
    case KochGroups: {
        const generation::GenerationResult page = generation::GeneratePracticeText(
            m_app.characterSelection, "", generation::SeedFromTimeOfDay(generation::LocalTimeOfDay()));
        if (!page.Generated) {
            Tell(QString::fromStdString(codepage::Cp1252ToUtf8(page.Message)));
            return;
        }
        // The page's first groups, ten to a line.
        std::vector<std::string> groups;
        for (const std::string& line : page.Lines) {
            std::size_t from = 0;
            while (from < line.size() && groups.size() < kShownGroups) {
                // The last group has no space after it: find then gives npos, and min brings that
                // down to the line's length. "KM RS" gives "KM" from 0 to 2 and "RS" from 3 to 5,
                // and from = 6 ends the loop. Two spaces in a row give an empty piece, which is
                // skipped.
                const std::size_t end = std::min(line.find(' ', from), line.size());
                if (end > from)
                    groups.push_back(line.substr(from, end - from));
                from = end + 1;
            }
        }
        // A new line is begun at each multiple of the groups per line: at ten to a line, group 0
        // opens the first line and group 10 the second. Other groups get a space in front.
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g % generation::kGroupsPerLine == 0)
                lines.emplace_back();
            else
                lines.back() += ' ';
            lines.back() += groups[g];
        }
        break;
    }
    case Words:
    case Callsigns: {
        // Two lines of words or calls, of the Koch lesson's characters while one is practised.
        std::vector<std::string> words = sources::CommonWords();
        // The abbreviations are appended to a local copy of the common words. The request holds
        // only a pointer to that copy, so it has to live until MakePage has returned.
        const std::vector<std::string>& abbreviations = sources::CwAbbreviations();
        words.insert(words.end(), abbreviations.begin(), abbreviations.end());
        sources::PageRequest request;
        const bool wordsWanted = m_sourceBox->currentIndex() == Words;
        request.Kind = wordsWanted ? sources::SourceKind::Words : sources::SourceKind::Callsigns;
        request.Words = &words;
        request.Count = 2 * (wordsWanted ? sources::kWordsPerLine : sources::kCallsPerLine);
        request.Seed = generation::SeedFromTimeOfDay(generation::LocalTimeOfDay());
        request.Selection = &m_app.characterSelection;
        // The limit is set only when the current selection is that of a practised lesson;
        // otherwise the request keeps its default.
        if (const std::optional<int> lesson = m_app.course.PractisedLesson(m_app.characterSelection))
            request.LessonCharacters = practice::LessonCharacters(*lesson);
        const sources::PageResult page = sources::MakePage(request);
        if (!page.Generated) {
            Tell(QString::fromStdString(codepage::Cp1252ToUtf8(page.Notice)));
            return;
        }
        lines = page.Lines;
        // This case shows its own text and returns, because the page may carry a notice, which the
        // Tell({}) at the end of the method would wipe out.
        SetShownText(Capitals(lines));
        Tell(QString::fromStdString(codepage::Cp1252ToUtf8(page.Notice)));
        return;
    }
    // One contact is generated, and its first two lines that are not empty are kept.
    case QsoLines:
        // The opening lines of a ragchew: calls, a report, a name.
        for (const std::string& line : sources::GenerateQsos(
                 sources::QsoStyle::Ragchew, 1, generation::SeedFromTimeOfDay(generation::LocalTimeOfDay())))
            if (!line.empty() && lines.size() < 2)
                lines.push_back(line);
        break;
    case CodeWindowText:
        // Lines that are empty or hold only spaces are passed over and do not count towards the
        // limit.
        for (const std::string& line : m_codeWindowText())
            if (line.find_first_not_of(' ') != std::string::npos && lines.size() < kMostShownLines)
                lines.push_back(line);
        if (lines.empty()) {
            Tell(tr("The code window holds no text to key."));
            return;
        }
        break;
    case OwnLine:
        if (m_ownLineEdit->text().trimmed().isEmpty()) {
            Tell(tr("Type the line to key first."));
            m_ownLineEdit->setFocus();
            return;
        }
        // Capitals are made while the text is still Unicode, so accented letters are raised too;
        // the Capitals call below changes only a to z.
        lines = {codepage::Utf8ToCp1252(m_ownLineEdit->text().trimmed().toUpper().toStdString())};
        break;
    }
    SetShownText(Capitals(lines));
    Tell({});
}

// There is one status line, so a later message replaces an earlier one and an empty message clears
// it. Callers that want a message to stay must not call this again.
void TSendingForm::Tell(const QString& message)
{
    m_statusLabel->setText(message);
}

// The MIDI and serial inputs are given this same clock, so the times they attach to changes can be
// compared with these.
double TSendingForm::Now() const
{
    return m_app.services.clock.NowSeconds();
}

// Prepares everything in a fixed order: settings from the controls, a text, a cleared window, the
// session, then the input. A second start while keying is ignored.
void TSendingForm::StartBitBtnClick()
{
    if (Keying())
        return;
    ReadControls();
    if (m_shown.empty())
        NewTextBitBtnClick();
    // Still empty means that the source failed; the reason it gave stays in the status line.
    if (m_shown.empty())
        return;
    // Cleared before SaveSettings, so that a failed write can still be read there.
    Tell({});
    SaveSettings();
    m_decoded->clear();
    m_accuracyLabel->clear();
    m_fistLabel->clear();
    m_worstLabel->clear();
    m_result.reset();
    m_session = std::make_unique<keying::SendingSession>(m_app.services.toneOutput, m_settings.Keyer,
                                                         m_settings.SidetoneHz, m_shown);
    // The low-delay mode is asked for only while keying, when the learner hears the sidetone of
    // each closing; FinishBitBtnClick goes back to Relaxed.
    m_app.services.toneOutput.SetLatencyMode(platform::LatencyMode::Interactive);
    // The session must exist by now, since ContactChanged passes contacts straight to it.
    OpenInput();
    ShowControls();
    m_keyPad->setFocus();
}

// Opens the device of the chosen input after letting go of any earlier one. If that fails, the
// problem is shown and no device stays open.
void TSendingForm::OpenInput()
{
    CloseInput();
    switch (m_settings.Input) {
    // These two need no device: eventFilter and KeyPadWidget deliver their changes.
    case KeyInputKind::Keyboard:
    case KeyInputKind::Mouse:
        return;
    case KeyInputKind::Midi: {
        platform::MidiOpenResult opened = m_devices.openMidi(m_app.services.clock);
        if (!opened.Input) {
            Tell(QString::fromStdString(opened.Problem));
            return;
        }
        m_midi = std::move(opened.Input);
        // The notifier calls back from the window's event loop when notes can be read, so MIDI
        // needs no thread here and may call ContactChanged directly.
        m_midiNotifier = new QSocketNotifier(m_midi->Descriptor(), QSocketNotifier::Read, this);
        connect(m_midiNotifier, &QSocketNotifier::activated, this, [this] {
            // Several notes may be waiting at once, so the whole batch is gone through; notes that
            // match neither chosen note are ignored.
            for (const platform::MidiNote& note : m_midi->ReadNotes())
                if (const auto change = platform::ContactOfNote(m_settings.MidiNotes, note))
                    ContactChanged(*change);
        });
        Tell(tr("MIDI: listening as \"Vantrel key\", connected to %n port(s).", nullptr,
                m_midi->ConnectedPorts()));
        return;
    }
    case KeyInputKind::Serial: {
        platform::SerialOpenResult opened = m_devices.openSerial(m_settings.SerialPort);
        if (!opened.Lines) {
            Tell(QString::fromStdString(opened.Problem));
            return;
        }
        // The watch runs on its own thread: its changes and its end cross to the window's thread.
        m_serial = std::make_unique<platform::SerialKeyInput>(
            std::move(opened.Lines), m_settings.SerialLines, m_app.services.clock,
            [this](const platform::ContactChange& change) {
                // The change is captured by value, because the queued call runs after this
                // callback has returned. One that arrives after the sending has ended is dropped
                // by ContactChanged.
                QMetaObject::invokeMethod(
                    this, [this, change] { ContactChanged(change); }, Qt::QueuedConnection);
            },
            [this](const std::string& message) {
                QMetaObject::invokeMethod(
                    this, [this, message] { Tell(QString::fromStdString(message)); }, Qt::QueuedConnection);
            });
        return;
    }
    }
}

// Can be called with nothing open. The notifier goes before m_midi, because it watches a
// descriptor that belongs to the MIDI input.
void TSendingForm::CloseInput()
{
    m_serial.reset();
    delete m_midiNotifier;
    m_midiNotifier = nullptr;
    m_midi.reset();
}

// The common entry for every kind of input. After the contact it fetches decoded text and sets the
// timer anew, because a contact can change when the session next has something to do.
void TSendingForm::ContactChanged(const platform::ContactChange& change)
{
    if (!Keying())
        return;
    // MIDI and serial changes may carry the time at which they happened, which is kept so that a
    // delay on the way here does not distort the timing. NaN is replaced by the present time.
    const double at = std::isnan(change.AtSeconds) ? Now() : change.AtSeconds;
    m_session->Contact(change.Contact, change.Closed, keying::AtSeconds(at));
    TakeDecodedText();
    Schedule();
}

// Runs when the timer fires and moves the session on to the present time without a new contact,
// then sets the next deadline.
void TSendingForm::Advance()
{
    if (!Keying())
        return;
    m_session->AdvanceTo(keying::AtSeconds(Now()));
    TakeDecodedText();
    Schedule();
}

// Sets the one timer for the session's next deadline. Starting it again replaces the time set
// before, so only the latest deadline counts.
void TSendingForm::Schedule()
{
    const keying::Instant next = m_session->NextDeadline();
    if (next == keying::kNever) {
        m_timer->stop();
        return;
    }
    const double wait = keying::SecondsOf(next) - Now();
    // Rounded up so the timer is not set short of the deadline: 0.0123 s is 12.3 ms and becomes
    // 13. A deadline already past gives a negative number, raised to 0, and the timer fires as
    // soon as the event loop runs.
    m_timer->start(std::max(0, static_cast<int>(std::ceil(wait * 1000.0))));
}

void TSendingForm::TakeDecodedText()
{
    const std::string text = m_session->TakeText();
    if (text.empty())
        return;
    // The text goes in at the cursor, which a click may have moved, so the cursor is put at the
    // end first.
    m_decoded->moveCursor(QTextCursor::End);
    m_decoded->insertPlainText(QString::fromStdString(codepage::Cp1252ToUtf8(text)));
}

// Ends the sending and scores it. Timer and input are stopped first, so no further contact or step
// reaches the session while it is being closed.
void TSendingForm::FinishBitBtnClick()
{
    if (!Keying())
        return;
    m_timer->stop();
    CloseInput();
    const keying::SendingResult result = m_session->Finish(keying::AtSeconds(Now()));
    // Kept in the window because saving the sidetone happens after the sending is over.
    m_lastEdges = m_session->Edges();
    m_app.services.toneOutput.SetLatencyMode(platform::LatencyMode::Relaxed);
    // Replaces the text gathered piece by piece with the decoding of the whole sending.
    m_decoded->setPlainText(QString::fromStdString(codepage::Cp1252ToUtf8(result.Decoded)));
    m_result = result;
    ShowResult(result);
    // A sending without a score or without keyed signs would only put an empty entry into the
    // history.
    if (!result.Score.Empty() && !result.Fist.Empty())
        AddToHistory(result);
    // Comes last, since it unlocks the controls whose values AddToHistory has just used.
    ShowControls();
}

void TSendingForm::ShowResult(const keying::SendingResult& result)
{
    if (result.Fist.Empty()) {
        m_accuracyLabel->setText(tr("Nothing was keyed."));
        m_fistLabel->clear();
        m_worstLabel->clear();
        // Empty bars remove the histogram of an earlier sending.
        m_histogram->SetBars({}, {}, keying::kHistogramBinDots);
        return;
    }
    m_accuracyLabel->setText(QString::fromStdString(practice::ScoreSummary(result.Score)));
    const keying::FistFigures& f = result.Fist;
    // The first arg fills %1 with the speed; the second call then fills the six markers left, %2
    // to %7, in the order of its arguments.
    m_fistLabel->setText(tr("Your speed: %1 wpm. In dots of it (the model in brackets):\n"
                            "dots %2 (1), dashes %3 (3), dash/dot ratio %4 (3)\n"
                            "gaps in a character %5 (1), between characters %6 (3), between words %7 (7)")
                             .arg(f.WordsPerMinute, 0, 'f', 1)
                             .arg(DotsText(f.Dots), DotsText(f.Dashes),
                                  QString::number(f.DashDotRatio, 'f', 2), DotsText(f.ElementGaps),
                                  DotsText(f.CharacterGaps), DotsText(f.WordGaps)));
    QStringList worst;
    // A sign keyed within a hundredth of a dot of the model is no trouble worth naming.
    for (const keying::CharacterFist& c : f.Worst)
        if (c.MeanErrorDots >= 0.01)
            worst << tr("%1 (%2 dots off, %3×)")
                         .arg(QString::fromStdString(codepage::Cp1252ToUtf8(c.Text)))
                         .arg(c.MeanErrorDots, 0, 'f', 2)
                         .arg(c.Keyed);
    // With no sign far enough off, the label is emptied rather than left with a heading and no
    // list.
    m_worstLabel->setText(
        worst.isEmpty() ? QString() : tr("Keyed furthest from the model: %1").arg(worst.join(tr(", "))));
    m_histogram->SetBars(f.MarkHistogram, f.GapHistogram, keying::kHistogramBinDots);
}

// The names are plain English and not translated, so the file's entries do not depend on the
// language of the window. The text source is read from its box, which stays locked until the end
// of the sending.
void TSendingForm::AddToHistory(const keying::SendingResult& result)
{
    const practice::LocalMoment when = practice::Now();
    std::string name;
    switch (m_sourceBox->currentIndex()) {
    case KochGroups:
        name = m_app.course.PracticeName(m_app.characterSelection);
        break;
    case Words:
        name = "Words";
        break;
    case Callsigns:
        name = "Callsigns";
        break;
    case QsoLines:
        name = "QSO";
        break;
    case CodeWindowText:
        name = "Code window text";
        break;
    default:
        name = "Own line";
        break;
    }
    // The keyer has a single speed, so the same figure is passed for both speeds of the record.
    const int wpm = static_cast<int>(std::lround(m_settings.Keyer.WordsPerMinute));
    practice::HistoryRecord record =
        practice::RecordOf(result.Score, when.Date, when.Hour, when.Minute, name, wpm, wpm, false);
    record.Sending = true;
    const std::string& path = m_app.course.Files().HistoryFile;
    if (path.empty())
        return;
    MakeFolderOf(path);
    // AppendHistory returns an empty string on success; anything else is shown as the problem.
    if (const std::string problem = practice::AppendHistory(path, record); !problem.empty())
        Tell(QString::fromStdString(codepage::Cp1252ToUtf8(problem)));
}

// Makes the sound afresh from the key edges kept by FinishBitBtnClick, at the pitch now in the
// settings. Without edges, or when the dialog is cancelled, nothing is written.
void TSendingForm::SaveSidetoneBitBtnClick()
{
    if (m_lastEdges.empty())
        return;
    const std::optional<std::string> path = m_app.services.fileDialogs.RunSaveDialog(
        {"Save Sidetone As", "WAV files (*.WAV)|*.WAV|All files (*.*)|*.*|", 1, "sending.wav", "wav", true});
    if (!path)
        return;
    const platform::WavWriteResult written =
        platform::WriteWav(*path, keying::SidetoneAudio(m_lastEdges, m_settings.SidetoneHz, 48000));
    if (!written.ok)
        m_app.services.messageBoxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                                         written.error);
}

// Finds the paddle a key stands for. The dot key is tested first, so if both paddles have the same
// key it acts as the dot.
std::optional<platform::KeyContact> TSendingForm::ContactOfKey(const KeyboardKey& key) const
{
    auto matches = [&](const KeyboardKey& chosen) {
        // Native codes decide when both are known, which keeps left and right Ctrl apart although
        // their Qt code is the same. If either is 0, the Qt codes are compared instead.
        if (chosen.NativeKey != 0 && key.NativeKey != 0)
            return chosen.NativeKey == key.NativeKey;
        return chosen.QtKey == key.QtKey;
    };
    if (matches(m_settings.LeftKey))
        return platform::KeyContact::Left;
    if (matches(m_settings.RightKey))
        return platform::KeyContact::Right;
    return std::nullopt;
}

// Sees the key events of the whole application; returning true ends an event here, and handing it
// to QDialog lets it go its usual way.
bool TSendingForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    // Qt may send the same key to a window object before the widget. Only widgets of this window
    // count, so other windows keep their keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyboardKey pressed{key->key(), key->nativeVirtualKey()};
    // Comes before the test for keying, because a key is chosen while no sending is under way and
    // whatever input is set. The key press is used up, so it does not also work a button or
    // shortcut.
    if (m_capturing && type == QEvent::KeyPress) {
        (*m_capturing == platform::KeyContact::Left ? m_settings.LeftKey : m_settings.RightKey) = pressed;
        m_capturing.reset();
        ShowControls();
        return true;
    }
    if (m_settings.Input != KeyInputKind::Keyboard || !Keying())
        return QDialog::eventFilter(watched, event);
    const std::optional<platform::KeyContact> contact = ContactOfKey(pressed);
    // Keys that are not paddles go on as usual, so shortcuts and Esc still work while keying.
    if (!contact)
        return QDialog::eventFilter(watched, event);
    // Taken here, so that no widget of the window acts on the key; its own repeat is no new closing.
    if (!key->isAutoRepeat())
        ContactChanged({*contact, type == QEvent::KeyPress, std::numeric_limits<double>::quiet_NaN()});
    return true;
}

void TSendingForm::hideEvent(QHideEvent* event)
{
    // However the window goes (Close, Esc, the close box), a sending under way is finished and scored,
    // and the input let go.
    if (Keying())
        FinishBitBtnClick();
    QDialog::hideEvent(event);
}

} // namespace forms
