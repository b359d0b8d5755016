#pragma once

#include <span>

namespace forms {

/// Which of the two menus of the main window holds an entry.
enum class MenuSide
{
    Both,
    MainOnly,
    PopupOnly
};

/// A check mark: None (the item has none), Off or On (checkable, with its state at start).
enum class CheckMark
{
    None,
    Off,
    On
};

/// The typed handle of a menu row that the program refers to: an item with a command (the same in both
/// menus), or a submenu whose opening does something. The object that owns a command binds its row to it
/// (forms::MainMenus::Bind); a command row that nothing binds is listed by MainMenus::UnboundCommands, and
/// a misspelt handle does not compile.
enum class MenuHandle
{
    None, ///< nothing refers to the row: a separator, a menu title, an item that is never enabled
    // File
    New,
    Open,
    Save,
    SaveAs,
    Print,
    PrintSetup,
    ExportAudio,
    OSShell,
    Exit,
    // Translate
    Text,
    Keyboard,
    CallsignSprint,
    // Edit
    EditMenu, ///< opening the main menu's Edit menu uncovers the code window
    Edit,     ///< the popup's Edit > Edit, which does the same
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    // Options
    KeyboardCopy,
    CodeAttributes,
    Conditions,
    CodeGenerationMenu, ///< its opening refreshes the check marks of the selection
    GroupSelection,
    CustomSelection,
    BarredCharacters,
    KochLesson,
    Progress,
    PracticeText,
    SendingExercise,
    Fonts,
    Colors,
    ScrollBars,
    WordWrap,
    MainMenuOff,
    LoadOptions,
    SaveOptions,
    // Help
    Contents,
    About,
};

/// One row of the main window's menus: the main menu's item and its popup twin, or a separator.
/// Level 1 is the menu bar (the popup's top level), 2 an item of its submenus, 3 an item of a submenu
/// of those. Help context 0 means none.
struct MenuEntry
{
    int level = 2;
    bool separator = false;
    MenuSide side = MenuSide::Both;
    MenuHandle handle = MenuHandle::None;
    const char* mainName = nullptr;
    const char* popupName = nullptr;
    const char* caption = "";
    const char* popupCaption = nullptr; ///< the popup's caption where it differs
    const char* shortcut = "";          ///< in QKeySequence's portable text form
    int helpContext = 0;
    int popupHelpContext = -1; ///< the popup's help context where it differs
    CheckMark mainCheck = CheckMark::None;
    CheckMark popupCheck = CheckMark::None;
    bool enabledAtStart = true;
    bool alwaysDisabled = false; ///< no command behind it yet; shown for what is to come

    [[nodiscard]] const char* PopupCaption() const
    {
        return popupCaption != nullptr ? popupCaption : caption;
    }
    [[nodiscard]] int PopupHelpContext() const
    {
        return popupHelpContext >= 0 ? popupHelpContext : helpContext;
    }
};

/// The rows of both menus in their order. The main menu and PopupMenu1 are built from it.
[[nodiscard]] std::span<const MenuEntry> MainWindowMenuTable();

} // namespace forms
