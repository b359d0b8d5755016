/*
 * Runs a separate window in which a learner types what is heard, with buttons and a popup menu
 * that act on the typed text. Start, Pause and Escape reach the sending only through the owner's
 * hooks. The sender's side calls ShowForSending, then NoteCancel if the user cancels, then
 * EndSending; two flags carry that run from call to call. Scroll bars and word wrap go through
 * setters that keep field, control and menu mark alike, whether a click or stored settings ask for
 * the change. Control positions are design pixels multiplied by one scale, which is found while
 * the buttons are built.
 */
#include "forms/Kbcopy.h"

#include "codepage/Cp1252.h"
#include "forms/BevelPanel.h"
#include "forms/FormFonts.h"
#include "forms/FormResources.h"
#include "forms/MnemonicAtPress.h"
#include "forms/TextLook.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

constexpr int kHelpTopic = 52;
constexpr int kMenuHelpTopic = 54;
// The dynamic property in which the menu actions built here carry their help topic number.
constexpr const char* kHelpContextProperty = "helpContext";

const QColor kSilver(192, 192, 192);

// The design's button size, which the captions must fit in the desktop's fonts.
constexpr QSize kButtonSize(81, 26);

QIcon Glyph(const char* name)
{
    // "start" becomes ":/forms/start.svg".
    return QIcon(QStringLiteral(":/forms/%1.svg").arg(QLatin1String(name)));
}

