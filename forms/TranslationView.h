#pragma once

#include "sending/SendView.h"

#include <QString>
#include <QTextCursor>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace forms {

class TKBForm;

/// The sender's view of the main window, found by the controls' object names under window: the code
/// window "Memo1", the buttons "StartBitBtn", "PauseBitBtn" and "HelpBitBtn", the top-level menu items
/// "File1" ... "Help1" and "File2" ... "Help2", and "Text1" and "Keyboard1"; and of the Keyboard Copy
/// window copy, whose option keyboardCopyOn reads. Without a copy window it never shows and its option
/// is off. The status line is the label "SendingStatus".
class TranslationView final : public sending::SendView
{
public:
    explicit TranslationView(QWidget& window, TKBForm* copy = nullptr,
                             std::function<bool()> keyboardCopyOn = {});

    void AppendToCodeWindow(std::string_view text) override;
    void AppendLineBreakToCodeWindow() override;
    void TypeIntoCodeWindow(char key) override;

    void EnableMenu(sending::MenuBar bar, sending::TopMenu item, bool enabled) override;
    void EnableButton(sending::Button button, bool enabled) override;
    [[nodiscard]] bool ButtonEnabled(sending::Button button) const override;
    void SetStartButtonHint(std::string_view hint) override;
    void CheckTranslationItems(bool text, bool keyboard) override;

    /// In the label "SendingStatus" of the main window's status bar.
    void ShowSendingStatus(std::string_view text) override;
    /// A message box that does not hold the sending up.
    void ShowSoundMessage(std::string_view text) override;

    [[nodiscard]] bool KeyboardCopyOn() const override;
    [[nodiscard]] bool KeyboardCopyShowing() const override;
    void ShowKeyboardCopy() override;
    void FocusKeyboardCopy(bool caretToStart) override;
    void EnableKeyboardCopyButton(sending::Button button, bool enabled) override;
    void KeyboardCopySendingEnded(const std::vector<std::string>& sent, bool finished) override;

    /// Called when a text sending with the Keyboard Copy window has ended, with what was sent and whether
    /// the text was sent to its end.
    std::function<void(const std::vector<std::string>& sent, bool finished)> onKeyboardCopyEnded;

    /// The code page 1252 characters that a key press types, for keyboard translation: a printable
    /// character, Enter ("\r"), Backspace ("\b") or Tab ("\t"). None for a key that types nothing or is a
    /// shortcut (Ctrl, Alt or Meta held), which goes to the code window as usual.
    [[nodiscard]] static std::optional<std::string> TypedCharacters(const QKeyEvent& event);

private:
    [[nodiscard]] QPushButton* ButtonOf(sending::Button button) const;
    void AppendAtEnd(const std::function<void(QTextCursor&)>& insert);

    QPlainTextEdit* m_memo1;
    QPushButton* m_startBitBtn;
    QPushButton* m_pauseBitBtn;
    QPushButton* m_helpBitBtn;
    std::array<std::array<QAction*, 5>, 2> m_topMenus{};
    QAction* m_text1;
    QAction* m_keyboard1;
    QLabel* m_sendingStatus;
    QWidget& m_window;
    TKBForm* m_copy;
    std::function<bool()> m_keyboardCopyOn;
};

} // namespace forms
