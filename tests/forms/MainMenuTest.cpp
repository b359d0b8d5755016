/*
 * Checks the main window's menu bar and its popup menu against one table of expected rows. Walk
 * flattens the built action trees into Row values, and ExpectRows compares them with the table by
 * position, so order, nesting and separators count as much as the texts. The popup has no table of
 * its own: PopupExpectation derives its rows from the main ones, with PopupName giving the names.
 * The fixture builds a new form for each test, and the later tests look single items up by name
 * for check marks, enabled states and the pairing of the two menus.
 */
#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// One row of a menu as the user sees it, walked from the built menus.
struct Row
{
    // 1 for an entry directly in the menu bar or the popup, one more for each submenu around it.
    int level = 0;
    std::string name; // empty for a separator
    std::string caption;
    std::string shortcut;
    int help = 0;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
};

// Depth first: an item's row comes before the rows of its submenu, so File1 at level 1 is followed
// by New1 at level 2. Rows are appended and the vector is not cleared, which is what lets the
// recursion share it.
void Walk(const QList<QAction*>& actions, int level, std::vector<Row>& rows)
{
    for (const QAction* action : actions) {
        // A separator gets fixed values, so only its place and level can fail a comparison, not a
        // name or text the action may carry.
        if (action->isSeparator()) {
            rows.push_back({level, "", "", "", 0, false, false, true});
            continue;
        }
        // The values follow the order of Row's fields; a field added there needs its place here
        // and in the separator row. PortableText keeps "Ctrl+Z" spelled that way on every
        // platform, where the native format may use symbols.
        rows.push_back({level, action->objectName().toStdString(), action->text().toStdString(),
                        action->shortcut().toString(QKeySequence::PortableText).toStdString(),
                        forms::MainMenus::HelpContextOf(action), action->isCheckable(), action->isChecked(),
                        action->isEnabled()});
        if (action->menu() != nullptr)
            Walk(action->menu()->actions(), level + 1, rows);
    }
}

// The main menu as the window's design gives it: level, name, caption, shortcut, help context.
struct Expected
{
    int level;
    const char* name; // nullptr: separator
    const char* caption;
    const char* shortcut;
    int help;
};

