#pragma once

#include "documents/CopyDocument.h"
#include "forms/AppContext.h"
#include "forms/CopyWindowPlacement.h"
#include "options/WindowSettings.h"
#include "platform/qt/AppearanceDialogs.h"
#include "sending/SendView.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShortcut;

namespace forms {

class BevelPanel;

/// What the Keyboard Copy window asks of the main window.
struct KeyboardCopyHooks
{
    std::function<void()> startBitBtnClick;  ///< the main window's Start: resumes the paused sending
    std::function<void()> pauseBitBtnClick;  ///< the main window's Pause: returns when the pause ends
    std::function<void()> focusCodeWindow;   ///< gives the code window the focus when it is shown
    std::function<void()> cancelBitBtnClick; ///< the main window's Cancel: ends the sending
    /// Where the main window and its button bar are now, which the window opens clear of.
    std::function<CopyWindowSurroundings()> surroundings;
};

/// The Keyboard Copy window: where the learner types what they hear while a text is sent. It has its own
/// Start and Pause (acting on the main window's sending), Help and Close, and the popup menu PopupMenu1
/// with File (Save, Save As, Print, Close) and Window (Fonts, Colors, Scroll Bars, Word Wrap, Enable
/// Buttons). What is typed here stays here: it never reaches the code window or the sound. While the
/// sending that showed it runs, Esc does what the main window's Cancel does; Alt+S and Alt+P start and
/// pause even while Enable Buttons hides the buttons.
///
/// A window of its own, kept above the main window; made once, hidden when closed.
class TKBForm final : public QWidget
{
    Q_OBJECT

public:
    /// The window's client size when nothing has resized it.
    static constexpr QSize kClientSize{609, 420};

    /// owner: the main window, which this window stays above.
    TKBForm(AppContext& app, QWidget* owner, KeyboardCopyHooks hooks);
    ~TKBForm() override;

    /// Lays the controls out for the client size: the text control's client area (inside its scroll
    /// bars) W - 22 by H - 55 without scroll bars, 17 narrower with a vertical and 18 lower with a
    /// horizontal bar; the panel (W - 9) by (H - 10); the buttons at top H - 44.
    void FormResize();

    void StartBitBtnClick();
    void PauseBitBtnClick();
    void Save1Click();
    void SaveAsClick();
    void Print1Click();
    /// File > Close: hides the window and gives the code window the focus.
    void Close2Click();
    void Font1Click();
    /// The font dialog's Apply: the text control takes the font at once.
    void FontDialog1Apply(const platform::FontChoice& choice);
    void Color1Click();
    void ScrollbarsClick();
    void WordWrapClick();
    void EnableButtonsClick();
    /// The popup menu opens: the tone goes off.
    void PopupMenu1Popup();
    void HelpBitBtnClick();

    // The sender's side (sending::SendView's Keyboard Copy operations).
    /// The start of a text sending with the option on: shows the window in front, clear of the main
    /// window's button bar (PlaceCopyWindow), and empties its text.
    void ShowForSending();
    /// Gives the text control the focus (the caret first to the start when asked).
    void FocusCopy(bool caretToStart);
    void EnableButton(sending::Button button, bool enabled);
    /// The main window's Cancel ran while a sending with this window was under way.
    void NoteCancel();
    /// The text sending that showed this window has returned: emits SendingWithCopyEnded.
    void EndSending();

    // The settings the options file keeps.
    [[nodiscard]] options::TextWindowLook Look() const;
    void SetLook(const options::TextWindowLook& look);
    [[nodiscard]] bool ButtonsShown() const;
    void SetButtonsShown(bool shown);
    [[nodiscard]] options::ScrollBars CopyScrollBars() const { return m_scrollBars; }
    void SetCopyScrollBars(options::ScrollBars bars);
    [[nodiscard]] bool WordWrapOn() const { return m_wordWrap; }
    void SetWordWrapOn(bool on);

    [[nodiscard]] const std::string& KeyboardCopyFileName() const
    {
        return m_document.KeyboardCopyFileName();
    }
    /// The copied text as typed, one UTF-8 string per line.
    [[nodiscard]] std::vector<std::string> CopiedLines() const;

    [[nodiscard]] QPlainTextEdit* CpyWithKBMemo() const { return m_memo; }
    [[nodiscard]] BevelPanel* CpyWithKBPanel() const { return m_panel; }
    [[nodiscard]] QPushButton* StartBitBtn() const { return m_startBitBtn; }
    [[nodiscard]] QPushButton* PauseBitBtn() const { return m_pauseBitBtn; }
    [[nodiscard]] QPushButton* CloseBitBtn() const { return m_closeBitBtn; }
    [[nodiscard]] QPushButton* HelpBitBtn() const { return m_helpBitBtn; }
    /// The popup menu; other windows may add their entries to it.
    [[nodiscard]] QMenu* PopupMenu1() const { return m_popupMenu1; }
    /// A popup menu item by its name ("Save1", "SaveAs", "Print1", "Close2", "Font1", "Color1",
    /// "Scrollbars", "WordWrap", "EnableButtons", "File1", "Window1"), or nullptr.
    [[nodiscard]] QAction* MenuItem(const QString& name) const;
    /// The scale of the design geometry (1.0: the nominal pixels).
    [[nodiscard]] double DesignScale() const { return m_scale; }

signals:
    /// A text sending that showed this window has ended, by running to its end or by Cancel; text is what
    /// the learner copied, lines separated by "\n".
    void SendingWithCopyEnded(const QString& text, bool cancelled);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void BuildMenu();
    void SetCaptionToFile();
    void ShowPopupMenu(const QPoint& globalPosition);
    void CloseBitBtnExit(QWidget* now);
    /// Moves (and if need be shortens) the window to where PlaceCopyWindow puts it.
    void PlaceClearOfButtonBar();
    [[nodiscard]] int Scaled(int pixels) const;

    AppContext& m_app;
    QWidget* m_owner;
    KeyboardCopyHooks m_hooks;
    documents::CopyDocument m_document;

    BevelPanel* m_panel = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_startBitBtn = nullptr;
    QPushButton* m_pauseBitBtn = nullptr;
    QPushButton* m_closeBitBtn = nullptr;
    QPushButton* m_helpBitBtn = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    /// Alt+S and Alt+P while Enable Buttons hides the buttons, whose mnemonics then do nothing.
    QShortcut* m_startKey = nullptr;
    QShortcut* m_pauseKey = nullptr;

    options::ScrollBars m_scrollBars = options::ScrollBars::None;
    bool m_wordWrap = true;
    platform::FontChoice m_lastDialogFont;
    QColor m_lastDialogColor = Qt::white;
    double m_scale = 1.0;
    QMetaObject::Connection m_focusWatch;
    bool m_sendingWithCopy = false;
    bool m_cancelled = false;
};

} // namespace forms
