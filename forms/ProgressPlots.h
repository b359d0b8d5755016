#pragma once

#include "practice/History.h"

#include <QWidget>

#include <map>
#include <vector>

namespace forms {

/// Accuracy in per cent over the days of practice, one point per day placed by its date, with the line
/// at 90 % where a Koch lesson is passed.
class DayAccuracyPlot final : public QWidget
{
    Q_OBJECT

public:
    explicit DayAccuracyPlot(QWidget* parent = nullptr);
    void SetDays(std::vector<practice::DayAccuracy> days);
    [[nodiscard]] const std::vector<practice::DayAccuracy>& Days() const { return m_days; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<practice::DayAccuracy> m_days;
};

/// The accuracy of each character over the whole history as a bar, the Koch order first, then the other
/// characters by code; the bar's colour goes from red to green with its accuracy.
class CharacterAccuracyPlot final : public QWidget
{
    Q_OBJECT

public:
    explicit CharacterAccuracyPlot(QWidget* parent = nullptr);
    void SetCounts(std::map<unsigned char, practice::CharacterCounts> counts);
    /// The characters in the order they are drawn.
    [[nodiscard]] const std::vector<unsigned char>& Order() const { return m_order; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::map<unsigned char, practice::CharacterCounts> m_counts;
    std::vector<unsigned char> m_order;
};

} // namespace forms
