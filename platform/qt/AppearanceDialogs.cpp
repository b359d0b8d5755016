#include "platform/qt/AppearanceDialogs.h"

#include "platform/qt/ScreenFit.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QPushButton>

namespace platform {

namespace {

// The windows know four styles, regular, bold, italic and bold italic, kept in the font's weight and
// italic flags; a style name would override those flags.
QFont Plain(QFont font)
{
    font.setStyleName(QString());
    return font;
}

std::optional<QColor> RunColorDialog(QColor initial, QWidget* parent, const QString& title)
{
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    FitOnShow(dialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace

std::optional<FontChoice> QtAppearanceDialogs::ChooseFont(QWidget* parent, const FontChoice& initial,
                                                          const std::function<void(const FontChoice&)>& apply)
{
    // The dialog picks the first style of the family when the font names none (an oblique, for some
    // families), and would hand that back on OK: it is told the style the font really has.
    QFont start = initial.font;
    if (start.styleName().isEmpty())
        start.setStyleName(QFontDatabase::styleString(QFontInfo(start)));
    // Qt's own dialog, not the desktop's: only it can carry the Apply and colour buttons.
    QFontDialog dialog(start, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QObject::tr("Font"));
    FitOnShow(dialog);
    QColor color = initial.color;
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* colorButton =
            buttons->addButton(QObject::tr("Text &Colour..."), QDialogButtonBox::ActionRole);
        QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&dialog, &color] {
            if (const std::optional<QColor> chosen =
                    RunColorDialog(color, &dialog, QObject::tr("Text Colour")))
                color = *chosen;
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
    return FontChoice{Plain(dialog.selectedFont()), color};
}

std::optional<QColor> QtAppearanceDialogs::ChooseColor(QWidget* parent, QColor initial)
{
    return RunColorDialog(initial, parent, QObject::tr("Colour"));
}

} // namespace platform
