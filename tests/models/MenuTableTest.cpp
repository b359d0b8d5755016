#include "models/MenuTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using forms::MenuEntry;
using forms::MenuHandle;
using forms::MenuSide;

// Every command has one row, so both of its items are connected once; a handle left out would be a
// command no menu reaches.
TEST(MenuTable, EveryHandleHasExactlyOneRow)
{
    std::map<MenuHandle, int> rows;
    for (const MenuEntry& entry : forms::MainWindowMenuTable())
        if (entry.handle != MenuHandle::None)
            ++rows[entry.handle];
    for (int h = static_cast<int>(MenuHandle::New); h <= static_cast<int>(MenuHandle::About); ++h) {
        SCOPED_TRACE(testing::Message() << "handle " << h);
        EXPECT_EQ(rows[static_cast<MenuHandle>(h)], 1);
    }
}

// The menus are built from the rows in order: a row can go at most one level deeper than the one before,
// and tests and the help lookup find an item by its object name, so no name is given twice.
TEST(MenuTable, RowsNestAndNameEveryItemOnce)
{
    const auto table = forms::MainWindowMenuTable();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().level, 1);
    std::set<std::string> names;
    int previousLevel = 0;
    for (const MenuEntry& entry : table) {
        SCOPED_TRACE(testing::Message()
                     << (entry.mainName ? entry.mainName : "") << (entry.popupName ? entry.popupName : "")
                     << " after level " << previousLevel);
        EXPECT_GE(entry.level, 1);
        EXPECT_LE(entry.level, previousLevel + 1);
        previousLevel = entry.level;
        if (entry.separator)
            continue;
        if (entry.side != MenuSide::PopupOnly) {
            ASSERT_NE(entry.mainName, nullptr);
            EXPECT_TRUE(names.insert(entry.mainName).second) << "main menu name given twice";
        }
        if (entry.side != MenuSide::MainOnly) {
            ASSERT_NE(entry.popupName, nullptr);
            EXPECT_TRUE(names.insert(entry.popupName).second) << "popup name given twice";
        }
    }
}

// What the wiring needs of each handle's row, found from the table as the menus are built from it.
struct RowFacts
{
    std::string menu; ///< the main name of the menu that holds it ("" at the top level)
    std::string shortcut;
    bool enabledAtStart = false;
    bool submenu = false;
};

std::map<MenuHandle, RowFacts> FactsByHandle()
{
    const auto table = forms::MainWindowMenuTable();
    std::map<MenuHandle, RowFacts> facts;
    std::vector<std::string> open(4); // the menu that takes each level's next row
    for (std::size_t row = 0; row < table.size(); ++row) {
        const MenuEntry& entry = table[row];
        if (entry.separator)
            continue;
        const std::string name = entry.mainName != nullptr ? entry.mainName : entry.popupName;
        const bool submenu = row + 1 < table.size() && table[row + 1].level > entry.level;
        if (entry.handle != MenuHandle::None)
            facts[entry.handle] = {open[static_cast<std::size_t>(entry.level - 1)], entry.shortcut,
                                   entry.enabledAtStart && !entry.alwaysDisabled, submenu};
        open[static_cast<std::size_t>(entry.level)] = name;
    }
    return facts;
}

