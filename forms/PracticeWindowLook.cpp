/*
 * Gives the practice dialogs a common look and a common way of being shown, closed and helped. A
 * dialog's constructor applies SetPracticeWindowLook first and then makes its buttons with
 * MakePracticeButton; ShowPracticeWindow brings the finished dialog to the front at each opening.
 */
#include "forms/PracticeWindowLook.h"

#include "forms/FormFonts.h"
#include "forms/FormResources.h"
#include "platform/qt/ScreenFit.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace forms {

void SetPracticeWindowLook(QDialog& window, const char* objectName, const QString& caption)
{
    InitFormResources();
    window.setObjectName(QLatin1String(objectName));
    window.setWindowTitle(caption);
    window.setModal(false);
    const QColor silver(192, 192, 192);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, silver);
    palette.setColor(QPalette::Button, silver);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // Over a main window at the screen's edge it would open partly off the screen.
    platform::FitOnShow(window);
}

void ConnectEscapeAndHelp(QDialog& window, QPushButton& escapeButton, QPushButton& help,
                          std::function<void(int)> showHelp, int context)
{
    QObject::connect(&help, &QPushButton::clicked, &window, [showHelp = std::move(showHelp), context] {
        if (showHelp)
            showHelp(context);
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // The shortcut takes Esc before QDialog's own handling, so the key does just what the button
    // does.
    QObject::connect(escape, &QShortcut::activated, &escapeButton, &QPushButton::click);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    QObject::connect(f1, &QShortcut::activated, &help, &QPushButton::click);
}

void ShowPracticeWindow(QDialog& window)
{
    if (const QScreen* screen = window.screen()) {
        // Limits the window to nine tenths of the available area and never enlarges it: on 1000 x
        // 700 it gets at most 900 x 630. The size does not count the window frame.
        const QRect available = screen->availableGeometry();
        const QSize size = window.size().boundedTo(available.size() * 0.9);
        window.resize(size);
    }
    // Not moved: a dialog comes up centred over its parent the first time, and one moved before its
    // first showing stayed unpainted at 200 % until it was moved again.
    window.show();
    // Needed when the window is already open behind another, where show() alone changes nothing.
    window.raise();
    window.activateWindow();
}

QPushButton* MakePracticeButton(QWidget* parent, const char* objectName, const QString& caption,
                                const QString& hint, const char* icon)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    button->setFont(InterfaceFont(PointsForCharacterHeight(12), true));
    if (icon != nullptr)
        button->setIcon(QIcon(QStringLiteral(":/forms/%1.svg").arg(QLatin1String(icon))));
    // Otherwise a focused button in a dialog would become the default and take Enter from the one
    // set as default.
    button->setAutoDefault(false);
    return button;
}

} // namespace forms
