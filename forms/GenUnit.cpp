/*
 * Builds the Group Selection dialog and keeps its widgets in step with a CodeGenModel, which holds
 * the state that the controls show. A click runs from the widget through a TCodeGenForm handler
 * into the model, which is given the form as its CodeGenView to work back through. ShowControls is
 * the return path: it copies the model's state into the widgets, which it finds by object name, so
 * the names given while building and those in kToggles must agree. Help, the main window's marks
 * and the Custom Selection dialog are reached through callbacks that may be empty.
 */
#include "forms/GenUnit.h"

#include "forms/DialogButton.h"
#include "platform/qt/ScreenFit.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace forms {
namespace {

const QColor kSilver(192, 192, 192);
const QColor kDisabledGrey(128, 128, 128);

// The controls that the model sets, by object name.
constexpr std::array<std::pair<const char*, Toggle GroupControls::*>, 12> kToggles = {{
    {"RandomCharBtn", &GroupControls::RandomCharBtn},
    {"CharFromKeybdBtn", &GroupControls::CharFromKeybdBtn},
    {"NoPunctuationBtn", &GroupControls::NoPunctuationBtn},
    {"CompletePunctuationBtn", &GroupControls::CompletePunctuationBtn},
    {"AbbrevPunctuationBtn", &GroupControls::AbbrevPunctuationBtn},
    {"NoProsignBtn", &GroupControls::NoProsignBtn},
    {"CompleteProsignBtn", &GroupControls::CompleteProsignBtn},
    {"AbbrevProsignBtn", &GroupControls::AbbrevProsignBtn},
    {"LetterCheckBox", &GroupControls::LetterCheckBox},
    {"NumberCheckBox", &GroupControls::NumberCheckBox},
    {"PunctuationCheckBox", &GroupControls::PunctuationCheckBox},
    {"NoPauseCheckBox", &GroupControls::NoPauseCheckBox},
}};

// The layout installed here is the one AddRadio and AddCheck reach through group->layout(), so a
// group has to be made here before a button is added to it.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* title)
{
    auto* group = new QGroupBox(QLatin1String(title), parent);
    group->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(2);
    return group;
}

} // namespace

