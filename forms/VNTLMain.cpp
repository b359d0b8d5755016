#include "forms/VNTLMain.h"

#include "codepage/Cp1252.h"
#include "forms/Abtunit.h"
#include "forms/Attrunit.h"
#include "forms/Barchr.h"
#include "forms/BevelPanel.h"
#include "forms/Custom.h"
#include "forms/DesignLayout.h"
#include "forms/FormFonts.h"
#include "forms/FormResources.h"
#include "forms/GenUnit.h"
#include "forms/IconView.h"
#include "forms/Kbcopy.h"
#include "forms/KochForm.h"
#include "forms/MnemonicAtPress.h"
#include "forms/PopupMenuKey.h"
#include "models/MenuTable.h"
#include "models/PanelSounder.h"
#include "forms/PracticeWindowLook.h"
#include "forms/ProgressForm.h"
#include "forms/ResultsForm.h"
#include "forms/TextLook.h"
#include "generation/Generator.h"
#include "platform/qt/ScreenFit.h"
#include "practice/CopyScore.h"
#include "practice/KochCourse.h"
#include "rendering/ExportAudioCommand.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cassert>

namespace forms {
namespace {

// Ten groups of five and the nine spaces between them.
constexpr int kPracticeLineLength = 59;

constexpr const char* kHelpContextProperty = "helpContext";
constexpr int kMainWindowTopic = 7;
// How often the next lesson's new character sounds when the learner goes on to it.
constexpr int kNewCharacterSoundings = 3;
constexpr int kContentsTopic = 1;

const QColor kSilver(192, 192, 192);
const QColor kWindowBlue(0, 0, 213);
const QColor kFrameRed(255, 0, 0);
const QColor kBlankGrey(160, 160, 160);
// The Edit commands whose shortcut would change the text under the grey panel.
constexpr MenuHandle kTextChangingEditCommands[] = {MenuHandle::Undo, MenuHandle::Cut, MenuHandle::Paste,
                                                    MenuHandle::Delete};

constexpr QSize kClientSize(609, 401);
constexpr QSize kMenuOffClientSize(611, 403);
constexpr QRect kPanel1Rect(-1, -1, 611, 403);
constexpr QRect kMenuOffPanel1Rect(0, 0, 611, 403);

constexpr char16_t kTerminalParagraphMark = 0x14; // code 20
constexpr char16_t kAnsiParagraphMark = 0xB6;     // code 182, the pilcrow

const QString kTerminalFont = QStringLiteral("Terminal");

QIcon Glyph(const char* name)
{
    return QIcon(QStringLiteral(":/forms/%1.svg").arg(QLatin1String(name)));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        const QIcon& icon)
{
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFont(InterfaceFont(PointsForCharacterHeight(12), true));
    button->setIconSize(QSize(16, 16));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The code window is made first: its view is a member that the document commands hold on to.
TMainForm::TMainForm(AppContext& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_memo1(new QPlainTextEdit), m_codeWindow(*m_memo1)
{
    InitFormResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(Glyph("vantrel"));
    BuildWindow();
    BuildMenus();
    ConnectCommands();
    CreateSelectionDialogs();
    FormCreate();
    FitWindowToDesign();
    platform::FitOnShow(*this);
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildWindow()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    QPalette blue = m_client->palette();
    blue.setColor(QPalette::Window, kWindowBlue);
    m_client->setPalette(blue);
    m_client->setAutoFillBackground(true);
    m_clientLayout = new DesignLayout(m_client, kClientSize);

    m_panel1 = new BevelPanel(m_client, QStringLiteral("Panel1"), kSilver,
                              {.outer = Bevel::None,
                               .inner = Bevel::Raised,
                               .bevelWidth = 2,
                               .borderWidth = 2,
                               .singleBorder = true});
    m_clientLayout->Place(m_panel1, kPanel1Rect, AnchorAll);
    auto* panel1Layout = new DesignLayout(m_panel1, kPanel1Rect.size());

    m_panel2 =
        new BevelPanel(m_panel1, QStringLiteral("Panel2"), kSilver,
                       {.outer = Bevel::None, .inner = Bevel::Raised, .bevelWidth = 2, .singleBorder = true});
    panel1Layout->Place(m_panel2, {8, 7, 593, 386}, AnchorAll);
    auto* panel2Layout = new DesignLayout(m_panel2, {593, 386});

    m_panel7 = new BevelPanel(m_panel2, QStringLiteral("Panel7"), kSilver, {});
    panel2Layout->Place(m_panel7, {20, 8, 45, 25}, AnchorTopLeft);
    auto* panel7Layout = new DesignLayout(m_panel7, {45, 25});
    m_image1 = new IconView(m_panel7, QStringLiteral("Image1"), Glyph("banner"));
    panel7Layout->Place(m_image1, {6, 4, 36, 19}, AnchorTopLeft);

    m_panel4 = new BevelPanel(
        m_panel2, QStringLiteral("Panel4"), kSilver,
        {.outer = Bevel::Lowered, .inner = Bevel::Lowered, .borderWidth = 1, .singleBorder = true});
    QFont stripFont = InterfaceFont(PointsForCharacterHeight(13), true);
    m_panel4->setFont(stripFont);
    // Room for the longest caption it will show.
    panel2Layout->Place(m_panel4, {143, 9, 305, 24}, AnchorTop | AnchorHCenter,
                        {QStringLiteral("Translate Text to Code from Keyboard"),
                         QStringLiteral("Randomly Generated Text"),
                         QStringLiteral("Enter text from keyboard")});

    m_panel3 =
        new BevelPanel(m_panel2, QStringLiteral("Panel3"), kFrameRed,
                       {.outer = Bevel::Lowered, .bevelWidth = 6, .borderWidth = 1, .singleBorder = true});
    panel2Layout->Place(m_panel3, {20, 39, 550, 297}, AnchorAll);
    auto* panel3Layout = new DesignLayout(m_panel3, {550, 297});

    m_memo1->setParent(m_panel3);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setFrameShape(QFrame::NoFrame);
    m_memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_memo1->installEventFilter(this);
    m_memo1->viewport()->installEventFilter(this);
    // The code window was drawn for a whole practice line of 59 characters in its font. A desktop's fixed
    // font is often wider than the old Courier, and a wrapped line would be sent as two, with a word gap
    // at the break: the window grows until a practice line, the document margins and the caret fit.
    panel3Layout->Place(m_memo1, {8, 8, 531, 278}, AnchorAll,
                        {QString(kPracticeLineLength + 2, QLatin1Char('0'))});

    m_editWindowBlankPanel = new BevelPanel(m_panel3, QStringLiteral("EditWindowBlankPanel"), kBlankGrey,
                                            {.outer = Bevel::Lowered});
    panel3Layout->Place(m_editWindowBlankPanel, {7, 7, 533, 280}, AnchorAll);
    m_editWindowBlankPanel->raise();

    m_panel5 = new BevelPanel(
        m_panel2, QStringLiteral("Panel5"), kSilver,
        {.outer = Bevel::Lowered, .inner = Bevel::Lowered, .borderWidth = 1, .singleBorder = true});
    panel2Layout->Place(m_panel5, {20, 340, 550, 36}, AnchorLeft | AnchorRight | AnchorBottom);
    auto* panel5Layout = new DesignLayout(m_panel5, {550, 36});
    m_startBitBtn =
        MakeButton(m_panel5, "StartBitBtn", tr("&Start"), tr("Start code translation"), Glyph("start"));
    m_pauseBitBtn =
        MakeButton(m_panel5, "PauseBitBtn", tr("&Pause"), tr("Pause code translation"), Glyph("pause"));
    m_mouseBitBtn = MakeButton(m_panel5, "MouseBitBtn", QString(), tr("Click for information on popup menu."),
                               Glyph("mouse"));
    m_cancelBitBtn =
        MakeButton(m_panel5, "CancelBitBtn", tr("&Cancel"), tr("Cancel current operation"), Glyph("cancel"));
    m_helpBitBtn =
        MakeButton(m_panel5, "HelpBitBtn", tr("He&lp"), tr("Help on VNTL's main window"), Glyph("help"));
    // A disabled button takes no right click of its own: the window opens the popup menu for it. Alt and a
    // button's letter act at the key press, as a click does.
    for (QPushButton* button : {m_startBitBtn, m_pauseBitBtn, m_mouseBitBtn, m_cancelBitBtn, m_helpBitBtn}) {
        button->installEventFilter(this);
        MnemonicAtPress::Install(*button);
    }
    panel5Layout->Place(m_startBitBtn, {16, 4, 81, 26}, AnchorTopLeft);
    panel5Layout->Place(m_pauseBitBtn, {105, 4, 81, 26}, AnchorTopLeft);
    panel5Layout->Place(m_mouseBitBtn, {260, 5, 27, 23}, AnchorTop | AnchorHCenter);
    panel5Layout->Place(m_cancelBitBtn, {361, 4, 81, 26}, AnchorTop | AnchorRight);
    panel5Layout->Place(m_helpBitBtn, {450, 4, 81, 26}, AnchorTop | AnchorRight);

    // The panels with the popup menu; a control without one passes the right click to its panel.
    for (QWidget* owner :
         {static_cast<QWidget*>(m_panel1), static_cast<QWidget*>(m_panel2), static_cast<QWidget*>(m_panel5),
          static_cast<QWidget*>(m_editWindowBlankPanel), static_cast<QWidget*>(m_memo1)}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(QCursor::pos()); });
    }

    setCentralWidget(m_client);

    // Below the title strip, the code window and the button bar: where a sending says how it goes.
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto* sendingStatus = new QLabel(status);
    sendingStatus->setObjectName(QStringLiteral("SendingStatus"));
    status->addWidget(sendingStatus, 1);
}

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->installEventFilter(this);
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu1->installEventFilter(this);

