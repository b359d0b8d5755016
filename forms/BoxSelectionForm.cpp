/*
 * Builds the common parts of a dialog of check boxes with pressable character panels, and turns
 * mouse, keyboard and window events into calls on virtual methods that the derived class answers.
 * A press on a panel travels from its MouseDown signal to PanelMouseDown, which shows the pattern
 * and asks SoundOff before it turns to the sounder. Groups come first and cells second, since
 * AddCell finds the parent of its widgets through the grid. Activation arrives both from
 * ShowDialog and from changeEvent, so FormActivate must bear being called twice in a row.
 */
#include "forms/BoxSelectionForm.h"

#include "forms/CharacterPanels.h"
#include "forms/DialogButton.h"
#include "forms/FormFonts.h"
#include "forms/PopupMenuKey.h"
#include "platform/qt/ScreenFit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace forms {
namespace {

// AddPopupEntry stores each entry's help topic under this property and eventFilter reads it back
// when F1 is pressed in the menu.
constexpr const char* kHelpContextProperty = "helpContext";
// The longest pattern a panel sounds has eight elements ("<CL>", "<HH>").
constexpr int kLongestPattern = 8;

} // namespace

CharacterPanel::CharacterPanel(const QString& caption, const QFont& font, QWidget* parent)
    : QLabel(caption, parent)
{
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // Wide enough for "W" and for "<DN>" alike, with room around the text.
    const QFontMetrics metrics(font);
    setMinimumSize(metrics.horizontalAdvance(caption) + metrics.horizontalAdvance(QLatin1Char('M')),
                   metrics.height() + 6);
    // With a fixed policy the grid neither stretches nor squeezes the panel, which stays at its
    // size hint or the minimum above, whichever is larger.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached with Tab as the boxes are; a click does not take the focus from them.
    setFocusPolicy(Qt::TabFocus);
}

// Callers check m_down first, so that MouseDown and MouseUp come in pairs. The state is set before
// the signal goes out, so a slot that takes the focus away finds the panel already down and
// focusOutEvent can release it.
void CharacterPanel::Down()
{
    m_down = true;
    setFrameShadow(QFrame::Sunken);
    emit MouseDown();
}

void CharacterPanel::Up()
{
    m_down = false;
    m_downKey = 0;
    setFrameShadow(QFrame::Raised);
    emit MouseUp();
}

void CharacterPanel::mousePressEvent(QMouseEvent* event)
{
    // A left press while a key already holds the panel goes to the base class, so no second
    // MouseDown is sent.
    if (event->button() != Qt::LeftButton || m_down) {
        QLabel::mousePressEvent(event);
        return;
    }
    Down();
}

void CharacterPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // A non-zero m_downKey means that a key made the press: clicking while Space is held leaves
    // the panel down until Space comes up.
    if (event->button() != Qt::LeftButton || !m_down || m_downKey != 0) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    Up();
}

void CharacterPanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool sounds = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that one is let through; with Shift, Ctrl or
    // Alt the key is left to the base class.
    if (!sounds || event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Held down, the key repeats: the panel sounds once, as for one press of the button.
    if (!event->isAutoRepeat() && !m_down) {
        m_downKey = key;
        Down();
    }
    // Repeats are accepted too: an ignored Return would travel up to the dialog and press its
    // default button, OK.
    event->accept();
}

void CharacterPanel::keyReleaseEvent(QKeyEvent* event)
{
    // Only the key that began the press ends it. Some platforms send release events while a key
    // repeats, and these must not let the panel up.
    if (event->key() != m_downKey || event->isAutoRepeat() || !m_down) {
        QLabel::keyReleaseEvent(event);
        return;
    }
    Up();
}

// Only a press made by a key ends here. After a mouse press Qt keeps sending mouse events to the
// pressed widget, so mouseReleaseEvent still comes.
void CharacterPanel::focusOutEvent(QFocusEvent* event)
{
    // A key that held the panel down would never come up here.
    if (m_down && m_downKey != 0)
        Up();
    QLabel::focusOutEvent(event);
}

void CharacterPanel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence -2 against 1:
    // in contents 20 pixels wide the line runs from column 1 to column 18, one pixel clear on each
    // side.
    painter.drawRect(contentsRect().adjusted(1, 1, -2, -2));
}

