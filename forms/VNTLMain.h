#pragma once

#include "documents/DocumentCommands.h"
#include "documents/MainWindowView.h"
#include "forms/AppContext.h"
#include "forms/CopyWindowPlacement.h"
#include "forms/Memo1View.h"
#include "models/MenuTable.h"
#include "forms/TranslationView.h"
#include "options/WindowSettings.h"
#include "platform/qt/AppearanceDialogs.h"
#include "sending/DocumentTextParking.h"
#include "sending/Translator.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace forms {

class BevelPanel;
class PanelSounder;
class TBarChrFrm;
class TCodeAttrForm;
class TCodeGenForm;
class TCustomSelectForm;
class TKBForm;
class TKochForm;
class TProgressForm;
class TResultsForm;
class DesignLayout;
class IconView;

/// The main window: the code window Memo1 under its title strip Panel4, the button bar, the main menu
/// MainMenu1 and the same menu again as PopupMenu1 on the right mouse button.
///
/// Controls, menu items and menus carry their names as object names. Every command reachable from both
/// menus is one command of the object that owns it, connected by the row's MenuHandle to the item and
/// its popup twin. The document commands work on the window through documents::MainWindowView (this
/// window) and CodeWindow() (the code window).
class TMainForm final : public QMainWindow, public documents::MainWindowView, public OptionsWindows
{
    Q_OBJECT

public:
    explicit TMainForm(AppContext& app, QWidget* parent = nullptr);
    ~TMainForm() override;

    /// The start state: Undo disabled, title strip "VNTL", code window hidden under the grey blank panel,
    /// Start and Pause disabled.
    void FormCreate();

    /// Puts the check marks of the character selection on the Code Generation entries of both menus.
    void CheckOnStatusOfMenus();

    /// Code Window > Fonts: the font dialog; a change to or from "Terminal" converts the paragraph marks
    /// and uncovers the code window.
    void Fonts1Click();
    /// The font dialog's Apply: the code window takes the font at once; no paragraph marks change.
    void FontDialog1Apply(const platform::FontChoice& choice);
    /// Code Window > Colors: the code window's background, the dialog opening on the current one.
    void Color1Click();
    /// Scroll bars on (vertical with word wrap, both without) or off; both menus' marks follow.
    void Scrollbars1Click();
    /// Word wrap on or off; with scroll bars on, the bars follow it.
    void WordWrap1Click();
    /// Rewrites the paragraph marks for the code window's font: code 20 in "Terminal", 182 elsewhere.
    void ConvertParagraphMarks();
    /// Hides the menu bar and the window's border (the popup menu still reaches every command), or
    /// brings them back.
    void MainMenuoff1Click();
    /// Tone off, then a message that explains the popup menu.
    void MouseBitBtnClick();
    /// The popup menu is opening: tone off, then the Edit commands' enabled states.
    void PopupMenu1Popup();
    /// Help topic 1, the contents, with the help file set to "vntlw.hlp".
    void Contents1Click();
    /// Help topic 7, the main window.
    void HelpBitBtnClick();
    /// The About box, modal, destroyed when it closes.
    void About1Click();
    /// Options > Code Attributes...: creates the dialog on first use, then shows and fills it.
    void Codeattributes1Click();
    /// Options > Code Generation > Koch Lesson...: the lessons of the Koch course, the current one chosen.
    void KochLesson1Click();
    /// Makes a Koch lesson the custom selection and the current lesson, kept for the next start.
    void ChooseKochLesson(int lesson);
    /// Options > Code Generation > Progress...: accuracy over the days and per character.
    void Progress1Click();
    /// Scores the Keyboard Copy window's copy (UTF-8 lines, as the window holds them) against what a text
    /// sending sent (code page 1252), adds it to the history and shows the results. The copy is not
    /// changed.
    void ScoreKeyboardCopy(const std::vector<std::string>& sent, bool finished,
                           const std::vector<std::string>& copyAsTyped);
    /// Shows the last score again; says so when there is none yet.
    void ShowLastResults();
    /// The results window's Save: the copy, unchanged, followed by its score, into a text file.
    void SaveScoreWithCopy();
    [[nodiscard]] TKochForm* KochForm() const { return m_kochForm.get(); }
    [[nodiscard]] TResultsForm* ResultsForm() const { return m_resultsForm.get(); }
    [[nodiscard]] TProgressForm* ProgressForm() const { return m_progressForm.get(); }
    /// The Code Attributes dialog once it has been opened, else nullptr.
    [[nodiscard]] TCodeAttrForm* CodeAttrForm() const { return m_codeAttrForm.get(); }
    /// Code Generation > Standard - Group Selection: creates the dialog on first use, then shows and
    /// loads it.
    void StandardGroupSelection1Click();
    /// Code Generation > Standard - Custom Selection.
    void StandardCustomSelection1Click();
    /// Code Generation > Barred Characters - Uppercase.
    void BarredCharactersUppercase1Click();
    /// The Group Selection dialog once it has been opened, else nullptr.
    [[nodiscard]] TCodeGenForm* CodeGenForm() const { return m_codeGenForm.get(); }
    /// The Custom Selection and Barred Characters dialogs, made hidden with the main window and kept.
    [[nodiscard]] TCustomSelectForm* CustomSelectForm() const { return m_customSelectForm.get(); }
    [[nodiscard]] TBarChrFrm* BarChrFrm() const { return m_barChrFrm.get(); }
    /// Enables Undo, Paste, Cut, Copy, Delete and Select All of both menus from the code window and the
    /// clipboard.
    void UpdateEditCommands() override;