    const std::span<const MenuEntry> table = MainWindowMenuTable();
    // The menu that takes the next entry of each level, for the main menu [0] and the popup menu [1].
    QMenu* menus[2][4] = {};
    for (std::size_t row = 0; row < table.size(); ++row) {
        const MenuEntry& entry = table[row];
        const bool submenu = !entry.separator && row + 1 < table.size() && table[row + 1].level > entry.level;
        QAction* made[2] = {};
        for (int side = 0; side < 2; ++side) {
            const bool main = side == 0;
            if (entry.side == (main ? MenuSide::PopupOnly : MenuSide::MainOnly))
                continue;
            QMenu* parentMenu =
                entry.level == 1 ? (main ? nullptr : m_popupMenu1) : menus[side][entry.level - 1];
            if (entry.separator) {
                parentMenu->addSeparator();
                continue;
            }
            const QString caption = QString::fromUtf8(main ? entry.caption : entry.PopupCaption());
            const QString name = QString::fromUtf8(main ? entry.mainName : entry.popupName);
            QAction* item = nullptr;
            if (submenu) {
                auto* menu =
                    new QMenu(caption, main && entry.level == 1 ? static_cast<QWidget*>(bar) : parentMenu);
                menu->setObjectName(name + QStringLiteral("Menu"));
                menu->installEventFilter(this);
                item = main && entry.level == 1 ? bar->addMenu(menu) : parentMenu->addMenu(menu);
                menus[side][entry.level] = menu;
            } else {
                item = parentMenu->addAction(caption);
            }
            item->setObjectName(name);
            item->setProperty(kHelpContextProperty, main ? entry.helpContext : entry.PopupHelpContext());
            if (*entry.shortcut != '\0') {
                item->setShortcut(
                    QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
                // Shortcuts keep working while Main Menu Off hides the menu bar.
                if (main)
                    addAction(item);
            }
            const CheckMark check = main ? entry.mainCheck : entry.popupCheck;
            item->setCheckable(check != CheckMark::None);
            item->setChecked(check == CheckMark::On);
            item->setEnabled(entry.enabledAtStart && !entry.alwaysDisabled);
            m_items.insert(name, item);
            if (entry.level == 1)
                m_topLevelItems[side].append(item);
            made[side] = item;
        }
        if (made[0] != nullptr && made[1] != nullptr) {
            m_twins.insert(made[0], made[1]);
            m_twins.insert(made[1], made[0]);
        }
        if (entry.handle != MenuHandle::None) {
            [[maybe_unused]] const bool added =
                m_handleItems.emplace(entry.handle, std::array{made[0], made[1]}).second;
            assert(added && "each handle names one row of the menu table");
        }
    }
    connect(m_popupMenu1, &QMenu::aboutToShow, this, &TMainForm::PopupMenu1Popup);
    // The marks are fresh whenever a Code Generation submenu opens, whatever changed them.
    for (const bool main : {true, false})
        connect(Item(MenuHandle::CodeGenerationMenu, main)->menu(), &QMenu::aboutToShow, this,
                &TMainForm::CheckOnStatusOfMenus);
}

QAction* TMainForm::Item(MenuHandle handle, bool main) const
{
    const auto found = m_handleItems.find(handle);
    assert(found != m_handleItems.end() && "a handle of the menu table");
    return found->second[main ? 0 : 1];
}

std::function<void()> TMainForm::CommandOf(MenuHandle handle)
{
    using documents::DocumentCommands;
    using documents::FileTarget;
    using sending::Translator;
    DocumentCommands* documents = m_documents.get();
    Translator* translator = m_translator.get();
    // No default: a handle added to the table without a case here is named by the compiler.
    switch (handle) {
    case MenuHandle::None:
    case MenuHandle::EditMenu:
    case MenuHandle::CodeGenerationMenu:
        return {};
    case MenuHandle::New:
        return std::bind_front(&DocumentCommands::New1Click, documents);
    case MenuHandle::Open:
        return std::bind_front(&DocumentCommands::Open1Click, documents, FileTarget::Document);
    case MenuHandle::Save:
        return std::bind_front(&DocumentCommands::Save1Click, documents, FileTarget::Document);
    case MenuHandle::SaveAs:
        return std::bind_front(&DocumentCommands::SaveAs1Click, documents, FileTarget::Document);
    case MenuHandle::Print:
        return std::bind_front(&DocumentCommands::Print1Click, documents);
    case MenuHandle::PrintSetup:
        return std::bind_front(&DocumentCommands::PrintSetup1Click, documents);
    case MenuHandle::ExportAudio:
        return std::bind_front(&TMainForm::ExportAudio1Click, this);
    case MenuHandle::OSShell:
        return std::bind_front(&platform::Shell::StartCommandShell, &m_app.services.shell);
    case MenuHandle::Exit:
        return std::bind_front(&DocumentCommands::Exit1Click, documents);
    case MenuHandle::Text:
        return std::bind_front(&TMainForm::Text1Click, this);
    case MenuHandle::Keyboard:
        return std::bind_front(&Translator::Keyboard1Click, translator);
    case MenuHandle::Edit:
        return std::bind_front(&DocumentCommands::Edit1Click, documents, std::ref(m_app.sendState.Cancelled));
    case MenuHandle::Undo:
        return std::bind_front(&DocumentCommands::Undo1Click, documents);
    case MenuHandle::Cut:
        return std::bind_front(&DocumentCommands::Cut1Click, documents);
    case MenuHandle::Copy:
        return std::bind_front(&DocumentCommands::Copy1Click, documents);
    case MenuHandle::Paste:
        return std::bind_front(&DocumentCommands::Paste1Click, documents);
    case MenuHandle::Delete:
        return std::bind_front(&DocumentCommands::Delete1Click, documents);
    case MenuHandle::SelectAll:
        return std::bind_front(&DocumentCommands::SelectAll1Click, documents);
    case MenuHandle::CodeAttributes:
        return std::bind_front(&TMainForm::Codeattributes1Click, this);
    case MenuHandle::Fonts:
        return std::bind_front(&TMainForm::Fonts1Click, this);
    case MenuHandle::Colors:
        return std::bind_front(&TMainForm::Color1Click, this);
    case MenuHandle::ScrollBars:
        return std::bind_front(&TMainForm::Scrollbars1Click, this);
    case MenuHandle::WordWrap:
        return std::bind_front(&TMainForm::WordWrap1Click, this);
    case MenuHandle::MainMenuOff:
        return std::bind_front(&TMainForm::MainMenuoff1Click, this);
    case MenuHandle::Contents:
        return std::bind_front(&TMainForm::Contents1Click, this);
    case MenuHandle::About:
        return std::bind_front(&TMainForm::About1Click, this);
    case MenuHandle::KeyboardCopy:
        return std::bind_front(&TMainForm::KeyboardCopy1Click, this);
    case MenuHandle::KochLesson:
        return std::bind_front(&TMainForm::KochLesson1Click, this);
    case MenuHandle::Progress:
        return std::bind_front(&TMainForm::Progress1Click, this);
    case MenuHandle::LoadOptions:
        return std::bind_front(&TMainForm::LoadOptions1Click, this);
    case MenuHandle::SaveOptions:
        return std::bind_front(&TMainForm::SaveOptions1Click, this);
    case MenuHandle::GroupSelection:
        return std::bind_front(&TMainForm::StandardGroupSelection1Click, this);
    case MenuHandle::CustomSelection:
        return std::bind_front(&TMainForm::StandardCustomSelection1Click, this);
    case MenuHandle::BarredCharacters:
        return std::bind_front(&TMainForm::BarredCharactersUppercase1Click, this);
    }
    return {};
}

void TMainForm::ConnectCommands()
{
    generation::CharacterSelection& selection = m_app.characterSelection;
    const practice::Course& course = m_app.course;
    documents::PracticeTextSource practiceText{
        [&selection] { return selection.RandomCharacters; },
        [&selection] { return selection.NothingSelected(); },
        [&selection, &course](documents::TextLines& into, const std::string& fontName) {
            // A Koch lesson's page brings its new character more often; every other page is drawn as ever.
            const generation::GenerationResult made = generation::GeneratePracticeText(
                selection, fontName, generation::SeedFromTimeOfDay(generation::LocalTimeOfDay()),
                practice::KochEmphasis(selection, course.Lesson()));
            if (made.Generated)
                into.Fill(made.Lines);
            return documents::GenerationResult{made.Generated, made.Message};
        }};
    m_documents = std::make_unique<documents::DocumentCommands>(
        m_codeWindow, *this, m_app.textLines, m_app.services.messageBoxes, m_app.services.fileDialogs,
        m_app.services.printer, std::move(practiceText), m_app.parkingPlaces);
    m_kbForm = std::make_unique<TKBForm>(m_app, this,
                                         KeyboardCopyHooks{[this] { m_translator->StartBitBtnClick(); },
                                                           [this] { PauseBitBtnClick(); },
                                                           [this] {
                                                               if (!m_memo1->isHidden() && isVisible())
                                                                   m_memo1->setFocus();
                                                           },
                                                           [this] { m_cancelBitBtn->click(); },
                                                           [this] { return CopyWindowSurroundingsNow(); }});
    m_translationView =
        std::make_unique<TranslationView>(*this, m_kbForm.get(), [this] { return m_keyboardCopyOn; });
    // The copy is scored once the sending that showed the window has ended, the menus back.
    m_translationView->onKeyboardCopyEnded = [this](const std::vector<std::string>& sent, bool finished) {
        ScoreKeyboardCopy(sent, finished, m_kbForm->CopiedLines());
    };
    // The copy window's popup menu shows the last score again, after its own two submenus.
    m_kbForm->PopupMenu1()->addSeparator();
    QAction* results = m_kbForm->PopupMenu1()->addAction(tr("&Results..."));
    results->setObjectName(QStringLiteral("Results1"));
    results->setProperty(kHelpContextProperty, TResultsForm::kHelpContext);
    connect(results, &QAction::triggered, this, &TMainForm::ShowLastResults);
    connect(m_kbForm->PopupMenu1(), &QMenu::aboutToShow, this,
            [this, results] { results->setEnabled(m_app.course.LastScore().has_value()); });
    m_textParking = std::make_unique<sending::DocumentTextParking>(*m_documents);
    m_translator = std::make_unique<sending::Translator>(
        m_app.codeEngine, m_app.services.eventPump, m_app.characterSelection, m_app.textLines, *m_textParking,
        m_codeWindow, *this, m_app.sendState, *m_translationView);

    for (const auto& [handle, items] : m_handleItems) {
        const std::function<void()> command = CommandOf(handle);
        if (!command)
            continue;
        for (QAction* item : items) {
            if (item != nullptr)
                connect(item, &QAction::triggered, this, command);
        }
    }
    for (const MenuHandle changesText : kTextChangingEditCommands)
        Item(changesText)->installEventFilter(this);
    // Opening the main menu's Edit menu uncovers the code window; opening the popup's runs nothing.
    connect(Item(MenuHandle::EditMenu)->menu(), &QMenu::aboutToShow, this, CommandOf(MenuHandle::Edit));
    connect(m_memo1, &QPlainTextEdit::textChanged, this,
            std::bind_front(&documents::DocumentCommands::Memo1Change, m_documents.get()));

    connect(m_startBitBtn, &QPushButton::clicked, this,
            std::bind_front(&sending::Translator::StartBitBtnClick, m_translator.get()));
    connect(m_pauseBitBtn, &QPushButton::clicked, this, &TMainForm::PauseBitBtnClick);
    // The copy window first learns that its sending was cancelled, for the report at its end.
    connect(m_cancelBitBtn, &QPushButton::clicked, m_kbForm.get(), &TKBForm::NoteCancel);
    connect(m_cancelBitBtn, &QPushButton::clicked, this,
            std::bind_front(&sending::Translator::CancelBitBtnClick, m_translator.get()));
    connect(m_mouseBitBtn, &QPushButton::clicked, this, &TMainForm::MouseBitBtnClick);
    connect(m_helpBitBtn, &QPushButton::clicked, this, &TMainForm::HelpBitBtnClick);
    // Escape presses the window's cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_cancelBitBtn, &QPushButton::click);
    // F1 outside the menus: the main window's topic.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowTopic(kMainWindowTopic); });
    AddPopupMenuKey(*this);
}

void TMainForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Vantrel"));
    SetEnabledBoth(MenuHandle::Undo, false);
    m_panel4->SetCaption(QStringLiteral("VNTL"));
    m_editWindowBlankPanel->SetColor(kBlankGrey);
    m_editWindowBlankPanel->show();
    m_memo1->hide();
    m_startBitBtn->setEnabled(false);
    m_pauseBitBtn->setEnabled(false);
    SetCodeWindowFont({FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(16)), Qt::black});
    SetCodeWindowColor(kSilver);
    SetWordWrap(true);
    SetCodeWindowScrollBars(ScrollBars::None);
    CheckOnStatusOfMenus();
}

