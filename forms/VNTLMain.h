#pragma once

#include "documents/DocumentCommands.h"
#include "documents/MainWindowView.h"
#include "forms/AppContext.h"
#include "forms/Memo1View.h"
#include "forms/TranslationView.h"
#include "options/WindowSettings.h"
#include "sending/DocumentTextParking.h"
#include "sending/Translator.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace forms {

class BevelPanel;
class CodeWindowLook;
class DesignLayout;
class IconView;
class MainMenus;
class BandConditions;
class OptionsDialogs;
class PracticeWindows;
class SourceWindows;
class TSendingForm;
class TKBForm;
class WindowPlacement;

/// The main window: the code window Memo1 under its title strip Panel4, the button bar, the main menu
/// MainMenu1 and the same menu again as PopupMenu1 on the right mouse button.
///
/// Controls, menu items and menus carry their names as object names. Every command reachable from both
/// menus is one command of the object that owns it, connected by the row's MenuHandle to the item and
/// its popup twin. The document commands work on the window through documents::MainWindowView (this
/// window) and CodeWindow() (the code window).
/// The main window: the code window Memo1 under its title strip Panel4, the button bar, the main menu
/// MainMenu1 and the same menu again as PopupMenu1 on the right mouse button.
///
/// It builds its controls and owns the objects that do the work, each of which binds the menu rows of its
/// own commands: the menus (MainMenus), the code window's look (CodeWindowLook), the window's placement
/// (WindowPlacement), the dialogs of the sending settings (OptionsDialogs) and the practice windows
/// (PracticeWindows), the practice-text sources and the callsign sprint (SourceWindows). The File, Edit and
/// Translate commands go to the document commands and the translator, which work on the window through
/// documents::MainWindowView (this window) and CodeWindow(). Controls, menu items and menus carry their names
/// as object names.
class TMainForm final : public QMainWindow, public documents::MainWindowView, public options::OptionsWindows
{
    Q_OBJECT

public:
    explicit TMainForm(AppContext& app, QWidget* parent = nullptr);
    ~TMainForm() override;

    [[nodiscard]] MainMenus& Menus() const { return *m_menus; }
    [[nodiscard]] CodeWindowLook& Look() const { return *m_look; }
    [[nodiscard]] WindowPlacement& Placement() const { return *m_placement; }
    [[nodiscard]] OptionsDialogs& Dialogs() const { return *m_dialogs; }
    [[nodiscard]] PracticeWindows& Practice() const { return *m_practice; }
    [[nodiscard]] BandConditions& Band() const { return *m_band; }
    [[nodiscard]] SourceWindows& Sources() const { return *m_sources; }
    /// The Sending Exercise window once it has been opened, else nullptr.
    [[nodiscard]] TSendingForm* SendingForm() const { return m_sendingForm.get(); }
    void SendingExercise1Click();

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
    [[nodiscard]] options::WindowSettings CurrentWindowSettings() const override;
    void ApplyWindowSettings(const options::WindowSettings& settings, bool placeWindows) override;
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
    /// The document commands, the copy window and the translator, with the buttons connected to them.
    void ConnectCommands();
    /// The menu rows: the File, Translate, Edit and Help commands and the options file's here, the rest
    /// by the objects that own them.
    void BindCommands();
    /// The start state: Undo disabled, title strip "VNTL", code window hidden under the grey blank panel,
    /// Start and Pause disabled.
    void FormCreate();
    /// A close that came during a translation goes through once no translation handler is running.
    void CloseIfAsked();
    /// Keyboard translation of a key typed into the code window; true when the translator took it.
    bool Memo1KeyPress(const QKeyEvent& event);
    /// True for an event that would let the user change the code window's text while the grey panel
    /// covers it: a key, composed input or a drop for the window, or the shortcut of an Edit command that
    /// changes the text. The user cannot see such a change, so it is not let through.
    [[nodiscard]] bool EditsCoveredText(const QObject* watched, const QEvent& event) const;
    void ShowTopic(int context);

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

    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<CodeWindowLook> m_look;
    std::unique_ptr<WindowPlacement> m_placement;
    std::unique_ptr<BandConditions> m_band;
    std::unique_ptr<OptionsDialogs> m_dialogs;
    std::unique_ptr<PracticeWindows> m_practice;
    std::unique_ptr<SourceWindows> m_sources;
    /// Options > Code Generation > Sending Exercise...: made at its first opening.
    std::unique_ptr<TSendingForm> m_sendingForm;
    Memo1View m_codeWindow;
    std::unique_ptr<documents::DocumentCommands> m_documents;
    std::unique_ptr<sending::DocumentTextParking> m_textParking;
    std::unique_ptr<TKBForm> m_kbForm;
    std::unique_ptr<TranslationView> m_translationView;
    std::function<void()> m_loadOptions;
    std::function<void()> m_saveOptions;
    std::unique_ptr<sending::Translator> m_translator;

    bool m_keyboardCopyOn = false;
    /// The close that comes next needs no "Save text?": Exit asked it, or nobody is there to answer.
    bool m_endConfirmed = false;
};

} // namespace forms