    /// File > Export Audio...: the code window's text as an audio file, as Translate > Text would send it.
    void ExportAudio1Click();

    // Text translation; Translate > Keyboard, Start and Cancel go straight to the Translator.
    /// Translate > Text: sends the code window's text; returns when it has been sent or cancelled, and
    /// closes the window then if a close came meanwhile.
    void Text1Click();
    /// Pauses the sending; a close that came during it goes through once the sending has returned.
    void PauseBitBtnClick();
    /// Options > Load Options and Options > Save Options.
    void LoadOptions1Click();
    void SaveOptions1Click();
    /// Options > Keyboard Copy: the option flips, and both menus' items show it.
    void KeyboardCopy1Click();
    [[nodiscard]] bool KeyboardCopyOn() const { return m_keyboardCopyOn; }
    void SetKeyboardCopyOn(bool on);
    /// The Keyboard Copy window, made with this window and kept for the whole run.
    [[nodiscard]] TKBForm& KBForm() const { return *m_kbForm; }
    /// Options > Load Options and Save Options run these; until they are set the items do nothing.
    void SetOptionsCommands(std::function<void()> loadOptions, std::function<void()> saveOptions);
    /// The sender behind the Translate menu and the Start, Pause and Cancel buttons.
    [[nodiscard]] sending::Translator& Translator() { return *m_translator; }

    // OptionsWindows
    [[nodiscard]] WindowSettings CurrentWindowSettings() const override;
    void ApplyWindowSettings(const WindowSettings& settings, bool placeWindows) override;
    [[nodiscard]] bool DurationsEdited() const override;
    void SetDurationsEdited(bool edited) override;
    void SelectionLoaded() override;

    // documents::MainWindowView
    void ShowBlankPanel(bool shown) override;
    void SetBlankPanelHourglass(bool hourglass) override;
    void SetPanel4Caption(const std::string& caption) override;
    void SetCaptionToPath(const std::string& path) override;
    void SetHourglass(bool hourglass) override;
    void Beep() override;
    void EndProgram() override;
    /// Closes the window with no question asked, for a program told to end by a signal: nobody may be
    /// there to answer, so the document commands show no box from here on (what one would say goes to
    /// standard error). A running translation still ends first.
    void EndWithoutQuestions();
    /// A warning about the sound (it is off, or has stopped) in a box that does not hold up the window.
    void ShowSoundMessage(std::string_view text);

