/*
 * Shows the code attributes as nine rows of label, edit and spin button, and leaves the decisions
 * to a model. A constant table describes the rows, and BuildRows turns it into widgets and
 * connections. Typing and arrow clicks reach the model as a field and the text shown, without
 * being parsed here. The model answers through the CodeAttrView overrides, which set texts,
 * recolour an edit, hide the dialog or start the test pattern. The rows must exist before the
 * model calls those overrides, since they use the row pointers unchecked.
 */
#include "forms/Attrunit.h"

#include "engine/CodeEngine.h"
#include "forms/DialogButton.h"
#include "forms/SpinButton.h"
#include "platform/qt/ScreenFit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace forms {
namespace {

// The fixed data of one row. The member pointers let a single loop connect each row to its own
// named handlers.
struct RowSpec
{
    AttrField field;
    const char* caption;
    const char* editName;
    const char* spinName;
    // Limits the number of characters, not the value: a limit of 3 still lets 999 be typed into a
    // speed row, so the range has to be checked elsewhere.
    int maxLength; ///< 0: unlimited
    void (TCodeAttrForm::*change)();
    void (TCodeAttrForm::*up)();
    void (TCodeAttrForm::*down)();
};

using F = TCodeAttrForm;
// The order here is the order on screen, top to bottom. The array size is kAttrFieldCount: an
// entry too many does not compile, but a missing one is filled with null names and handlers, which
// BuildRows would use. A new field therefore needs its row here too.
const std::array<RowSpec, kAttrFieldCount> kRows = {{
    {AttrField::CodeSpeed, "Code speed (3-50) ................................", "CodeSpeedEdit",
     "CodeSpeedSpinButton", 3, &F::CodeSpeedEditChange, &F::CodeSpeedSpinButtonUpClick,
     &F::CodeSpeedSpinButtonDownClick},
    {AttrField::CharSpeed, "Character speed (10-50) .......................", "CharSpeedEdit",
     "CharSpeedSpinButton", 3, &F::CharSpeedEditChange, &F::CharSpeedSpinButtonUpClick,
     &F::CharSpeedSpinButtonDownClick},
    {AttrField::DelayForFastCPU, "Delay for fast CPU (1.0-10.0) ................", "DelayForFastCPUEdit",
     "DelayForFastCPUSpinButton", 0, &F::DelayForFastCPUEditChange, &F::DelayForFastCPUSpinButtonUpClick,
     &F::DelayForFastCPUSpinButtonDownClick},
    {AttrField::FreqOfTone, "Frequency of tone (100-1000) ...............", "FreqOfToneEdit",
     "FreqOfToneSpinButton", 5, &F::FreqOfToneEditChange, &F::FreqOfToneSpinButtonUpClick,
     &F::FreqOfToneSpinButtonDownClick},
    {AttrField::DurationOfDots, "Duration of dots (10-500) ......................", "DurationOfDotsEdit",
     "DurationOfDotsSpinButton", 0, &F::DurationOfDotsEditChange, &F::DurationOfDotsSpinButtonUpClick,
     &F::DurationOfDotsSpinButtonDownClick},
    {AttrField::DurationOfDashes, "Duration of dashes (30-1500) ...............", "DurationOfDashesEdit",
     "DurationOfDashesSpinButton", 0, &F::DurationOfDashesEditChange, &F::DurationOfDashesSpinButtonUpClick,
     &F::DurationOfDashesSpinButtonDownClick},
    {AttrField::PauseAfterDotsDashes, "Pause after dots/dashes (10-500) ........", "PauseAfterDotsDashesEdit",
     "PauseAfterDotsDashesSpinButton", 0, &F::PauseAfterDotsDashesEditChange,
     &F::PauseAfterDotsDashesSpinButtonUpClick, &F::PauseAfterDotsDashesSpinButtonDownClick},
    {AttrField::PauseBetweenCharacters, "Pause between characters (20-4000) ...",
     "PauseBetweenCharactersEdit", "PauseBetweenCharactersSpinButton", 0,
     &F::PauseBetweenCharactersEditChange, &F::PauseBetweenCharactersSpinButtonUpClick,
     &F::PauseBetweenCharactersSpinButtonDownClick},
    {AttrField::PauseBetweenWords, "Pause between words (60-6000) ..........", "PauseBetweenWordsEdit",
     "PauseBetweenWordsSpinButton", 0, &F::PauseBetweenWordsEditChange,
     &F::PauseBetweenWordsSpinButtonUpClick, &F::PauseBetweenWordsSpinButtonDownClick},
}};

const QColor kSilver(192, 192, 192);

} // namespace

