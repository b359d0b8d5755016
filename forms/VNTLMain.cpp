#include "forms/VNTLMain.h"

#include "codepage/Cp1252.h"
#include "forms/Abtunit.h"
#include "forms/BandConditions.h"
#include "forms/BevelPanel.h"
#include "forms/CodeWindowLook.h"
#include "forms/DesignLayout.h"
#include "forms/FormFonts.h"
#include "forms/FormResources.h"
#include "forms/IconView.h"
#include "forms/Kbcopy.h"
#include "forms/MainMenus.h"
#include "forms/MnemonicAtPress.h"
#include "forms/OptionsDialogs.h"
#include "forms/PopupMenuKey.h"
#include "forms/PracticeWindows.h"
#include "forms/SendingForm.h"
#include "forms/SourceWindows.h"
#include "forms/WindowPlacement.h"
#include "models/MenuTable.h"
#include "platform/qt/ScreenFit.h"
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
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cassert>

namespace forms {
namespace {

// Ten groups of five and the nine spaces between them.
constexpr int kPracticeLineLength = 59;

constexpr int kMainWindowTopic = 7;
constexpr int kContentsTopic = 1;

const QColor kSilver(192, 192, 192);
const QColor kWindowBlue(0, 0, 213);
const QColor kFrameRed(255, 0, 0);
const QColor kBlankGrey(160, 160, 160);
// The Edit commands whose shortcut would change the text under the grey panel.
constexpr MenuHandle kTextChangingEditCommands[] = {MenuHandle::Undo, MenuHandle::Cut, MenuHandle::Paste,
                                                    MenuHandle::Delete};

// The name is put into a Qt resource path: "start" gives ":/forms/start.svg". The constructor
// calls InitFormResources before the first icon is asked for.
QIcon Glyph(const char* name)
{
    return QIcon(QStringLiteral(":/forms/%1.svg").arg(QLatin1String(name)));
}

// An ampersand in the caption makes the next letter an Alt key, so "He&lp" answers to Alt+L. The
// parent owns the button and deletes it.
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
    auto showTopic = [this](int context) { ShowTopic(context); };
    m_menus = std::make_unique<MainMenus>(*this, showTopic);
    m_look = std::make_unique<CodeWindowLook>(*m_memo1, *m_editWindowBlankPanel, *m_menus,
                                              m_app.services.appearanceDialogs, m_app.services.messageBoxes,
                                              *this);
    m_placement = std::make_unique<WindowPlacement>(*this, *m_client, *m_clientLayout, *m_panel1, *m_panel5,
                                                    *m_panel3, *m_menus);
    ConnectCommands();
    m_band = std::make_unique<BandConditions>(
        m_app, [this] { return !m_translator->Busy(); }, showTopic, *this);
    m_dialogs = std::make_unique<OptionsDialogs>(
        m_app, *m_menus, [this] { return !m_translator->Busy(); }, showTopic,
        std::bind_front(&BandConditions::TimingApplied, m_band.get()), *this);
    m_practice = std::make_unique<PracticeWindows>(
        m_app, m_dialogs->Sounder(), showTopic, [this] { m_dialogs->LessonChosen(); }, *this);
    m_sources = std::make_unique<SourceWindows>(
        m_app, [this] { return !m_translator->Busy(); }, showTopic, *this);
    BindCommands();
    FormCreate();
    m_placement->FitWindowToDesign();
    platform::FitOnShow(*this);
}

// Defaulted here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TMainForm::~TMainForm() = default;

void TMainForm::BuildWindow()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    QPalette blue = m_client->palette();
    blue.setColor(QPalette::Window, kWindowBlue);
    m_client->setPalette(blue);
    m_client->setAutoFillBackground(true);
    m_clientLayout = new DesignLayout(m_client, WindowPlacement::kClientSize);

    m_panel1 = new BevelPanel(m_client, QStringLiteral("Panel1"), kSilver,
                              {.outer = Bevel::None,
                               .inner = Bevel::Raised,
                               .bevelWidth = 2,
                               .borderWidth = 2,
                               .singleBorder = true});
    m_clientLayout->Place(m_panel1, WindowPlacement::kPanel1Rect, AnchorAll);
    auto* panel1Layout = new DesignLayout(m_panel1, WindowPlacement::kPanel1Rect.size());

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
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this] { m_menus->ShowPopupMenu(QCursor::pos()); });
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

