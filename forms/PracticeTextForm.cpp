/*
 * Builds the practice text dialog and carries a SourceSettings value into its controls and back.
 * Open fills the controls through Show, refills the weight table and brings the window up. OK
 * reads the controls through Shown, hands the result to the confirm action and hides the window.
 * UpdateEnabled greys the word and QSO controls that the chosen source does not use.
 */
#include "forms/PracticeTextForm.h"

#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace forms {

namespace {

using sources::SourceKind;

// A source button's id is its index here, so this order must match kCaptions in the constructor:
// id 2 is Callsigns and must carry the callsigns caption.
constexpr SourceKind kKinds[] = {SourceKind::Groups, SourceKind::Words, SourceKind::Callsigns,
                                 SourceKind::Qsos};

QGroupBox* Box(QWidget* parent, const char* name, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(InterfaceFont(PointsForCharacterHeight(13), true));
    return box;
}

template <typename Button> Button* Choice(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Set explicitly, since a child would otherwise take on the heading font of its group box.
    button->setFont(InterfaceFont(PointsForCharacterHeight(13), false));
    return button;
}

} // namespace

TPracticeTextForm::TPracticeTextForm(Actions actions, QWidget* parent)
    : QDialog(parent, kPracticeWindowFlags), m_actions(std::move(actions))
{
    SetPracticeWindowLook(*this, "PracticeTextForm", tr("Practice Text"));
    // What the chosen source does not use is disabled: grey on the silver face, still readable.
    QPalette palette = this->palette();
    // Only the Disabled colour group changes, so enabled controls keep their text colours.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);

    QGroupBox* source = Box(this, "SourceGroupBox", tr("File > New fills the code window with"));
    auto* sourceLayout = new QVBoxLayout(source);
    m_sourceGroup = new QButtonGroup(this);
    const std::pair<const char*, QString> kCaptions[] = {
        {"GroupsRadioButton", tr("&Random groups of the character selection (or the Koch lesson)")},
        {"WordsRadioButton", tr("&Words")},
        {"CallsignsRadioButton", tr("&Callsigns")},
        {"QsosRadioButton", tr("&QSOs")},
    };
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        auto* button = Choice<QRadioButton>(source, kCaptions[i].first, kCaptions[i].second);
        // The id is given explicitly: a group left to itself hands out negative ids, which could
        // not index kKinds.
        m_sourceGroup->addButton(button, static_cast<int>(i));
        sourceLayout->addWidget(button);
    }
    layout->addWidget(source);

    QGroupBox* words = Box(this, "WordsGroupBox", tr("Words"));
    auto* wordsLayout = new QGridLayout(words);
    m_commonWords = Choice<QCheckBox>(words, "CommonWordsCheckBox", tr("The 500 most common &English words"));
    m_abbreviations = Choice<QCheckBox>(words, "AbbreviationsCheckBox",
                                        tr("CW &abbreviations and Q-codes (CQ, DE, 73, QTH ...)"));
    m_userList = Choice<QCheckBox>(words, "UserListCheckBox", tr("&My word list:"));
    m_listEdit = new QLineEdit(words);
    m_listEdit->setObjectName(QStringLiteral("UserListEdit"));
    m_listEdit->setFont(InterfaceFont(PointsForCharacterHeight(13), false));
    m_listEdit->setToolTip(tr("A text file with one word a line"));
    m_browse = MakePracticeButton(words, "BrowseBitBtn", tr("&Browse..."), tr("Choose a word list file"));
    // The first two rows span all three columns; the third is split into check box, field and
    // button, and its middle column takes the spare width.
    wordsLayout->addWidget(m_commonWords, 0, 0, 1, 3);
    wordsLayout->addWidget(m_abbreviations, 1, 0, 1, 3);
    wordsLayout->addWidget(m_userList, 2, 0);
    wordsLayout->addWidget(m_listEdit, 2, 1);
    wordsLayout->addWidget(m_browse, 2, 2);
    wordsLayout->setColumnStretch(1, 1);
    layout->addWidget(words);

    QGroupBox* qsos = Box(this, "QsoGroupBox", tr("QSOs"));
    auto* qsoLayout = new QHBoxLayout(qsos);
    // The two radio buttons exclude each other because they share a parent, so they need no button
    // group.
    m_ragchew = Choice<QRadioButton>(qsos, "RagchewRadioButton", tr("Ra&gchew: name, QTH, rig, weather"));
    m_contest = Choice<QRadioButton>(qsos, "ContestRadioButton", tr("Co&ntest: 5NN and the exchange"));
    qsoLayout->addWidget(m_ragchew);
    qsoLayout->addWidget(m_contest);
    layout->addWidget(qsos);

    QGroupBox* weak = Box(this, "WeakGroupBox", tr("Weak characters"));
    auto* weakLayout = new QVBoxLayout(weak);
    m_weak = Choice<QCheckBox>(weak, "WeakCheckBox",
                               tr("Weak characters come up more o&ften in random groups and Koch lessons"));
    m_table = new QTableWidget(0, 3, weak);
    m_table->setObjectName(QStringLiteral("WeightTable"));
    m_table->setHorizontalHeaderLabels({tr("Character"), tr("Accuracy"), tr("Weight")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setFont(FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(13)));
    // Keeps about eight text lines of height; beyond that the table, through the stretch factors
    // below, takes the height the dialog gains.
    m_table->setMinimumHeight(QFontMetrics(m_table->font()).lineSpacing() * 8);
    auto* explain =
        new QLabel(tr("From your recent scored copies: a character you missed or took for another "
                      "weighs more; none weighs less than 1."),
                   weak);
    explain->setObjectName(QStringLiteral("WeightLabel"));
    explain->setWordWrap(true);
    explain->setFont(InterfaceFont(PointsForCharacterHeight(12), false));
    weakLayout->addWidget(m_weak);
    weakLayout->addWidget(explain);
    weakLayout->addWidget(m_table, 1);
    layout->addWidget(weak, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakePracticeButton(this, "OKBitBtn", tr("O&K"), tr("Use these settings"), "ok");
    QPushButton* cancel =
        MakePracticeButton(this, "CancelBitBtn", tr("Cance&l"), tr("Drop the changes"), "cancel");
    QPushButton* help =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on practice text"), "help");
    // The practice buttons have auto-default off, so Enter goes to this one even when Cancel or
    // Help has the focus.
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // idClicked follows a user's click but not setChecked, which is why Show has to call
    // UpdateEnabled itself.
    connect(m_sourceGroup, &QButtonGroup::idClicked, this, &TPracticeTextForm::UpdateEnabled);
    // toggled also follows setChecked, so ticking the box after Browse enables the list field too.
    connect(m_userList, &QCheckBox::toggled, this, &TPracticeTextForm::UpdateEnabled);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (!m_actions.chooseList)
            return;
        // A cancelled file dialog gives no path and leaves both the field and the check box as
        // they were.
        if (const std::optional<std::string> path = m_actions.chooseList(m_listEdit->text().toStdString())) {
            m_listEdit->setText(QString::fromStdString(*path));
            m_userList->setChecked(true);
        }
    });
    connect(ok, &QPushButton::clicked, this, &TPracticeTextForm::OKBitBtnClick);
    // Hiding is enough to drop the changes, because the next Open fills the controls afresh from
    // the settings it is given.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    ConnectEscapeAndHelp(*this, *cancel, *help, m_actions.help, kHelpContext);
    // Puts the controls into a defined state before the first Open, with one source and one kind
    // of QSO checked.
    Show(sources::SourceSettings{});
    resize(sizeHint());
}