QAction* TMainForm::MenuItem(std::string_view name) const
{
    return m_items.value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), nullptr);
}

QAction* TMainForm::Twin(const QAction* item) const
{
    return m_twins.value(item, nullptr);
}

int TMainForm::HelpContextOf(const QAction* item)
{
    return item == nullptr ? 0 : item->property(kHelpContextProperty).toInt();
}

QList<QAction*> TMainForm::TopLevelItems(bool main) const
{
    return m_topLevelItems[main ? 0 : 1];
}

void TMainForm::SetMarks(MenuHandle handle, bool checked)
{
    for (const bool main : {true, false}) {
        if (QAction* item = Item(handle, main))
            item->setChecked(checked);
    }
}

void TMainForm::SetEnabledBoth(MenuHandle handle, bool enabled)
{
    for (const bool main : {true, false}) {
        if (QAction* item = Item(handle, main))
            item->setEnabled(enabled);
    }
}

void TMainForm::CheckOnStatusOfMenus()
{
    const generation::GenerationMarks marks = m_app.characterSelection.GenerationMenuMarks();
    SetMarks(MenuHandle::GroupSelection, marks.GroupSelection);
    SetMarks(MenuHandle::CustomSelection, marks.CustomSelection);
    SetMarks(MenuHandle::BarredCharacters, marks.BarredCharacters);
    SetMarks(MenuHandle::KochLesson, m_app.course.PractisedLesson(m_app.characterSelection).has_value());
}

