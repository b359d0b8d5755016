#include "platform/qt/AppearanceDialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>

namespace platform {

std::optional<FontChoice> QtAppearanceDialogs::ChooseFont(QWidget* parent, const FontChoice& initial,
                                                          const std::function<void(const FontChoice&)>& apply)
{
    // Qt's own dialog, not the desktop's: only it can carry the Apply and colour buttons.
    QFontDialog dialog(initial.font, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QObject::tr("Font"));
    QColor color = initial.color;
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* colorButton =
            buttons->addButton(QObject::tr("Text &Colour..."), QDialogButtonBox::ActionRole);
        QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&dialog, &color] {
            const QColor chosen = QColorDialog::getColor(color, &dialog, QObject::tr("Text Colour"));
            if (chosen.isValid())
                color = chosen;
        });
        if (apply) {
            QPushButton* applyButton = buttons->addButton(QDialogButtonBox::Apply);
            QObject::connect(applyButton, &QPushButton::clicked, &dialog, [&dialog, &color, &apply] {
                apply({dialog.currentFont(), color});
            });
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{dialog.selectedFont(), color};
}

std::optional<QColor> QtAppearanceDialogs::ChooseColor(QWidget* parent, QColor initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, QObject::tr("Colour"));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace platform
