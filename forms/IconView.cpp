/*
 * Paints the icon centred in the widget's whole rectangle at every repaint, in its disabled look
 * while the widget is disabled.
 */
#include "forms/IconView.h"

#include <QPainter>

namespace forms {

IconView::IconView(QWidget* parent, const QString& name, QIcon icon)
    : QWidget(parent), m_icon(std::move(icon))
{
    setObjectName(name);
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace forms
