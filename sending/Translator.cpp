#include "sending/Translator.h"

#include "documents/TextFile.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace sending {
namespace {

constexpr TopMenu kTopMenus[] = {TopMenu::File, TopMenu::Translate, TopMenu::Edit, TopMenu::Options,
                                 TopMenu::Help};
constexpr MenuBar kMenuBars[] = {MenuBar::Main, MenuBar::Popup};

/// Far enough that a pause only ends through an event; the wait still blocks rather than spins.
constexpr double kPauseWakeSeconds = 3600.0;

/// The longest line read back from the parking file.
constexpr std::size_t kParkedLineLength = 255;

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
                       SendState& state, SendView& view, platform::MessageBoxes& boxes)
    : m_code(code), m_pump(pump), m_selection(selection), m_textLines(textLines), m_state(state),
      m_view(view), m_boxes(boxes)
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
    const engine::CharacterOptions options{m_selection.NoPause, m_selection.BarredVariant('R'),
                                           m_selection.BarredVariant('S'), m_selection.BarredVariant('V')};
    engine::SendCharacter(m_code, static_cast<unsigned char>(ch), table, m_state.Cancelled, options);
}

void Translator::Text1Click()
{
    if (m_view.CodeWindowLineCount() == 0)
        return;
    const BusyScope busy(m_busy);
    if (m_view.KeyboardCopyOn())
        m_view.ShowKeyboardCopy();
    m_state.Cancelled = false;
    m_view.SetTitleStrip("Translate Text to Code");
    m_view.ShowBlankPanel(false);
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
    m_view.ShowCodeWindow(true);
    if (m_view.KeyboardCopyShowing()) {
        // The learner gets a moment to move to the copy window before the first character.
        m_view.FocusKeyboardCopy(true);
        m_code.TimedWait(1500);
    } else {
        m_view.FocusCodeWindow();
    }
    if (!m_view.CodeWindowEnabled())
        m_view.EnableCodeWindow(true);
    const int n = std::min(m_view.CodeWindowLineCount(), kMaxLines);
    StoreCodeWindowText(n);
    SendText(n);
    m_view.SetTitleStrip("VNTL");
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableKeyboardCopyButton(Button::Start, false);
    m_view.EnableKeyboardCopyButton(Button::Pause, false);
    SetTopMenus(true);
    m_menusDeferred = false;
}

void Translator::SendText(int n)
{
    m_view.ClearCodeWindow();
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
    } else {
        m_view.ShowCodeWindow(true);
        m_view.FocusCodeWindow();
    }
    for (int i = 1; i <= n; ++i) {
        // A copy: the handlers that run inside the waits may store new text.
        const std::string line = m_textLines.Line(i);
        for (const char c : line) {
            m_view.AppendToCodeWindow(std::string_view(&c, 1));
            if (c == '<')
                m_state.InProsign = true;
            if (c == '>') {
                m_state.InProsign = false;
                m_code.CharacterGap();
            }
            if (const auto table = engine::CodeTableForCodeSet(m_selection.CodeSet))
                Sound(c, *table);
            if (ActOnCancel(n))
                return;
            const bool unrecognized =
                m_selection.NoPause && UnrecognizedCharacters.test(static_cast<unsigned char>(c));
            if (c != ' ' && c != '<' && c != '>' && !m_state.InProsign && !unrecognized)
                m_code.CharacterGap();
        }
        // The line-end word gap is sent whatever NoPause says.
        m_view.AppendLineBreakToCodeWindow();
        m_code.WordGap();
        // A Cancel during the line-end gap stops here rather than at the next sounded character, so that
        // trailing empty lines are not waited out in silence.
        if (ActOnCancel(n))
            return;
    }
}

bool Translator::ActOnCancel(int n)
{
    if (!m_state.Cancelled)
        return false;
    m_state.Cancelled = false;
    for (TopMenu item : {TopMenu::File, TopMenu::Edit, TopMenu::Options, TopMenu::Help})
        m_view.EnableMenu(MenuBar::Main, item, true);
    m_view.ClearCodeWindow();
    FillCodeWindow(n);
    return true;
}

void Translator::PauseBitBtnClick()
{
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableButton(Button::Start, true);
    m_view.EnableKeyboardCopyButton(Button::Help, true);
    m_code.Sounder().ToneOff();
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
        m_view.EnableKeyboardCopyButton(Button::Pause, false);
        m_view.EnableKeyboardCopyButton(Button::Start, true);
    } else {
        m_view.FocusCodeWindow();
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
        m_view.FocusCodeWindow();
    }
}

void Translator::CancelBitBtnClick()
{
    m_view.ShowBlankPanel(true);
    m_view.ShowCodeWindow(false);
    m_view.SetTitleStrip("VNTL");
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
        RestoreParkedText();
    }
    m_state.Paused = false;
    m_state.Cancelled = true;
}

void Translator::Keyboard1Click()
{
    // Parked first: when the text cannot be kept, nothing starts and the window keeps its text.
    if (!ParkCodeWindowText())
        return;
    m_view.SetTitleStrip("Translate Text to Code from Keyboard");
    m_state.Cancelled = false;
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, false);
    for (MenuBar bar : kMenuBars)
        for (TopMenu item : {TopMenu::File, TopMenu::Edit, TopMenu::Options, TopMenu::Help})
            m_view.EnableMenu(bar, item, false);
    m_view.EnableButton(Button::Help, false);
    for (MenuBar bar : kMenuBars)
        m_view.EnableMenu(bar, TopMenu::Translate, false);
    m_view.ShowBlankPanel(false);
    m_view.ClearCodeWindow();
    SetTranslationMode(TranslationMode::Keyboard);
    m_keyboardActive = true;
    m_view.EnableCodeWindow(true);
    m_view.ShowCodeWindow(true);
    m_view.FocusCodeWindow();
    m_view.CodeWindowCaretToStart();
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
    if (m_menusDeferred) {
        m_menusDeferred = false;
        SetTopMenus(true);
    }
}

bool Translator::RequestQuit()
{
    m_quit = true;
    m_state.Paused = false;
    if (Busy())
        m_state.Cancelled = true;
    m_code.Sounder().ToneOff();
    return Busy();
}

void Translator::StoreCodeWindowText(int n)
{
    for (int i = 1; i <= n; ++i)
        m_textLines.SetLine(i, m_view.CodeWindowLine(i - 1));
}

void Translator::FillCodeWindow(int n)
{
    for (int i = 1; i <= n; ++i)
        m_view.AddCodeWindowLine(m_textLines.Line(i));
}

bool Translator::ParkCodeWindowText()
{
    std::vector<std::string> lines;
    const int count = m_view.CodeWindowLineCount();
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(m_view.CodeWindowLine(i));
    const documents::WriteResult written = documents::WriteTextFile(kParkingFile, lines);
    if (written.ok)
        return true;
    m_boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                 written.error + "\r\nKeyboard translation was not started; the code window keeps its text.");
    return false;
}

void Translator::RestoreParkedText()
{
    const documents::ReadResult read =
        documents::ReadTextFile(kParkingFile, std::numeric_limits<std::size_t>::max(), kParkedLineLength,
                                documents::ReadEncoding::Cp1252);
    if (!read.opened || !read.error.empty()) {
        m_boxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                     read.error + "\r\nThe text from before keyboard translation could not be put back; "
                                  "the code window keeps its text.");
        return;
    }
    m_view.ClearCodeWindow();
    for (const std::string& line : read.lines)
        m_view.AddCodeWindowLine(line);
}

} // namespace sending