// characterHeight is in pixels at 96 dots per inch: 12 gives 9 points, 11 gives 8.25.
// InterfaceFont raises that to the desktop's own size when it is larger, so a caption can outgrow
// the design's button; BuildWindow makes up for it with the scale.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        const char* glyph, int characterHeight)
{
    auto* button = new QPushButton(Glyph(glyph), caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFont(InterfaceFont(PointsForCharacterHeight(characterHeight), true));
    button->setIconSize(QSize(16, 16));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// A window of its own rather than a child of the main window, so that the two windows' controls, which
// share their names, are never taken for each other.
TKBForm::TKBForm(AppContext& app, QWidget* owner, KeyboardCopyHooks hooks)
    : QWidget(nullptr, Qt::Window), m_app(app), m_owner(owner), m_hooks(std::move(hooks)),
      m_document(app.services.messageBoxes, app.services.fileDialogs, app.services.printer)
{
    // Comes first, since the window icon and the button pictures are read from these resources.
    InitFormResources();
    setObjectName(QStringLiteral("KBForm"));
    setWindowTitle(QStringLiteral("Keyboard Copy"));
    setWindowIcon(Glyph("vantrel"));
    // Settles m_scale, so it has to run before anything that calls Scaled, such as the resize and
    // the layout below.
    BuildWindow();
    BuildMenu();
    // Only the font dialog's starting choice, 13 pixels or 9.75 points. The text control keeps the
    // font it got in BuildWindow until a choice is applied.
    m_lastDialogFont = {FontOrSubstitute(QStringLiteral("System"), PointsForCharacterHeight(13)), Qt::black};
    resize(Scaled(kClientSize.width()), Scaled(kClientSize.height()));
    // Qt holds back the resize event of a window that is not shown yet, so the first layout is
    // asked for directly.
    FormResize();
    // In the middle of the screen until the options file or the user moves it.
    const QScreen* screen =
        owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    // Without any screen the window keeps its default position. The centring uses the size without
    // the frame, which is not known before the window is shown.
    if (screen != nullptr) {
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

// The controls lose the focus as QWidget's destructor deletes them, when this object is no TKBForm any more.
TKBForm::~TKBForm()
{
    // QObject would drop the connection by itself, but only after the child buttons are gone;
    // until then a focus change would still run the handler on members already destroyed.
    disconnect(m_focusWatch);
}

int TKBForm::Scaled(int pixels) const
{
    // Rounds to the nearest pixel: at a scale of 1.25 a button of 81 by 26 becomes 101 by 33.
    return static_cast<int>(std::lround(pixels * m_scale));
}

void TKBForm::BuildWindow()
{
    QPalette silver = palette();
    silver.setColor(QPalette::Window, kSilver);
    setPalette(silver);
    setAutoFillBackground(true);

    m_panel = new BevelPanel(this, QStringLiteral("CpyWithKBPanel"), kSilver,
                             {.outer = Bevel::Lowered, .inner = Bevel::Lowered, .borderWidth = 2});
    m_memo = new QPlainTextEdit(m_panel);
    m_memo->setObjectName(QStringLiteral("CpyWithKBMemo"));
    QFont courier = FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(16));
    m_memo->setFont(courier);
    QPalette memoPalette = m_memo->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    memoPalette.setColor(QPalette::Text, Qt::black);
    m_memo->setPalette(memoPalette);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    m_startBitBtn =
        MakeButton(m_panel, "StartBitBtn", tr("&Start"), tr("Start code translation"), "start", 12);
    m_pauseBitBtn =
        MakeButton(m_panel, "PauseBitBtn", tr("&Pause"), tr("Pause code translation"), "pause", 12);
    m_closeBitBtn = MakeButton(m_panel, "CloseBitBtn", tr("&Close"), tr("Close this window."), "cancel", 11);
    m_helpBitBtn =
        MakeButton(m_panel, "HelpBitBtn", tr("&Help"), tr("Help on Keyboard Copy window"), "help", 11);
    // Both stay off until the sender's side turns them on through EnableButton; after that a click
    // on one also turns on the other.
    m_startBitBtn->setEnabled(false);
    m_pauseBitBtn->setEnabled(false);

    // The design's geometry grows as a whole until every caption fits its button.
    for (QPushButton* button : {m_startBitBtn, m_pauseBitBtn, m_closeBitBtn, m_helpBitBtn}) {
        // The scale starts at 1.0 and only grows, to the largest ratio any button needs in either
        // direction. A caption that wants 108 pixels instead of 81 gives 1.333, and the client
        // area of 609 by 420 then opens at 812 by 560.
        const QSize hint = button->sizeHint();
        m_scale = std::max({m_scale, static_cast<double>(hint.width()) / kButtonSize.width(),
                            static_cast<double>(hint.height()) / kButtonSize.height()});
        button->installEventFilter(this);
        MnemonicAtPress::Install(*button);
    }
    SetScrollBarPolicies(*m_memo, m_scrollBars);
    // The keys of the buttons that Enable Buttons hides; a hidden button still holds its state.
    auto hiddenButtonKey = [this](QPushButton* button) {
        // The key is the mnemonic in the caption, Alt+S for "&Start". It begins disabled because
        // the button is shown and answers the key itself; SetButtonsShown switches between the
        // two. As click() does nothing on a disabled button, the key obeys the same state as the
        // button.
        auto* key = new QShortcut(button->shortcut(), this);
        key->setEnabled(false);
        connect(key, &QShortcut::activated, button, &QPushButton::click);
        return key;
    };
    m_startKey = hiddenButtonKey(m_startBitBtn);
    m_pauseKey = hiddenButtonKey(m_pauseBitBtn);
    // Esc stops the sending from here as it does from the main window. Only that: afterwards, while the
    // learner looks over the copy, it must not cover the main window's text as an idle Cancel does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The flag is true from ShowForSending to EndSending, so at other times the key does nothing.
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_sendingWithCopy && m_hooks.cancelBitBtnClick)
            m_hooks.cancelBitBtnClick();
    });

    connect(m_startBitBtn, &QPushButton::clicked, this, &TKBForm::StartBitBtnClick);
    connect(m_pauseBitBtn, &QPushButton::clicked, this, &TKBForm::PauseBitBtnClick);
    // A close button closes its window by itself, which hides this one.
    connect(m_closeBitBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_helpBitBtn, &QPushButton::clicked, this, &TKBForm::HelpBitBtnClick);
    // The application reports focus changes in all its windows; only those that leave the Close
    // button matter here.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == m_closeBitBtn)
            CloseBitBtnExit(now);
    });

    for (QWidget* owner :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_memo)}) {
        // With this policy the text control asks for our menu instead of opening its own editing
        // menu. The signal's position is relative to the sending widget, so the handler takes the
        // global cursor position instead.
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(QCursor::pos()); });
    }
}

