#pragma once

#include "options/WindowSettings.h"
#include "platform/qt/AppearanceDialogs.h"

#include <QColor>

class QPlainTextEdit;
class QWidget;

namespace platform {
class MessageBoxes;
}

namespace forms {

class BevelPanel;
class MainMenus;

/// The code window's look: its font and text colour, its background, scroll bars, word wrap, and the
/// paragraph marks that follow the font. Its menu items' marks follow the state.
class CodeWindowLook
{
public:
    /// memo: the code window; blankPanel: the grey panel that covers it while the marks are rewritten.
    CodeWindowLook(QPlainTextEdit& memo, BevelPanel& blankPanel, MainMenus& menus,
                   platform::AppearanceDialogs& dialogs, platform::MessageBoxes& messageBoxes,
                   QWidget& dialogParent);

    /// Fonts, Colors, Scroll Bars and Word Wrap of the Options menu.
    void BindCommands(MainMenus& menus);
    /// The start look: black Courier on silver, word wrap on, no scroll bars.
    void SetStartLook();

    /// Code Window > Fonts: the font dialog; a change to or from "Terminal" converts the paragraph marks
    /// and uncovers the code window.
    void Fonts1Click();
    /// The font dialog's Apply: the code window takes the font at once; no paragraph marks change.
    void FontDialog1Apply(const platform::FontChoice& choice);
    /// Code Window > Colors: the code window's background, the dialog opening on the current one.
    void Color1Click();
    /// Scroll bars on (vertical with word wrap, both without) or off; both menus' marks follow.
    void Scrollbars1Click();
    /// Word wrap on or off; with scroll bars on, the bars follow it.
    void WordWrap1Click();
    /// Rewrites the paragraph marks for the code window's font: code 20 in "Terminal", 182 elsewhere.
    void ConvertParagraphMarks();

    [[nodiscard]] options::ScrollBars CodeWindowScrollBars() const { return m_scrollBars; }
    /// Gives the code window these scroll bars and sets the Scroll Bars marks to match.
    void SetCodeWindowScrollBars(options::ScrollBars bars);
    [[nodiscard]] bool WordWrap() const { return m_wordWrap; }
    /// Switches word wrap and sets the Word Wrap marks, leaving the scroll bars as they are.
    void SetWordWrap(bool on);
    [[nodiscard]] platform::FontChoice CodeWindowFont() const;
    void SetCodeWindowFont(const platform::FontChoice& choice);
    [[nodiscard]] QColor CodeWindowColor() const;
    void SetCodeWindowColor(QColor color);

    /// The look as the options file keeps it, and back.
    [[nodiscard]] options::TextWindowLook Look() const;
    void SetLook(const options::TextWindowLook& look);

private:
    QPlainTextEdit& m_memo1;
    BevelPanel& m_blankPanel;
    MainMenus& m_menus;
    platform::AppearanceDialogs& m_dialogs;
    platform::MessageBoxes& m_messageBoxes;
    QWidget& m_dialogParent;
    options::ScrollBars m_scrollBars = options::ScrollBars::None;
    bool m_wordWrap = true;
};

} // namespace forms
