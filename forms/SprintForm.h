#pragma once

#include "engine/CodeAttributes.h"
#include "sources/CallsignSprint.h"
#include "sources/SourceSettings.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace forms {

class AppContext;

/// Translate > Callsign Sprint...: one call sounds, the learner types it and presses Enter, the window
/// says right or wrong (with the call) and the next call sounds at once, faster after a right answer and
/// slower after a wrong one. After the sprint's calls it shows the score and the best scores, which are
/// kept in a file. Its own speed and tone; not modal, on top of the main window.
class TSprintForm final : public QDialog
{
    Q_OBJECT

public:
    /// Where the window keeps what lasts, and what it asks of the rest of the program.
    struct Hooks
    {
        std::string settingsFile;                   ///< the sprint's settings; empty: not kept
        std::string scoresFile;                     ///< one line per finished sprint; empty: not kept
        std::function<bool()> mayPlay;              ///< not while a text is sent, which owns the tone
        std::function<practice::LocalMoment()> now; ///< the local time of a finished sprint
        std::function<std::uint64_t()> seed;        ///< a seed for each new sprint
        std::function<void(int context)> help;
    };

    static constexpr int kHelpContext = 65;

    TSprintForm(AppContext& app, Hooks hooks, QWidget* parent = nullptr);
    ~TSprintForm() override;

    /// Shows the window with the settings kept and the best scores.
    void Open();

    /// Start: a new sprint with the settings shown (kept for the next time); its first call sounds.
    void StartBitBtnClick();
    /// Repeat: the current call sounds again (the attempt is not used up).
    void RepeatBitBtnClick();
    /// Enter in the copy: the answer to the call.
    void CopyEditReturn();
    /// Stops the sound and the sprint under way (Close, the close box, Esc).
    void StopSprint();

    [[nodiscard]] const sources::CallsignSprint* Sprint() const { return m_sprint.get(); }
    [[nodiscard]] bool Sounding() const { return m_soundingToken != 0; }
    [[nodiscard]] QLineEdit* CopyEdit() const { return m_copyEdit; }
    [[nodiscard]] QLabel* ResultLabel() const { return m_resultLabel; }
    [[nodiscard]] QLabel* StatusLabel() const { return m_statusLabel; }
    [[nodiscard]] QListWidget* BestList() const { return m_bestList; }
    [[nodiscard]] QSpinBox* SpeedSpin() const { return m_speedSpin; }
    [[nodiscard]] QSpinBox* ToneSpin() const { return m_toneSpin; }
    [[nodiscard]] QSpinBox* AttemptsSpin() const { return m_attemptsSpin; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PlayCurrentCall();
    void CallEnded(int token);
    void Finish();
    void ShowStatus();
    void ShowBestScores(std::optional<int> latestScore);
    [[nodiscard]] sources::SprintSettings ShownSettings() const;

    AppContext& m_app;
    Hooks m_hooks;
    engine::CodeAttributes m_attributes;
    std::unique_ptr<sources::CallsignSprint> m_sprint;
    sources::SprintSettings m_settings;
    /// The sound of the call under way: a token that its end callback must match, 0 when silent.
    int m_soundingToken = 0;
    int m_lastToken = 0;
    /// Timers still due when the window goes find it gone through this.
    std::shared_ptr<TSprintForm*> m_self = std::make_shared<TSprintForm*>(this);

    QSpinBox* m_speedSpin = nullptr;
    QSpinBox* m_toneSpin = nullptr;
    QSpinBox* m_attemptsSpin = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLineEdit* m_copyEdit = nullptr;
    QLabel* m_resultLabel = nullptr;
    QListWidget* m_bestList = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_repeatButton = nullptr;
};

} // namespace forms