void TKBForm::BuildMenu()
{
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(m_popupMenu1, &QMenu::aboutToShow, this, &TKBForm::PopupMenu1Popup);

    // The object name given here is what MenuItem searches for, so renaming an entry also means
    // changing the places that look it up.
    auto item = [](QMenu* menu, const char* name, const QString& caption, void (TKBForm::*handler)(),
                   TKBForm* form) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setProperty(kHelpContextProperty, kMenuHelpTopic);
        QObject::connect(action, &QAction::triggered, form, handler);
        return action;
    };
    QMenu* file1 = m_popupMenu1->addMenu(tr("&File"));
    file1->menuAction()->setObjectName(QStringLiteral("File1"));
    file1->menuAction()->setProperty(kHelpContextProperty, kMenuHelpTopic);
    item(file1, "Save1", tr("&Save..."), &TKBForm::Save1Click, this);
    item(file1, "SaveAs", tr("Save &As..."), &TKBForm::SaveAsClick, this);
    file1->addSeparator();
    item(file1, "Print1", tr("&Print..."), &TKBForm::Print1Click, this);
    file1->addSeparator();
    item(file1, "Close2", tr("&Close"), &TKBForm::Close2Click, this);
    m_popupMenu1->addSeparator();
    QMenu* window1 = m_popupMenu1->addMenu(tr("&Window"));
    window1->menuAction()->setObjectName(QStringLiteral("Window1"));
    window1->menuAction()->setProperty(kHelpContextProperty, kMenuHelpTopic);
    item(window1, "Font1", tr("&Fonts..."), &TKBForm::Font1Click, this);
    window1->addSeparator();
    item(window1, "Color1", tr("C&olors..."), &TKBForm::Color1Click, this);
    window1->addSeparator();
    QAction* scrollbars = item(window1, "Scrollbars", tr("&Scroll Bars"), &TKBForm::ScrollbarsClick, this);
    scrollbars->setCheckable(true);
    window1->addSeparator();
    QAction* wordWrap = item(window1, "WordWrap", tr("&Word Wrap"), &TKBForm::WordWrapClick, this);
    wordWrap->setCheckable(true);
    // setChecked does not emit triggered, so setting a mark here or in the setters never runs the
    // click handler.
    wordWrap->setChecked(true);
    window1->addSeparator();
    QAction* enable =
        item(window1, "EnableButtons", tr("&Enable Buttons"), &TKBForm::EnableButtonsClick, this);
    enable->setCheckable(true);
    enable->setChecked(true);
}

QAction* TKBForm::MenuItem(const QString& name) const
{
    // findChild searches through all levels, so entries inside the File and Window submenus are
    // found from the top menu. The setters use the result without a null check and so need
    // BuildMenu to have run.
    return m_popupMenu1->findChild<QAction*>(name);
}