// Where each command sits, the key that runs it and whether it can be chosen at start: what the help pages
// and the README promise. Submenu rows run something when they open, not when chosen.
TEST(MenuTable, EachHandleSitsInItsMenuWithItsShortcutAndEnabledRule)
{
    struct Case
    {
        MenuHandle handle;
        const char* menu;
        const char* shortcut;
        bool enabledAtStart;
        bool submenu = false;
    };
    const Case kCases[] = {
        {MenuHandle::New, "File1", "", true},
        {MenuHandle::Open, "File1", "", true},
        {MenuHandle::Save, "File1", "", true},
        {MenuHandle::SaveAs, "File1", "", true},
        {MenuHandle::Print, "File1", "", true},
        {MenuHandle::PrintSetup, "File1", "", true},
        {MenuHandle::ExportAudio, "File1", "", true},
        {MenuHandle::OSShell, "File1", "", true},
        {MenuHandle::Exit, "File1", "", true},
        {MenuHandle::Text, "Translate1", "", true},
        {MenuHandle::Keyboard, "Translate1", "", true},
        {MenuHandle::CallsignSprint, "Translate1", "", true},
        {MenuHandle::EditMenu, "", "", true, true},
        {MenuHandle::Edit, "Edit1", "", true},
        // Undo has nothing to undo at start; the others follow the selection when a menu opens.
        {MenuHandle::Undo, "Edit1", "Ctrl+Z", false},
        {MenuHandle::Cut, "Edit1", "Ctrl+X", true},
        {MenuHandle::Copy, "Edit1", "Ctrl+C", true},
        {MenuHandle::Paste, "Edit1", "Ctrl+V", true},
        {MenuHandle::Delete, "Edit1", "Ctrl+Del", true},
        {MenuHandle::SelectAll, "Edit1", "Ctrl+A", true},
        {MenuHandle::KeyboardCopy, "Options1", "", true},
        {MenuHandle::CodeAttributes, "Options1", "", true},
        {MenuHandle::Conditions, "Options1", "", true},
        {MenuHandle::CodeGenerationMenu, "Options1", "", true, true},
        {MenuHandle::GroupSelection, "CodeGeneration1", "", true},
        {MenuHandle::CustomSelection, "CodeGeneration1", "", true},
        {MenuHandle::BarredCharacters, "CodeGeneration1", "", true},
        {MenuHandle::KochLesson, "CodeGeneration1", "", true},
        {MenuHandle::Progress, "CodeGeneration1", "", true},
        {MenuHandle::PracticeText, "CodeGeneration1", "", true},
        {MenuHandle::SendingExercise, "CodeGeneration1", "", true},
        {MenuHandle::Fonts, "CodeWindow1", "", true},
        {MenuHandle::Colors, "CodeWindow1", "", true},
        {MenuHandle::ScrollBars, "CodeWindow1", "", true},
        {MenuHandle::WordWrap, "CodeWindow1", "", true},
        {MenuHandle::MainMenuOff, "Options1", "", true},
        {MenuHandle::LoadOptions, "Options1", "", true},
        {MenuHandle::SaveOptions, "Options1", "", true},
        {MenuHandle::Contents, "Help1", "", true},
        {MenuHandle::About, "Help1", "", true},
    };
    const std::map<MenuHandle, RowFacts> facts = FactsByHandle();
    EXPECT_EQ(facts.size(), std::size(kCases)) << "a handle without a case here";
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "handle " << static_cast<int>(c.handle));
        const auto found = facts.find(c.handle);
        ASSERT_NE(found, facts.end());
        EXPECT_EQ(found->second.menu, c.menu);
        EXPECT_EQ(found->second.shortcut, c.shortcut);
        EXPECT_EQ(found->second.enabledAtStart, c.enabledAtStart);
        EXPECT_EQ(found->second.submenu, c.submenu);
    }
}

// The window takes the main menu's shortcuts, so that they work while Main Menu Off hides the bar: a
// shortcut on a row the main menu lacks would never fire, and one key given twice would run one of two.
TEST(MenuTable, ShortcutsAreOnMainMenuRowsAndNoKeyIsGivenTwice)
{
    std::set<std::string> keys;
    for (const MenuEntry& entry : forms::MainWindowMenuTable()) {
        if (entry.separator || *entry.shortcut == '\0')
            continue;
        SCOPED_TRACE(entry.shortcut);
        EXPECT_NE(entry.side, MenuSide::PopupOnly);
        EXPECT_TRUE(keys.insert(entry.shortcut).second) << "given twice";
    }
}

// A row that is never enabled can run nothing: it must not carry a command's handle, which would be bound
// to a command nobody can choose.
TEST(MenuTable, NoCommandRowIsAlwaysDisabled)
{
    for (const MenuEntry& entry : forms::MainWindowMenuTable()) {
        if (entry.alwaysDisabled) {
            SCOPED_TRACE(entry.mainName != nullptr ? entry.mainName : "");
            EXPECT_EQ(entry.handle, MenuHandle::None);
        }
    }
}

} // namespace