int TMainForm::CodeWindowLineCount() const
{
    return m_codeWindow.LineCount();
}

platform::FontChoice TMainForm::CodeWindowFont() const
{
    return {m_memo1->font(), m_memo1->palette().color(QPalette::Text)};
}

void TMainForm::SetCodeWindowFont(const platform::FontChoice& choice)
{
    m_memo1->setFont(choice.font);
    QPalette palette = m_memo1->palette();
    palette.setColor(QPalette::Text, choice.color);
    m_memo1->setPalette(palette);
}

QColor TMainForm::CodeWindowColor() const
{
    return m_memo1->palette().color(QPalette::Base);
}

void TMainForm::SetCodeWindowColor(QColor color)
{
    QPalette palette = m_memo1->palette();
    palette.setColor(QPalette::Base, color);
    m_memo1->setPalette(palette);
}

void TMainForm::Fonts1Click()
{
    const QString oldName = m_memo1->font().family();
    const std::optional<platform::FontChoice> chosen = m_app.services.appearanceDialogs.ChooseFont(
        this, CodeWindowFont(), [this](const platform::FontChoice& choice) { FontDialog1Apply(choice); });
    if (!chosen)
        return;
    SetCodeWindowFont(*chosen);
    const QString newName = m_memo1->font().family();
    if ((oldName == kTerminalFont) == (newName == kTerminalFont))
        return;
    if (m_memo1->isHidden())
        m_memo1->show();
    m_app.services.messageBoxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
                                     "Need to translate paragraph symbol.");
    ConvertParagraphMarks();
    m_memo1->moveCursor(QTextCursor::Start);
    m_memo1->setFocus();
}

