/*
 * Builds a frameless title window with the product name, version and picture on two nested silver
 * panels over a black background, and closes it when a timer runs out. The constructor lays out
 * the widgets at design coordinates, scales them, fixes the window's size and ends with
 * FormCreate, which starts the timer. Mouse presses on the panels and labels pass through
 * eventFilter, which picks a click handler by object name; presses that reach the window itself
 * close it.
 */
#include "forms/Titleunt.h"

#include "forms/BevelPanel.h"
#include "forms/DesignLayout.h"
#include "forms/FormFonts.h"
#include "forms/FormResources.h"
#include "forms/IconView.h"
#include "platform/qt/ScreenFit.h"
#include "vntl/Version.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

namespace forms {

namespace {

const QColor kSilver(192, 192, 192);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, QColor color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Window, kSilver);
    label->setPalette(palette);
    // Without this the label would not paint the silver background set in its palette.
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

TTitleForm::TTitleForm(std::chrono::milliseconds interval, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_interval(interval)
{
    InitFormResources();
    setObjectName(QStringLiteral("TitleForm"));
    platform::FitOnShow(*this);
    setWindowTitle(QStringLiteral("Vantrel"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    auto* layout = new DesignLayout(this, {357, 268});
    m_panel1 = new BevelPanel(this, QStringLiteral("Panel1"), kSilver,
                              {.outer = Bevel::None, .inner = Bevel::Raised, .bevelWidth = 4});
    // One unit is left free on each side (1 + 355 + 1 = 357), and the window's black shows there
    // as a thin rim.
    layout->Place(m_panel1, {1, 1, 355, 266}, AnchorAll);
    auto* panel1Layout = new DesignLayout(m_panel1, {355, 266});
    m_panel2 = new BevelPanel(m_panel1, QStringLiteral("Panel2"), kSilver,
                              {.outer = Bevel::Lowered, .inner = Bevel::Raised});
    panel1Layout->Place(m_panel2, {17, 17, 321, 231}, AnchorAll);
    m_panel2->setFocusPolicy(Qt::StrongFocus);
    auto* panel2Layout = new DesignLayout(m_panel2, {321, 231});

    const QFont nameFont = ProductNameFont(29);
    const QColor red(255, 0, 0);
    // The product name on the first line, what it is for on the second.
    QLabel* label6 = MakeLabel(m_panel2, "Label6", QStringLiteral("Vantrel"), nameFont, red);
    QLabel* label7 = MakeLabel(m_panel2, "Label7", tr("Morse Code Practice"), nameFont, red);
    QLabel* label1 = MakeLabel(m_panel2, "Label1", QStringLiteral("Version ") + QLatin1String(vntl::kVersion),
                               InterfaceFont(PointsForCharacterHeight(13), true), Qt::black);
    // The left positions centre each item in the panel's 321 units: 59 + 203 + 59 for the name, 7
    // + 307 + 7 for the line below it. AnchorHCenter goes with that placement.
    panel2Layout->Place(label6, {59, 20, 203, 37}, AnchorTop | AnchorHCenter);
    panel2Layout->Place(label7, {7, 52, 307, 41}, AnchorTop | AnchorHCenter);
    panel2Layout->Place(label1, {117, 97, 86, 16}, AnchorTop | AnchorHCenter);
    // The program's picture fills the lower half of the panel; a click on it reaches the panel.
    auto* picture =
        new IconView(m_panel2, QStringLiteral("Image1"), QIcon(QStringLiteral(":/forms/vantrel.svg")));
    panel2Layout->Place(picture, {128, 130, 64, 64}, AnchorTop | AnchorHCenter);

    // The picture is not in this list, because its presses go on to the panel, which is.
    for (QWidget* clickable :
         {static_cast<QWidget*>(m_panel1), static_cast<QWidget*>(m_panel2), static_cast<QWidget*>(label1),
          static_cast<QWidget*>(label6), static_cast<QWidget*>(label7)})
        clickable->installEventFilter(this);

    // The timer repeats until HiTime1Timer stops it.
    m_hiTime1.setSingleShot(false);
    connect(&m_hiTime1, &QTimer::timeout, this, &TTitleForm::HiTime1Timer);

    // The order matters: the design is scaled first, then the layout is activated, and only then
    // is its minimum size final enough to be fixed as the window's size.
    FitDesignScale(this);
    layout->activate();
    setFixedSize(layout->minimumSize());
    FormCreate();
}

// Called at the end of the constructor, so the interval counts from construction and not from the
// moment the window is shown.
void TTitleForm::FormCreate()
{
    m_hiTime1.setInterval(m_interval);
    m_hiTime1.start();
    m_panel2->setFocus();
}

void TTitleForm::HiTime1Timer()
{
    close();
    m_hiTime1.stop();
}

// Chooses the handler by object name, so the names given in the constructor must match those
// tested here; a renamed widget would have its press swallowed without any effect. Events other
// than presses go to QDialog.
bool TTitleForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == QLatin1String("Panel1"))
            Panel1Click();
        else if (name == QLatin1String("Panel2"))
            Panel2Click();
        else if (name == QLatin1String("Label1"))
            Label1Click();
        else if (name == QLatin1String("Label6"))
            Label6Click();
        else if (name == QLatin1String("Label7"))
            Label7Click();
        // The press ends here. Passed on, a press that a label does not accept would go up to its
        // panel and run a second handler.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTitleForm::mousePressEvent(QMouseEvent* event)
{
    // The black rim around the panels closes the window as well.
    close();
    event->accept();
}

} // namespace forms