// Rows stand in display order, and a row belongs to the nearest row above it with a lower level:
// StandardGroupSelection1 at 3 lies in CodeGeneration1 at 2. The expected popup and the twin test
// are built from this table too, so a new item is entered once. A help of 0 means no context of
// its own.
constexpr Expected kMainMenu[] = {
    {1, "File1", "&File", "", 10},
    {2, "New1", "&New", "", 11},
    {2, nullptr, "", "", 0},
    {2, "Open1", "&Open...", "", 12},
    {2, nullptr, "", "", 0},
    {2, "Save1", "&Save...", "", 13},
    {2, "SaveAs1", "S&ave As...", "", 14},
    {2, nullptr, "", "", 0},
    {2, "Print1", "&Print...", "", 15},
    {2, "PrintSetup1", "Print S&etup...", "", 16},
    {2, nullptr, "", "", 0},
    {2, "ExportAudio1", "Export Au&dio...", "", 60},
    {2, nullptr, "", "", 0},
    {2, "OSShell1", "OS S&hell", "", 17},
    {2, nullptr, "", "", 0},
    {2, "Exit1", "E&xit", "", 18},
    {1, "Translate1", "&Translate", "", 19},
    {2, "Text1", "&Text", "", 20},
    {2, nullptr, "", "", 0},
    {2, "Keyboard1", "&Keyboard", "", 21},
    {2, nullptr, "", "", 0},
    {2, "CallsignSprint1", "Callsign &Sprint...", "", 65},
    {1, "Edit1", "&Edit", "", 22},
    {2, "Undo1", "&Undo", "Ctrl+Z", 42},
    {2, nullptr, "", "", 0},
    {2, "Cut1", "C&ut", "Ctrl+X", 44},
    {2, "Copy1", "&Copy", "Ctrl+C", 43},
    {2, "Paste1", "&Paste", "Ctrl+V", 45},
    {2, "Delete1", "&Delete", "Ctrl+Del", 46},
    {2, nullptr, "", "", 0},
    {2, "SelectAll1", "&Select All", "Ctrl+A", 47},
    {1, "Options1", "&Options", "", 23},
    {2, "KeyboardCopy1", "&Keyboard Copy", "", 51},
    {2, nullptr, "", "", 0},
    {2, "Codeattributes1", "Code &Attributes...", "", 24},
    {2, "Conditions1", "Co&nditions...", "", 70},
    {2, nullptr, "", "", 0},
    {2, "CodeGeneration1", "Code &Generation...", "", 25},
    {3, "StandardGroupSelection1", "Standard - &Group Selection", "", 9},
    {3, nullptr, "", "", 0},
    {3, "StandardCustomSelection1", "Standard - &Custom Selection", "", 57},
    {3, nullptr, "", "", 0},
    {3, "BarredCharactersUppercase1", "&Barred Characters - Uppercase", "", 48},
    {3, nullptr, "", "", 0},
    {3, "EuropeanLatin1", "&European - Latin", "", 49},
    {3, nullptr, "", "", 0},
    {3, "Esperanto1", "E&speranto", "", 50},
    {3, nullptr, "", "", 0},
    {3, "KochLesson1", "&Koch Lesson...", "", 63},
    {3, nullptr, "", "", 0},
    {3, "Progress1", "&Progress...", "", 62},
    {3, nullptr, "", "", 0},
    {3, "PracticeText1", "Practice &Text...", "", 64},
    {3, nullptr, "", "", 0},
    {3, "SendingExercise1", "Sending E&xercise...", "", 66},
    {2, nullptr, "", "", 0},
    {2, "CodeWindow1", "&Code Window...", "", 26},
    {3, "Fonts1", "&Fonts...", "", 0},
    {3, nullptr, "", "", 0},
    {3, "Color1", "&Colors...", "", 0},
    {3, nullptr, "", "", 0},
    {3, "Scrollbars1", "Sc&roll Bars", "", 0},
    {3, nullptr, "", "", 0},
    {3, "WordWrap1", "&Word Wrap", "", 0},
    {2, nullptr, "", "", 0},
    {2, "MainMenuoff1", "&Main Menu Off", "", 27},
    {2, nullptr, "", "", 0},
    {2, "LoadOptions1", "&Load Options...", "", 28},
    {2, nullptr, "", "", 0},
    {2, "SaveOptions1", "&Save Options...", "", 29},
    {1, "Help1", "&Help", "", 30},
    {2, "Contents1", "&Contents", "", 31},
    {2, nullptr, "", "", 0},
    {2, "About1", "&About", "", 32},
};

// The popup's names: the main name with 2 for 1, except where the popup's own spelling differs.
std::string PopupName(const std::string& mainName)
{
    // The lookup is case-sensitive and gives the whole popup name, not an ending. Color1 and
    // EuropeanLatin1 could not follow the general rule at all, since their popup names end in 1 as
    // well.
    static const std::map<std::string, std::string> kExceptions = {{"SaveAs1", "Saveas2"},
                                                                   {"PrintSetup1", "Printsetup2"},
                                                                   {"ExportAudio1", "Exportaudio2"},
                                                                   {"OSShell1", "OSshell2"},
                                                                   {"CodeGeneration1", "Codegeneration2"},
                                                                   {"CodeWindow1", "Codewindow2"},
                                                                   {"SaveOptions1", "Saveoptions2"},
                                                                   {"Color1", "Colors1"},
                                                                   {"EuropeanLatin1", "EuropeLatin1"}};
    if (const auto found = kExceptions.find(mainName); found != kExceptions.end())
        return found->second;
    // The last character is dropped unchecked, so a name must end in a single digit: "New1" gives
    // "New2", but an "Item10" would give "Item12".
    return mainName.substr(0, mainName.size() - 1) + "2";
}

