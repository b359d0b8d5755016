#pragma once

#include "codepage/Cp1252.h"
#include "documents/FakeViews.h"
#include "platform/core/Clock.h"
#include "sending/SendView.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sending {

/// The code window, the main window and the rest of what the sender drives, in memory. The code window's
/// text is the documents fake's list of lines (none when empty) with the caret at its end; every change
/// of it is logged with the clock's time.
class FakeSendView final : public SendView
{
public:
    explicit FakeSendView(const platform::Clock& clock) : m_clock(clock)
    {
        codeWindow.onChange = [this] { m_changes.push_back({m_clock.NowSeconds(), Text()}); };
    }
    FakeSendView(const FakeSendView&) = delete;
    FakeSendView& operator=(const FakeSendView&) = delete;

    /// A change of the code window's text: when it happened and the whole text after it.
    struct Change
    {
        double atSeconds;
        std::string text;
    };

    /// Sets the code window's lines, given in code page 1252, each ended by a line break.
    void SetLines(const std::vector<std::string>& lines)
    {
        codeWindow.lines.clear();
        for (const std::string& line : lines)
            codeWindow.lines.push_back(codepage::Cp1252ToUtf8(line));
        codeWindow.endsWithLineBreak = true; // as lines added to the window end
    }
    /// The code window's lines in code page 1252.
    [[nodiscard]] std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : codeWindow.lines)
            lines.push_back(codepage::Utf8ToCp1252(line));
        return lines;
    }
    /// The whole text in code page 1252, lines joined by CR LF.
    [[nodiscard]] std::string Text() const
    {
        std::string text;
        const std::vector<std::string> lines = Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i == 0 ? "" : "\r\n") + lines[i];
        return text;
    }
    [[nodiscard]] const std::vector<Change>& Changes() const { return m_changes; }

    void AppendToCodeWindow(std::string_view text) override
    {
        LastLine() += codepage::Cp1252ToUtf8(text);
        codeWindow.onChange();
    }
    void AppendLineBreakToCodeWindow() override
    {
        LastLine();
        codeWindow.lines.emplace_back();
        codeWindow.onChange();
    }
    void TypeIntoCodeWindow(char key) override
    {
        std::string& last = LastLine();
        if (key == '\r')
            codeWindow.lines.emplace_back();
        else if (key == '\b' && !last.empty())
            last = codepage::Cp1252ToUtf8(WithoutLastCharacter(codepage::Utf8ToCp1252(last)));
        else if (key == '\b' && codeWindow.lines.size() > 1)
            codeWindow.lines.pop_back();
        else if (key != '\b')
            last += codepage::Cp1252ToUtf8(std::string_view(&key, 1));
        codeWindow.onChange();
    }

    void EnableMenu(MenuBar bar, TopMenu item, bool enabled) override { m_menus[{bar, item}] = enabled; }
    void EnableButton(Button button, bool enabled) override { m_buttons[button] = enabled; }
    bool ButtonEnabled(Button button) const override { return m_buttons.at(button); }
    void SetStartButtonHint(std::string_view hint) override { startHint = hint; }
    void CheckTranslationItems(bool text, bool keyboard) override
    {
        textChecked = text;
        keyboardChecked = keyboard;
    }

    void ShowSendingStatus(std::string_view text) override
    {
        m_statuses.push_back({m_clock.NowSeconds(), std::string(text)});
    }
    void ShowSoundMessage(std::string_view text) override { soundMessages.emplace_back(text); }
    /// Every status line shown, with the clock's time; an empty text hid it.
    [[nodiscard]] const std::vector<Change>& Statuses() const { return m_statuses; }
    [[nodiscard]] std::string Status() const
    {
        return m_statuses.empty() ? std::string() : m_statuses.back().text;
    }

    bool KeyboardCopyOn() const override { return keyboardCopyOn; }
    bool KeyboardCopyShowing() const override { return keyboardCopyShowing; }
    void ShowKeyboardCopy() override
    {
        keyboardCopyShowing = true;
        keyboardCopyEmptied = true;
    }
    void FocusKeyboardCopy(bool caretToStart) override
    {
        keyboardCopyFocused = true;
        codeWindow.focused = false;
        if (caretToStart)
            keyboardCopyCaretAtStart = true;
    }
    void EnableKeyboardCopyButton(Button button, bool enabled) override { m_copyButtons[button] = enabled; }
    void KeyboardCopySendingEnded(const std::vector<std::string>& sent, bool finished) override
    {
        endedSendings.push_back({sent, finished, AllMenus(true)});
    }

    [[nodiscard]] bool MenuEnabled(MenuBar bar, TopMenu item) const { return m_menus.at({bar, item}); }
    /// Every top-level item of both menus is in the given state.
    [[nodiscard]] bool AllMenus(bool enabled) const
    {
        for (const auto& [key, state] : m_menus)
            if (state != enabled)
                return false;
        return m_menus.size() == 10;
    }
    [[nodiscard]] bool CopyButtonEnabled(Button button) const { return m_copyButtons.at(button); }

    documents_test::FakeCodeWindow codeWindow;
    documents_test::FakeMainWindow mainWindow;
    std::string startHint = "Start code translation";
    bool textChecked = false;
    bool keyboardChecked = false;
    bool keyboardCopyOn = false;
    bool keyboardCopyShowing = false;
    bool keyboardCopyEmptied = false;
    bool keyboardCopyFocused = false;
    bool keyboardCopyCaretAtStart = false;
    std::vector<std::string> soundMessages;
    /// What KeyboardCopySendingEnded was told, and whether the menus were back by then.
    struct EndedSending
    {
        std::vector<std::string> sent;
        bool finished = false;
        bool menusBack = false;
    };
    std::vector<EndedSending> endedSendings;

private:
    static std::string WithoutLastCharacter(std::string cp1252)
    {
        cp1252.pop_back();
        return cp1252;
    }
    std::string& LastLine()
    {
        if (codeWindow.lines.empty())
            codeWindow.lines.emplace_back();
        return codeWindow.lines.back();
    }

    const platform::Clock& m_clock;
    std::vector<Change> m_changes;
    std::vector<Change> m_statuses;
    std::map<std::pair<MenuBar, TopMenu>, bool> m_menus{
        {{MenuBar::Main, TopMenu::File}, true},       {{MenuBar::Main, TopMenu::Translate}, true},
        {{MenuBar::Main, TopMenu::Edit}, true},       {{MenuBar::Main, TopMenu::Options}, true},
        {{MenuBar::Main, TopMenu::Help}, true},       {{MenuBar::Popup, TopMenu::File}, true},
        {{MenuBar::Popup, TopMenu::Translate}, true}, {{MenuBar::Popup, TopMenu::Edit}, true},
        {{MenuBar::Popup, TopMenu::Options}, true},   {{MenuBar::Popup, TopMenu::Help}, true}};
    std::map<Button, bool> m_buttons{{Button::Start, false}, {Button::Pause, false}, {Button::Help, true}};
    std::map<Button, bool> m_copyButtons{
        {Button::Start, false}, {Button::Pause, false}, {Button::Help, true}};
};

} // namespace sending
