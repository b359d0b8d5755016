#pragma once

#include <QWidget>

#include <vector>

namespace forms {

/// The lengths of a sending's marks (above the axis) and gaps (below it), in dots, as bars; the timing
/// model's lengths (1 and 3 for marks, 1, 3 and 7 for gaps) are marked on the axis.
class FistHistogram final : public QWidget
{
    Q_OBJECT

public:
    explicit FistHistogram(QWidget* parent = nullptr);
    /// Bars of the width barDots each, from 0.
    void SetBars(std::vector<int> marks, std::vector<int> gaps, double barDots);
    [[nodiscard]] const std::vector<int>& MarkBars() const { return m_marks; }
    [[nodiscard]] const std::vector<int>& GapBars() const { return m_gaps; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_marks;
    std::vector<int> m_gaps;
    double m_barDots = 0.25;
};

} // namespace forms
