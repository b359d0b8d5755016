/*
 * Places widgets at rectangles given in design pixels, multiplied by one scale, and lets anchors
 * share out any space beyond the scaled design size. The scale comes from the texts: each layout
 * reports how much it must grow for its captions to fit, and FitDesignScale gives the largest
 * answer to all layouts of a window, so their proportions stay equal. Changes to the scale or
 * design size invalidate the layout and notify the parent widget, and the new positions are
 * computed in setGeometry.
 */
#include "forms/DesignLayout.h"

#include "forms/BevelPanel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// The order matters: double ampersands are parked as a control character before the single ones
// are removed. "R&&D &Plan" thus becomes "R&D Plan".
QString WithoutMnemonic(QString text)
{
    // "&&" is a literal ampersand; a single "&" marks the mnemonic and takes no room.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace

DesignLayout::DesignLayout(QWidget* parent, QSize designSize) : QLayout(parent), m_designSize(designSize)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DesignLayout::~DesignLayout() = default;

// The layout owns the item it creates here, while the widget belongs to its parent. The
// measureTexts, if given, replace the widget's own caption when its needed size is worked out,
// which suits a widget whose text changes.
void DesignLayout::Place(QWidget* widget, QRect designRect, unsigned anchors, QStringList measureTexts)
{
    addChildWidget(widget);
    m_items.push_back({std::make_unique<QWidgetItem>(widget), designRect, anchors, std::move(measureTexts)});
    invalidate();
}

// A widget that was never placed here leaves all rectangles as they are. The design size is
// unaffected, so the parent needs no new size hint.
void DesignLayout::Move(QWidget* widget, QRect designRect)
{
    for (Placed& placed : m_items) {
        if (placed.item->widget() == widget)
            placed.designRect = designRect;
    }
    invalidate();
}

void DesignLayout::SetDesignSize(QSize designSize)
{
    m_designSize = designSize;
    SizeChanged();
}

void DesignLayout::SetScale(double scale)
{
    m_scale = scale;
    SizeChanged();
}

void DesignLayout::SizeChanged()
{
    invalidate();
    // The enclosing layout keeps the old size hint until the widget says it changed.
    if (QWidget* widget = parentWidget())
        widget->updateGeometry();
}

// Rounds to the nearest pixel, halves away from zero: 10 at scale 1.25 is 12.5 and gives 13.
int DesignLayout::Scaled(int designPixels) const
{
    return static_cast<int>(std::lround(designPixels * m_scale));
}

// Measures in real pixels with the widget's present font, independent of the current scale. An
// empty size means that the widget makes no demand.
QSize DesignLayout::NeededSize(const Placed& placed) const
{
    QWidget* widget = placed.item->widget();
    if (widget == nullptr || qobject_cast<DesignLayout*>(widget->layout()) != nullptr)
        return {}; // a container: its own children say what they need
    const QFontMetrics metrics(widget->font());
    if (!placed.measureTexts.isEmpty()) {
        QSize needed;
        for (const QString& text : placed.measureTexts) {
            QSize size(metrics.horizontalAdvance(WithoutMnemonic(text)), metrics.height());
            if (const auto* panel = qobject_cast<const BevelPanel*>(widget))
                size = panel->CaptionSize(WithoutMnemonic(text));
            else
                size += QSize(metrics.averageCharWidth(), 2);
            // Width and height grow separately, so the result holds the widest and the tallest of
            // the texts.
            needed = needed.expandedTo(size);
        }
        return needed;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // Room for the glyph, the caption and a little padding; the style's own preferred padding
        // is not needed to show the text whole.
        const QString text = WithoutMnemonic(button->text());
        const bool icon = !button->icon().isNull();
        // A 16 by 16 icon beside a caption 40 wide and 13 high needs 40 + 16 + 6 + 12 = 74 by 16 +
        // 6 = 22.
        int width = metrics.horizontalAdvance(text) + (icon ? button->iconSize().width() : 0);
        width += (icon && !text.isEmpty() ? 6 : 0) + 12;
        const int height =
            std::max(icon ? button->iconSize().height() : 0, text.isEmpty() ? 0 : metrics.height()) + 6;
        return {width, height};
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->pixmap().isNull() && !label->text().isEmpty())
            return {metrics.horizontalAdvance(label->text()) + 2 * label->frameWidth() + 2,
                    metrics.height() + 2 * label->frameWidth()};
    }
    return {};
}

