#pragma once

#include "keying/Keyer.h"
#include "keying/SendingSession.h"
#include "models/SendingPracticeSettings.h"
#include "platform/core/KeyContacts.h"
#include "platform/midi/MidiKeyInput.h"
#include "platform/serial/ModemLines.h"
#include "platform/serial/SerialKeyInput.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QSpinBox;
class QTimer;

namespace forms {

class AppContext;
class FistHistogram;

/// How the Sending Exercise opens its devices: the system's, or a test's fakes.
struct SendingDevices
{
    std::function<platform::MidiOpenResult(const platform::Clock&)> openMidi = platform::OpenMidiKeyInput;
    std::function<platform::SerialOpenResult(const std::string&)> openSerial = platform::OpenSerialKeyPort;
};

/// The Sending Exercise window: it shows a text, the learner keys it (keyboard, mouse, MIDI or a serial
/// port; straight key or paddles through the keyer), the sidetone sounds, the keying is decoded as it
/// goes, and Finish scores it against the text and shows the fist. Not modal; made once and kept.
///
///   idle --Start--> keying --Finish--> finished --Start--> keying ...
class TSendingForm final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 66;
    /// The file of its settings, beside the Koch lesson's in the configuration folder.
    static constexpr const char* kSettingsFileName = "sending-practice.txt";

    /// codeWindowText gives the code window's text (code page 1252 lines) when the window asks for it.
    TSendingForm(AppContext& app, std::function<std::vector<std::string>()> codeWindowText,
                 std::function<void(int)> showTopic, QWidget* parent = nullptr, SendingDevices devices = {});
    ~TSendingForm() override;

    /// Shows the window with a fresh text.
    void Open();

    void StartBitBtnClick();
    void FinishBitBtnClick();
    void SaveSidetoneBitBtnClick();
    void NewTextBitBtnClick();

    /// A contact of the input changed (the window's own keys and mouse call it too).
    void ContactChanged(const platform::ContactChange& change);
    /// Runs the session up to the present (its timer calls it).
    void Advance();

    [[nodiscard]] const SendingPracticeSettings& Settings() const { return m_settings; }
    void SetSettings(const SendingPracticeSettings& settings);
    /// The text shown to be keyed, as lines of code page 1252.
    [[nodiscard]] const std::vector<std::string>& ShownLines() const { return m_shown; }
    void SetShownText(const std::vector<std::string>& lines);
    /// The last finished sending's result.
    [[nodiscard]] const std::optional<keying::SendingResult>& LastResult() const { return m_result; }
    [[nodiscard]] bool Keying() const { return m_session && !m_session->Finished(); }

    [[nodiscard]] QLabel* ShownTextLabel() const { return m_shownLabel; }
    [[nodiscard]] QPlainTextEdit* DecodedMemo() const { return m_decoded; }
    [[nodiscard]] QLabel* StatusLabel() const { return m_statusLabel; }
    [[nodiscard]] QLabel* AccuracyLabel() const { return m_accuracyLabel; }
    [[nodiscard]] QLabel* FistLabel() const { return m_fistLabel; }
    [[nodiscard]] QLabel* WorstLabel() const { return m_worstLabel; }
    [[nodiscard]] FistHistogram* Histogram() const { return m_histogram; }
    [[nodiscard]] QWidget* KeyPad() const { return m_keyPad; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildWindow();
    void ReadControls();
    void ShowControls();
    void OpenInput();
    void CloseInput();
    void Schedule();
    void TakeDecodedText();
    void ShowResult(const keying::SendingResult& result);
    void AddToHistory(const keying::SendingResult& result);
    void Tell(const QString& message);
    [[nodiscard]] std::string SettingsPath() const;
    void LoadSettings();
    void SaveSettings();
    [[nodiscard]] std::optional<platform::KeyContact> ContactOfKey(const KeyboardKey& key) const;
    [[nodiscard]] double Now() const;

    AppContext& m_app;
    std::function<std::vector<std::string>()> m_codeWindowText;
    std::function<void(int)> m_showTopic;
    SendingDevices m_devices;
    SendingPracticeSettings m_settings;
    std::vector<std::string> m_shown;
    std::unique_ptr<keying::SendingSession> m_session;
    std::optional<keying::SendingResult> m_result;
    std::vector<keying::KeyEdge> m_lastEdges;
    std::unique_ptr<platform::MidiKeyInput> m_midi;
    QSocketNotifier* m_midiNotifier = nullptr;
    std::unique_ptr<platform::SerialKeyInput> m_serial;
    /// Which key the next key press sets (Set Key buttons), if any.
    std::optional<platform::KeyContact> m_capturing;

    QComboBox* m_sourceBox = nullptr;
    QLineEdit* m_ownLineEdit = nullptr;
    QLabel* m_shownLabel = nullptr;
    QComboBox* m_inputBox = nullptr;
    QComboBox* m_modeBox = nullptr;
    QSpinBox* m_speedSpin = nullptr;
    QSpinBox* m_weightSpin = nullptr;
    QCheckBox* m_swapBox = nullptr;
    QCheckBox* m_dotMemoryBox = nullptr;
    QCheckBox* m_dashMemoryBox = nullptr;
    QPushButton* m_leftKeyButton = nullptr;
    QPushButton* m_rightKeyButton = nullptr;
    QSpinBox* m_leftNoteSpin = nullptr;
    QSpinBox* m_rightNoteSpin = nullptr;
    QLineEdit* m_serialEdit = nullptr;
    QComboBox* m_leftLineBox = nullptr;
    QComboBox* m_rightLineBox = nullptr;
    QWidget* m_keyPad = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPlainTextEdit* m_decoded = nullptr;
    QLabel* m_accuracyLabel = nullptr;
    QLabel* m_fistLabel = nullptr;
    QLabel* m_worstLabel = nullptr;
    FistHistogram* m_histogram = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_finishButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace forms
