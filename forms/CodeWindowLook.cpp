/*
 * Sets the font, colours, scroll bars and word wrap of a text editor and keeps the menu marks in
 * step with them. The font and colours are read back from the widget itself, while the scroll bar
 * and wrap choices are held in members. Menu commands, the start look and a restored look share
 * the same setters, except that SetLook hands font and colours to a helper. Changing to or from
 * the Terminal font through the font dialog also rewrites the paragraph marks in the text.
 */
#include "forms/CodeWindowLook.h"

#include "forms/BevelPanel.h"
#include "forms/FormFonts.h"
#include "forms/MainMenus.h"
#include "forms/TextLook.h"
#include "platform/core/MessageBoxes.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>

namespace forms {
namespace {

constexpr char16_t kTerminalParagraphMark = 0x14; // code 20
constexpr char16_t kAnsiParagraphMark = 0xB6;     // code 182, the pilcrow

const QString kTerminalFont = QStringLiteral("Terminal");
const QColor kSilver(192, 192, 192);

} // namespace

// Applies no look by itself; SetStartLook or SetLook does that. The widgets, menus and dialogs are
// held by reference and must outlive this object.
CodeWindowLook::CodeWindowLook(QPlainTextEdit& memo, BevelPanel& blankPanel, MainMenus& menus,
                               platform::AppearanceDialogs& dialogs, platform::MessageBoxes& messageBoxes,
                               QWidget& dialogParent)
    : m_memo1(memo), m_blankPanel(blankPanel), m_menus(menus), m_dialogs(dialogs),
      m_messageBoxes(messageBoxes), m_dialogParent(dialogParent)
{}

void CodeWindowLook::BindCommands(MainMenus& menus)
{
    // The bound handlers hold this pointer, so the object must stay in place for as long as the
    // menus can call them.
    menus.Bind(MenuHandle::Fonts, std::bind_front(&CodeWindowLook::Fonts1Click, this));
    menus.Bind(MenuHandle::Colors, std::bind_front(&CodeWindowLook::Color1Click, this));
    menus.Bind(MenuHandle::ScrollBars, std::bind_front(&CodeWindowLook::Scrollbars1Click, this));
    menus.Bind(MenuHandle::WordWrap, std::bind_front(&CodeWindowLook::WordWrap1Click, this));
}

void CodeWindowLook::SetStartLook()
{
    SetCodeWindowFont({FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(16)), Qt::black});
    SetCodeWindowColor(kSilver);
    SetWordWrap(true);
    SetCodeWindowScrollBars(options::ScrollBars::None);
}

platform::FontChoice CodeWindowLook::CodeWindowFont() const
{
    return {m_memo1.font(), m_memo1.palette().color(QPalette::Text)};
}

// The palette is copied, changed in one role and set again, so the background survives a change of
// text colour.
void CodeWindowLook::SetCodeWindowFont(const platform::FontChoice& choice)
{
    m_memo1.setFont(choice.font);
    QPalette palette = m_memo1.palette();
    palette.setColor(QPalette::Text, choice.color);
    m_memo1.setPalette(palette);
}

QColor CodeWindowLook::CodeWindowColor() const
{
    return m_memo1.palette().color(QPalette::Base);
}

void CodeWindowLook::SetCodeWindowColor(QColor color)
{
    QPalette palette = m_memo1.palette();
    palette.setColor(QPalette::Base, color);
    m_memo1.setPalette(palette);
}

void CodeWindowLook::Fonts1Click()
{
    // Read before the dialog opens, because its Apply callback changes the window's font while the
    // dialog is still up.
    const QString oldName = m_memo1.font().family();
    const std::optional<platform::FontChoice> chosen =
        m_dialogs.ChooseFont(&m_dialogParent, CodeWindowFont(),
                             [this](const platform::FontChoice& choice) { FontDialog1Apply(choice); });
    if (!chosen)
        return;
    SetCodeWindowFont(*chosen);
    const QString newName = m_memo1.font().family();
    // Only crossing the Terminal border calls for a conversion: Courier to Arial compares false
    // with false and returns, Terminal to Courier compares true with false and goes on.
    if ((oldName == kTerminalFont) == (newName == kTerminalFont))
        return;
    if (m_memo1.isHidden())
        m_memo1.show();
    m_messageBoxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
                        "Need to translate paragraph symbol.");
    ConvertParagraphMarks();
    m_memo1.moveCursor(QTextCursor::Start);
    m_memo1.setFocus();
}

