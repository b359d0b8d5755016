#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

namespace forms {

/// Which edges of its parent a placed widget keeps its distance to when the parent grows.
enum Anchor : unsigned
{
    AnchorLeft = 1U << 0,
    AnchorTop = 1U << 1,
    AnchorRight = 1U << 2,
    AnchorBottom = 1U << 3,
    AnchorHCenter = 1U << 4, ///< stays centred horizontally, keeping its width
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
    AnchorTopLeft = AnchorLeft | AnchorTop,
};

/// Places widgets at their design rectangles (pixels at 100 % with the fonts the design was made for),
/// all multiplied by one scale, in the parent's own coordinates. When the parent is larger than the
/// scaled design size, anchored widgets move or stretch with the edges they are anchored to.
class DesignLayout final : public QLayout
{
    Q_OBJECT

public:
    DesignLayout(QWidget* parent, QSize designSize);
    ~DesignLayout() override;

    /// Adds widget at designRect. measureTexts: captions it will show, to be measured with its font
    /// (otherwise its own size hint is what must fit).
    void Place(QWidget* widget, QRect designRect, unsigned anchors, QStringList measureTexts = {});
    /// Moves an already placed widget to a new design rectangle.
    void Move(QWidget* widget, QRect designRect);
    void SetDesignSize(QSize designSize);
    [[nodiscard]] QSize DesignSize() const { return m_designSize; }

    void SetScale(double scale);
    [[nodiscard]] double Scale() const { return m_scale; }
    /// The smallest scale at which every placed widget that shows text gets room for it.
    [[nodiscard]] double RequiredScale() const;
    /// A design length at the current scale.
    [[nodiscard]] int Scaled(int designPixels) const;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed
    {
        std::unique_ptr<QLayoutItem> item;
        QRect designRect;
        unsigned anchors = AnchorTopLeft;
        QStringList measureTexts;
    };

    [[nodiscard]] QSize NeededSize(const Placed& placed) const;
    void SizeChanged();

    QSize m_designSize;
    double m_scale = 1.0;
    std::vector<Placed> m_items;
};

/// Gives every DesignLayout in window (the window's own included) one scale: the smallest, at least 1,
/// at which all of them show their texts whole. Returns it.
double FitDesignScale(QWidget* window);

} // namespace forms
