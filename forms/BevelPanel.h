#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace forms {

enum class Bevel
{
    None,
    Raised,
    Lowered
};

/// How a panel's edge is drawn, from the outside in: an optional one-pixel border line, the outer bevel,
/// a gap of borderWidth in the panel's colour, the inner bevel. Widths are in device-independent pixels.
struct BevelStyle
{
    Bevel outer = Bevel::Raised;
    Bevel inner = Bevel::None;
    int bevelWidth = 1;
    int borderWidth = 0;
    bool singleBorder = false;
};

/// A coloured panel with bevelled edges and an optional caption centred in it. Children are placed
/// by the panel's layout in the panel's own coordinates, edges included.
class BevelPanel final : public QWidget
{
    Q_OBJECT

public:
    BevelPanel(QWidget* parent, const QString& name, QColor color, BevelStyle style);

    [[nodiscard]] QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    [[nodiscard]] QColor Color() const { return m_color; }
    void SetColor(QColor color);
    /// The width of the drawn edge: border line, bevels and gap.
    [[nodiscard]] int EdgeWidth() const;
    /// The size that shows the caption text whole inside the edge.
    [[nodiscard]] QSize CaptionSize(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    BevelStyle m_style;
    QString m_caption;
};

} // namespace forms
