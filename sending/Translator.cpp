#include "sending/Translator.h"

#include "sending/TextSender.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string_view>

namespace sending {
namespace {

constexpr TopMenu kTopMenus[] = {TopMenu::File, TopMenu::Translate, TopMenu::Edit, TopMenu::Options,
                                 TopMenu::Help};
constexpr MenuBar kMenuBars[] = {MenuBar::Main, MenuBar::Popup};

/// Far enough that a pause only ends through an event; the wait still blocks rather than spins.
constexpr double kPauseWakeSeconds = 3600.0;
/// Moments of the text within this of each other are the same: they are sums of doubles.
constexpr double kTolerance = 1e-9;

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
                       TextParking& parking, documents::CodeWindowView& codeWindow,
                       documents::MainWindowView& mainWindow, SendState& state, SendView& view)
    : m_code(code), m_pump(pump), m_selection(selection), m_textLines(textLines), m_parking(parking),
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

void Translator::Text1Click()
{
    if (m_codeWindow.LineCount() == 0)
        return;
    const BusyScope busy(m_busy);
    if (m_view.KeyboardCopyOn())
        m_view.ShowKeyboardCopy();
    const bool copied = m_view.KeyboardCopyShowing();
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
    const int n = m_parking.StoreLinesAsSent();
    SendText(n);
    m_mainWindow.SetPanel4Caption("VNTL");
    m_view.EnableButton(Button::Start, false);
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableKeyboardCopyButton(Button::Start, false);
    m_view.EnableKeyboardCopyButton(Button::Pause, false);
    SetTopMenus(true);
    m_menusDeferred = false;
    // Scored once the menus are back: what the score offers (the next lesson) must not start inside the
    // sending. A program that is closing scores nothing.
    if (copied && !m_quit) {
        // The end of the last line sent opened no line of text.
        if (m_sent.size() > 1 && m_sent.back().empty())
            m_sent.pop_back();
        m_view.KeyboardCopySendingEnded(m_sent, m_sentToEnd);
    }
}

void Translator::SendText(int n)
{
    assert(n >= 1 && n <= kMaxLines && "SendText sends 1 to 300 lines");
    m_sent.assign(1, std::string());
    m_sentToEnd = false;
    // The echo shows what is sent; afterwards the window gets back the text as it was, lines beyond
    // the first 300 and beyond 100 characters included.
    m_parking.KeepTextForSending();
    m_codeWindow.Clear();
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
    } else {
        m_codeWindow.SetVisible(true);
        m_codeWindow.SetFocus();
    }
    // The whole text is keyed ahead, so that the output can play it from a large buffer; the window then
    // follows the moment of it that is heard.
    m_text = std::make_shared<const TextKeying>(
        KeyText(m_textLines, n, m_selection, m_code.Attributes(), {m_state.InProsign, m_code.WordGapDue}));
    const TextKeying& text = *m_text;
    platform::ToneOutput& output = m_code.Output();
    engine::TimedWaiter& waiter = m_code.Waiter();
    const platform::Clock& clock = waiter.Clock();
    output.Play(text.piece.keying, platform::PieceMoment(0.0),
                platform::ClockInstant(waiter.KeyingInstant()));
    m_playing = true;
    m_resumed = {0.0, 0.0, false};
    m_cancelPlanned = false;
    m_statusLine = 1;
    m_statusShown.clear();
    std::size_t echo = 0;
    const double length = text.piece.lengthSeconds;
    CarriedState carried = text.end;
    for (;;) {
        const double heard = output.HeardPieceSeconds(platform::ClockInstant(clock.NowSeconds())).seconds;
        // Once a Cancel is planned, nothing from the moment it acts on is heard: not shown, not scored.
        for (; echo < text.echoes.size() && text.echoes[echo].atSeconds <= heard + kTolerance &&
               !(m_cancelPlanned && text.echoes[echo].atSeconds >= m_actAt - kTolerance);
             ++echo) {
            const Echo& e = text.echoes[echo];
            if (e.lineBreak) {
                m_view.AppendLineBreakToCodeWindow();
                m_sent.emplace_back();
            } else {
                m_view.AppendToCodeWindow(std::string_view(&e.character, 1));
                m_sent.back() += e.character;
            }
            m_statusLine = e.line;
        }
        if (const std::string message = output.TakeSoundMessage(); !message.empty())
            m_view.ShowSoundMessage(message);
        if (waiter.Abandoned())
            break;
        if (m_quit && !m_quitting) {
            // Closing: nothing more is heard, and the character heard runs out silently.
            m_quitting = true;
            PlanCancel(heard);
            output.EndPiece(platform::PieceMoment(heard));
            m_state.Cancelled = true;
        }
        if (m_state.Cancelled && !m_cancelPlanned)
            PlanCancel(heard);
        if (m_cancelPlanned && heard >= m_actAt - kTolerance) {
            carried = m_cancelState;
            break;
        }
        if (heard >= length - kTolerance) {
            m_sentToEnd = !m_state.Cancelled;
            break;
        }
        ShowStatus(heard, false);
        double next = std::min(length, NextStatusChange(heard));
        if (echo < text.echoes.size())
            next = std::min(next, text.echoes[echo].atSeconds);
        if (m_cancelPlanned)
            next = std::min(next, m_actAt);
        (void)waiter.WaitUntilHeard(output, platform::PieceMoment(next), [this] {
            return (m_state.Cancelled && !m_cancelPlanned) || (m_quit && !m_quitting);
        });
    }
    m_playing = false;
    m_quitting = false;
    m_state.InProsign = carried.InProsign;
    m_code.WordGapDue = carried.WordGapDue;
    m_view.ShowSendingStatus({});
    if (!ActOnCancel())
        m_parking.PutBackSentText();
}