void TMainForm::FontDialog1Apply(const platform::FontChoice& choice)
{
    SetCodeWindowFont(choice);
}

void TMainForm::ConvertParagraphMarks()
{
    m_editWindowBlankPanel->show();
    m_editWindowBlankPanel->setCursor(Qt::WaitCursor);
    const bool terminal = m_memo1->font().family() == kTerminalFont;
    const QChar from(terminal ? kAnsiParagraphMark : kTerminalParagraphMark);
    const QChar to(terminal ? kTerminalParagraphMark : kAnsiParagraphMark);
    QTextCursor cursor(m_memo1->document());
    // One undo step for the whole conversion.
    cursor.beginEditBlock();
    for (QTextBlock block = m_memo1->document()->begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        if (!text.contains(from))
            continue;
        text.replace(from, to);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    m_editWindowBlankPanel->unsetCursor();
    m_editWindowBlankPanel->hide();
}

void TMainForm::Color1Click()
{
    const std::optional<QColor> chosen =
        m_app.services.appearanceDialogs.ChooseColor(this, CodeWindowColor());
    if (!chosen)
        return;
    SetCodeWindowColor(*chosen);
}

void TMainForm::SetCodeWindowScrollBars(ScrollBars bars)
{
    m_scrollBars = bars;
    SetScrollBarPolicies(*m_memo1, m_scrollBars);
    SetMarks(MenuHandle::ScrollBars, bars != ScrollBars::None);
}

void TMainForm::SetWordWrap(bool on)
{
    m_wordWrap = on;
    m_memo1->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    SetMarks(MenuHandle::WordWrap, on);
}

void TMainForm::Scrollbars1Click()
{
    // With scroll bars, word wrap needs only the vertical one.
    if (m_scrollBars != ScrollBars::None)
        SetCodeWindowScrollBars(ScrollBars::None);
    else
        SetCodeWindowScrollBars(m_wordWrap ? ScrollBars::Vertical : ScrollBars::Both);
}

void TMainForm::WordWrap1Click()
{
    SetWordWrap(!m_wordWrap);
    if (m_scrollBars != ScrollBars::None)
        SetCodeWindowScrollBars(m_wordWrap ? ScrollBars::Vertical : ScrollBars::Both);
}

void TMainForm::MainMenuoff1Click()
{
    m_mainMenuOff = !m_mainMenuOff;
    SetMarks(MenuHandle::MainMenuOff, m_mainMenuOff);
    // The client area keeps its place on the screen and its size (but for the design's two pixels): only
    // the frame and the menu bar come and go. The window is not fitted to the design scale again, which a
    // font change since may have raised.
    // What a window manager reports of a frameless window's place may not be where it is (it can read
    // 0, 0 once the window has been reparented): the place it was given when it lost its frame counts.
    if (m_mainMenuOff)
        m_menuOffClientOrigin = m_client->mapToGlobal(QPoint(0, 0));
    const QPoint clientOrigin = m_menuOffClientOrigin;
    const QSize designGrowth(
        m_clientLayout->Scaled(kMenuOffClientSize.width()) - m_clientLayout->Scaled(kClientSize.width()),
        m_clientLayout->Scaled(kMenuOffClientSize.height()) - m_clientLayout->Scaled(kClientSize.height()));
    const QSize clientSize =
        m_mainMenuOff ? m_client->size() + designGrowth : m_client->size() - designGrowth;
    hide();
    for (QAction* item : TopLevelItems(true))
        item->setVisible(!m_mainMenuOff);
    menuBar()->setVisible(!m_mainMenuOff);
    if (m_mainMenuOff)
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_clientLayout->SetDesignSize(m_mainMenuOff ? kMenuOffClientSize : kClientSize);
    m_clientLayout->Move(m_panel1, m_mainMenuOff ? kMenuOffPanel1Rect : kPanel1Rect);
    setMinimumSize(0, 0);
    const int menuHeight = m_mainMenuOff ? 0 : menuBar()->sizeHint().height();
    setGeometry(QRect(clientOrigin - QPoint(0, menuHeight), clientSize + QSize(0, menuHeight)));
    show();
    // The menu bar may take another height than it asked for: the client area goes back to its place.
    if (QLayout* own = layout())
        own->activate();
    const QPoint drift = m_client->mapToGlobal(QPoint(0, 0)) - clientOrigin;
    if (!drift.isNull())
        setGeometry(geometry().translated(-drift).adjusted(0, 0, 0, drift.y()));
    setMinimumSize(minimumSizeHint());
}

void TMainForm::FitWindowToDesign()
{
    m_designScale = FitDesignScale(this);
    if (QLayout* own = layout())
        own->activate();
    setMinimumSize(0, 0);
    resize(sizeHint());
    setMinimumSize(minimumSizeHint());
}

void TMainForm::CenterOnScreen()
{
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TMainForm::MouseBitBtnClick()
{
    m_app.codeEngine.Sounder().ToneOff();
    m_app.services.messageBoxes.Show(
        platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
        "With cursor on the main form, click and hold the right mouse button to display "
        "the popup menu. Release button after making selection.");
    if (!m_memo1->isHidden() && isVisible())
        m_memo1->setFocus();
}

void TMainForm::ShowPopupMenu(const QPoint& globalPosition)
{
    m_popupMenu1->popup(globalPosition);
}

void TMainForm::PopupMenu1Popup()
{
    m_app.codeEngine.Sounder().ToneOff();
    UpdateEditCommands();
}

void TMainForm::UpdateEditCommands()
{
    SetEnabledBoth(MenuHandle::Undo, m_memo1->document()->isUndoAvailable());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    SetEnabledBoth(MenuHandle::Paste, clipboard != nullptr && !clipboard->formats().isEmpty());
    const bool selection = m_memo1->textCursor().hasSelection();
    SetEnabledBoth(MenuHandle::Cut, selection);
    SetEnabledBoth(MenuHandle::Copy, selection);
    SetEnabledBoth(MenuHandle::Delete, selection);
    SetEnabledBoth(MenuHandle::SelectAll, selection || CodeWindowLineCount() >= 1);
}

void TMainForm::ExportAudio1Click()
{
    // A snapshot of everything that decides the sound, including the prosign and word-gap state that a
    // Translate > Text now would start from; the export changes none of it.
    const rendering::RenderSettings settings{m_app.codeAttributes, m_app.characterSelection,
                                             m_app.sendState.InProsign, m_app.codeEngine.WordGapDue, {}};
    rendering::ExportAudio1Click({m_codeWindow, m_app.services.fileDialogs, m_app.services.messageBoxes,
                                  m_app.services.progressDialogs},
                                 settings, m_documents->DocumentFileName());
}

void TMainForm::Text1Click()
{
    // While a text is sent the code window is its echo, not an editor: no key, paste, cut or drop may
    // change it, so that it ends up holding exactly what was sent. The echo itself writes through the
    // document, which read-only does not stop.
    const bool readOnly = m_memo1->isReadOnly();
    m_memo1->setReadOnly(true);
    m_translator->Text1Click();
    m_memo1->setReadOnly(readOnly);
    m_kbForm->EndSending();
    CloseIfAsked();
}

void TMainForm::KeyboardCopy1Click()
{
    SetKeyboardCopyOn(!m_keyboardCopyOn);
}

void TMainForm::SetKeyboardCopyOn(bool on)
{
    m_keyboardCopyOn = on;
    SetMarks(MenuHandle::KeyboardCopy, on);
}

void TMainForm::SetOptionsCommands(std::function<void()> loadOptions, std::function<void()> saveOptions)
{
    m_loadOptions = std::move(loadOptions);
    m_saveOptions = std::move(saveOptions);
}

void TMainForm::LoadOptions1Click()
{
    if (m_loadOptions)
        m_loadOptions();
}

void TMainForm::SaveOptions1Click()
{
    if (m_saveOptions)
        m_saveOptions();
}

void TMainForm::PauseBitBtnClick()
{
    m_translator->PauseBitBtnClick();
    CloseIfAsked();
}

bool TMainForm::Memo1KeyPress(const QKeyEvent& event)
{
    const std::optional<std::string> typed = TranslationView::TypedCharacters(event);
    if (!typed)
        return false;
    bool taken = false;
    for (const char key : *typed)
        taken = m_translator->Memo1KeyPress(key) == sending::KeyHandling::Taken || taken;
    CloseIfAsked();
    return taken;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_translator->Busy()) {
        m_app.toneGate.Shut();
        (void)m_translator->RequestQuit();
        event->ignore();
        hide();
        return;
    }
    // The question is about the document: the text that keyboard translation parked comes back first.
    if (m_translator->KeyboardActive())
        m_translator->CancelBitBtnClick();
    if (m_endConfirmed) {
        m_documents->RemoveParkedText();
    } else if (!m_documents->ReadyToEnd()) {
        event->ignore();
        // A close that waited for a sending to end is called off: the window comes back, as it was.
        if (m_translator->CloseRequested()) {
            m_translator->KeepRunning();
            m_app.toneGate.Open();
            show();
        }
        return;
    }
    m_app.toneGate.Shut();
    // A test pattern of the Code Attributes dialog may still be playing inside a handler: end it now, or
    // the closed program would linger until the pattern had run out.
    m_app.codeEngine.Abandon();
    // The copy window would keep the program running on its own.
    m_kbForm->hide();
    QMainWindow::closeEvent(event);
}

void TMainForm::ShowSoundMessage(std::string_view text)
{
    m_translationView->ShowSoundMessage(text);
}

void TMainForm::EndWithoutQuestions()
{
    m_endConfirmed = true;
    m_documents->ReportOnStandardError();
    close();
}

void TMainForm::CloseIfAsked()
{
    if (!m_translator->CloseRequested() || m_translator->Busy())
        return;
    // Queued, so that the handler that ran the translation returns first. A hidden window that closes
    // does not end the event loop by itself; and at start-up the loop may not be running yet, in which
    // case this waits for it.
    QTimer::singleShot(0, this, [this] {
        if (close())
            QCoreApplication::quit();
    });
}

void TMainForm::ShowBlankPanel(bool shown)
{
    m_editWindowBlankPanel->setVisible(shown);
    if (shown)
        m_editWindowBlankPanel->raise();
}

void TMainForm::SetBlankPanelHourglass(bool hourglass)
{
    if (hourglass)
        m_editWindowBlankPanel->setCursor(Qt::WaitCursor);
    else
        m_editWindowBlankPanel->unsetCursor();
}

void TMainForm::SetPanel4Caption(const std::string& caption)
{
    m_panel4->SetCaption(QString::fromStdString(codepage::Cp1252ToUtf8(caption)));
}

void TMainForm::SetCaptionToPath(const std::string& path)
{
    // The path's own bytes, which need not be UTF-8.
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(path)));
}

