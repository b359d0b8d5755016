#pragma once

#include "platform/core/Clock.h"
#include "sending/SendView.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sending {

/// The windows as the sender sees them, in memory. The code window's text is a list of lines (none when
/// empty) with the caret at its end; every change of it is logged with the clock's time.
class FakeSendView final : public SendView
{
public:
    explicit FakeSendView(const platform::Clock& clock) : m_clock(clock) {}

    /// A change of the code window's text: when it happened and the whole text after it.
    struct Change
    {
        double atSeconds;
        std::string text;
    };

    void SetLines(std::vector<std::string> lines) { m_lines = std::move(lines); }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return m_lines; }
    /// The whole text, lines joined by CR LF.
    [[nodiscard]] std::string Text() const
    {
        std::string text;
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            text += (i == 0 ? "" : "\r\n") + m_lines[i];
        return text;
    }
    [[nodiscard]] const std::vector<Change>& Changes() const { return m_changes; }

    int CodeWindowLineCount() const override { return static_cast<int>(m_lines.size()); }
    std::string CodeWindowLine(int i) const override { return m_lines.at(static_cast<std::size_t>(i)); }
    void ClearCodeWindow() override
    {
        m_lines.clear();
        Log();
    }
    void AddCodeWindowLine(std::string_view text) override
    {
        m_lines.emplace_back(text);
        Log();
    }
    void AppendToCodeWindow(std::string_view text) override
    {
        if (m_lines.empty())
            m_lines.emplace_back();
        m_lines.back() += text;
        Log();
    }
    void AppendLineBreakToCodeWindow() override
    {
        if (m_lines.empty())
            m_lines.emplace_back();
        m_lines.emplace_back();
        Log();
    }
    void TypeIntoCodeWindow(char key) override
    {
        if (m_lines.empty())
            m_lines.emplace_back();
        if (key == '\r') {
            m_lines.emplace_back();
        } else if (key == '\b') {
            if (!m_lines.back().empty())
                m_lines.back().pop_back();
            else if (m_lines.size() > 1)
                m_lines.pop_back();
        } else {
            m_lines.back() += key;
        }
        Log();
    }
    void ShowCodeWindow(bool shown) override { codeWindowShown = shown; }
    bool CodeWindowEnabled() const override { return codeWindowEnabled; }
    void EnableCodeWindow(bool enabled) override { codeWindowEnabled = enabled; }
    void FocusCodeWindow() override { focus = Focus::CodeWindow; }
    void CodeWindowCaretToStart() override { caretAtStart = true; }

    void SetTitleStrip(std::string_view caption) override { titleStrip = caption; }
    void ShowBlankPanel(bool shown) override { blankPanelShown = shown; }
    void EnableMenu(MenuBar bar, TopMenu item, bool enabled) override { m_menus[{bar, item}] = enabled; }
    void EnableButton(Button button, bool enabled) override { m_buttons[button] = enabled; }
    bool ButtonEnabled(Button button) const override { return m_buttons.at(button); }
    void SetStartButtonHint(std::string_view hint) override { startHint = hint; }
    void CheckTranslationItems(bool text, bool keyboard) override
    {
        textChecked = text;
        keyboardChecked = keyboard;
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
        focus = Focus::KeyboardCopy;
        if (caretToStart)
            keyboardCopyCaretAtStart = true;
    }
    void EnableKeyboardCopyButton(Button button, bool enabled) override { m_copyButtons[button] = enabled; }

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

    enum class Focus
    {
        None,
        CodeWindow,
        KeyboardCopy
    };

    bool codeWindowShown = false;
    bool codeWindowEnabled = true;
    bool caretAtStart = false;
    bool blankPanelShown = true;
    std::string titleStrip = "VNTL";
    std::string startHint = "Start code translation";
    bool textChecked = false;
    bool keyboardChecked = false;
    Focus focus = Focus::None;
    bool keyboardCopyOn = false;
    bool keyboardCopyShowing = false;
    bool keyboardCopyEmptied = false;
    bool keyboardCopyCaretAtStart = false;

private:
    void Log() { m_changes.push_back({m_clock.NowSeconds(), Text()}); }

    const platform::Clock& m_clock;
    std::vector<std::string> m_lines;
    std::vector<Change> m_changes;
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
