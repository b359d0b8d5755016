#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sending {

/// The top-level items of the main menu and of the popup menu.
enum class TopMenu
{
    File,
    Translate,
    Edit,
    Options,
    Help
};
/// Which of the two menus an item belongs to.
enum class MenuBar
{
    Main,
    Popup
};
/// The buttons whose enabled state the sender sets; Cancel is always enabled.
enum class Button
{
    Start,
    Pause,
    Help
};

/// What text and keyboard translation do to the windows, beyond the code window and the title strip and
/// blank panel that they reach through documents::CodeWindowView and documents::MainWindowView. Texts
/// are code page 1252 bytes. Every call is made on the user-interface thread.
class SendView
{
public:
    virtual ~SendView() = default;

    // What the sender does to the code window beyond documents::CodeWindowView.
    /// Appends text to the end of the last line (making a first line when the window is empty), and keeps
    /// that end in view with the caret there.
    virtual void AppendToCodeWindow(std::string_view text) = 0;
    /// Ends the last line with a line break, so that the text continues on a new, empty last line.
    virtual void AppendLineBreakToCodeWindow() = 0;
    /// Does to the text what typing key into the window does: inserts a character at the caret, starts a
    /// new line for a carriage return, deletes the character before the caret for a backspace. The
    /// caret stays in view.
    virtual void TypeIntoCodeWindow(char key) = 0;

    // The menus and buttons of the main window.
    virtual void EnableMenu(MenuBar bar, TopMenu item, bool enabled) = 0;
    virtual void EnableButton(Button button, bool enabled) = 0;
    [[nodiscard]] virtual bool ButtonEnabled(Button button) const = 0;
    virtual void SetStartButtonHint(std::string_view hint) = 0;
    /// The check marks of Translate > Text and Translate > Keyboard of the main menu.
    virtual void CheckTranslationItems(bool text, bool keyboard) = 0;

    /// The status line of a sending; empty hides it.
    virtual void ShowSendingStatus(std::string_view text) = 0;
    /// Tells the user once, without holding the sending up, that sound has stopped.
    virtual void ShowSoundMessage(std::string_view text) = 0;

    // The Keyboard Copy window. Where there is none, KeyboardCopyOn and KeyboardCopyShowing are false
    // and the other operations do nothing.
    [[nodiscard]] virtual bool KeyboardCopyOn() const = 0;
    [[nodiscard]] virtual bool KeyboardCopyShowing() const = 0;
    /// Shows the window, brings it to the front and empties its text.
    virtual void ShowKeyboardCopy() = 0;
    /// Gives the copy window's text the focus, with the caret put at its start first when caretToStart.
    virtual void FocusKeyboardCopy(bool caretToStart) = 0;
    virtual void EnableKeyboardCopyButton(Button button, bool enabled) = 0;
    /// A text sending that showed the Keyboard Copy window has ended: sent holds the lines sent up to
    /// that point (the last one as far as it got), finished tells a text sent to its end from a
    /// cancelled one. The copy window's text is the learner's copy of it.
    virtual void KeyboardCopySendingEnded(const std::vector<std::string>& sent, bool finished)
    {
        (void)sent;
        (void)finished;
    }
};

} // namespace sending
