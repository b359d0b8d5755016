/*
 * Paints the two accuracy plots, a line over the days and a bar for each character, with QPainter.
 * Both paint events follow one path: find the lowest value, let AxisFloor choose where the axis
 * starts, let DrawPercentAxis draw the frame and grid, then place the data with the PercentAxis it
 * returns. All measures come from the font, so the plots grow with it. The setters store the data
 * and ask for a repaint; with no data a message is drawn in place of the axes.
 */
#include "forms/ProgressPlots.h"

#include "codepage/Cp1252.h"
#include "practice/KochCourse.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

const QColor kPlotBackground(255, 255, 255);
const QColor kGrid(215, 215, 215);
const QColor kAxis(60, 60, 60);
const QColor kLine(0, 0, 170);
const QColor kPass(0, 140, 0);

QDate DateOf(const practice::CalendarDay& day)
{
    return QDate(day.Year, day.Month, day.Day);
}

/// Red up to 60 %, through amber at 75 %, green from 90 %.
QColor AccuracyColour(double percent)
{
    // 75 % gives t = 0.5 and a hue of 0.165, halfway to the green at 0.33. The clamp holds values
    // outside 60 to 90 at the end colours and keeps the hue in the range fromHsvF accepts.
    const double t = std::clamp((percent - 60.0) / 30.0, 0.0, 1.0);
    return QColor::fromHsvF(static_cast<float>(t * 0.33), 0.85f, 0.85f);
}

/// Where the per-cent axis starts: 10 below the lowest value in tens, but never above 50, so that a
/// learner's progress between 70 and 95 % shows while the axis keeps its sense.
int AxisFloor(double lowest)
{
    // A lowest value of 47 gives 40 - 10 = 30; 73 gives 60, cut to 50; 5 gives -10, raised to 0.
    return std::clamp(static_cast<int>(std::floor(lowest / 10.0)) * 10 - 10, 0, 50);
}

/// The plot area inside the axes' labels, and the per-cent axis from low to 100 % with its grid drawn
/// into it. yOf gives a value's height in the area.
struct PercentAxis
{
    QRectF Area;
    int Low = 0;
    [[nodiscard]] double YOf(double percent) const
    {
        // With Low at 50 and an area 200 high, 75 % lies 100 above the bottom. Values under Low
        // are held on the bottom line. AxisFloor never returns more than 50, so the divisor stays
        // at 50 or above.
        return Area.bottom() - Area.height() * (std::max(percent, double(Low)) - Low) / (100.0 - Low);
    }
};

// Measures with the painter's current font, and fills the frame with its current brush. Callers
// must therefore call it before they set a brush, or the frame would paint over the grid.
PercentAxis DrawPercentAxis(QPainter& p, const QRect& bounds, int bottomLabelRows, int low)
{
    const QFontMetrics fm(p.font());
    const int left = fm.horizontalAdvance(QStringLiteral("100 %")) + fm.averageCharWidth();
    // Half a text line is kept free at the top because the 100 % label is centred on its grid line
    // and would be cut off otherwise. The label rows and a descent are kept free below.
    const QRectF area(bounds.left() + left, bounds.top() + fm.height() / 2.0,
                      bounds.width() - left - fm.averageCharWidth() * 2,
                      bounds.height() - fm.height() / 2.0 - fm.height() * bottomLabelRows - fm.descent());
    p.fillRect(area, kPlotBackground);
    const PercentAxis axis{area, low};
    // A short axis gets closer lines: from 50 they run 50, 60 and so on to 100, from 20 they run
    // 20, 40, 60, 80, 100.
    const int step = low >= 50 ? 10 : 20;
    for (int percent = low; percent <= 100; percent += step) {
        const double y = axis.YOf(percent);
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(kAxis);
        p.drawText(
            QRectF(bounds.left(), y - fm.height() / 2.0, left - fm.averageCharWidth() / 2.0, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(percent));
    }
    const double pass = axis.YOf(practice::kAdvancePercent);
    p.setPen(QPen(kPass, 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), pass), QPointF(area.right(), pass));
    p.setPen(QPen(kAxis, 1));
    p.drawRect(area);
    return axis;
}

void DrawEmpty(QPainter& p, const QRect& bounds, const QString& text)
{
    p.setPen(kAxis);
    p.drawText(bounds, Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace

DayAccuracyPlot::DayAccuracyPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DayAccuracyPlot"));
}

// The days must come in date order, since painting takes the first and the last entry as the ends
// of the time axis. update() only schedules the repaint.
void DayAccuracyPlot::SetDays(std::vector<practice::DayAccuracy> days)
{
    m_days = std::move(days);
    update();
}

QSize DayAccuracyPlot::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 100, fm.height() * 15};
}

QSize DayAccuracyPlot::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 40, fm.height() * 9};
}

void DayAccuracyPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_days.empty()) {
        DrawEmpty(p, rect(),
                  tr("No scored copies yet. Copy a text in the Keyboard Copy window to see your accuracy "
                     "here."));
        return;
    }
    double lowest = 100.0;
    for (const practice::DayAccuracy& day : m_days)
        lowest = std::min(lowest, day.AccuracyPercent);
    const PercentAxis axis = DrawPercentAxis(p, rect(), 1, AxisFloor(lowest));
    const QRectF area = axis.Area;
    const QFontMetrics fm(p.font());
    const QDate first = DateOf(m_days.front().Date);
    // At least 1, so that xOf never divides by zero when the first and last dates are equal.
    const qint64 span = std::max<qint64>(1, first.daysTo(DateOf(m_days.back().Date)));
    const double inset = fm.averageCharWidth() * 2.0;
    // Days are spaced by date, not by index: with practice on 1, 3 and 11 May the span is 10 and
    // the middle point sits two tenths along. The inset keeps the end points off the frame, and a
    // single day is centred.
    const auto xOf = [&](const practice::CalendarDay& day) {
        if (m_days.size() == 1)
            return area.center().x();
        return area.left() + inset + (area.width() - 2 * inset) * first.daysTo(DateOf(day)) / span;
    };
    const auto yOf = [&](double percent) { return axis.YOf(percent); };

    // Date labels where they fit, the first and the last always.
    p.setPen(kAxis);
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("00 Mmm")) + fm.averageCharWidth() * 2;
    // Starts far to the left so that the first label is always drawn, then holds the right edge of
    // the latest label. With labels 60 wide, one centred at 100 ends at 130: a day at 150 would
    // start at 120 and gets no label, one at 170 does.
    double lastLabelRight = -1e9;
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const double x = xOf(m_days[i].Date);
        const bool last = i + 1 == m_days.size();
        if (x - labelWidth / 2.0 < lastLabelRight && !last)
            continue;
        if (last && x - labelWidth / 2.0 < lastLabelRight && i > 0)
            continue;
        p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + fm.descent()));
        p.drawText(QRectF(x - labelWidth / 2.0, area.bottom() + fm.descent(), labelWidth, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   QLocale::c().toString(DateOf(m_days[i].Date), QStringLiteral("d MMM")));
        lastLabelRight = x + labelWidth / 2.0;
    }

    QPainterPath path;
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const QPointF point(xOf(m_days[i].Date), yOf(m_days[i].AccuracyPercent));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.setPen(QPen(kLine, std::max(2.0, fm.height() / 8.0)));
    // Drawn while the painter still has no brush, because drawPath would otherwise fill the shape
    // under the line. The discs follow in a loop of their own so that they lie over the line.
    p.drawPath(path);
    const double radius = std::max(3.0, fm.height() / 4.0);
    for (const practice::DayAccuracy& day : m_days) {
        const QPointF point(xOf(day.Date), yOf(day.AccuracyPercent));
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(AccuracyColour(day.AccuracyPercent));
        p.drawEllipse(point, radius, radius);
    }
}

CharacterAccuracyPlot::CharacterAccuracyPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CharacterAccuracyPlot"));
}

// Rebuilds m_order to hold the same characters as m_counts, which is what lets paintEvent use at()
// without a check. The second loop appends what the Koch order lacks, and the map's sorting puts
// those in code order.
void CharacterAccuracyPlot::SetCounts(std::map<unsigned char, practice::CharacterCounts> counts)
{
    m_counts = std::move(counts);
    m_order.clear();
    for (const char c : practice::kKochOrder)
        if (m_counts.count(static_cast<unsigned char>(c)) != 0)
            m_order.push_back(static_cast<unsigned char>(c));
    for (const auto& [code, c] : m_counts)
        if (std::find(m_order.begin(), m_order.end(), code) == m_order.end())
            m_order.push_back(code);
    // The size hint depends on the number of characters, so the layout has to be told as well.
    updateGeometry();
    update();
}

QSize CharacterAccuracyPlot::sizeHint() const
{
    const QFontMetrics fm(font());
    // Each bar asks for three average character widths. Up to 20 bars the fixed 100 widths decide;
    // 40 bars ask for 120 plus the axis label and widen the hint.
    const int bars = std::max<int>(static_cast<int>(m_order.size()), 20);
    return {std::max(fm.averageCharWidth() * 100,
                     fm.horizontalAdvance(QStringLiteral("100 %")) + bars * fm.averageCharWidth() * 3),
            fm.height() * 15};
}

QSize CharacterAccuracyPlot::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 40, fm.height() * 9};
}

void CharacterAccuracyPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_order.empty()) {
        DrawEmpty(p, rect(), tr("The accuracy of each character shows here once a copy has been scored."));
        return;
    }
    const auto percentOf = [](const practice::CharacterCounts& c) {
        // A character never sent counts as 0 %, which avoids a division by zero. The leading 100.0
        // keeps the arithmetic in floating point: 3 of 4 gives 75.
        return c.Sent == 0 ? 0.0 : 100.0 * c.Correct / c.Sent;
    };
    double lowest = 100.0;
    for (const auto& [code, c] : m_counts)
        lowest = std::min(lowest, percentOf(c));
    const PercentAxis axis = DrawPercentAxis(p, rect(), 1, AxisFloor(lowest));
    const QRectF area = axis.Area;
    const QFontMetrics fm(p.font());
    // With 20 characters in an area 600 wide a slot is 30, the bar 21, and the first bar is
    // centred 15 from the left edge.
    const double slot = area.width() / static_cast<double>(m_order.size());
    const double bar = std::max(2.0, slot * 0.7);
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const practice::CharacterCounts& c = m_counts.at(m_order[i]);
        const double percent = percentOf(c);
        const double x = area.left() + slot * (static_cast<double>(i) + 0.5);
        const double top = axis.YOf(percent);
        p.setPen(Qt::NoPen);
        p.setBrush(AccuracyColour(percent));
        // The axis starts below the lowest value, so a bar has no height only at 0 %.
        p.drawRect(QRectF(x - bar / 2.0, top, bar, area.bottom() - top));
        const char ch = static_cast<char>(m_order[i]);
        p.setPen(kAxis);
        p.drawText(QRectF(x - slot / 2.0, area.bottom() + fm.descent(), slot, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(codepage::Cp1252ToUtf8(std::string_view(&ch, 1))));
    }
    p.setPen(QPen(kAxis, 1));
    // The frame is drawn again because the bars cover its lower edge. Without clearing the brush,
    // the last bar's colour would fill the whole area.
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
}

} // namespace forms