void TKBForm::FormResize()
{
    // At scale 1 and 609 by 420 without scroll bars, the text area is 587 by 365, the panel 600 by
    // 410, and the buttons stand at top 376 with left edges 239, 328, 417 and 506. The text starts
    // at 7 and ends at 372, just above the buttons.
    const int w = width();
    const int h = height();
    const bool vertical = m_scrollBars != options::ScrollBars::None;
    const bool horizontal = m_scrollBars == options::ScrollBars::Both;
    const QSize client(w - Scaled(vertical ? 39 : 22), h - Scaled(horizontal ? 73 : 55));
    // The client area is what lies inside the frame and the scroll bars that are always on.
    const QSize around = m_memo->size() - m_memo->maximumViewportSize();
    // The text control and the buttons are children of the panel, so their coordinates count from
    // the panel's corner, not the window's.
    const QPoint memoAt(Scaled(7), Scaled(7));
    // A window smaller than the margins would give a negative size, for example 15 - 22 = -7;
    // expandedTo stops at zero.
    m_memo->setGeometry(QRect(memoAt, (client + around).expandedTo(QSize(0, 0))));
    m_panel->setGeometry(Scaled(5), Scaled(5), std::max(w - Scaled(9), 0), std::max(h - Scaled(10), 0));
    const int top = h - Scaled(44);
    const QSize button(Scaled(kButtonSize.width()), Scaled(kButtonSize.height()));
    m_startBitBtn->setGeometry(QRect(QPoint(w - Scaled(370), top), button));
    m_pauseBitBtn->setGeometry(QRect(QPoint(w - Scaled(281), top), button));
    m_closeBitBtn->setGeometry(QRect(QPoint(w - Scaled(192), top), button));
    m_helpBitBtn->setGeometry(QRect(QPoint(w - Scaled(103), top), button));
}

void TKBForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TKBForm::showEvent(QShowEvent* event)
{
    // Above the main window, as its dialogs are.
    if (m_owner != nullptr && m_owner->windowHandle() != nullptr && windowHandle() != nullptr)
        windowHandle()->setTransientParent(m_owner->windowHandle());
    QWidget::showEvent(event);
}

void TKBForm::StartBitBtnClick()
{
    // The buttons change before the hook runs, so that whatever the main window then sets through
    // EnableButton has the last word.
    m_startBitBtn->setEnabled(false);
    m_helpBitBtn->setEnabled(false);
    m_pauseBitBtn->setEnabled(true);
    // The main window's Start resumes the sending and sets both windows' buttons alike.
    if (m_hooks.startBitBtnClick)
        m_hooks.startBitBtnClick();
    // The click took the focus; typing goes on where the caret was.
    FocusCopy(false);
}

void TKBForm::PauseBitBtnClick()
{
    // The hook below returns only when the pause is over. The buttons must therefore change first,
    // or Start would stay disabled during the pause it is meant to end.
    m_pauseBitBtn->setEnabled(false);
    m_startBitBtn->setEnabled(true);
    m_helpBitBtn->setEnabled(true);
    // The main window's Pause silences the tone, gives this window's text the focus and waits.
    if (m_hooks.pauseBitBtnClick)
        m_hooks.pauseBitBtnClick();
}

void TKBForm::HelpBitBtnClick()
{
    m_app.services.help.ShowTopic(kHelpTopic);
}