// Finds the kind's index in kKinds and looks the button up by that id. The kind must be in kKinds:
// for another the index would be 4, an id no button has, and the result nullptr.
QRadioButton* TPracticeTextForm::SourceButton(SourceKind kind) const
{
    const auto index = std::find(std::begin(kKinds), std::end(kKinds), kind) - std::begin(kKinds);
    return static_cast<QRadioButton*>(m_sourceGroup->button(static_cast<int>(index)));
}

void TPracticeTextForm::Open(const sources::SourceSettings& settings)
{
    Show(settings);
    FillWeightTable();
    ShowPracticeWindow(*this);
    // Show has just checked a source button, so checkedButton() is not null here.
    m_sourceGroup->checkedButton()->setFocus();
}

void TPracticeTextForm::Show(const sources::SourceSettings& s)
{
    SourceButton(s.Kind)->setChecked(true);
    m_commonWords->setChecked(s.CommonWords);
    m_abbreviations->setChecked(s.CwAbbreviations);
    // There is no separate setting for the check box: a file name means the user's list is in use,
    // an empty one that it is not.
    m_userList->setChecked(!s.UserListFile.empty());
    m_listEdit->setText(QString::fromStdString(s.UserListFile));
    (s.Style == sources::QsoStyle::Contest ? m_contest : m_ragchew)->setChecked(true);
    m_weak->setChecked(s.WeakCharacters);
    UpdateEnabled();
}

