/*
 * Creates a push button that belongs to its parent; the button's own font is copied and made bold,
 * so family and size stay unchanged.
 */
#include "forms/DialogButton.h"

#include <QFont>
#include <QPushButton>
#include <QString>

namespace forms {

QPushButton* MakeDialogButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

} // namespace forms
