/*
 * Translates between a text control's look as the options keep it and the Qt font, palette and
 * scroll bar settings that produce it. LookOf reads a control into a TextWindowLook, and
 * ApplyColorsAndFont puts one back. Both rely on the colour pair ColorFromStored and
 * StoredFromColor, which is not symmetric: a stored system colour is resolved through the
 * application palette, while a colour read from a control is stored as plain red, green and blue.
 */
#include "forms/TextLook.h"

#include "forms/FormFonts.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

#include <array>

namespace forms {

namespace {

// The desktop's colours by the old system colour index (0 scroll bar ... 20 button highlight), so that a
// file that names a system colour keeps naming the desktop's own.
QColor SystemColor(std::uint32_t index)
{
    struct Entry
    {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // The position in the table is the system colour index, so entries must keep their order:
    // index 15 gives the active Button colour, index 17 the disabled Text colour.
    constexpr std::array<Entry, 21> kRoles = {{
        {QPalette::Active, QPalette::Button},          // scroll bar
        {QPalette::Active, QPalette::Window},          // desktop background
        {QPalette::Active, QPalette::Highlight},       // active caption
        {QPalette::Inactive, QPalette::Button},        // inactive caption
        {QPalette::Active, QPalette::Window},          // menu
        {QPalette::Active, QPalette::Base},            // window
        {QPalette::Active, QPalette::WindowText},      // window frame
        {QPalette::Active, QPalette::WindowText},      // menu text
        {QPalette::Active, QPalette::Text},            // window text
        {QPalette::Active, QPalette::HighlightedText}, // caption text
        {QPalette::Active, QPalette::Window},          // active border
        {QPalette::Inactive, QPalette::Window},        // inactive border
        {QPalette::Active, QPalette::Dark},            // application workspace
        {QPalette::Active, QPalette::Highlight},       // highlight
        {QPalette::Active, QPalette::HighlightedText}, // highlighted text
        {QPalette::Active, QPalette::Button},          // button face
        {QPalette::Active, QPalette::Dark},            // button shadow
        {QPalette::Disabled, QPalette::Text},          // grey text
        {QPalette::Active, QPalette::ButtonText},      // button text
        {QPalette::Inactive, QPalette::WindowText},    // inactive caption text
        {QPalette::Active, QPalette::Light},           // button highlight
    }};
    const QPalette palette = QApplication::palette();
    // Indexes past the table, from 21 up, fall back to the window background colour instead of
    // reading beyond its end.
    if (index >= kRoles.size())
        return palette.color(QPalette::Active, QPalette::Base);
    return palette.color(kRoles[index].group, kRoles[index].role);
}

} // namespace

QColor ColorFromStored(options::StoredColor value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // The sign alone marks a system colour, and just the low byte is used as its index: a negative
    // value ending in 0x0F asks for entry 15.
    if (value < 0)
        return SystemColor(bits & 0xFFU);
    // Red is in the lowest byte: 0x0080FF gives red 255, green 128, blue 0. The top byte is
    // ignored.
    return QColor(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8) & 0xFFU),
                  static_cast<int>((bits >> 16) & 0xFFU));
}

// The inverse for plain colours: red 255, green 128, blue 0 becomes 0x0080FF. The result is at
// most 0xFFFFFF, hence never negative and never taken for a system colour. Transparency is
// dropped.
options::StoredColor StoredFromColor(QColor color)
{
    const QColor rgb = color.toRgb();
    return static_cast<options::StoredColor>(static_cast<std::uint32_t>(rgb.red()) |
                                             static_cast<std::uint32_t>(rgb.green()) << 8 |
                                             static_cast<std::uint32_t>(rgb.blue()) << 16);
}

options::TextWindowLook LookOf(const QPlainTextEdit& memo, options::ScrollBars bars, bool wordWrap)
{
    const QFont font = memo.font();
    options::TextWindowLook look;
    look.color = StoredFromColor(memo.palette().color(QPalette::Base));
    look.fontName = font.family().toStdString();
    look.fontColor = StoredFromColor(memo.palette().color(QPalette::Text));
    // Sizes are stored as whole points, so 10.5 is kept as 11. A font set in pixels reports -1,
    // which ApplyColorsAndFont reads as "keep the size".
    look.fontSize = static_cast<std::int32_t>(std::lround(font.pointSizeF()));
    look.bold = font.bold();
    look.italic = font.italic();
    look.underline = font.underline();
    look.strikeOut = font.strikeOut();
    look.scrollBars = bars;
    look.wordWrap = wordWrap;
    return look;
}

void ApplyColorsAndFont(QPlainTextEdit& memo, const options::TextWindowLook& look)
{
    // Beyond any screen font; a hand-edited size must not make the text control unusable.
    constexpr std::int32_t kLargestPoints = 500;
    QFont font = memo.font();
    // Worked out before the font is replaced below, since the fallback is the control's present
    // size. A stored 0 keeps that size, 12 gives 12, and 9000 is cut to 500.
    const double points =
        look.fontSize >= 1 ? static_cast<double>(std::min(look.fontSize, kLargestPoints)) : font.pointSizeF();
    if (!look.fontName.empty())
        font = FontOrSubstitute(QString::fromStdString(look.fontName), points);
    // Size and styles are set after the family is chosen, so they hold whether or not a new font
    // was fetched.
    font.setPointSizeF(points);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    font.setStrikeOut(look.strikeOut);
    memo.setFont(font);
    // Starts from the control's own palette so that its other roles survive. Setting a role
    // without a group changes it for the active, inactive and disabled states alike.
    QPalette palette = memo.palette();
    palette.setColor(QPalette::Base, ColorFromStored(look.color));
    palette.setColor(QPalette::Text, ColorFromStored(look.fontColor));
    memo.setPalette(palette);
}

void SetScrollBarPolicies(QPlainTextEdit& memo, options::ScrollBars bars)
{
    // The vertical bar is on for every value but None, the horizontal one for Both alone. Neither
    // is left to appear as needed, so the text area does not change size while text is entered.
    memo.setVerticalScrollBarPolicy(bars == options::ScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                      : Qt::ScrollBarAlwaysOn);
    memo.setHorizontalScrollBarPolicy(bars == options::ScrollBars::Both ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
}

} // namespace forms
