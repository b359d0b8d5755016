#include "sending/Translator.h"

#include "sending/TextSender.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace sending {
namespace {

constexpr TopMenu kTopMenus[] = {TopMenu::File, TopMenu::Translate, TopMenu::Edit, TopMenu::Options,
                                 TopMenu::Help};
constexpr MenuBar kMenuBars[] = {MenuBar::Main, MenuBar::Popup};

/// Far enough that a pause only ends through an event; the wait still blocks rather than spins.
constexpr double kPauseWakeSeconds = 3600.0;

/// Counts a handler that is under way, so that Cancel and a close request know a loop is still to
/// act on them.
class BusyScope
{
public:
    explicit BusyScope(int& busy) : m_busy(busy) { ++m_busy; }
    ~BusyScope() { --m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
};

} // namespace

Translator::Translator(engine::CodeEngine& code, platform::EventPump& pump,
                       generation::CharacterSelection& selection, documents::TextLines& textLines,
                       documents::DocumentCommands& documents, documents::CodeWindowView& codeWindow,
                       documents::MainWindowView& mainWindow, SendState& state, SendView& view)
    : m_code(code), m_pump(pump), m_selection(selection), m_textLines(textLines), m_documents(documents),
      m_codeWindow(codeWindow), m_mainWindow(mainWindow), m_state(state), m_view(view)
{}

void Translator::SetTopMenus(bool enabled)
{
    for (MenuBar bar : kMenuBars)
        for (TopMenu item : kTopMenus)
            m_view.EnableMenu(bar, item, enabled);
}

void Translator::SetTranslationMode(TranslationMode mode)
{
    m_mode = mode;
    m_view.CheckTranslationItems(mode == TranslationMode::Text, mode == TranslationMode::Keyboard);
}

void Translator::Sound(char ch, engine::CodeTable table)
{
    engine::SendCharacter(m_code, static_cast<unsigned char>(ch), table, m_state.Cancelled,
                          CharacterOptionsOf(m_selection));
}

void Translator::Text1Click()
{
    if (m_codeWindow.LineCount() == 0)
        return;
    const BusyScope busy(m_busy);
    if (m_view.KeyboardCopyOn())
        m_view.ShowKeyboardCopy();
    m_state.Cancelled = false;
    m_mainWindow.SetPanel4Caption("Translate Text to Code");
    m_mainWindow.ShowBlankPanel(false);
    SetTopMenus(false);
    m_view.EnableButton(Button::Help, false);
    m_view.EnableButton(Button::Start, false);
    m_view.EnableKeyboardCopyButton(Button::Start, false);
    m_view.EnableKeyboardCopyButton(Button::Help, false);
    if (!m_view.ButtonEnabled(Button::Pause)) {
        m_view.EnableButton(Button::Pause, true);
        if (m_view.KeyboardCopyShowing())
            m_view.EnableKeyboardCopyButton(Button::Pause, true);
    }
    SetTranslationMode(TranslationMode::Text);
    m_codeWindow.SetVisible(true);
    if (m_view.KeyboardCopyShowing()) {
        // The learner gets a moment to move to the copy window before the first character.
        m_view.FocusKeyboardCopy(true);
        m_code.TimedWait(1500);
    } else {
        m_codeWindow.SetFocus();
    }
    if (!m_codeWindow.IsEnabled())
        m_codeWindow.Enable();
    const int n = std::min(m_codeWindow.LineCount(), kMaxLines);
    m_documents.StoreCodeWindowText(n);
    // Nobody waits for the sound of a text, so it may play well behind the sending, for little work.
    m_code.Sounder().SetLatencyMode(platform::LatencyMode::Relaxed);
    SendText(n);
    m_mainWindow.SetPanel4Caption("VNTL");
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableKeyboardCopyButton(Button::Start, false);
    m_view.EnableKeyboardCopyButton(Button::Pause, false);
    SetTopMenus(true);
    m_menusDeferred = false;
}

void Translator::SendText(int n)
{
    assert(n >= 1 && n <= kMaxLines && "SendText sends 1 to 300 lines");
    // The echo shows what is sent; afterwards the window gets back the text as it was, lines beyond
    // the first 300 and beyond 100 characters included.
    m_documents.KeepTextForSending();
    m_codeWindow.Clear();
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
    } else {
        m_codeWindow.SetVisible(true);
        m_codeWindow.SetFocus();
    }
    // The echo and the cancel checks of the live sending around the shared sending loop.
    class Hooks final : public LineSendHooks
    {
    public:
        explicit Hooks(Translator& translator) : m_translator(translator) {}
        void CharacterStarting(char c) override
        {
            m_translator.m_view.AppendToCodeWindow(std::string_view(&c, 1));
        }
        [[nodiscard]] bool Cancelled() const override { return m_translator.m_state.Cancelled; }
        [[nodiscard]] bool StopAfterCharacter() override { return m_translator.ActOnCancel(); }
        void LineEnding() override { m_translator.m_view.AppendLineBreakToCodeWindow(); }

    private:
        Translator& m_translator;
    } hooks(*this);
    for (int i = 1; i <= n; ++i) {
        // A copy: the handlers that run inside the waits may store new text.
        const std::string line = m_textLines.Line(i);
        if (SendLine(m_code, line, m_selection, m_state.InProsign, engine::WordGapDue, hooks) ==
            LineOutcome::Stopped)
            return;
        // A Cancel during the line-end gap stops here rather than at the next sounded character, so that
        // trailing empty lines are not waited out in silence.
        if (ActOnCancel())
            return;
    }
    m_documents.PutBackSentText();
}

