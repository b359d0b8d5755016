/*
 * Paints a coloured panel whose edge is built from the outside in, with the caption in what is
 * left. The style is fixed at construction; colour and caption can change later, and a change asks
 * for a repaint through update(). EdgeWidth adds up the same parts that paintEvent draws, and
 * CaptionSize builds on it, so a change to the painted edge must be made in both places.
 */
#include "forms/BevelPanel.h"

#include <QFontMetrics>
#include <QPainter>

namespace forms {

namespace {

// One bevel ring of the given width inside rect; returns the rect inside it.
QRect DrawBevel(QPainter& painter, QRect rect, Bevel bevel, int width, QColor base)
{
    if (bevel == Bevel::None || width <= 0)
        return rect;
    const QColor light = base.lightness() > 160 ? QColor(255, 255, 255) : base.lighter(150);
    const QColor dark = base.darker(base.lightness() > 160 ? 150 : 200);
    const QColor topLeft = bevel == Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
    // Each pass draws one ring and moves in a pixel, so width 2 turns a 100 by 40 rectangle into
    // 96 by 36. The top and left lines stop a pixel short, which leaves the top-right and
    // bottom-left corners to the other colour.
    for (int i = 0; i < width; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom() - 1);
        painter.setPen(bottomRight);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

} // namespace

BevelPanel::BevelPanel(QWidget* parent, const QString& name, QColor color, BevelStyle style)
    : QWidget(parent), m_color(color), m_style(style)
{
    setObjectName(name);
    // Qt does not clear the background with this set, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetColor(color);
}

void BevelPanel::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void BevelPanel::SetColor(QColor color)
{
    m_color = color;
    // Children draw their edges from the colour they stand on.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    update();
}

int BevelPanel::EdgeWidth() const
{
    const auto ring = [this](Bevel bevel) { return bevel == Bevel::None ? 0 : m_style.bevelWidth; };
    return (m_style.singleBorder ? 1 : 0) + ring(m_style.outer) + m_style.borderWidth + ring(m_style.inner);
}

QSize BevelPanel::CaptionSize(const QString& text) const
{
    const QFontMetrics metrics(font());
    const int edge = 2 * EdgeWidth();
    return {metrics.horizontalAdvance(text) + edge + metrics.averageCharWidth() * 2,
            metrics.height() + edge + 2};
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect rect = this->rect();
    painter.fillRect(rect, m_color);
    if (m_style.singleBorder) {
        painter.setPen(QColor(64, 64, 64));
        // A one-pixel pen makes drawRect cover one pixel more than the given width and height,
        // hence the -1.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
    }
    rect = DrawBevel(painter, rect, m_style.outer, m_style.bevelWidth, m_color);
    rect.adjust(m_style.borderWidth, m_style.borderWidth, -m_style.borderWidth, -m_style.borderWidth);
    rect = DrawBevel(painter, rect, m_style.inner, m_style.bevelWidth, m_color);
    if (!m_caption.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

} // namespace forms