BoxSelectionForm::BoxSelectionForm(BoxSelectionServices services, const Captions& captions, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)), m_helpContext(captions.helpContext)
{
    setObjectName(QLatin1String(captions.objectName));
    setWindowTitle(QLatin1String(captions.title));
    platform::FitOnShow(*this);
    setModal(false);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Bevel1"));
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_frame->setLineWidth(2);
    m_frameLayout = new QVBoxLayout(m_frame);
    m_frameLayout->setContentsMargins(10, 8, 10, 8);
    m_frameLayout->setSpacing(6);

    m_dotDashPanel = new QLabel(this);
    m_dotDashPanel->setObjectName(QStringLiteral("DotDashPanel"));
    m_dotDashPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_dotDashPanel->setAlignment(Qt::AlignCenter);
    QFont patternFont = PanelFont();
    // Larger than the panels' letters and spaced out, so that every dot of "········" stands apart.
    patternFont.setPointSizeF(patternFont.pointSizeF() * 1.6);
    patternFont.setLetterSpacing(QFont::PercentageSpacing, 130);
    m_dotDashPanel->setFont(patternFont);
    QPalette red = m_dotDashPanel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_dotDashPanel->setPalette(red);
    const QFontMetrics metrics(patternFont);
    const int symbol =
        std::max(metrics.horizontalAdvance(QChar(0x00B7)), metrics.horizontalAdvance(QLatin1Char('-')));
    // Room for the longest pattern and one symbol more on either side: a symbol 12 pixels wide
    // gives a panel of 120. The size is fixed, so it does not follow the length of the pattern
    // shown.
    m_dotDashPanel->setFixedSize(symbol * (kLongestPattern + 2), metrics.height() + 8);
    // Hidden, it keeps its place, so that the dialog does not change size while a panel is pressed.
    QSizePolicy keep = m_dotDashPanel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_dotDashPanel->setSizePolicy(keep);
    m_dotDashPanel->hide();
    m_frameLayout->addWidget(m_dotDashPanel, 0, Qt::AlignHCenter);

    QPushButton* ok = MakeDialogButton(this, "OKBitBtn", QStringLiteral("&OK"),
                                       QStringLiteral("Accept selections and return to VNTL's main window."));
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Enter on a check box thus confirms the dialog, while a focused character panel keeps the key
    // for itself.
    ok->setDefault(true);
    QPushButton* cancel =
        MakeDialogButton(this, "CancelBitBtn", QStringLiteral("&Cancel"),
                         QStringLiteral("Cancel selections and return to VNTL's main window."));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    QPushButton* help = MakeDialogButton(this, "HelpBitBtn", QLatin1String(captions.helpCaption),
                                         QLatin1String(captions.helpHint));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    // A dialog border: the size follows the contents and the user does not resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QLatin1String(captions.popupName));
    // An open menu takes the keys itself, so the F1 shortcut made below does not serve there; the
    // filter sees the key before the menu does.
    m_popupMenu->installEventFilter(this);
    AddPopupMenuKey(*this);

    // These methods are pure virtual here. The call is dispatched at the click, when the derived
    // object is complete, so connecting in this constructor is in order.
    connect(ok, &QPushButton::clicked, this, &BoxSelectionForm::OKBitBtnClick);
    connect(cancel, &QPushButton::clicked, this, &BoxSelectionForm::CancelBitBtnClick);
    connect(help, &QPushButton::clicked, this, &BoxSelectionForm::HelpBitBtnClick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &BoxSelectionForm::HelpBitBtnClick);
}

QFont BoxSelectionForm::PanelFont()
{
    QFont font = FontOrSubstitute(QStringLiteral("Courier"), 10.0);
    font.setBold(true);
    return font;
}

// Groups appear in the order of the calls: the first is inserted at index 0, the next at index 1,
// each time pushing the dot-dash panel down.
QGridLayout* BoxSelectionForm::AddGroup(const char* objectName, const QString& title)
{
    auto* group = new QGroupBox(title, m_frame);
    group->setObjectName(QLatin1String(objectName));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Above the dot-dash panel, which stays the frame's last item.
    m_frameLayout->insertWidget(m_frameLayout->count() - 1, group);
    return grid;
}