// The member order in the class matters: m_services is declared before m_model, so the model is
// given references from the stored services and not from the moved-from parameter. The model also
// receives this dialog as its view while the row pointers are still null.
TCodeAttrForm::TCodeAttrForm(CodeAttrServices services, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)), m_model(m_services.applied, m_services.boxes, *this)
{
    setObjectName(QStringLiteral("CodeAttrForm"));
    setWindowTitle(QStringLiteral("Code Attributes"));
    platform::FitOnShow(*this);
    setModal(false);

    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel1->setLineWidth(2);
    m_groupBox1 = new QGroupBox(QStringLiteral("Code Attributes"), m_panel1);
    m_groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* panelLayout = new QVBoxLayout(m_panel1);
    panelLayout->setContentsMargins(17, 11, 17, 11);
    panelLayout->addWidget(m_groupBox1);
    BuildRows(m_groupBox1);
    // The timing model: the seed's, or standard PARIS timing from the two speeds.
    m_standardTiming =
        new QCheckBox(QStringLiteral("Standard PARIS timing (dot 1200/W ms, gaps 1, 3, 7)"), m_panel1);
    m_standardTiming->setObjectName(QStringLiteral("StandardTimingCheckBox"));
    m_standardTiming->setToolTip(QStringLiteral(
        "Dots, dashes and gaps as the standard gives them at the character speed, with the ARRL's "
        "Farnsworth spacing at a lower code speed; the durations below then do not apply."));
    panelLayout->addWidget(m_standardTiming);
    // Only a change made in the box itself arrives here, because SetStandardTiming blocks the
    // signal when the model sets the state.
    connect(m_standardTiming, &QCheckBox::toggled, this,
            [this](bool on) { m_model.StandardTimingChanged(on); });

    m_okBitBtn = MakeButton("OKBitBtn", QStringLiteral("&OK"),
                            QStringLiteral("Accept selections and return to VNTL's main window."));
    m_okBitBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_cancelBitBtn = MakeButton("CancelBitBtn", QStringLiteral("&Cancel"),
                                QStringLiteral("Disregard selections and return to VNTL's main window."));
    m_cancelBitBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_helpBitBtn =
        MakeButton("HelpBitBtn", QStringLiteral("He&lp"), QStringLiteral("Help on Code Attributes"));
    m_helpBitBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_testBitBtn = MakeButton("TestBitBtn", QStringLiteral("&Test"),
                              QStringLiteral("Update selections and send in code the string \"ABC DEF\"."));
    m_testBitBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // Enter presses Test wherever the focus is; the other buttons answer only to a click or the space bar.
    m_testBitBtn->setAutoDefault(true);
    m_testBitBtn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addWidget(m_okBitBtn);
    buttons->addWidget(m_cancelBitBtn);
    buttons->addWidget(m_helpBitBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_testBitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 11);
    layout->setSpacing(7);
    layout->addWidget(m_panel1);
    layout->addLayout(buttons);
    // A dialog border: the size follows the contents and the user does not resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okBitBtn, &QPushButton::clicked, this, &TCodeAttrForm::OKBitBtnClick);
    connect(m_cancelBitBtn, &QPushButton::clicked, this, &TCodeAttrForm::CancelBitBtnClick);
    connect(m_helpBitBtn, &QPushButton::clicked, this, &TCodeAttrForm::HelpBitBtnClick);
    connect(m_testBitBtn, &QPushButton::clicked, this, &TCodeAttrForm::TestBitBtnClickClick);
}

void TCodeAttrForm::BuildRows(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    const QFontMetrics metrics(font());
    // Room for five digits: the longest value any row shows, with the frame's margins.
    const int editWidth = std::max(42, metrics.horizontalAdvance(QStringLiteral("00000")) + 14);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const RowSpec& spec = kRows[i];
        // The slot is chosen by field, while the grid row below follows the table position. Edit
        // and Spin therefore find the right widgets even if the table is reordered.
        Row& row = m_rows[Index(spec.field)];
        row.label = new QLabel(QString::fromLatin1(spec.caption), group);
        // Derives the label's object name from the edit's: CodeSpeedEdit gives CodeSpeedLabel.
        row.label->setObjectName(
            QString::fromLatin1(spec.editName).replace(QStringLiteral("Edit"), QStringLiteral("Label")));
        if (spec.field == AttrField::PauseBetweenWords) {
            QFont bold = row.label->font();
            bold.setBold(true);
            row.label->setFont(bold);
        }
        row.edit = new QLineEdit(group);
        row.edit->setObjectName(QString::fromLatin1(spec.editName));
        // A limit of 0 must not be passed on, as the edit would then accept no characters at all.
        if (spec.maxLength > 0)
            row.edit->setMaxLength(spec.maxLength);
        row.edit->setFixedWidth(editWidth);
        row.label->setBuddy(row.edit);
        row.spin = new SpinButton(group);
        row.spin->setObjectName(QString::fromLatin1(spec.spinName));

        const int r = static_cast<int>(i);
        grid->addWidget(row.label, r, 0, Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(row.edit, r, 1, Qt::AlignVCenter);
        grid->addWidget(row.spin, r, 2, Qt::AlignVCenter);

        // textChanged fires for typing and for setText alike, whereas textEdited would miss the
        // texts that the model sets. It is connected while the edit is still empty, so building
        // the rows reports nothing to the model.
        connect(row.edit, &QLineEdit::textChanged, this, spec.change);
        connect(row.spin, &SpinButton::UpClick, this, spec.up);
        connect(row.spin, &SpinButton::DownClick, this, spec.down);
    }
}