// The popup menu: the main menu with separators between its top-level entries, Edit > Edit and a
// separator at the head of its Edit submenu, "&Standard - &Group Selection", no help for European - Latin.
std::vector<Expected> PopupExpectation(std::deque<std::string>& names)
{
    std::vector<Expected> rows;
    bool firstTop = true;
    for (const Expected& e : kMainMenu) {
        // The table has five top-level entries, so four separators are added. With the two rows
        // added under Edit, the 74 rows of the main menu become 80.
        if (e.level == 1 && !firstTop)
            rows.push_back({1, nullptr, "", "", 0});
        if (e.level == 1)
            firstTop = false;
        if (e.name == nullptr) {
            rows.push_back(e);
            continue;
        }
        // The rows keep bare pointers to these names. A deque leaves its elements where they are
        // when it grows; a vector would move the strings and could leave earlier pointers
        // dangling. The caller owns the deque and must keep it as long as the rows.
        names.push_back(PopupName(e.name));
        Expected popup = e;
        popup.name = names.back().c_str();
        // The tests go by the main name, not the popup name just made. The conversion to
        // std::string makes this a comparison of characters, where two const char* would compare
        // addresses.
        if (std::string(e.name) == "StandardGroupSelection1")
            popup.caption = "&Standard - &Group Selection";
        if (std::string(e.name) == "EuropeanLatin1")
            popup.help = 0;
        rows.push_back(popup);
        // Comes after the push of the Edit row itself, so the order is Edit2, Edit3, separator,
        // Undo2.
        if (std::string(e.name) == "Edit1") {
            rows.push_back({2, "Edit3", "&Edit", "", 22});
            rows.push_back({2, nullptr, "", "", 0});
        }
    }
    return rows;
}

// Leaves out the checkable, checked and enabled fields, because Expected has no columns for them;
// CheckMarksAndEnabledStatesAtStart covers those.
void ExpectRows(const std::vector<Row>& actual, const std::vector<Expected>& expected)
{
    // Must stop here on a difference, as the loop below indexes both vectors with one counter and
    // would run past the end of a shorter actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(testing::Message()
                     << "row " << i << " " << (e.name != nullptr ? e.name : "(separator)"));
        EXPECT_EQ(actual[i].level, e.level);
        // A separator's null name is turned into the empty string that Walk stores, since
        // comparing a std::string with a null pointer is undefined.
        EXPECT_EQ(actual[i].name, e.name != nullptr ? e.name : "");
        EXPECT_EQ(actual[i].caption, e.caption);
        EXPECT_EQ(actual[i].shortcut, e.shortcut);
        EXPECT_EQ(actual[i].help, e.help);
    }
}

// The members are built in the order written and destroyed in reverse: the form goes before the
// context it was given, and that before the services. Moving a declaration would break this.
class MainMenuTest : public testing::Test
{
protected:
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};

    // A snapshot taken by walking the menus anew at each call, so later changes to the form do not
    // show in rows already returned.
    [[nodiscard]] std::vector<Row> MainRows() const
    {
        std::vector<Row> rows;
        Walk(form.menuBar()->actions(), 1, rows);
        return rows;
    }
    // The popup itself has no row; its entries start at level 1, like those of the menu bar.
    [[nodiscard]] std::vector<Row> PopupRows() const
    {
        std::vector<Row> rows;
        Walk(form.Menus().PopupMenu1()->actions(), 1, rows);
        return rows;
    }
    // Returns a reference into rows, so the vector must be a named one that outlives the result,
    // not a temporary. A missing name is reported as a failure and answered with a static default
    // row, which lets the test go on to its other cases.
    [[nodiscard]] const Row& Find(const std::vector<Row>& rows, const std::string& name) const
    {
        for (const Row& row : rows) {
            if (row.name == name)
                return row;
        }
        ADD_FAILURE() << "no item " << name;
        static const Row kNone;
        return kNone;
    }
};