std::vector<std::string> TKBForm::CopiedLines() const
{
    // "AB", "CD" and a final line end make three blocks, the last one empty, and give two lines.
    // An untouched text still has one empty block and gives none, and so does a single line end.
    std::vector<std::string> lines;
    // Lines of the text, not the pieces that word wrap shows.
    for (QTextBlock block = m_memo->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    // An empty last line is the line end of the one before it.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    return lines;
}

void TKBForm::SetCaptionToFile()
{
    // Called only after a save has succeeded, so a cancelled or failed one leaves the title as it
    // was.
    setWindowTitle(QString::fromStdString(m_document.KeyboardCopyFileName()));
}

void TKBForm::Save1Click()
{
    if (m_document.Save1Click(CopiedLines()) == documents::CopyDocument::Outcome::Saved)
        SetCaptionToFile();
}

void TKBForm::SaveAsClick()
{
    if (m_document.SaveAsClick(CopiedLines()) == documents::CopyDocument::Outcome::Saved)
        SetCaptionToFile();
}

void TKBForm::Print1Click()
{
    const QFont font = m_memo->font();
    // The font family is handed over in code page 1252, while the copied lines are UTF-8.
    m_document.Print1Click(CopiedLines(), {codepage::Utf8ToCp1252(font.family().toStdString()),
                                           font.pointSizeF(), font.bold(), font.italic()});
}

void TKBForm::Close2Click()
{
    // Hiding leaves the text and the sending flags alone: a sending under way still ends with its
    // signal from EndSending.
    hide();
    if (m_hooks.focusCodeWindow)
        m_hooks.focusCodeWindow();
}

void TKBForm::CloseBitBtnExit(QWidget* now)
{
    // now is null when no control of the application has the focus, and in another window when the
    // user went there; neither may be overridden. Moving within this window, as with Tab from
    // Close to Help, passes the focus on to the code window.
    if (now == nullptr || now->window() != this)
        return;
    if (m_hooks.focusCodeWindow)
        m_hooks.focusCodeWindow();
}

void TKBForm::Font1Click()
{
    // Apply changes the text while the dialog is still open, but only a confirmed choice is
    // remembered for the next time the dialog opens.
    const std::optional<platform::FontChoice> chosen = m_app.services.appearanceDialogs.ChooseFont(
        this, m_lastDialogFont, [this](const platform::FontChoice& choice) { FontDialog1Apply(choice); });
    if (!chosen)
        return;
    m_lastDialogFont = *chosen;
    FontDialog1Apply(*chosen);
}

void TKBForm::FontDialog1Apply(const platform::FontChoice& choice)
{
    // No paragraph marks change here: the copy is the learner's own text.
    m_memo->setFont(choice.font);
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Text, choice.color);
    m_memo->setPalette(palette);
}

void TKBForm::Color1Click()
{
    // This sets the background; the text colour comes with the font dialog's choice.
    const std::optional<QColor> chosen =
        m_app.services.appearanceDialogs.ChooseColor(this, m_lastDialogColor);
    if (!chosen)
        return;
    m_lastDialogColor = *chosen;
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Base, *chosen);
    m_memo->setPalette(palette);
}

void TKBForm::SetCopyScrollBars(options::ScrollBars bars)
{
    // Does not lay the window out again; FormResize reads the new value at the next size change.
    m_scrollBars = bars;
    SetScrollBarPolicies(*m_memo, m_scrollBars);
    MenuItem(QStringLiteral("Scrollbars"))->setChecked(bars != options::ScrollBars::None);
}

void TKBForm::SetWordWrapOn(bool on)
{
    // Leaves the scroll bars alone, so that SetLook can restore any stored pair of settings;
    // matching the bars to the wrapping is WordWrapClick's part.
    m_wordWrap = on;
    m_memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    MenuItem(QStringLiteral("WordWrap"))->setChecked(on);
}

// The bars change at once; the text control keeps its size until the window's size changes next.
void TKBForm::ScrollbarsClick()
{
    // Goes by the field, not by the mark the click has just toggled; the setter then sets the mark
    // to match. Wrapped text never runs past the right edge, so it gets the vertical bar only.
    if (m_scrollBars != options::ScrollBars::None)
        SetCopyScrollBars(options::ScrollBars::None);
    else
        SetCopyScrollBars(m_wordWrap ? options::ScrollBars::Vertical : options::ScrollBars::Both);
}

void TKBForm::WordWrapClick()
{
    // With wrapping on and a vertical bar, a click turns wrapping off and shows both bars. If no
    // bars were shown, none appear.
    SetWordWrapOn(!m_wordWrap);
    if (m_scrollBars != options::ScrollBars::None)
        SetCopyScrollBars(m_wordWrap ? options::ScrollBars::Vertical : options::ScrollBars::Both);
}

bool TKBForm::ButtonsShown() const
{
    // isVisible would be false for every button while the window itself is hidden; isHidden tells
    // only whether the button was hidden on its own.
    return !m_startBitBtn->isHidden();
}