bool Translator::ActOnCancel()
{
    if (!m_state.Cancelled)
        return false;
    m_state.Cancelled = false;
    for (TopMenu item : {TopMenu::File, TopMenu::Edit, TopMenu::Options, TopMenu::Help})
        m_view.EnableMenu(MenuBar::Main, item, true);
    m_documents.PutBackSentText();
    return true;
}

void Translator::PauseBitBtnClick()
{
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableButton(Button::Start, true);
    m_view.EnableKeyboardCopyButton(Button::Help, true);
    m_code.Sounder().Silence();
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
        m_view.EnableKeyboardCopyButton(Button::Pause, false);
        m_view.EnableKeyboardCopyButton(Button::Start, true);
    } else {
        m_codeWindow.SetFocus();
    }
    PauseWait();
}

void Translator::PauseWait()
{
    m_state.Paused = true;
    const platform::Clock& clock = m_code.Waiter().Clock();
    while (m_state.Paused && !m_quit)
        m_pump.WaitForEventsUntil(clock.NowSeconds() + kPauseWakeSeconds);
}

void Translator::StartBitBtnClick()
{
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, true);
    m_view.SetStartButtonHint("Start code translation");
    m_state.Paused = false;
    m_view.EnableKeyboardCopyButton(Button::Help, false);
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
        m_view.EnableKeyboardCopyButton(Button::Start, false);
        m_view.EnableKeyboardCopyButton(Button::Pause, true);
    } else {
        m_codeWindow.SetFocus();
    }
}

void Translator::CancelBitBtnClick()
{
    m_mainWindow.ShowBlankPanel(true);
    m_codeWindow.SetVisible(false);
    m_mainWindow.SetPanel4Caption("VNTL");
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableKeyboardCopyButton(Button::Start, false);
    m_view.EnableKeyboardCopyButton(Button::Pause, false);
    // While a character is still sounding the menus stay disabled until it has finished, so that no
    // command can start inside the sending that is winding down; the loop enables them when it stops.
    if (Busy())
        m_menusDeferred = true;
    else
        SetTopMenus(true);
    m_view.EnableButton(Button::Help, true);
    // Only the Cancel that ends a keyboard translation puts the parked text back; a later Cancel must not
    // replace whatever the window holds by then.
    if (m_keyboardActive) {
        m_keyboardActive = false;
        (void)m_documents.RestoreTextAfterKeyboard();
        // A key still sounding ends first, in the mode it started in.
        if (Busy())
            m_relaxDeferred = true;
        else
            m_code.Sounder().SetLatencyMode(platform::LatencyMode::Relaxed);
    }
    m_state.Paused = false;
    m_state.Cancelled = true;
}

void Translator::Keyboard1Click()
{
    // Parked first: when the text cannot be kept, nothing starts and the window keeps its text.
    if (!m_documents.SaveTextForKeyboard())
        return;
    m_mainWindow.SetPanel4Caption("Translate Text to Code from Keyboard");
    m_state.Cancelled = false;
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, false);
    for (MenuBar bar : kMenuBars)
        for (TopMenu item : {TopMenu::File, TopMenu::Edit, TopMenu::Options, TopMenu::Help})
            m_view.EnableMenu(bar, item, false);
    m_view.EnableButton(Button::Help, false);
    for (MenuBar bar : kMenuBars)
        m_view.EnableMenu(bar, TopMenu::Translate, false);
    m_mainWindow.ShowBlankPanel(false);
    m_codeWindow.Clear();
    SetTranslationMode(TranslationMode::Keyboard);
    m_keyboardActive = true;
    m_codeWindow.Enable();
    m_codeWindow.SetVisible(true);
    m_codeWindow.SetFocus();
    m_codeWindow.CaretToStart();
    // A typed key has to sound at once.
    m_code.Sounder().SetLatencyMode(platform::LatencyMode::Interactive);
}

KeyHandling Translator::Memo1KeyPress(char key)
{
    // Outside keyboard translation, and after its Cancel or in edit mode, keys are plain typing.
    if (!m_keyboardActive || m_state.Cancelled || m_quit)
        return KeyHandling::Insert;
    m_typedKeys.push_back(key);
    // A key typed while an earlier one sounds waits its turn in the queue that the outer call drains.
    if (!m_draining)
        DrainTypedKeys();
    return KeyHandling::Taken;
}

void Translator::DrainTypedKeys()
{
    const BusyScope busy(m_busy);
    m_draining = true;
    while (!m_typedKeys.empty()) {
        const char key = m_typedKeys.front();
        m_typedKeys.pop_front();
        Sound(key,
              m_selection.BarredActive ? engine::CodeTable::BarChrUpperCase : engine::CodeTable::Standard);
        // A Cancel while the key sounded has put the parked text back: nothing more goes into it.
        if (m_state.Cancelled || !m_keyboardActive) {
            m_typedKeys.clear();
            break;
        }
        m_view.TypeIntoCodeWindow(key);
    }
    m_draining = false;
    if (m_relaxDeferred) {
        m_relaxDeferred = false;
        m_code.Sounder().SetLatencyMode(platform::LatencyMode::Relaxed);
    }
    if (m_menusDeferred) {
        m_menusDeferred = false;
        SetTopMenus(true);
    }
}

bool Translator::RequestQuit()
{
    m_quit = true;
    m_state.Paused = false;
    if (!Busy())
        return false;
    m_state.Cancelled = true;
    m_code.Sounder().Silence();
    return true;
}

} // namespace sending