TEST_F(MainMenuTest, MainMenuHasEveryItemWithItsCaptionShortcutAndHelpContext)
{
    ExpectRows(MainRows(), std::vector<Expected>(std::begin(kMainMenu), std::end(kMainMenu)));
}

TEST_F(MainMenuTest, PopupMenuRepeatsTheMainMenuWithItsDifferences)
{
    std::deque<std::string> names; // the expected rows point into these
    ExpectRows(PopupRows(), PopupExpectation(names));
}

// A row added to the table but bound to nothing would be an item that does nothing when chosen.
TEST_F(MainMenuTest, EveryCommandRowIsBoundToItsCommand)
{
    // Each unbound handle is a failure of its own, so one run lists them all. An empty result
    // passes.
    for (const forms::MenuHandle unbound : form.Menus().UnboundCommands())
        ADD_FAILURE() << "no command for handle " << static_cast<int>(unbound);
}

TEST_F(MainMenuTest, CheckMarksAndEnabledStatesAtStart)
{
    const std::vector<Row> main = MainRows();
    const std::vector<Row> popup = PopupRows();
    struct Case
    {
        // The popup item is found through PopupName, so a case names the main item alone. The
        // checked column is compared for the popup only where the popup item is checkable.
        const char* mainName;
        bool mainCheckable, popupCheckable, checked;
    };
    // Text and Keyboard show the translation mode in the main menu only.
    constexpr Case kCases[] = {
        {"Text1", true, false, false},
        {"Keyboard1", true, false, false},
        {"KeyboardCopy1", true, true, false},
        {"StandardGroupSelection1", true, true, true},
        {"StandardCustomSelection1", true, true, false},
        {"BarredCharactersUppercase1", true, true, false},
        {"KochLesson1", true, true, false},
        {"Scrollbars1", true, true, false},
        {"WordWrap1", true, true, true},
        {"MainMenuoff1", true, true, false},
        {"New1", false, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mainName);
        const Row& m = Find(main, c.mainName);
        const Row& p = Find(popup, PopupName(c.mainName));
        EXPECT_EQ(m.checkable, c.mainCheckable);
        EXPECT_EQ(p.checkable, c.popupCheckable);
        EXPECT_EQ(m.checked, c.checked);
        if (c.popupCheckable) {
            EXPECT_EQ(p.checked, c.checked);
        }
    }
    for (const char* disabled : {"Undo1", "EuropeanLatin1", "Esperanto1"}) {
        SCOPED_TRACE(disabled);
        EXPECT_FALSE(Find(main, disabled).enabled);
        EXPECT_FALSE(Find(popup, PopupName(disabled)).enabled);
    }
    // Separators are skipped by their empty names. Apart from the three items disabled above, the
    // whole main menu has to be enabled, so a further disabled item needs an entry in both lists.
    for (const Row& row : main) {
        if (!row.name.empty() && row.name != "Undo1" && row.name != "EuropeanLatin1" &&
            row.name != "Esperanto1") {
            EXPECT_TRUE(row.enabled) << row.name;
        }
    }
}

// Goes there and back: New1 must lead to New2, and New2 to the very same New1 action, compared by
// pointer. Every named row of the table takes part, submenu owners included.
TEST_F(MainMenuTest, TwinsAreThePopupCopiesOfTheMainItems)
{
    for (const Expected& e : kMainMenu) {
        if (e.name == nullptr)
            continue;
        SCOPED_TRACE(e.name);
        const QAction* twin = form.Menus().Twin(form.Menus().MenuItem(e.name));
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->objectName().toStdString(), PopupName(e.name));
        EXPECT_EQ(form.Menus().Twin(twin), form.Menus().MenuItem(e.name));
    }
    // Edit3 exists in the popup alone, so it has no twin, and the lookup must say so with a null
    // pointer.
    EXPECT_EQ(form.Menus().Twin(form.Menus().MenuItem("Edit3")), nullptr);
}

} // namespace