// Builds the settings from the controls alone and changes nothing, so it can be called at any
// time; UpdateEnabled and OK both rely on it.
sources::SourceSettings TPracticeTextForm::Shown() const
{
    sources::SourceSettings s;
    // checkedId() is -1 while no button is checked; max turns that into 0, which is Groups.
    s.Kind = kKinds[static_cast<std::size_t>(std::max(0, m_sourceGroup->checkedId()))];
    s.CommonWords = m_commonWords->isChecked();
    s.CwAbbreviations = m_abbreviations->isChecked();
    // An unchecked list gives an empty name although the field keeps its text. A checked list with
    // only blanks in the field gives an empty name too, so Show would bring it back unchecked.
    s.UserListFile = m_userList->isChecked() ? m_listEdit->text().trimmed().toStdString() : std::string();
    s.Style = m_contest->isChecked() ? sources::QsoStyle::Contest : sources::QsoStyle::Ragchew;
    s.WeakCharacters = m_weak->isChecked();
    return s;
}

void TPracticeTextForm::UpdateEnabled()
{
    const SourceKind kind = Shown().Kind;
    for (QWidget* w : {static_cast<QWidget*>(m_commonWords), static_cast<QWidget*>(m_abbreviations),
                       static_cast<QWidget*>(m_userList), static_cast<QWidget*>(m_browse)})
        w->setEnabled(kind == SourceKind::Words);
    // The field needs both conditions: with Words chosen but the list unchecked, Browse is enabled
    // and the field is not.
    m_listEdit->setEnabled(kind == SourceKind::Words && m_userList->isChecked());
    m_ragchew->setEnabled(kind == SourceKind::Qsos);
    m_contest->setEnabled(kind == SourceKind::Qsos);
}

// Rebuilds the table from the weights action at each Open. Without that action the list is empty
// and the table is left with no rows.
void TPracticeTextForm::FillWeightTable()
{
    const std::vector<sources::CharacterWeight> weights =
        m_actions.weights ? m_actions.weights() : std::vector<sources::CharacterWeight>{};
    m_table->setRowCount(static_cast<int>(weights.size()));
    for (std::size_t row = 0; row < weights.size(); ++row) {
        const sources::CharacterWeight& w = weights[row];
        // A character without an accuracy has not been sent. Otherwise the percentage is rounded
        // to a whole number: 91.7 with 24 sent reads "92 % of 24". The lone percent sign stays,
        // since arg replaces only a percent sign followed by a digit.
        const QString accuracy =
            w.AccuracyPercent ? QStringLiteral("%1 % of %2").arg(*w.AccuracyPercent, 0, 'f', 0).arg(w.Sent)
                              : tr("not sent yet");
        const QString cells[] = {QString(QLatin1Char(w.Character)), accuracy, QString::number(w.Weight)};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item and deletes the one that was in the cell
            // before.
            m_table->setItem(static_cast<int>(row), column, item);
        }
    }
}

void TPracticeTextForm::OKBitBtnClick()
{
    // Without a confirm action OK only closes the dialog.
    if (m_actions.confirm)
        m_actions.confirm(Shown());
    hide();
}

} // namespace forms
