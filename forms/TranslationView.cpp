/*
 * Carries the sender's requests to the main window's controls and to an optional Keyboard Copy
 * window. The constructor looks the controls up once by object name and keeps plain pointers, so
 * the window must be fully built beforehand and outlive their use. Text arrives as code page 1252
 * and is converted for display; TypedCharacters goes the other way for key presses. The methods
 * that reach into the Keyboard Copy window do nothing, or answer false, when there is none.
 */
#include "forms/TranslationView.h"

#include "codepage/Cp1252.h"
#include "forms/Kbcopy.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <cassert>

namespace forms {
namespace {

template <typename T> T* Child(QWidget& window, const char* name)
{
    // The search covers children at every depth and matches type and name together, so a QLabel
    // called "Memo1" would not be taken for the code window.
    T* child = window.findChild<T*>(QLatin1String(name));
    assert(child != nullptr && "a control of the main window");
    return child;
}

QString FromCp1252(std::string_view text)
{
    return QString::fromStdString(codepage::Cp1252ToUtf8(text));
}

} // namespace

TranslationView::TranslationView(QWidget& window, TKBForm* copy, std::function<bool()> keyboardCopyOn)
    : m_memo1(Child<QPlainTextEdit>(window, "Memo1")),
      m_startBitBtn(Child<QPushButton>(window, "StartBitBtn")),
      m_pauseBitBtn(Child<QPushButton>(window, "PauseBitBtn")),
      m_helpBitBtn(Child<QPushButton>(window, "HelpBitBtn")), m_text1(Child<QAction>(window, "Text1")),
      m_keyboard1(Child<QAction>(window, "Keyboard1")),
      m_sendingStatus(Child<QLabel>(window, "SendingStatus")), m_window(window), m_copy(copy),
      m_keyboardCopyOn(std::move(keyboardCopyOn))
{
    // In the order of sending::TopMenu.
    constexpr const char* kNames[2][5] = {{"File1", "Translate1", "Edit1", "Options1", "Help1"},
                                          {"File2", "Translate2", "Edit2", "Options2", "Help2"}};
    // EnableMenu indexes the table the same way, by bar and then item: "File1" is [0][0] and
    // "Help2" is [1][4].
    for (std::size_t bar = 0; bar < 2; ++bar)
        for (std::size_t item = 0; item < 5; ++item)
            m_topMenus[bar][item] = Child<QAction>(window, kNames[bar][item]);
}

void TranslationView::AppendToCodeWindow(std::string_view text)
{
    // At the end of the document whatever the caret did, so that the echo grows in order and wrapping
    // cannot put a character into the middle of a line.
    AppendAtEnd([&text](QTextCursor& end) { end.insertText(FromCp1252(text)); });
}

void TranslationView::AppendLineBreakToCodeWindow()
{
    AppendAtEnd([](QTextCursor& end) { end.insertBlock(); });
}

void TranslationView::AppendAtEnd(const std::function<void(QTextCursor&)>& insert)
{
    // In one edit block: a cursor moved outside one works out its x on the line, which lays the whole
    // line out again, once per echoed character.
    QTextCursor end(m_memo1->document());
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    insert(end);
    end.endEditBlock();
    // The control holds its own cursor, so the moved one must be handed back. This also drops a
    // selection the user had made and leaves the caret at the end.
    m_memo1->setTextCursor(end);
    m_memo1->ensureCursorVisible();
}

// Works at the caret, unlike the Append methods: a selection is replaced by the typed character,
// and Backspace removes it whole.
void TranslationView::TypeIntoCodeWindow(char key)
{
    QTextCursor caret = m_memo1->textCursor();
    switch (key) {
    case '\r':
        caret.insertBlock();
        break;
    case '\b':
        caret.deletePreviousChar();
        break;
    default:
        // Where char is signed, characters from 128 up are negative. The cast keeps them from
        // counting as control characters: 0xE9 is compared as 233, not -23.
        if (static_cast<unsigned char>(key) < 32 && key != '\t')
            return;
        caret.insertText(FromCp1252(std::string_view(&key, 1)));
        break;
    }
    m_memo1->setTextCursor(caret);
    m_memo1->ensureCursorVisible();
}

void TranslationView::ShowSendingStatus(std::string_view text)
{
    m_sendingStatus->setText(FromCp1252(text));
}

void TranslationView::ShowSoundMessage(std::string_view text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Vantrel"), FromCp1252(text),
                                QMessageBox::Ok, &m_window);
    box->setObjectName(QStringLiteral("SoundMessage"));
    // Nothing keeps a pointer to the box; it frees itself when the user closes it, or goes with
    // the main window if that is destroyed first.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void TranslationView::EnableMenu(sending::MenuBar bar, sending::TopMenu item, bool enabled)
{
    // The enum values serve as indices, so they must stay within 0 to 1 for the bar and 0 to 4 for
    // the item.
    m_topMenus[static_cast<std::size_t>(bar)][static_cast<std::size_t>(item)]->setEnabled(enabled);
}

QPushButton* TranslationView::ButtonOf(sending::Button button) const
{
    switch (button) {
    case sending::Button::Start:
        return m_startBitBtn;
    case sending::Button::Pause:
        return m_pauseBitBtn;
    case sending::Button::Help:
        return m_helpBitBtn;
    }
    // The callers use the result without a null check, so a button added to the enum needs its own
    // case above.
    return nullptr;
}

void TranslationView::EnableButton(sending::Button button, bool enabled)
{
    ButtonOf(button)->setEnabled(enabled);
}

bool TranslationView::ButtonEnabled(sending::Button button) const
{
    return ButtonOf(button)->isEnabled();
}

void TranslationView::SetStartButtonHint(std::string_view hint)
{
    m_startBitBtn->setToolTip(FromCp1252(hint));
}

void TranslationView::CheckTranslationItems(bool text, bool keyboard)
{
    // setChecked emits toggled() on a change but not triggered(), so slots connected to
    // triggered() do not run.
    m_text1->setChecked(text);
    m_keyboard1->setChecked(keyboard);
}

bool TranslationView::KeyboardCopyOn() const
{
    // Calling an empty std::function would throw, hence the test before the call.
    return m_copy != nullptr && m_keyboardCopyOn && m_keyboardCopyOn();
}

bool TranslationView::KeyboardCopyShowing() const
{
    return m_copy != nullptr && m_copy->isVisible();
}

void TranslationView::ShowKeyboardCopy()
{
    if (m_copy != nullptr)
        m_copy->ShowForSending();
}

void TranslationView::FocusKeyboardCopy(bool caretToStart)
{
    if (m_copy != nullptr)
        m_copy->FocusCopy(caretToStart);
}

void TranslationView::EnableKeyboardCopyButton(sending::Button button, bool enabled)
{
    if (m_copy != nullptr)
        m_copy->EnableButton(button, enabled);
}

std::optional<std::string> TranslationView::TypedCharacters(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    // These keys are matched by code because their text is not printable and would be refused
    // below.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return std::string("\r");
    case Qt::Key_Backspace:
        return std::string("\b");
    case Qt::Key_Tab:
        return std::string("\t");
    default:
        break;
    }
    const QString text = event.text();
    // Shift or an arrow key gives no text, and Escape gives a control character; both count as
    // typing nothing.
    if (text.isEmpty() || !text.at(0).isPrint())
        return std::nullopt;
    return codepage::Utf8ToCp1252(text.toStdString());
}

void TranslationView::KeyboardCopySendingEnded(const std::vector<std::string>& sent, bool finished)
{
    // The callback is optional; while it is unset the end of a sending goes unreported.
    if (onKeyboardCopyEnded)
        onKeyboardCopyEnded(sent, finished);
}

} // namespace forms