std::vector<CancelPoint>::const_iterator Translator::CancelPointAt(double heard) const
{
    const std::vector<CancelPoint>& points = m_text->cancelPoints;
    return std::lower_bound(points.begin(), points.end(), heard - kTolerance,
                            [](const CancelPoint& p, double at) { return p.atSeconds < at; });
}

void Translator::PlanCancel(double heard)
{
    // The character heard when Cancel came finishes; in a gap, the gap runs out and nothing more sounds.
    const auto point = CancelPointAt(heard);
    m_cancelPlanned = true;
    if (point == m_text->cancelPoints.end()) {
        m_actAt = m_text->piece.lengthSeconds;
        m_cancelState = m_text->end;
        return;
    }
    if (!point->lineEnd && heard < point->characterSeconds - kTolerance) {
        m_actAt = point->characterSeconds;
        m_cancelState = point->before;
        m_code.Output().EndPiece(platform::PieceMoment(heard));
        return;
    }
    m_actAt = point->atSeconds;
    m_cancelState = point->after;
    m_code.Output().EndPiece(platform::PieceMoment(point->lineEnd ? heard : point->atSeconds));
}

double Translator::NextStatusChange(double heard) const
{
    // The time to go is shown in whole seconds, rounded up: it changes when a whole second is left.
    const double togo = m_text->piece.lengthSeconds - heard;
    const double whole = std::ceil(togo - kTolerance);
    return m_text->piece.lengthSeconds - (whole - 1.0);
}

void Translator::ShowStatus(double heard, bool paused)
{
    const engine::CodeAttributes& attributes = m_code.Attributes();
    std::string status = SendingStatusText(attributes, m_statusLine, m_text->lines,
                                           m_text->piece.lengthSeconds - heard, paused);
    if (status == m_statusShown)
        return;
    m_statusShown = status;
    m_view.ShowSendingStatus(m_statusShown);
}

