#pragma once

#include "documents/CodeWindowView.h"
#include "documents/MainWindowView.h"
#include "documents/TextLines.h"
#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"
#include "platform/core/EventPump.h"
#include "sending/SendState.h"
#include "sending/SendView.h"
#include "sending/TextKeying.h"
#include "sending/TextParking.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace sending {

/// What the code window does with a key after Memo1KeyPress.
enum class KeyHandling
{
    Insert, ///< the window inserts the key as usual (no keyboard translation is running)
    Taken,  ///< the translator sounds the key and then types it into the window itself
};

/// Text translation (Translate > Text with Start, Pause and Cancel) and keyboard translation
/// (Translate > Keyboard). The handlers carry the names of the main window's events they serve.
///
///            Translate > Text               end of text
///   Idle ------------------------> Sending ---------------> Finished
///     ^ <--------- Cancel --------  |   ^                       |
///     |                       Pause |   | Start                 |
///     |                             v   |                       |
///     | <--------- Cancel -------- Paused                       |
///     | <--------- Cancel ------------------------------------- +
///     | <--------- Cancel -------- Keyboard <--- Translate > Keyboard
///
/// Translate > Text and Translate > Keyboard start from Idle and from Finished alike.
///
/// Everything runs on the user-interface thread. Sending keeps the event loop running inside its waits,
/// so Pause, Start, Cancel, key presses and a close request are handled nested inside Text1Click or
/// inside the sounding of a key; the flags of SendState carry their effect to the loop.
class Translator
{
public:
    static constexpr int kMaxLines = documents::TextLines::kLines;

    /// textLines is the store that parking fills from the code window; parking keeps the window's text
    /// while a sending or keyboard translation uses the window, and reports when it cannot.
    Translator(engine::CodeEngine& code, platform::EventPump& pump, generation::CharacterSelection& selection,
               documents::TextLines& textLines, TextParking& parking, documents::CodeWindowView& codeWindow,
               documents::MainWindowView& mainWindow, SendState& state, SendView& view);

    /// Translate > Text: sends the code window's first 300 lines. Returns when the text has been sent or the
    /// sending was cancelled; an empty code window changes nothing.
    void Text1Click();
    /// The sending loop over TextLines 1..n, with the echo into the code window; called by Text1Click.
    /// The text is keyed ahead and played as one piece; the echo, the status line, Cancel and the end
    /// follow the moment of it that the output says is heard.
    /// When it ends or is cancelled the window holds again the whole text it held before.
    void SendText(int n);
    /// Pause: the sound stops at the moment heard, the output dropping what it holds beyond it, and
    /// PauseWait waits until Start or Cancel. Start sounds a sign that had begun again whole, after a
    /// character's silence; in a gap between signs it goes on with the next one (see PlanPause). Cancel
    /// or a close during the pause sounds nothing more of a sign that had begun.
    void PauseBitBtnClick();
    /// Start: resumes a paused sending (it never starts one).
    void StartBitBtnClick();
    /// Cancel: stops a sending or keyboard translation and gives the window its idle look. Always
    /// available. After keyboard translation it puts back the parked text and sets the sound
    /// output back to its relaxed latency mode (after the key that still sounds, if any).
    void CancelBitBtnClick();
    /// The pause loop shared by both windows' Pause buttons: blocks in the event loop until Paused is
    /// cleared (or the program is closing).
    void PauseWait();

    /// Translate > Keyboard: parks the code window's text, empties the window and sounds
    /// what is typed into it, with the sound output in its interactive latency mode. When the file cannot
    /// be written it says so and does not start.
    void Keyboard1Click();
    /// A key typed into the code window (one code page 1252 byte). During keyboard translation the key is
    /// queued and sounded after the keys typed before it, and typed into the window when it has sounded,
    /// so that sound and text keep the order of typing.
    [[nodiscard]] KeyHandling Memo1KeyPress(char key);

    /// The main window is closing: ends a pause at once, cancels a running translation and silences the
    /// tone with whatever sound the output still holds. Returns true while a translation handler has yet to
    /// return (the current character finishes first); the window should close once it has, see
    /// CloseRequested.
    [[nodiscard]] bool RequestQuit();
    /// A close was asked for while a translation ran.
    [[nodiscard]] bool CloseRequested() const { return m_quit; }
    /// The close that RequestQuit announced was refused in the end (the user cancelled "Save text?"): the
    /// program goes on, and pausing and typed keys work again.
    void KeepRunning() { m_quit = false; }
    /// Text1Click or the sounding of typed keys is under way.
    [[nodiscard]] bool Busy() const { return m_busy > 0; }

    [[nodiscard]] TranslationMode Mode() const { return m_mode; }
    /// The lines the last text sending sent, the last one as far as it got before a Cancel.
    [[nodiscard]] const std::vector<std::string>& SentText() const { return m_sent; }
    /// Keyboard translation has started and has not been cancelled yet.
    [[nodiscard]] bool KeyboardActive() const { return m_keyboardActive; }

private:
    void SetTopMenus(bool enabled);
    void SetTranslationMode(TranslationMode mode);
    [[nodiscard]] bool ActOnCancel();
    /// The place where a Cancel heard at this moment of the text is acted on (or the end).
    [[nodiscard]] std::vector<CancelPoint>::const_iterator CancelPointAt(double heard) const;
    /// Where a Cancel heard at this moment of the text is acted on, and what is heard until then.
    void PlanCancel(double heard);
    /// Goes on after a pause that held the text at the moment heard, clicked at the clock's instant.
    void Resume(const PausePlan& plan, platform::PieceMoment heard, platform::ClockInstant clicked);
    [[nodiscard]] double NextStatusChange(double heard) const;
    void ShowStatus(double heard, bool paused);
    void DrainTypedKeys();

    engine::CodeEngine& m_code;
    platform::EventPump& m_pump;
    generation::CharacterSelection& m_selection;
    documents::TextLines& m_textLines;
    TextParking& m_parking;
    documents::CodeWindowView& m_codeWindow;
    documents::MainWindowView& m_mainWindow;
    SendState& m_state;
    SendView& m_view;

    TranslationMode m_mode = TranslationMode::None;
    bool m_keyboardActive = false;
    std::deque<char> m_typedKeys;
    bool m_draining = false;
    int m_busy = 0;
    bool m_menusDeferred = false;
    bool m_quit = false;

    // The text being sent, and where its sound has got to.
    std::shared_ptr<const TextKeying> m_text;
    bool m_playing = false;
    bool m_cancelPlanned = false;
    bool m_quitting = false;
    double m_actAt = 0.0;
    /// Where the text last went on from (its start, or a Start), and whether a sign sounds again there.
    PausePlan m_resumed{};
    CarriedState m_cancelState;
    int m_statusLine = 1;
    std::string m_statusShown;
    std::vector<std::string> m_sent;
    bool m_sentToEnd = false;
};

/// The status line while a text is sent: the speeds and tone, the line being sent of how many, the time
/// still to go in whole seconds (rounded up) and, while paused, "Paused".
[[nodiscard]] std::string SendingStatusText(const engine::CodeAttributes& attributes, int line, int lines,
                                            double secondsToGo, bool paused);

} // namespace sending
