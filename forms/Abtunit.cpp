/*
 * Builds a small fixed-size dialog that shows the program's icon, name and version. The
 * constructor does nearly all the work: it places a bevelled panel and the OK button in a 269 by
 * 146 design area, and the icon, labels and dividing line in the panel's own 265 by 139 area. Only
 * when everything is placed does it fit the scale, activate the layout and freeze the size. After
 * that a click on OK accepts the dialog.
 */
#include "forms/Abtunit.h"

#include "forms/BevelPanel.h"
#include "forms/DesignLayout.h"
#include "forms/FormFonts.h"
#include "forms/FormResources.h"
#include "forms/IconView.h"
#include "platform/qt/ScreenFit.h"
#include "vntl/Version.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace forms {

namespace {

const QColor kSilver(192, 192, 192);

// Callers pass only the horizontal alignment, as vertical centring is added here. The parent owns
// the returned label, so nobody deletes it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, QColor color,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    InitFormResources();
    setObjectName(QStringLiteral("AboutForm"));
    platform::FitOnShow(*this);
    setWindowTitle(QStringLiteral("About VNTL"));
    QPalette silver = palette();
    silver.setColor(QPalette::Window, kSilver);
    silver.setColor(QPalette::Button, kSilver);
    setPalette(silver);
    setAutoFillBackground(true);

    // Coordinates are relative to the widget that each layout serves. The panel at 2, 4 ends at
    // 267, 143, which leaves a narrow rim of the dialog around it.
    auto* layout = new DesignLayout(this, {269, 146});
    auto* panel2 = new BevelPanel(this, QStringLiteral("Panel2"), kSilver,
                                  {.outer = Bevel::Lowered, .inner = Bevel::Raised});
    layout->Place(panel2, {2, 4, 265, 139}, AnchorAll);
    auto* panelLayout = new DesignLayout(panel2, {265, 139});

    auto* image1 =
        new IconView(panel2, QStringLiteral("Image1"), QIcon(QStringLiteral(":/forms/vantrel.svg")));
    panelLayout->Place(image1, {8, 8, 34, 34}, AnchorTopLeft);
    const QFont nameFont = ProductNameFont(15);
    const QColor red(255, 0, 0);
    QLabel* label7 = MakeLabel(panel2, "Label7", QStringLiteral("Vantrel"), nameFont, red, Qt::AlignRight);
    QLabel* label13 = MakeLabel(panel2, "Label13", tr("Morse Code Practice"), nameFont, red, Qt::AlignRight);
    QLabel* label8 = MakeLabel(panel2, "Label8", QStringLiteral("Version ") + QLatin1String(vntl::kVersion),
                               InterfaceFont(PointsForCharacterHeight(12), true), Qt::black, Qt::AlignRight);
    panelLayout->Place(label7, {173, 6, 86, 17}, AnchorTop | AnchorRight);
    panelLayout->Place(label13, {104, 20, 154, 17}, AnchorTop | AnchorRight);
    panelLayout->Place(label8, {185, 39, 72, 13}, AnchorTop | AnchorRight);

    auto* bevel1 = new QFrame(panel2);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);
    panelLayout->Place(bevel1, {6, 75, 252, 2}, AnchorLeft | AnchorRight | AnchorTop);

    auto* bitBtn1 = new QPushButton(tr("OK"), this);
    bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bitBtn1->setFont(InterfaceFont(PointsForCharacterHeight(11), true));
    bitBtn1->setIcon(QIcon(QStringLiteral(":/forms/ok.svg")));
    bitBtn1->setDefault(true);
    layout->Place(bitBtn1, {182, 108, 77, 27}, AnchorRight | AnchorBottom);
    // The button is the panel's sibling, not its child, and lies over it: x 182 to 259 and y 108
    // to 135 fall within the panel's area. It must stay on top to be seen and clicked.
    bitBtn1->raise();
    connect(bitBtn1, &QPushButton::clicked, this, &TAboutForm::OKButtonClick);

    // Comes after the last Place call and before the size is frozen, because the fixed size is
    // taken from the layout's minimum at that moment.
    FitDesignScale(this);
    layout->activate();
    setFixedSize(layout->minimumSize());
}

} // namespace forms