void TMainForm::SetHourglass(bool hourglass)
{
    if (hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TMainForm::Beep()
{
    m_app.services.beeper.Beep();
}

void TMainForm::EndProgram()
{
    // File > Exit has asked its question already.
    m_endConfirmed = true;
    if (!close())
        m_endConfirmed = false;
}

void TMainForm::Contents1Click()
{
    m_app.services.help.SetHelpFile("vntlw.hlp");
    ShowTopic(kContentsTopic);
}

void TMainForm::HelpBitBtnClick()
{
    ShowTopic(kMainWindowTopic);
}

void TMainForm::ShowTopic(int context)
{
    m_app.services.help.ShowTopic(context);
}

void TMainForm::Codeattributes1Click()
{
    if (!m_codeAttrForm) {
        CodeAttrServices services{m_app.codeAttributes, m_app.services.messageBoxes, m_app.codeEngine,
                                  [this] { m_app.sendState.InProsign = false; },
                                  [this](int context) { ShowTopic(context); }, {}};
        m_codeAttrForm = std::make_unique<TCodeAttrForm>(std::move(services), this);
        m_codeAttrForm->SetDurationsEdited(m_durationsEdited);
    }
    m_codeAttrForm->Codeattributes1Click();
}

bool TMainForm::DurationsEdited() const
{
    return m_codeAttrForm ? m_codeAttrForm->Model().DurationsEdited() : m_durationsEdited;
}

void TMainForm::SetDurationsEdited(bool edited)
{
    m_durationsEdited = edited;
    if (m_codeAttrForm)
        m_codeAttrForm->SetDurationsEdited(edited);
}

// The Barred Characters and Custom Selection dialogs live as long as the main window, hidden until their
// menu entries show them; the Group Selection dialog is made at its first opening.
void TMainForm::CreateSelectionDialogs()
{
    m_panelSounder = std::make_unique<PanelSounder>(m_app.codeEngine, m_app.services.eventPump,
                                                    [this] { return !m_translator->Busy(); });
    auto services = [this](std::function<void()> otherGenerateOnlyCleared) {
        return BoxSelectionServices{*m_panelSounder, [this](int context) { ShowTopic(context); },
                                    [this] { CheckOnStatusOfMenus(); }, std::move(otherGenerateOnlyCleared)};
    };
    generation::CharacterSelection& selection = m_app.characterSelection;
    m_barChrFrm =
        std::make_unique<TBarChrFrm>(selection, m_app.services.messageBoxes, m_app.services.beeper,
                                     services([this] { m_customSelectForm->ClearGenerateOnlyMark(); }), this);
    m_customSelectForm =
        std::make_unique<TCustomSelectForm>(selection, m_app.services.messageBoxes, m_app.services.beeper,
                                            services([this] { m_barChrFrm->ClearGenerateOnlyMark(); }), this);
}

void TMainForm::StandardGroupSelection1Click()
{
    if (!m_codeGenForm) {
        CodeGenServices services{m_app.characterSelection,
                                 m_app.services.messageBoxes,
                                 m_app.services.beeper,
                                 [this](int context) { ShowTopic(context); },
                                 [this] { CheckOnStatusOfMenus(); },
                                 [this] { StandardCustomSelection1Click(); }};
        m_codeGenForm = std::make_unique<TCodeGenForm>(std::move(services), this);
    }
    m_codeGenForm->StandardGroupSelection1Click();
    CheckOnStatusOfMenus();
}

void TMainForm::StandardCustomSelection1Click()
{
    m_customSelectForm->StandardCustomSelection1Click();
    CheckOnStatusOfMenus();
}

void TMainForm::BarredCharactersUppercase1Click()
{
    m_barChrFrm->BarredCharactersUppercase1Click();
    CheckOnStatusOfMenus();
}

void TMainForm::About1Click()
{
    TAboutForm about(this);
    about.exec();
}

void TMainForm::MenuHelp(QMenu* menu)
{
    QAction* item = menu->activeAction();
    int context = HelpContextOf(item);
    // An item without a topic of its own is explained by its menu's topic.
    for (QMenu* owner = menu; context == 0 && owner != nullptr;
         owner = qobject_cast<QMenu*>(owner->parentWidget())) {
        context = HelpContextOf(owner->menuAction());
    }
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Shown once the menus have closed, so that the help window is not covered by them.
    QTimer::singleShot(0, this, [this, context] { ShowTopic(context == 0 ? kMainWindowTopic : context); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            MenuHelp(menu);
            return true;
        }
        if (watched == menuBar()) {
            ShowTopic(HelpContextOf(menuBar()->activeAction()));
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu && qobject_cast<QPushButton*>(watched) != nullptr) {
        ShowPopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == m_memo1) {
        if (event->type() == QEvent::KeyPress && Memo1KeyPress(*static_cast<QKeyEvent*>(event)))
            return true;
        // The text control lets composed input replace a selection even when it is read-only.
        if (event->type() == QEvent::InputMethod && m_memo1->isReadOnly())
            return true;
        if (event->type() == QEvent::ShortcutOverride) {
            // Ctrl+Del is the Delete command's shortcut, not the text control's delete-word key.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier &&
                Item(MenuHandle::Delete)->isEnabled()) {
                event->ignore();
                return true;
            }
        }
    }
    if (EditsCoveredText(watched, *event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::EditsCoveredText(const QObject* watched, const QEvent& event) const
{
    // The code window can hold the keyboard focus under the panel: a command gives it the focus and then
    // covers it, or gives it while the window is inactive, and hiding a control of an inactive window
    // leaves it the window's focus, so the keys the window receives next still go to it.
    if (m_editWindowBlankPanel->isHidden())
        return false;
    if (watched == m_memo1)
        return event.type() == QEvent::KeyPress || event.type() == QEvent::InputMethod;
    if (watched == m_memo1->viewport())
        return event.type() == QEvent::DragEnter || event.type() == QEvent::DragMove ||
               event.type() == QEvent::Drop;
    // The main menu's items keep their shortcuts while the focus is elsewhere; chosen from the Edit menu,
    // which uncovers the window first, they work as ever.
    if (event.type() != QEvent::Shortcut)
        return false;
    return std::ranges::any_of(kTextChangingEditCommands,
                               [&](MenuHandle changesText) { return watched == Item(changesText); });
}

void TMainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CheckOnStatusOfMenus();
    QMainWindow::changeEvent(event);
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    CheckOnStatusOfMenus();
    QMainWindow::paintEvent(event);
}

CopyWindowSurroundings TMainForm::CopyWindowSurroundingsNow() const
{
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    return {shownOn != nullptr ? shownOn->availableGeometry() : QRect(), frameGeometry(), onScreen(m_panel5),
            onScreen(m_panel3)};
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // In the middle of the screen the first time; later showings keep the place the user gave it.
    if (!m_centered) {
        m_centered = true;
        CenterOnScreen();
    }
    // Asked for, not left to the desktop: without a window manager (or with one that holds the focus back
    // from a program started from a terminal) the window would stay inactive, and its keys (Alt+P, Esc)
    // would do nothing until a click activated it.
    if (!event->spontaneous())
        activateWindow();
}

void TMainForm::KochLesson1Click()
{
    if (!m_kochForm) {
        TKochForm::Actions actions{[this](int lesson) { ChooseKochLesson(lesson); },
                                   [this] { Progress1Click(); }, [this](int context) { ShowTopic(context); }};
        m_kochForm = std::make_unique<TKochForm>(std::move(actions), this);
    }
    m_kochForm->Open(m_app.course.Lesson());
}

void TMainForm::ChooseKochLesson(int lesson)
{
    const std::string problem = m_app.course.ChooseLesson(m_app.characterSelection, lesson);
    // The selection dialogs show the lesson's boxes and "Generate ... Only" marks at once, and their
    // Cancel returns to the lesson.
    if (m_customSelectForm)
        m_customSelectForm->FormActivate();
    if (m_barChrFrm)
        m_barChrFrm->FormActivate();
    CheckOnStatusOfMenus();
    if (!problem.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                         problem);
}

void TMainForm::Progress1Click()
{
    if (!m_progressForm)
        m_progressForm = std::make_unique<TProgressForm>([this](int context) { ShowTopic(context); }, this);
    m_progressForm->ShowHistory(m_app.course.Files().HistoryFile);
    ShowPracticeWindow(*m_progressForm);
}

void TMainForm::ScoreKeyboardCopy(const std::vector<std::string>& sent, bool finished,
                                  const std::vector<std::string>& copyAsTyped)
{
    std::vector<std::string> copy = copyAsTyped;
    for (std::string& line : copy)
        line = codepage::Utf8ToCp1252(line);
    const practice::ScoreOutcome outcome =
        m_app.course.Score(sent, copy, m_app.characterSelection, m_app.codeAttributes.CodeSpeed,
                           m_app.codeAttributes.CharSpeed, finished, practice::Now());
    if (!outcome.Scored)
        return;
    m_scoredCopyAsTyped = copyAsTyped;
    ShowLastResults();
    if (!outcome.Problem.empty())
        m_app.services.messageBoxes.Show(platform::MessageKind::Warning, platform::MessageButtons::Ok, 0,
                                         outcome.Problem);
}

void TMainForm::ShowLastResults()
{
    const std::optional<practice::ScoredCopy>& last = m_app.course.LastScore();
    if (!last) {
        m_app.services.messageBoxes.Show(
            platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
            "No copy has been scored yet. Switch on Options > Keyboard Copy and send a "
            "text: your copy is scored when the sending ends.");
        return;
    }
    if (!m_resultsForm) {
        TResultsForm::Actions actions{[this](int lesson) {
                                          ChooseKochLesson(lesson);
                                          // As a Koch course introduces a character: its sign, a few times.
                                          m_panelSounder->Introduce(
                                              practice::PatternOf(static_cast<unsigned char>(
                                                                      practice::LessonNewCharacter(lesson)),
                                                                  engine::CodeTable::Standard),
                                              kNewCharacterSoundings);
                                      },
                                      [this] { Progress1Click(); }, [this] { SaveScoreWithCopy(); },
                                      [this](int context) { ShowTopic(context); }};
        m_resultsForm = std::make_unique<TResultsForm>(std::move(actions), this);
    }
    m_resultsForm->ShowScore(*last, m_app.course.OfferedLesson());
    ShowPracticeWindow(*m_resultsForm);
}

void TMainForm::SaveScoreWithCopy()
{
    const std::optional<practice::ScoredCopy>& last = m_app.course.LastScore();
    if (!last)
        return;
    const std::optional<std::string> path = m_app.services.fileDialogs.RunSaveDialog(
        {"Save Copy with Score As", "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|", 1, "", "txt"});
    if (!path)
        return;
    // The copy as it was typed, every character kept, then the score.
    std::vector<std::string> lines = practice::CopyWithScore(*last);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = i < m_scoredCopyAsTyped.size() ? m_scoredCopyAsTyped[i] : codepage::Cp1252ToUtf8(lines[i]);
    const documents::WriteResult written =
        documents::WriteUnicodeTextFile(*path, lines, documents::TextEncoding::Cp1252);
    if (!written.ok)
        m_app.services.messageBoxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                                         written.error);
}

WindowSettings TMainForm::CurrentWindowSettings() const
{
    WindowSettings settings;
    settings.codeWindow = LookOf(*m_memo1, m_scrollBars, m_wordWrap);
    settings.mainMenuOff = m_mainMenuOff;
    settings.keyboardCopyOn = m_keyboardCopyOn;
    const QRect frame = frameGeometry();
    settings.mainLeft = frame.left();
    settings.mainTop = frame.top();
    const QRect copyFrame = m_kbForm->frameGeometry();
    settings.copyLeft = copyFrame.left();
    settings.copyTop = copyFrame.top();
    settings.copyClientHeight = m_kbForm->height();
    settings.copyClientWidth = m_kbForm->width();
    settings.copyButtonsShown = m_kbForm->ButtonsShown();
    settings.copyWindow = m_kbForm->Look();
    return settings;
}

void TMainForm::ApplyWindowSettings(const WindowSettings& settings, bool placeWindows)
{
    ApplyColorsAndFont(*m_memo1, settings.codeWindow);
    SetCodeWindowScrollBars(settings.codeWindow.scrollBars);
    SetWordWrap(settings.codeWindow.wordWrap);
    if (settings.mainMenuOff != m_mainMenuOff)
        MainMenuoff1Click();
    SetKeyboardCopyOn(settings.keyboardCopyOn);
    m_kbForm->SetButtonsShown(settings.copyButtonsShown);
    m_kbForm->SetLook(settings.copyWindow);
    if (!placeWindows)
        return;
    // No longer centred when first shown: the file says where the window goes.
    m_centered = true;
    PlaceWindow(*this, {settings.mainLeft, settings.mainTop});
    const QSize smallest = m_kbForm->minimumSizeHint().expandedTo(QSize(100, 80));
    QSize client(settings.copyClientWidth, settings.copyClientHeight);
    if (const QScreen* screen = this->screen())
        client = client.boundedTo(screen->availableGeometry().size());
    m_kbForm->resize(client.expandedTo(smallest));
    PlaceWindow(*m_kbForm, {settings.copyLeft, settings.copyTop});
}

void TMainForm::PlaceWindow(QWidget& window, QPoint at)
{
    const QSize frame = window.frameGeometry().size();
    // The part a user grabs to move it: the top edge, as far as it is wide.
    const QPoint grip = at + QPoint(std::min(frame.width() / 2, 40), std::min(frame.height() / 2, 10));
    if (QGuiApplication::screenAt(grip) != nullptr) {
        window.move(at);
        return;
    }
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

void TMainForm::SelectionLoaded()
{
    CheckOnStatusOfMenus();
    // An open selection dialog shows the loaded boxes and marks at once, and its Cancel goes back to
    // them; a hidden one takes them when it is next shown.
    for (BoxSelectionForm* dialog : {static_cast<BoxSelectionForm*>(m_barChrFrm.get()),
                                     static_cast<BoxSelectionForm*>(m_customSelectForm.get())}) {
        if (dialog != nullptr && dialog->isVisible())
            dialog->FormActivate();
    }
}

} // namespace forms