// Adds black button text to the shared dialog button. The palette is a copy, so it has to be set
// back to take effect.
QPushButton* TCodeAttrForm::MakeButton(const char* name, const QString& caption, const QString& hint)
{
    QPushButton* button = MakeDialogButton(this, name, caption, hint);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

// Also runs when the dialog is already open, and then fills it afresh. The OK button gets the
// focus on the first showing only.
void TCodeAttrForm::Codeattributes1Click()
{
    platform::ShowInFront(*this, !m_shownBefore);
    m_model.Open();
    if (!m_shownBefore)
        m_okBitBtn->setFocus();
    // Set last, because both the showing and the focus step above need to know whether this is the
    // first time.
    m_shownBefore = true;
}

// The model returns no result, so visibility serves as one: it hides the dialog through
// CloseDialog. If the dialog is still visible after the call, OK did not go through and the timing
// callback is not called.
void TCodeAttrForm::OKBitBtnClick()
{
    m_model.OK();
    // The callback is optional, and calling an empty std::function would throw. The value passed
    // is read from the applied record after the model has finished with it.
    if (!isVisible() && m_services.timingApplied)
        m_services.timingApplied(m_services.applied.StandardTiming);
}

void TCodeAttrForm::SetStandardTiming(bool standard)
{
    // Without the blocker, setChecked would emit toggled and send the model's own setting back to
    // it as if the user had changed it. Signals resume when the function returns.
    const QSignalBlocker quiet(m_standardTiming);
    m_standardTiming->setChecked(standard);
}

void TCodeAttrForm::CancelBitBtnClick()
{
    m_model.Cancel();
}

void TCodeAttrForm::TestBitBtnClickClick()
{
    m_model.Test();
}

void TCodeAttrForm::HelpBitBtnClick()
{
    if (m_services.showHelp)
        m_services.showHelp(kHelpContext);
}

// QDialog calls this for Escape and for the close button. The base version is deliberately not
// called: hiding is left to the model, which does it through CloseDialog.
void TCodeAttrForm::reject()
{
    CancelBitBtnClick();
}

// Runs on every text change, so the model also sees unfinished input: typing 13 into an empty edit
// reports 1 first and then 13. An empty or non-numeric text is passed on as it is.
void TCodeAttrForm::EditChange(AttrField field)
{
    const QLineEdit* edit = Edit(field);
    // The modified flag is set only by typing; a text the program puts in clears it.
    m_model.EditChanged(field, edit->text().toStdString(), edit->isModified());
}

// Hands over the text now shown, so that a step can start from what the user has just typed.
// Nothing is written to the edit here; a new value has to come back through SetEditText.
void TCodeAttrForm::SpinUp(AttrField field)
{
    m_model.SpinUp(field, Edit(field)->text().toStdString());
}

void TCodeAttrForm::SpinDown(AttrField field)
{
    m_model.SpinDown(field, Edit(field)->text().toStdString());
}

// Either path below leads to EditChange before this returns, so the model is called back while it
// is still inside its own call to the view.
void TCodeAttrForm::SetEditText(AttrField field, const std::string& text)
{
    QLineEdit* edit = Edit(field);
    const QString value = QString::fromStdString(text);
    // The change handler runs even when the text is already there, so that the working copy always
    // follows what the edit shows.
    if (edit->text() == value) {
        // setText would clear this flag, but it is skipped here because it emits no textChanged
        // for an equal text. Left set from earlier typing, the flag would make EditChange report
        // the program's value as typed.
        edit->setModified(false);
        EditChange(field);
        return;
    }
    edit->setText(value);
}

// Changes the text colour only. The edit stays enabled, and what is typed into it still reaches
// the model.
void TCodeAttrForm::SetCharSpeedSilver(bool silver)
{
    QLineEdit* edit = Edit(AttrField::CharSpeed);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, silver ? kSilver : QColor(Qt::black));
    edit->setPalette(palette);
}

// Hides rather than destroys, so the widgets and m_shownBefore last until the next opening.
// OKBitBtnClick relies on the dialog being invisible straight after this.
void TCodeAttrForm::CloseDialog()
{
    hide();
}

void TCodeAttrForm::ClearInProsign()
{
    if (m_services.clearInProsign)
        m_services.clearInProsign();
}

// The engine plays from the applied record, not from the working copy, so the values to be heard
// must already be in the applied record when the model calls this.
void TCodeAttrForm::SendTestPattern()
{
    m_services.code.SendTestPattern();
}

} // namespace forms
