/*
 * Stacks two auto-repeating tool buttons into one fixed-size widget and passes their clicks on as
 * its own UpClick and DownClick signals.
 */
#include "forms/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace forms {
namespace {

QToolButton* MakeHalf(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // A click on a half leaves the keyboard focus where it was, so the edit beside it does not
    // lose it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(MakeHalf(this, Qt::UpArrow, QStringLiteral("Up"))),
      m_down(MakeHalf(this, Qt::DownArrow, QStringLiteral("Down")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::UpClick);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::DownClick);
}

QSize SpinButton::sizeHint() const
{
    // 18 x 32 at the nominal font; grows with the font so that the arrows stay clickable at any scale.
    const int unit = fontMetrics().height();
    // A font height of 20 gives 22 x 44; a height of 14 or less stays at 18 x 32.
    return {std::max(18, unit + 2), std::max(32, 2 * unit + 4)};
}

} // namespace forms