QCheckBox* BoxSelectionForm::AddCell(QGridLayout* grid, int index, int columns, const std::string& boxName,
                                     const std::string& panelName, const std::string& caption,
                                     const QFont& font, std::function<void(bool)> onClick,
                                     std::string elements)
{
    // AddGroup installed the grid on its group box, so this is that box. A grid not installed on a
    // widget would give null.
    QWidget* group = grid->parentWidget();
    auto* box = new QCheckBox(group);
    box->setObjectName(QString::fromStdString(boxName));
    auto* panel = new CharacterPanel(QString::fromStdString(caption), font, group);
    panel->setObjectName(QString::fromStdString(panelName));
    // Cells fill the grid row by row from index 0, and each takes two grid columns. With 4
    // columns, index 5 lands in row 1 with its box in grid column 2 and its panel in 3. columns
    // must not be 0.
    const int row = index / columns;
    const int column = (index % columns) * 2;
    grid->addWidget(box, row, column, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(panel, row, column + 1, Qt::AlignLeft | Qt::AlignVCenter);
    // clicked comes from the user and not from setChecked, so boxes can be set from the model
    // without onClick running.
    connect(box, &QCheckBox::clicked, this, std::move(onClick));
    connect(panel, &CharacterPanel::MouseDown, this,
            [this, pattern = std::move(elements)] { PanelMouseDown(pattern); });
    connect(panel, &CharacterPanel::MouseUp, this, &BoxSelectionForm::PanelMouseUp);
    return box;
}

QAction* BoxSelectionForm::AddPopupEntry(const char* name, const char* caption, int helpContext,
                                         bool checkable, std::function<void()> handler)
{
    QAction* entry = m_popupMenu->addAction(QLatin1String(caption));
    entry->setObjectName(QLatin1String(name));
    entry->setCheckable(checkable);
    entry->setProperty(kHelpContextProperty, helpContext);
    // Qt has already flipped the mark of a checkable entry when the handler runs; ShowMarks sets
    // the marks of the two entries given to SetMarkEntries from the model again.
    connect(entry, &QAction::triggered, this, std::move(handler));
    return entry;
}

void BoxSelectionForm::AddPopupSeparator()
{
    m_popupMenu->addSeparator();
}

void BoxSelectionForm::SetMarkEntries(QAction* generateOnly, QAction* soundOff)
{
    m_generateOnly = generateOnly;
    m_soundOff = soundOff;
}

// Entries not yet given, or given as null, are passed over. setChecked does not emit triggered, so
// the entries' handlers do not run from here.
void BoxSelectionForm::ShowMarks()
{
    if (m_generateOnly != nullptr)
        m_generateOnly->setChecked(GenerateOnlyMark());
    if (m_soundOff != nullptr)
        m_soundOff->setChecked(SoundOff());
}

void BoxSelectionForm::SelectionChanged()
{
    // The callbacks in the services may be empty and are tested before use; the sounder is a
    // reference and must outlive the dialog.
    if (m_services.selectionChanged)
        m_services.selectionChanged();
}

void BoxSelectionForm::ClearOtherGenerateOnlyMark()
{
    if (m_services.otherGenerateOnlyCleared)
        m_services.otherGenerateOnlyCleared();
}

void BoxSelectionForm::PanelMouseDown(const std::string& elements)
{
    m_dotDashPanel->setText(QString::fromStdString(PatternText(elements)));
    m_dotDashPanel->show();
    // Asked at each press, so a change of the mark counts from the next press on; the pattern is
    // shown either way.
    if (!SoundOff())
        m_services.sounder.Press(elements);
}

void BoxSelectionForm::PanelMouseUp()
{
    m_dotDashPanel->hide();
}

void BoxSelectionForm::ShowDialog()
{
    platform::ShowInFront(*this, !m_shownBefore);
    m_shownBefore = true;
    // Called outright because a dialog that is already the active window gets no ActivationChange
    // when it is brought to the front again.
    FormActivate();
}

void BoxSelectionForm::HelpBitBtnClick()
{
    if (m_services.showHelp)
        m_services.showHelp(m_helpContext);
}

// QDialog's own reject is not called, so hiding the dialog is left to the Cancel steps of the
// derived class.
void BoxSelectionForm::reject()
{
    CancelBitBtnClick();
}

// Losing the activation sends the same event as gaining it; isActiveWindow tells the two apart.
void BoxSelectionForm::changeEvent(QEvent* event)
{
    // Coming back from another window of the program, the main window or a message box, counts as an
    // activation too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
    QDialog::changeEvent(event);
}

// QDialog's closeEvent would call reject, which means Cancel here, so the base method must not be
// called.
void BoxSelectionForm::closeEvent(QCloseEvent* event)
{
    // The close box hides the dialog; what the boxes say stays in force until the next OK or Cancel.
    event->accept();
}

void BoxSelectionForm::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once, unlike exec; the choice arrives later through the entries' triggered
    // signals.
    m_popupMenu->popup(event->globalPos());
}

bool BoxSelectionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popupMenu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // Read before the menu closes, while an entry can still be highlighted.
        const QAction* entry = m_popupMenu->activeAction();
        // No highlighted entry, or one with topic 0, falls back to the dialog's topic: in a dialog
        // with topic 56, an entry with topic 53 opens 53 and no entry opens 56.
        const int entryContext = entry != nullptr ? entry->property(kHelpContextProperty).toInt() : 0;
        const int context = entryContext != 0 ? entryContext : m_helpContext;
        m_popupMenu->close();
        // Once the menu has closed, so that it does not cover the help window.
        QTimer::singleShot(0, this, [this, context] {
            if (m_services.showHelp)
                m_services.showHelp(context);
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace forms