    /// The code window as the document commands and the sender use it.
    [[nodiscard]] Memo1View& CodeWindow() { return m_codeWindow; }
    /// The File and Edit commands, the "Save text?" question and the text store's traffic.
    [[nodiscard]] documents::DocumentCommands& Documents() { return *m_documents; }

    /// The menu item of that name (either menu), or nullptr.
    [[nodiscard]] QAction* MenuItem(std::string_view name) const;
    /// The other menu's copy of an item, or nullptr for items that only one menu has.
    [[nodiscard]] QAction* Twin(const QAction* item) const;
    /// The help context of an item (0 for none).
    [[nodiscard]] static int HelpContextOf(const QAction* item);
    /// The top-level items File, Translate, Edit, Options and Help of the main menu (main = true) or of the
    /// popup menu.
    [[nodiscard]] QList<QAction*> TopLevelItems(bool main) const;
    [[nodiscard]] QMenu* PopupMenu1() const { return m_popupMenu1; }

    [[nodiscard]] QPlainTextEdit* Memo1() const { return m_memo1; }
    [[nodiscard]] BevelPanel* EditWindowBlankPanel() const { return m_editWindowBlankPanel; }
    [[nodiscard]] BevelPanel* Panel4() const { return m_panel4; }
    [[nodiscard]] QPushButton* StartBitBtn() const { return m_startBitBtn; }
    [[nodiscard]] QPushButton* PauseBitBtn() const { return m_pauseBitBtn; }
    [[nodiscard]] QPushButton* MouseBitBtn() const { return m_mouseBitBtn; }
    [[nodiscard]] QPushButton* CancelBitBtn() const { return m_cancelBitBtn; }
    [[nodiscard]] QPushButton* HelpBitBtn() const { return m_helpBitBtn; }
    [[nodiscard]] AppContext& App() const { return m_app; }

    /// The code window's line count: lines of the text, whatever word wrap shows; a last line that is
    /// empty does not count.
    [[nodiscard]] int CodeWindowLineCount() const;

    [[nodiscard]] ScrollBars CodeWindowScrollBars() const { return m_scrollBars; }
    /// Gives the code window these scroll bars and sets the Scroll Bars marks to match.
    void SetCodeWindowScrollBars(ScrollBars bars);
    [[nodiscard]] bool WordWrap() const { return m_wordWrap; }
    /// Switches word wrap and sets the Word Wrap marks, leaving the scroll bars as they are.
    void SetWordWrap(bool on);
    [[nodiscard]] platform::FontChoice CodeWindowFont() const;
    void SetCodeWindowFont(const platform::FontChoice& choice);
    [[nodiscard]] QColor CodeWindowColor() const;
    void SetCodeWindowColor(QColor color);
    [[nodiscard]] bool MainMenuOff() const { return m_mainMenuOff; }

