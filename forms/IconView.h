#pragma once

#include <QIcon>
#include <QWidget>

namespace forms {

/// A picture that fills its box, drawn from an icon so that it stays sharp at any size and scaling.
class IconView final : public QWidget
{
    Q_OBJECT

public:
    IconView(QWidget* parent, const QString& name, QIcon icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
};

} // namespace forms