void TMainForm::ConnectCommands()
{
    const generation::CharacterSelection& selection = m_app.characterSelection;
    // Words, callsigns and QSOs need no group selection; the sources make every page.
    documents::PracticeTextSource practiceText{
        [this, &selection] { return !m_sources->DrawsGroups() || selection.RandomCharacters; },
        [this, &selection] { return m_sources->DrawsGroups() && selection.NothingSelected(); },
        [this](documents::TextLines& into, const std::string& fontName) {
            return m_sources->Generate(into, fontName);
        }};
    m_documents = std::make_unique<documents::DocumentCommands>(
        m_codeWindow, *this, m_app.textLines, m_app.services.messageBoxes, m_app.services.fileDialogs,
        m_app.services.printer, std::move(practiceText), m_app.parkingPlaces);
    m_kbForm = std::make_unique<TKBForm>(
        m_app, this,
        KeyboardCopyHooks{[this] { m_translator->StartBitBtnClick(); }, [this] { PauseBitBtnClick(); },
                          [this] {
                              if (!m_memo1->isHidden() && isVisible())
                                  m_memo1->setFocus();
                          },
                          [this] { m_cancelBitBtn->click(); },
                          [this] { return m_placement->CopyWindowSurroundingsNow(); }});
    m_translationView =
        std::make_unique<TranslationView>(*this, m_kbForm.get(), [this] { return m_keyboardCopyOn; });
    // The copy is scored once the sending that showed the window has ended, the menus back.
    m_translationView->onKeyboardCopyEnded = [this](const std::vector<std::string>& sent, bool finished) {
        m_practice->ScoreKeyboardCopy(sent, finished, m_kbForm->CopiedLines());
    };
    m_textParking = std::make_unique<sending::DocumentTextParking>(*m_documents);
    m_translator = std::make_unique<sending::Translator>(
        m_app.codeEngine, m_app.services.eventPump, m_app.characterSelection, m_app.textLines, *m_textParking,
        m_codeWindow, *this, m_app.sendState, *m_translationView);

    for (const MenuHandle changesText : kTextChangingEditCommands)
        m_menus->Item(changesText)->installEventFilter(this);
    connect(m_menus->PopupMenu1(), &QMenu::aboutToShow, this, &TMainForm::PopupMenu1Popup);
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

void TMainForm::BindCommands()
{
    using documents::DocumentCommands;
    using documents::FileTarget;
    using sending::Translator;
    DocumentCommands* documents = m_documents.get();
    Translator* translator = m_translator.get();
    MainMenus& menus = *m_menus;
    menus.Bind(MenuHandle::New, std::bind_front(&DocumentCommands::New1Click, documents));
    menus.Bind(MenuHandle::Open,
               std::bind_front(&DocumentCommands::Open1Click, documents, FileTarget::Document));
    menus.Bind(MenuHandle::Save,
               std::bind_front(&DocumentCommands::Save1Click, documents, FileTarget::Document));
    menus.Bind(MenuHandle::SaveAs,
               std::bind_front(&DocumentCommands::SaveAs1Click, documents, FileTarget::Document));
    menus.Bind(MenuHandle::Print, std::bind_front(&DocumentCommands::Print1Click, documents));
    menus.Bind(MenuHandle::PrintSetup, std::bind_front(&DocumentCommands::PrintSetup1Click, documents));
    menus.Bind(MenuHandle::ExportAudio, std::bind_front(&TMainForm::ExportAudio1Click, this));
    menus.Bind(MenuHandle::OSShell,
               std::bind_front(&platform::Shell::StartCommandShell, &m_app.services.shell));
    menus.Bind(MenuHandle::Exit, std::bind_front(&DocumentCommands::Exit1Click, documents));
    menus.Bind(MenuHandle::Text, std::bind_front(&TMainForm::Text1Click, this));
    menus.Bind(MenuHandle::Keyboard, std::bind_front(&Translator::Keyboard1Click, translator));
    const auto uncover =
        std::bind_front(&DocumentCommands::Edit1Click, documents, std::ref(m_app.sendState.Cancelled));
    menus.Bind(MenuHandle::Edit, uncover);
    // Opening the main menu's Edit menu uncovers the code window; opening the popup's runs nothing.
    menus.BindOpening(MenuHandle::EditMenu, false, uncover);
    menus.Bind(MenuHandle::Undo, std::bind_front(&DocumentCommands::Undo1Click, documents));
    menus.Bind(MenuHandle::Cut, std::bind_front(&DocumentCommands::Cut1Click, documents));
    menus.Bind(MenuHandle::Copy, std::bind_front(&DocumentCommands::Copy1Click, documents));
    menus.Bind(MenuHandle::Paste, std::bind_front(&DocumentCommands::Paste1Click, documents));
    menus.Bind(MenuHandle::Delete, std::bind_front(&DocumentCommands::Delete1Click, documents));
    menus.Bind(MenuHandle::SelectAll, std::bind_front(&DocumentCommands::SelectAll1Click, documents));
    menus.Bind(MenuHandle::KeyboardCopy, std::bind_front(&TMainForm::KeyboardCopy1Click, this));
    menus.Bind(MenuHandle::LoadOptions, std::bind_front(&TMainForm::LoadOptions1Click, this));
    menus.Bind(MenuHandle::SaveOptions, std::bind_front(&TMainForm::SaveOptions1Click, this));
    menus.Bind(MenuHandle::Contents, std::bind_front(&TMainForm::Contents1Click, this));
    menus.Bind(MenuHandle::About, std::bind_front(&TMainForm::About1Click, this));

    m_look->BindCommands(menus);
    m_placement->BindCommands(menus);
    m_dialogs->BindCommands(menus);
    m_band->BindCommands(menus);
    m_practice->BindCommands(menus);
    m_sources->BindCommands(menus);
    menus.Bind(MenuHandle::SendingExercise, std::bind_front(&TMainForm::SendingExercise1Click, this));
    assert(menus.UnboundCommands().empty() && "every command row of the menu table runs something");
    // The copy window's popup menu shows the last score again, after its own two submenus.
    m_kbForm->PopupMenu1()->addSeparator();
    m_practice->AddResultsItem(*m_kbForm->PopupMenu1());
}

void TMainForm::SendingExercise1Click()
{
    if (!m_sendingForm) {
        auto codeWindowText = [this] {
            std::vector<std::string> lines;
            for (const QString& line : m_memo1->toPlainText().split(QLatin1Char('\n')))
                lines.push_back(codepage::Utf8ToCp1252(line.toStdString()));
            return lines;
        };
        m_sendingForm = std::make_unique<TSendingForm>(
            m_app, codeWindowText, [this](int context) { ShowTopic(context); }, this);
    }
    m_sendingForm->Open();
}

void TMainForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Vantrel"));
    m_menus->SetEnabledBoth(MenuHandle::Undo, false);
    m_panel4->SetCaption(QStringLiteral("VNTL"));
    m_editWindowBlankPanel->SetColor(kBlankGrey);
    m_editWindowBlankPanel->show();
    m_memo1->hide();
    m_startBitBtn->setEnabled(false);
    m_pauseBitBtn->setEnabled(false);
    m_look->SetStartLook();
    m_dialogs->CheckOnStatusOfMenus();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && qobject_cast<QPushButton*>(watched) != nullptr) {
        m_menus->ShowPopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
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
                m_menus->Item(MenuHandle::Delete)->isEnabled()) {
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
                               [&](MenuHandle changesText) { return watched == m_menus->Item(changesText); });
}

void TMainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_dialogs->CheckOnStatusOfMenus();
    QMainWindow::changeEvent(event);
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    m_dialogs->CheckOnStatusOfMenus();
    QMainWindow::paintEvent(event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // In the middle of the screen the first time.
    m_placement->Showing();
    // Asked for, not left to the desktop: without a window manager (or with one that holds the focus back
    // from a program started from a terminal) the window would stay inactive, and its keys (Alt+P, Esc)
    // would do nothing until a click activated it.
    if (!event->spontaneous())
        activateWindow();
}

void TMainForm::MouseBitBtnClick()
{
    // The tone is switched off before the message box appears, so that it does not go on sounding
    // while the box waits for an answer.
    m_app.codeEngine.Sounder().ToneOff();
    m_app.services.messageBoxes.Show(
        platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
        "With cursor on the main form, click and hold the right mouse button to display "
        "the popup menu. Release button after making selection.");
    if (!m_memo1->isHidden() && isVisible())
        m_memo1->setFocus();
}

// Runs just before the popup appears, so its edit entries match the text and the clipboard of that
// moment.
void TMainForm::PopupMenu1Popup()
{
    m_app.codeEngine.Sounder().ToneOff();
    UpdateEditCommands();
}

void TMainForm::UpdateEditCommands()
{
    m_menus->SetEnabledBoth(MenuHandle::Undo, m_memo1->document()->isUndoAvailable());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    m_menus->SetEnabledBoth(MenuHandle::Paste, clipboard != nullptr && !clipboard->formats().isEmpty());
    const bool selection = m_memo1->textCursor().hasSelection();
    m_menus->SetEnabledBoth(MenuHandle::Cut, selection);
    m_menus->SetEnabledBoth(MenuHandle::Copy, selection);
    m_menus->SetEnabledBoth(MenuHandle::Delete, selection);
    m_menus->SetEnabledBoth(MenuHandle::SelectAll, selection || CodeWindowLineCount() >= 1);
}