// The tighter direction decides: a text needing 90 by 22 in a design of 75 by 25 gives max(1.2,
// 0.88) = 1.2. The result is 0 when nothing could be measured.
double DesignLayout::RequiredScale() const
{
    double required = 0.0;
    for (const Placed& placed : m_items) {
        const QSize needed = NeededSize(placed);
        if (needed.isEmpty())
            continue;
        if (placed.designRect.width() > 0)
            required = std::max(required, double(needed.width()) / placed.designRect.width());
        if (placed.designRect.height() > 0)
            required = std::max(required, double(needed.height()) / placed.designRect.height());
    }
    return required;
}

void DesignLayout::addItem(QLayoutItem* item)
{
    // An item added through Qt's general interface has no design rectangle, so it gets zero size
    // until Move supplies one for its widget.
    m_items.push_back({std::unique_ptr<QLayoutItem>(item), QRect(), AnchorTopLeft, {}});
}

QLayoutItem* DesignLayout::itemAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].item.get();
}

QLayoutItem* DesignLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    const auto at = m_items.begin() + index;
    // Ownership passes to the caller. The release must come before the erase, which would
    // otherwise destroy the item.
    QLayoutItem* item = at->item.release();
    m_items.erase(at);
    return item;
}

int DesignLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QSize DesignLayout::sizeHint() const
{
    return minimumSize();
}

QSize DesignLayout::minimumSize() const
{
    return {Scaled(m_designSize.width()), Scaled(m_designSize.height())};
}

void DesignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // At scale 1.5 a design width of 200 becomes 300, so a rectangle 340 wide leaves 40 extra. An
    // item at x 10, width 50, starts as x 15, width 75. Anchored right it moves to x 55, anchored
    // on both sides it widens to 115, and centred it moves to x 35.
    const int extraWidth = rect.width() - Scaled(m_designSize.width());
    const int extraHeight = rect.height() - Scaled(m_designSize.height());
    for (const Placed& placed : m_items) {
        const QRect& design = placed.designRect;
        int x = Scaled(design.x());
        int y = Scaled(design.y());
        // Sizes from the scaled edges, so that neighbours that touch in the design still touch.
        int width = Scaled(design.x() + design.width()) - x;
        // At scale 1.25 an item at 10 with size 10 runs from 13 to 25, so it gets 12 and meets a
        // neighbour that starts at 20. Scaling the size itself would give 13 and overlap by a
        // pixel.
        int height = Scaled(design.y() + design.height()) - y;
        const unsigned a = placed.anchors;
        if ((a & AnchorLeft) && (a & AnchorRight))
            width += extraWidth;
        else if (a & AnchorRight)
            x += extraWidth;
        else if (a & AnchorHCenter)
            x += extraWidth / 2;
        if ((a & AnchorTop) && (a & AnchorBottom))
            height += extraHeight;
        else if (a & AnchorBottom)
            y += extraHeight;
        // Hidden widgets are placed too: a hidden code window still wraps its lines at its width.
        if (QWidget* widget = placed.item->widget())
            widget->setGeometry(rect.x() + x, rect.y() + y, width, height);
        else
            placed.item->setGeometry(QRect(rect.x() + x, rect.y() + y, width, height));
    }
}

double FitDesignScale(QWidget* window)
{
    QList<DesignLayout*> layouts = window->findChildren<DesignLayout*>();
    // The window's own layout is added only if the search did not already find it.
    if (auto* own = qobject_cast<DesignLayout*>(window->layout()); own != nullptr && !layouts.contains(own))
        layouts.append(own);
    // Starting at 1.0 keeps the arrangement from shrinking below its design. A requirement of 1.12
    // is rounded up to 1.15, the next step of 0.05. Measuring ignores the old scale, so repeated
    // calls do not add up.
    double scale = 1.0;
    for (const DesignLayout* layout : layouts)
        scale = std::max(scale, layout->RequiredScale());
    // A little rounding up keeps the arrangement's proportions from hanging on one pixel of a text.
    scale = std::ceil(scale * 20.0) / 20.0;
    for (DesignLayout* layout : layouts)
        layout->SetScale(scale);
    return scale;
}

} // namespace forms
