#pragma once

#include "models/MenuTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace forms {

/// The main window's two menus, the menu bar MainMenu1 and the popup PopupMenu1, built from the rows of
/// MainWindowMenuTable(). Each object the main window owns binds the rows of its own commands here, so a
/// new window is one more owner of a few rows. F1 in either menu shows the highlighted item's topic.
class MainMenus final : public QObject
{
    Q_OBJECT

public:
    /// Builds both menus on window (the bar is its menu bar); showTopic shows a help topic.
    MainMenus(QMainWindow& window, std::function<void(int)> showTopic);

    /// Runs command when either menu's item of the row is chosen. A row is bound once.
    void Bind(MenuHandle handle, std::function<void()> command);
    /// Runs opened when the submenu of the row opens: the main menu's, and the popup's too if popupToo.
    void BindOpening(MenuHandle handle, bool popupToo, std::function<void()> opened);
    /// The rows with a command handle (not a submenu) that nothing has bound: commands no menu runs.
    [[nodiscard]] std::vector<MenuHandle> UnboundCommands() const;

    /// The main menu's item of a row (main = true) or the popup menu's; nullptr where that menu has none.
    [[nodiscard]] QAction* Item(MenuHandle handle, bool main = true) const;
    /// The menu item of that name (either menu), or nullptr.
    [[nodiscard]] QAction* MenuItem(std::string_view name) const;
    /// The other menu's copy of an item, or nullptr for items that only one menu has.
    [[nodiscard]] QAction* Twin(const QAction* item) const;
    /// The help context of an item (0 for none).
    [[nodiscard]] static int HelpContextOf(const QAction* item);
    static void SetHelpContext(QAction& item, int context);
    /// The top-level items File, Translate, Edit, Options and Help of the main menu (main = true) or of the
    /// popup menu.
    [[nodiscard]] QList<QAction*> TopLevelItems(bool main) const;
    [[nodiscard]] QMenu* PopupMenu1() const { return m_popupMenu1; }
    void ShowPopupMenu(const QPoint& globalPosition);

    /// Sets the check mark of a row's items in both menus.
    void SetMarks(MenuHandle handle, bool checked);
    void SetEnabledBoth(MenuHandle handle, bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    /// F1 in a menu: the highlighted item's topic (or its menu's when it has none).
    void MenuHelp(QMenu* menu);

    QMainWindow& m_window;
    std::function<void(int)> m_showTopic;
    QMenu* m_popupMenu1 = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<const QAction*, QAction*> m_twins;
    /// The items of each handle's row: [0] in the main menu, [1] in the popup menu.
    std::unordered_map<MenuHandle, std::array<QAction*, 2>> m_handleItems;
    std::unordered_map<MenuHandle, bool> m_bound;
    /// File, Translate, Edit, Options and Help: [0] of the main menu, [1] of the popup menu.
    std::array<QList<QAction*>, 2> m_topLevelItems;
};

} // namespace forms
