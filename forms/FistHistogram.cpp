/*
 * Draws two series of counts on a shared axis, marks upward and gaps downward, with dashed lines
 * at 1, 3 and 7 dots. SetBars stores the counts and asks for a repaint; paintEvent works out the
 * positions afresh from the widget's size and font height.
 */
#include "forms/FistHistogram.h"

#include <QPainter>

#include <algorithm>

namespace forms {

FistHistogram::FistHistogram(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FistHistogram"));
    setMinimumSize(320, 140);
    setAccessibleName(tr("Lengths of marks and gaps, in dots"));
}

// The lists may differ in length; the longer one sets the bar width. barDots must be above 0, as
// paintEvent divides by it.
void FistHistogram::SetBars(std::vector<int> marks, std::vector<int> gaps, double barDots)
{
    m_marks = std::move(marks);
    m_gaps = std::move(gaps);
    m_barDots = barDots;
    update();
}

void FistHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const std::size_t bars = std::max(m_marks.size(), m_gaps.size());
    const int label = fontMetrics().height();
    const QRect plot = rect().adjusted(label * 3, label, -label, -label * 2);
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, tr("marks"));
    painter.drawText(rect().adjusted(4, 0, 0, -label - 2), Qt::AlignLeft | Qt::AlignBottom, tr("gaps"));
    if (bars == 0 || plot.width() <= 0 || plot.height() <= 0)
        return;
    // Both series share one scale, so their heights compare: with a half height of 60 and a
    // largest count of 20, a count of 5 is 15 pixels high. The floor of 1 prevents a division by 0
    // when the counts are all 0.
    const int most =
        std::max(1, std::max(m_marks.empty() ? 0 : *std::max_element(m_marks.begin(), m_marks.end()),
                             m_gaps.empty() ? 0 : *std::max_element(m_gaps.begin(), m_gaps.end())));
    const double barWidth = static_cast<double>(plot.width()) / static_cast<double>(bars);
    const int axis = plot.center().y();
    const double half = plot.height() / 2.0;
    for (std::size_t i = 0; i < bars; ++i) {
        const double x = plot.left() + barWidth * static_cast<double>(i);
        if (i < m_marks.size() && m_marks[i] > 0) {
            const double h = half * m_marks[i] / most;
            painter.fillRect(QRectF(x, axis - h, std::max(1.0, barWidth - 1), h), QColor(0, 90, 200));
        }
        if (i < m_gaps.size() && m_gaps[i] > 0) {
            const double h = half * m_gaps[i] / most;
            painter.fillRect(QRectF(x, axis, std::max(1.0, barWidth - 1), h), QColor(110, 110, 110));
        }
    }
    painter.drawLine(plot.left(), axis, plot.right(), axis);
    // The model's lengths on the axis.
    for (const int dots : {1, 3, 7}) {
        // Bar i starts at i * m_barDots dots, so at 0.25 the 3-dot line stands 12 bars from the
        // left. With 20 bars the plot ends at 5 dots and the 7-dot line is skipped.
        const double x = plot.left() + barWidth * (dots / m_barDots);
        if (x > plot.right())
            continue;
        painter.setPen(QPen(QColor(204, 0, 0), 1, Qt::DashLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - label, plot.bottom() + 2, 2 * label, label), Qt::AlignCenter,
                         QString::number(dots));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + label + 2, plot.width(), label), Qt::AlignCenter,
                     tr("dots"));
}

} // namespace forms