// The model is initialised from the member m_services, because the parameter has been moved from
// by then. Members are initialised in the order of their declaration, so m_services must stay
// declared before m_model.
TCodeGenForm::TCodeGenForm(CodeGenServices services, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)),
      m_model(m_services.selection, m_services.boxes, m_services.beeper, *this)
{
    setObjectName(QStringLiteral("CodeGenForm"));
    platform::FitOnShow(*this);
    setWindowTitle(QStringLiteral("Standard - Group Selection"));
    setModal(false);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, kSilver);
    // The desktop's grey for disabled text would vanish on silver.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        silver.setColor(QPalette::Disabled, role, kDisabledGrey);
    setPalette(silver);
    setAutoFillBackground(true);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    QGroupBox* generation = MakeGroup(frame, "GroupBox1", "Character Generation");
    // The second argument is the key by which ShowControls finds the button again; renaming it
    // here means renaming it in kToggles too.
    AddRadio(generation, "RandomCharBtn", "Random characters", &TCodeGenForm::RandomCharBtnClick);
    AddRadio(generation, "CharFromKeybdBtn", "Characters from keyboard",
             &TCodeGenForm::CharFromKeybdBtnClick);
    QGroupBox* punctuation = MakeGroup(frame, "GroupBox2", "Punctuation");
    AddRadio(punctuation, "NoPunctuationBtn", "None", &TCodeGenForm::NoPunctuationBtnClick);
    AddRadio(punctuation, "CompletePunctuationBtn", "Complete", &TCodeGenForm::CompletePunctuationBtnClick);
    AddRadio(punctuation, "AbbrevPunctuationBtn", "Abbreviated", &TCodeGenForm::AbbrevPunctuationBtnClick);
    QGroupBox* prosigns = MakeGroup(frame, "GroupBox3", "Prosigns");
    AddRadio(prosigns, "NoProsignBtn", "None", &TCodeGenForm::NoProsignBtnClick);
    AddRadio(prosigns, "CompleteProsignBtn", "Complete", &TCodeGenForm::CompleteProsignBtnClick);
    AddRadio(prosigns, "AbbrevProsignBtn", "Abbreviated", &TCodeGenForm::AbbrevProsignBtnClick);
    QGroupBox* types = MakeGroup(frame, "GroupBox4", "Character Types");
    AddCheck(types, "LetterCheckBox", "Letters", &TCodeGenForm::LetterCheckBoxClick);
    AddCheck(types, "NumberCheckBox", "Numbers", &TCodeGenForm::NumberCheckBoxClick);
    AddCheck(types, "PunctuationCheckBox", "Punctuation", &TCodeGenForm::PunctuationCheckBoxClick);
    QGroupBox* output = MakeGroup(frame, "GroupBox5", "Output");
    // The output is chosen elsewhere; the group only says where the tone goes.
    auto* speaker = new QRadioButton(QStringLiteral("PC speaker"), output);
    // The two output buttons have no entry in kToggles, so ShowControls leaves them as they are
    // set here.
    speaker->setObjectName(QStringLiteral("SpeakerRadioButton"));
    speaker->setChecked(true);
    speaker->setEnabled(false);
    output->layout()->addWidget(speaker);
    auto* soundCard = new QRadioButton(QStringLiteral("Sound card"), output);
    soundCard->setObjectName(QStringLiteral("SoundCardRadioButton"));
    soundCard->setEnabled(false);
    output->layout()->addWidget(soundCard);

    // This box sits directly in the frame and not in a group, so it is wired by hand instead of
    // through AddCheck. Its name is still a key of kToggles.
    auto* noPause = new QCheckBox(QStringLiteral("Don't pause for unrecognized characters"), frame);
    noPause->setObjectName(QStringLiteral("NoPauseCheckBox"));
    connect(noPause, &QCheckBox::clicked, this, &TCodeGenForm::NoPauseCheckBoxClick);
    auto* noPauseLine2 = new QLabel(QStringLiteral("or extra spaces."), frame);
    noPauseLine2->setObjectName(QStringLiteral("Label1"));
    // The second line starts under the first line's text, past the box.
    const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, noPause) +
                       style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, noPause);
    // The indent is measured from the current style, so the two lines stay aligned where the box
    // is drawn larger or smaller.
    noPauseLine2->setIndent(indent);

    grid->addWidget(generation, 0, 0, 1, 2);
    grid->addWidget(punctuation, 1, 0);
    grid->addWidget(prosigns, 1, 1);
    grid->addWidget(types, 2, 0);
    grid->addWidget(output, 2, 1);
    auto* noPauseLines = new QVBoxLayout;
    noPauseLines->setSpacing(0);
    noPauseLines->addWidget(noPause);
    noPauseLines->addWidget(noPauseLine2);
    grid->addLayout(noPauseLines, 3, 0, 1, 2);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* custom = m_popupMenu->addAction(QStringLiteral("&Custom selection"));
    custom->setObjectName(QStringLiteral("Customselection1"));
    connect(custom, &QAction::triggered, this, &TCodeGenForm::Customselection1Click);
    // An open popup menu takes the key presses itself, so the F1 shortcut made further down does
    // not serve it. The filter catches F1 there instead.
    m_popupMenu->installEventFilter(this);
    // With this policy Qt emits customContextMenuRequested instead of calling the widget's own
    // handler. The position comes in the widget's coordinates, while popup() wants global ones.
    types->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(types, &QWidget::customContextMenuRequested, this,
            [this, types](const QPoint& at) { m_popupMenu->popup(types->mapToGlobal(at)); });
    // The group's boxes pass their right click on to the group.
    for (QWidget* child : types->findChildren<QWidget*>()) {
        // Each box maps the position itself. Mapping it through the group would shift the menu by
        // the box's offset inside the group.
        child->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(child, &QWidget::customContextMenuRequested, this,
                [this, child](const QPoint& at) { m_popupMenu->popup(child->mapToGlobal(at)); });
    }

    m_okBitBtn = MakeDialogButton(this, "OKBitBtn", QStringLiteral("&OK"),
                                  QStringLiteral("Accept selections and return to VNTL's main window."));
    m_okBitBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // MakeDialogButton switches auto-default off, so Cancel and Help do not take over the default
    // role when they get the focus, and Enter keeps meaning OK.
    m_okBitBtn->setDefault(true);
    QPushButton* cancel =
        MakeDialogButton(this, "CancelBitBtn", QStringLiteral("&Cancel"),
                         QStringLiteral("Disregard selections and return to VNTL's main window."));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    QPushButton* help = MakeDialogButton(this, "HelpBitBtn", QStringLiteral("He&lp"),
                                         QStringLiteral("Help on Group Selection"));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(m_okBitBtn, &QPushButton::clicked, this, &TCodeGenForm::OKBitBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TCodeGenForm::CancelBitBtnClick);
    connect(help, &QPushButton::clicked, this, &TCodeGenForm::HelpBitBtnClick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TCodeGenForm::HelpBitBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_okBitBtn);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog is held at the size its layout asks for: it follows the fonts and captions, and
    // the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This has to come after all the controls are built, because it looks up every name of
    // kToggles among the form's children.
    ShowControls();
}