    /// The scale of the window's design geometry (1.0: the nominal sizes).
    [[nodiscard]] double DesignScale() const { return m_designScale; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Closing by any means does what File > Exit does: "Save text?" while the text is modified (Cancel
    /// keeps the program open) and the parked text deleted. A translation that runs ends first: the
    /// window hides at once and closes when the translation has returned; keyboard translation gives
    /// its parked text back first, as Cancel does.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    /// The document commands and the translator, then the menus and buttons connected to them.
    void ConnectCommands();
    void CreateSelectionDialogs();
    /// The command that the row with this handle runs, from the object that owns it; empty for a handle
    /// that runs nothing when chosen (a submenu) or whose command is not built yet.
    [[nodiscard]] std::function<void()> CommandOf(MenuHandle handle);
    /// The main menu's item of a row (main = true) or the popup menu's; nullptr where that menu has none.
    [[nodiscard]] QAction* Item(MenuHandle handle, bool main = true) const;
    /// A close that came during a translation goes through once no translation handler is running.
    void CloseIfAsked();
    /// Keyboard translation of a key typed into the code window; true when the translator took it.
    bool Memo1KeyPress(const QKeyEvent& event);
    /// True for an event that would let the user change the code window's text while the grey panel
    /// covers it: a key, composed input or a drop for the window, or the shortcut of an Edit command that
    /// changes the text. The user cannot see such a change, so it is not let through.
    [[nodiscard]] bool EditsCoveredText(const QObject* watched, const QEvent& event) const;
    /// Sets the check mark of a row's items in both menus.
    void SetMarks(MenuHandle handle, bool checked);
    void SetEnabledBoth(MenuHandle handle, bool enabled);
    void ShowPopupMenu(const QPoint& globalPosition);
    /// F1 in a menu: the highlighted item's topic (or its menu's when it has none).
    void MenuHelp(QMenu* menu);
    void FitWindowToDesign();
    void CenterOnScreen();
    /// Moves window (this one or the copy window) to its outer top-left corner at, or into the middle
    /// of this window's screen when that would leave it off every screen.
    void PlaceWindow(QWidget& window, QPoint at);
    void ShowTopic(int context);
    /// The screen, this window and its button bar and code window, for placing the copy window.
    [[nodiscard]] CopyWindowSurroundings CopyWindowSurroundingsNow() const;

    AppContext& m_app;

    QWidget* m_client = nullptr;
    DesignLayout* m_clientLayout = nullptr;
    BevelPanel* m_panel1 = nullptr;
    BevelPanel* m_panel2 = nullptr;
    BevelPanel* m_panel3 = nullptr;
    BevelPanel* m_panel4 = nullptr;
    BevelPanel* m_panel5 = nullptr;
    BevelPanel* m_panel7 = nullptr;
    IconView* m_image1 = nullptr;
    QPlainTextEdit* m_memo1;
    BevelPanel* m_editWindowBlankPanel = nullptr;
    QPushButton* m_startBitBtn = nullptr;
    QPushButton* m_pauseBitBtn = nullptr;
    QPushButton* m_mouseBitBtn = nullptr;
    QPushButton* m_cancelBitBtn = nullptr;
    QPushButton* m_helpBitBtn = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    std::unique_ptr<TCodeAttrForm> m_codeAttrForm;
    bool m_durationsEdited = false; ///< until the Code Attributes dialog is made, which then keeps it
    // The sounder outlives the dialogs that press it.
    std::unique_ptr<PanelSounder> m_panelSounder;
    std::unique_ptr<TBarChrFrm> m_barChrFrm;
    std::unique_ptr<TCustomSelectForm> m_customSelectForm;
    std::unique_ptr<TCodeGenForm> m_codeGenForm;
    std::unique_ptr<TKochForm> m_kochForm;
    std::unique_ptr<TResultsForm> m_resultsForm;
    std::unique_ptr<TProgressForm> m_progressForm;
    /// The last scored copy as it was typed, for saving it with its score.
    std::vector<std::string> m_scoredCopyAsTyped;
    Memo1View m_codeWindow;
    std::unique_ptr<documents::DocumentCommands> m_documents;
    std::unique_ptr<sending::DocumentTextParking> m_textParking;
    std::unique_ptr<TKBForm> m_kbForm;
    std::unique_ptr<TranslationView> m_translationView;
    std::function<void()> m_loadOptions;
    std::function<void()> m_saveOptions;
    std::unique_ptr<sending::Translator> m_translator;

    QHash<QString, QAction*> m_items;
    QHash<const QAction*, QAction*> m_twins;
    /// The items of each handle's row: [0] in the main menu, [1] in the popup menu.
    std::unordered_map<MenuHandle, std::array<QAction*, 2>> m_handleItems;
    /// File, Translate, Edit, Options and Help: [0] of the main menu, [1] of the popup menu.
    std::array<QList<QAction*>, 2> m_topLevelItems;

    ScrollBars m_scrollBars = ScrollBars::None;
    bool m_wordWrap = true;
    bool m_mainMenuOff = false;
    bool m_keyboardCopyOn = false;
    /// Where the client area lies on the screen while Main Menu Off is on.
    QPoint m_menuOffClientOrigin;
    double m_designScale = 1.0;
    bool m_centered = false;
    /// The close that comes next needs no "Save text?": Exit asked it, or nobody is there to answer.
    bool m_endConfirmed = false;
};

} // namespace forms