void CodeWindowLook::FontDialog1Apply(const platform::FontChoice& choice)
{
    SetCodeWindowFont(choice);
}

// The direction follows the font now in force, so the new font must be set first: under Terminal
// code 182 becomes 20, under another font 20 becomes 182.
void CodeWindowLook::ConvertParagraphMarks()
{
    m_blankPanel.show();
    m_blankPanel.setCursor(Qt::WaitCursor);
    const bool terminal = m_memo1.font().family() == kTerminalFont;
    const QChar from(terminal ? kAnsiParagraphMark : kTerminalParagraphMark);
    const QChar to(terminal ? kTerminalParagraphMark : kAnsiParagraphMark);
    QTextCursor cursor(m_memo1.document());
    // One undo step for the whole conversion.
    cursor.beginEditBlock();
    for (QTextBlock block = m_memo1.document()->begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        if (!text.contains(from))
            continue;
        text.replace(from, to);
        cursor.setPosition(block.position());
        // A block's length counts its separator, which must stay out of the selection or the
        // paragraphs would merge: "abc" at position 10 has length 4, so 10 to 13 is selected. One
        // character replaces one, so the positions of later blocks do not move.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    m_blankPanel.unsetCursor();
    m_blankPanel.hide();
}

void CodeWindowLook::Color1Click()
{
    const std::optional<QColor> chosen = m_dialogs.ChooseColor(&m_dialogParent, CodeWindowColor());
    if (!chosen)
        return;
    SetCodeWindowColor(*chosen);
}

void CodeWindowLook::SetCodeWindowScrollBars(options::ScrollBars bars)
{
    m_scrollBars = bars;
    SetScrollBarPolicies(m_memo1, m_scrollBars);
    // The menu has a single mark for scroll bars, so Vertical and Both show alike as on.
    m_menus.SetMarks(MenuHandle::ScrollBars, bars != options::ScrollBars::None);
}

// Leaves the scroll bars alone; matching them to the wrap is up to WordWrap1Click.
void CodeWindowLook::SetWordWrap(bool on)
{
    m_wordWrap = on;
    m_memo1.setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_menus.SetMarks(MenuHandle::WordWrap, on);
}

void CodeWindowLook::Scrollbars1Click()
{
    // With scroll bars, word wrap needs only the vertical one.
    if (m_scrollBars != options::ScrollBars::None)
        SetCodeWindowScrollBars(options::ScrollBars::None);
    else
        SetCodeWindowScrollBars(m_wordWrap ? options::ScrollBars::Vertical : options::ScrollBars::Both);
}

// Scroll bars that are on follow the wrap: Vertical becomes Both when wrapping goes off, and Both
// becomes Vertical when it comes on. None stays None.
void CodeWindowLook::WordWrap1Click()
{
    SetWordWrap(!m_wordWrap);
    if (m_scrollBars != options::ScrollBars::None)
        SetCodeWindowScrollBars(m_wordWrap ? options::ScrollBars::Vertical : options::ScrollBars::Both);
}

options::TextWindowLook CodeWindowLook::Look() const
{
    return LookOf(m_memo1, m_scrollBars, m_wordWrap);
}

// Applies the two settings as given, without matching the scroll bars to the wrap, and converts no
// paragraph marks.
void CodeWindowLook::SetLook(const options::TextWindowLook& look)
{
    ApplyColorsAndFont(m_memo1, look);
    SetCodeWindowScrollBars(look.scrollBars);
    SetWordWrap(look.wordWrap);
}

} // namespace forms