// The clicked signal comes from a press and not from setChecked, so ShowControls can't set off a
// handler. With auto-exclusion off, Qt changes only the pressed button and leaves its neighbours
// alone; the group's marks are put right by the next ShowControls.
QRadioButton* TCodeGenForm::AddRadio(QGroupBox* group, const char* name, const char* caption,
                                     void (TCodeGenForm::*handler)())
{
    auto* radio = new QRadioButton(QLatin1String(caption), group);
    radio->setObjectName(QLatin1String(name));
    // The model decides every radio button's state, the disabled ones' included.
    radio->setAutoExclusive(false);
    group->layout()->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, handler);
    return radio;
}

// Works like AddRadio, except that the handler also receives the box's new state, which clicked
// carries as its argument.
QCheckBox* TCodeGenForm::AddCheck(QGroupBox* group, const char* name, const char* caption,
                                  void (TCodeGenForm::*handler)(bool))
{
    auto* box = new QCheckBox(QLatin1String(caption), group);
    box->setObjectName(QLatin1String(name));
    group->layout()->addWidget(box);
    connect(box, &QCheckBox::clicked, this, handler);
    return box;
}

void TCodeGenForm::StandardGroupSelection1Click()
{
    // m_shownBefore is read here and again below, so it may only be set at the end. On later
    // openings the focus is left where it is.
    platform::ShowInFront(*this, !m_shownBefore);
    m_model.Open();
    if (!m_shownBefore)
        m_okBitBtn->setFocus();
    m_shownBefore = true;
}

void TCodeGenForm::HelpBitBtnClick()
{
    // Calling an empty std::function throws std::bad_function_call, so each of the three callbacks
    // is tested before use.
    if (m_services.showHelp)
        m_services.showHelp(kHelpContext);
}

// QDialog calls this for Escape and for the close box. The base version is not called: the model
// handles the cancel, and the form is hidden through CloseDialog.
void TCodeGenForm::reject()
{
    CancelBitBtnClick();
}

bool TCodeGenForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popupMenu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        m_popupMenu->close();
        // The help call waits for the event loop's next turn, so that the menu is closed and this
        // key event finished before a help window can open. Returning true keeps the menu from
        // handling F1 as well.
        QTimer::singleShot(0, this, &TCodeGenForm::HelpBitBtnClick);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Each table entry pairs an object name with a pointer to a member of GroupControls. For
// "LetterCheckBox", controls.*toggle reads controls.LetterCheckBox, and its Checked and Enabled go
// to the widget of that name.
void TCodeGenForm::ShowControls()
{
    const GroupControls& controls = m_model.Controls();
    for (const auto& [name, toggle] : kToggles) {
        auto* button = findChild<QAbstractButton*>(QLatin1String(name));
        Q_ASSERT(button != nullptr && "a control of the table");
        // Holds back signals such as toggled while the model's state is written, so that it is not
        // taken for user input. The block ends with each pass of the loop.
        const QSignalBlocker quiet(button);
        button->setChecked((controls.*toggle).Checked);
        button->setEnabled((controls.*toggle).Enabled);
    }
}

void TCodeGenForm::SelectionChanged()
{
    if (m_services.selectionChanged)
        m_services.selectionChanged();
}

void TCodeGenForm::OpenCustomSelection()
{
    if (m_services.openCustomSelection)
        m_services.openCustomSelection();
}

} // namespace forms