void TKBForm::SetButtonsShown(bool shown)
{
    // Help and Close stay in view. The keys are enabled exactly when the buttons are hidden, so
    // Alt+S and Alt+P each have one holder at a time.
    m_startBitBtn->setVisible(shown);
    m_pauseBitBtn->setVisible(shown);
    m_startKey->setEnabled(!shown);
    m_pauseKey->setEnabled(!shown);
    MenuItem(QStringLiteral("EnableButtons"))->setChecked(shown);
}

void TKBForm::EnableButtonsClick()
{
    SetButtonsShown(!ButtonsShown());
}

void TKBForm::PopupMenu1Popup()
{
    m_app.codeEngine.Sounder().ToneOff();
}

void TKBForm::ShowPopupMenu(const QPoint& globalPosition)
{
    // popup returns at once, unlike exec, so the event that asked for the menu is finished while
    // the menu is open.
    m_popupMenu1->popup(globalPosition);
}

void TKBForm::ShowForSending()
{
    // Starts a fresh run: a cancel noted during an earlier sending must not be reported for this
    // one.
    m_sendingWithCopy = true;
    m_cancelled = false;
    show();
    // Once shown, when the window has its final size and frame.
    PlaceClearOfButtonBar();
    raise();
    activateWindow();
    m_memo->clear();
}

void TKBForm::PlaceClearOfButtonBar()
{
    if (!m_hooks.surroundings)
        return;
    // The placement works with the outer frame, but resize takes the client size, so only the
    // difference is applied. With a frame of 617 by 450 around 609 by 420, a placement of 617 by
    // 400 gives a client area of 609 by 370.
    const QRect outer = frameGeometry();
    const QRect placed = PlaceCopyWindow(m_hooks.surroundings(), outer, minimumSizeHint().height());
    if (placed.size() != outer.size())
        resize(size() + placed.size() - outer.size());
    move(placed.topLeft());
}

void TKBForm::FocusCopy(bool caretToStart)
{
    // The caret moves even in a hidden window; only the focus needs it shown.
    if (caretToStart)
        m_memo->moveCursor(QTextCursor::Start);
    // Focus only goes to a control that is shown.
    if (!isVisible())
        return;
    activateWindow();
    m_memo->setFocus();
}

void TKBForm::EnableButton(sending::Button button, bool enabled)
{
    // No case touches the Close button, so the sender cannot take away the way out of this window.
    switch (button) {
    case sending::Button::Start:
        m_startBitBtn->setEnabled(enabled);
        return;
    case sending::Button::Pause:
        m_pauseBitBtn->setEnabled(enabled);
        return;
    case sending::Button::Help:
        m_helpBitBtn->setEnabled(enabled);
        return;
    }
}

void TKBForm::NoteCancel()
{
    // A cancel outside a sending that showed this window is ignored.
    if (m_sendingWithCopy)
        m_cancelled = true;
}

void TKBForm::EndSending()
{
    if (!m_sendingWithCopy)
        return;
    // Cleared before the signal: a slot that starts the next sending sets the flag again, and
    // clearing it afterwards would lose that. A second call finds the flag down and emits nothing.
    m_sendingWithCopy = false;
    emit SendingWithCopyEnded(m_memo->toPlainText(), m_cancelled);
}

options::TextWindowLook TKBForm::Look() const
{
    return LookOf(*m_memo, m_scrollBars, m_wordWrap);
}

void TKBForm::SetLook(const options::TextWindowLook& look)
{
    // Goes through the setters rather than the click handlers, so the stored bars and wrapping are
    // taken as they are and the menu marks follow.
    ApplyColorsAndFont(*m_memo, look);
    SetCopyScrollBars(look.scrollBars);
    SetWordWrapOn(look.wordWrap);
}

bool TKBForm::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled button takes no right click of its own: the window opens the popup menu for it.
    if (event->type() == QEvent::ContextMenu && qobject_cast<QPushButton*>(watched) != nullptr) {
        ShowPopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Stops the event here; passed on to the panel, it could open the menu a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace forms