void TMainForm::ExportAudio1Click()
{
    // A snapshot of everything that decides the sound, including the prosign and word-gap state that a
    // Translate > Text now would start from; the export changes none of it.
    const rendering::RenderSettings settings{m_app.codeAttributes, m_app.characterSelection,
                                             m_app.sendState.InProsign, m_app.codeEngine.WordGapDue,
                                             m_app.bandSettings.conditions};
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
    {
        // What Translate > Text sounds passes through the band in force.
        const BandConditions::ForText band(*m_band);
        m_translator->Text1Click();
    }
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
    m_menus->SetMarks(MenuHandle::KeyboardCopy, on);
}

// Until these are set, the two options commands in the menus do nothing.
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

// Ends with CloseIfAsked, as Text1Click and Memo1KeyPress do, because a close requested while
// translation was running inside the handler is still waiting to be carried out.
void TMainForm::PauseBitBtnClick()
{
    m_translator->PauseBitBtnClick();
    CloseIfAsked();
}

// The result tells eventFilter whether to keep the key from the text control. A key that yields no
// characters for the translator is reported as not taken and goes on to the control.
bool TMainForm::Memo1KeyPress(const QKeyEvent& event)
{
    const std::optional<std::string> typed = TranslationView::TypedCharacters(event);
    if (!typed)
        return false;
    bool taken = false;
    // One key event can carry several characters, and a single taken one makes the whole event
    // taken. The call stands before the || on purpose: the other way round, characters after the
    // first taken one would not be passed on at all.
    for (const char key : *typed)
        taken = m_translator->Memo1KeyPress(key) == sending::KeyHandling::Taken || taken;
    CloseIfAsked();
    return taken;
}

// One wish to close can come through here twice. While a sending runs it is refused, noted with
// the translator and the window hidden; CloseIfAsked calls close() again when the translator is
// idle, and only then is the question about the document asked.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_translator->Busy()) {
        // Shut at once, before the sending has had time to end. If the user later decides to stay,
        // the gate is opened again further down.
        m_app.toneGate.Shut();
        (void)m_translator->RequestQuit();
        event->ignore();
        hide();
        return;
    }
    // The question is about the document: the text that keyboard translation parked comes back first.
    if (m_translator->KeyboardActive())
        m_translator->CancelBitBtnClick();
    // Set by EndProgram and EndWithoutQuestions, for a close that must not ask again. ReadyToEnd
    // is then passed over, so the parked text is removed here directly.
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
    // Reached only when nothing above has refused the close; the base class then accepts the
    // event.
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
    // Both are needed: a close must have been asked for, and no translation may still be running,
    // since closeEvent would only refuse again.
    if (!m_translator->CloseRequested() || m_translator->Busy())
        return;
    // Queued, so that the handler that ran the translation returns first. A hidden window that closes
    // does not end the event loop by itself; and at start-up the loop may not be running yet, in which
    // case this waits for it.
    QTimer::singleShot(0, this, [this] {
        // close() reports false when the document question was answered by staying. The program
        // then keeps running.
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

// The caption arrives as Cp1252 bytes, so it is converted to UTF-8 before Qt makes a string of it.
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
    // close() gives false when closeEvent refused. The confirmation is then withdrawn, so that a
    // later close by another way asks about the document again.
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

void TMainForm::About1Click()
{
    TAboutForm about(this);
    about.exec();
}

int TMainForm::CodeWindowLineCount() const
{
    return m_codeWindow.LineCount();
}

options::WindowSettings TMainForm::CurrentWindowSettings() const
{
    options::WindowSettings settings;
    settings.codeWindow = m_look->Look();
    settings.mainMenuOff = m_placement->MainMenuOff();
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

void TMainForm::ApplyWindowSettings(const options::WindowSettings& settings, bool placeWindows)
{
    m_look->SetLook(settings.codeWindow);
    if (settings.mainMenuOff != m_placement->MainMenuOff())
        m_placement->MainMenuoff1Click();
    SetKeyboardCopyOn(settings.keyboardCopyOn);
    m_kbForm->SetButtonsShown(settings.copyButtonsShown);
    m_kbForm->SetLook(settings.copyWindow);
    if (placeWindows)
        m_placement->PlaceWindows({settings.mainLeft, settings.mainTop}, *m_kbForm,
                                  {settings.copyLeft, settings.copyTop},
                                  {settings.copyClientWidth, settings.copyClientHeight});
}

bool TMainForm::DurationsEdited() const
{
    return m_dialogs->DurationsEdited();
}

void TMainForm::SetDurationsEdited(bool edited)
{
    m_dialogs->SetDurationsEdited(edited);
}

void TMainForm::SelectionLoaded()
{
    m_dialogs->SelectionLoaded();
}

} // namespace forms