std::string SendingStatusText(const engine::CodeAttributes& attributes, int line, int lines,
                              double secondsToGo, bool paused)
{
    const auto whole = static_cast<long long>(std::max(0.0, std::ceil(secondsToGo - kTolerance)));
    char togo[32];
    if (whole >= 3600)
        std::snprintf(togo, sizeof togo, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(togo, sizeof togo, "%lld:%02lld", whole / 60, whole % 60);
    std::string text = "Code " + std::to_string(attributes.CodeSpeed) + " wpm, characters " +
                       std::to_string(attributes.CharSpeed) + " wpm, tone " +
                       std::to_string(attributes.FreqOfTone) + " Hz   Line " + std::to_string(line) + " of " +
                       std::to_string(lines) + "   " + togo + " to go";
    if (paused)
        text += "   Paused";
    return text;
}

bool Translator::ActOnCancel()
{
    if (!m_state.Cancelled)
        return false;
    m_state.Cancelled = false;
    for (TopMenu item : {TopMenu::File, TopMenu::Edit, TopMenu::Options, TopMenu::Help})
        m_view.EnableMenu(MenuBar::Main, item, true);
    m_parking.PutBackSentText();
    return true;
}

void Translator::PauseBitBtnClick()
{
    m_view.EnableButton(Button::Pause, false);
    m_view.EnableButton(Button::Start, true);
    m_view.EnableKeyboardCopyButton(Button::Help, true);
    const bool holding = m_playing && !m_cancelPlanned;
    PausePlan plan{};
    platform::PieceMoment heard;
    platform::ClockInstant clicked;
    if (holding) {
        // What is heard stops here; what the output holds beyond it is dropped, to be played again.
        clicked = platform::ClockInstant(m_code.Waiter().Clock().NowSeconds());
        heard = m_code.Output().HeardPieceSeconds(clicked);
        // Before the moment the text last went on from, nothing of it has sounded yet (the output starting,
        // or the silence before a sign sounded again): it goes on from there once more.
        plan = heard.seconds < m_resumed.resumeSeconds
                   ? PausePlan{heard.seconds, m_resumed.resumeSeconds, m_resumed.again}
                   : PlanPause(*m_text, heard.seconds);
        m_code.Output().EndPiece(platform::PieceMoment(plan.endSeconds));
        ShowStatus(heard.seconds, true);
    } else {
        m_code.Sounder().Silence();
    }
    if (m_view.KeyboardCopyShowing()) {
        m_view.FocusKeyboardCopy(false);
        m_view.EnableKeyboardCopyButton(Button::Pause, false);
        m_view.EnableKeyboardCopyButton(Button::Start, true);
    } else {
        m_codeWindow.SetFocus();
    }
    PauseWait();
    // Closing ends the pause too (see Resume).
    if (holding && m_playing)
        Resume(plan, heard, clicked);
}

void Translator::Resume(const PausePlan& plan, platform::PieceMoment heard, platform::ClockInstant clicked)
{
    const platform::ClockInstant now(m_code.Waiter().Clock().NowSeconds());
    const platform::PieceMoment resume(plan.resumeSeconds);
    m_statusShown.clear();
    if (plan.again && (m_state.Cancelled || m_quit)) {
        // A Cancel or a close during a pause in a sign: the rest of it alone would be another letter, so
        // nothing more sounds, and the sending stops where the character heard ends (in the silence before
        // a sign sounds again, where its first character ends).
        const auto point = CancelPointAt(std::max(heard, resume).seconds);
        const double from =
            point != m_text->cancelPoints.end() ? point->atSeconds : m_text->piece.lengthSeconds;
        m_code.Output().Play(m_text->piece.keying, platform::PieceMoment(from), now);
        m_resumed = {from, from, false};
        return;
    }
    if (plan.again) {
        // The interrupted sign sounds again whole after a character's silence: the ear hears each letter
        // as it is, once, and the window has shown it once already.
        m_code.Output().Play(m_text->piece.keying, resume, now + m_text->characterSilenceSeconds);
        m_resumed = plan;
        return;
    }
    // Between signs the wait that was heard ends as measured from its own start, or at once when that
    // moment has passed.
    m_code.Output().Play(m_text->piece.keying, resume, std::max(clicked + (resume - heard), now));
    m_resumed = {plan.resumeSeconds, plan.resumeSeconds, false};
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
        (void)m_parking.RestoreTextAfterKeyboard();
    }
    m_state.Paused = false;
    m_state.Cancelled = true;
}

void Translator::Keyboard1Click()
{
    // Parked first: when the text cannot be kept, nothing starts and the window keeps its text.
    if (!m_parking.SaveTextForKeyboard())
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
    // Each key is a piece of its own, made ahead; one typed while another sounds follows it to the
    // sample, as its keying says. A key goes into the window once it has been heard.
    std::deque<char> sounding;
    m_code.SoundInTurn(
        [&]() -> std::function<void(engine::CodeEngine&)> {
            if (m_typedKeys.empty() || m_state.Cancelled || !m_keyboardActive)
                return {};
            const char key = m_typedKeys.front();
            m_typedKeys.pop_front();
            sounding.push_back(key);
            const engine::CodeTable table =
                m_selection.BarredActive ? engine::CodeTable::BarChrUpperCase : engine::CodeTable::Standard;
            const engine::CharacterOptions options = CharacterOptionsOf(m_selection);
            return [key, table, options](engine::CodeEngine& code) {
                engine::SendCharacter(code, static_cast<unsigned char>(key), table, false, options);
            };
        },
        [&] {
            m_view.TypeIntoCodeWindow(sounding.front());
            sounding.pop_front();
        },
        // A Cancel while a key sounds has put the parked text back: that key finishes, nothing more goes
        // into the window.
        [&] { return m_state.Cancelled || !m_keyboardActive; });
    if (m_state.Cancelled || !m_keyboardActive)
        m_typedKeys.clear();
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
    if (!Busy())
        return false;
    m_state.Cancelled = true;
    m_code.Sounder().Silence();
    return true;
}

} // namespace sending
