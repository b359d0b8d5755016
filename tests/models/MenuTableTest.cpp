#include "models/MenuTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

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

} // namespace
