/*
 * Builds the menu bar and the popup menu side by side from one table, so that a row yields an item
 * in either menu or both, and keeps lookups from a row's handle or name to its items. Construction
 * does the building; command owners then bind handles to functions, and the setters change a row's
 * items in both menus together. Help contexts are stored on the items themselves, where the F1
 * handling reads them back.
 */
#include "forms/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cassert>

namespace forms {
namespace {

constexpr const char* kHelpContextProperty = "helpContext";
constexpr int kMainWindowTopic = 7;

} // namespace

MainMenus::MainMenus(QMainWindow& window, std::function<void(int)> showTopic)
    : m_window(window), m_showTopic(std::move(showTopic))
{
    Build();
}

// A submenu row must be directly followed by its deeper rows. A row goes under the latest submenu
// one level up, so it must not appear in a menu that lacks its parent row: it would land in an
// earlier submenu or meet a null pointer. Level 1 rows of the menu bar have no parentMenu and
// therefore have to be submenus.
void MainMenus::Build()
{
    QMenuBar* bar = m_window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->installEventFilter(this);
    m_popupMenu1 = new QMenu(&m_window);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu1->installEventFilter(this);

    const std::span<const MenuEntry> table = MainWindowMenuTable();
    // The menu that takes the next entry of each level, for the main menu [0] and the popup menu [1].
    QMenu* menus[2][4] = {};
    for (std::size_t row = 0; row < table.size(); ++row) {
        const MenuEntry& entry = table[row];
        // Deeper rows after it are what make a row a submenu: a level 1 row followed by level 2
        // opens a menu, while a level 2 row followed by level 2 or 1 is a plain item, as is the
        // last row.
        const bool submenu = !entry.separator && row + 1 < table.size() && table[row + 1].level > entry.level;
        QAction* made[2] = {};
        for (int side = 0; side < 2; ++side) {
            const bool main = side == 0;
            if (entry.side == (main ? MenuSide::PopupOnly : MenuSide::MainOnly))
                continue;
            QMenu* parentMenu =
                entry.level == 1 ? (main ? nullptr : m_popupMenu1) : menus[side][entry.level - 1];
            if (entry.separator) {
                parentMenu->addSeparator();
                continue;
            }
            const QString caption = QString::fromUtf8(main ? entry.caption : entry.PopupCaption());
            const QString name = QString::fromUtf8(main ? entry.mainName : entry.popupName);
            QAction* item = nullptr;
            if (submenu) {
                // The parent set here is also the path MenuHelp climbs: a nested menu leads to its
                // enclosing menu, a menu of the bar to the bar, where the climb ends.
                auto* menu =
                    new QMenu(caption, main && entry.level == 1 ? static_cast<QWidget*>(bar) : parentMenu);
                menu->setObjectName(name + QStringLiteral("Menu"));
                menu->installEventFilter(this);
                item = main && entry.level == 1 ? bar->addMenu(menu) : parentMenu->addMenu(menu);
                menus[side][entry.level] = menu;
            } else {
                item = parentMenu->addAction(caption);
            }
            item->setObjectName(name);
            SetHelpContext(*item, main ? entry.helpContext : entry.PopupHelpContext());
            if (*entry.shortcut != '\0') {
                item->setShortcut(
                    QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
                // Shortcuts keep working while Main Menu Off hides the menu bar.
                if (main)
                    m_window.addAction(item);
            }
            const CheckMark check = main ? entry.mainCheck : entry.popupCheck;
            item->setCheckable(check != CheckMark::None);
            item->setChecked(check == CheckMark::On);
            item->setEnabled(entry.enabledAtStart && !entry.alwaysDisabled);
            // Both menus share this one hash, so a name has to be unique across mainName and
            // popupName; a repeated one would replace the earlier item.
            m_items.insert(name, item);
            if (entry.level == 1)
                m_topLevelItems[side].append(item);
            made[side] = item;
        }
        if (made[0] != nullptr && made[1] != nullptr) {
            m_twins.insert(made[0], made[1]);
            m_twins.insert(made[1], made[0]);
        }
        if (entry.handle != MenuHandle::None) {
            [[maybe_unused]] const bool added =
                m_handleItems.emplace(entry.handle, std::array{made[0], made[1]}).second;
            assert(added && "each handle names one row of the menu table");
            // Only command rows enter m_bound, so Bind does not accept a submenu's handle and
            // UnboundCommands does not report it.
            if (!submenu)
                m_bound.emplace(entry.handle, false);
        }
    }
}

// Each item of the row gets its own connection to command. With this as the context object, the
// connections end when this object is destroyed.
void MainMenus::Bind(MenuHandle handle, std::function<void()> command)
{
    const auto bound = m_bound.find(handle);
    assert(bound != m_bound.end() && "a command row of the menu table");
    assert(!bound->second && "a row is bound once");
    bound->second = true;
    for (QAction* item : m_handleItems.at(handle)) {
        if (item != nullptr)
            connect(item, &QAction::triggered, this, command);
    }
}

void MainMenus::BindOpening(MenuHandle handle, bool popupToo, std::function<void()> opened)
{
    for (const bool main : {true, false}) {
        if (!main && !popupToo)
            continue;
        QAction* item = Item(handle, main);
        assert(item != nullptr && item->menu() != nullptr && "a submenu row");
        connect(item->menu(), &QMenu::aboutToShow, this, opened);
    }
}

std::vector<MenuHandle> MainMenus::UnboundCommands() const
{
    std::vector<MenuHandle> unbound;
    for (const auto& [handle, bound] : m_bound) {
        if (!bound)
            unbound.push_back(handle);
    }
    return unbound;
}

QAction* MainMenus::Item(MenuHandle handle, bool main) const
{
    const auto found = m_handleItems.find(handle);
    assert(found != m_handleItems.end() && "a handle of the menu table");
    return found->second[main ? 0 : 1];
}

QAction* MainMenus::MenuItem(std::string_view name) const
{
    return m_items.value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), nullptr);
}

QAction* MainMenus::Twin(const QAction* item) const
{
    return m_twins.value(item, nullptr);
}

// A null item, as when nothing is highlighted, and an item without the property both give 0, since
// an invalid QVariant converts to 0.
int MainMenus::HelpContextOf(const QAction* item)
{
    return item == nullptr ? 0 : item->property(kHelpContextProperty).toInt();
}

void MainMenus::SetHelpContext(QAction& item, int context)
{
    item.setProperty(kHelpContextProperty, context);
}

QList<QAction*> MainMenus::TopLevelItems(bool main) const
{
    return m_topLevelItems[main ? 0 : 1];
}

void MainMenus::ShowPopupMenu(const QPoint& globalPosition)
{
    m_popupMenu1->popup(globalPosition);
}

// setChecked emits toggled but not triggered, so a mark set here does not run the command bound to
// the row.
void MainMenus::SetMarks(MenuHandle handle, bool checked)
{
    for (const bool main : {true, false}) {
        if (QAction* item = Item(handle, main))
            item->setChecked(checked);
    }
}

void MainMenus::SetEnabledBoth(MenuHandle handle, bool enabled)
{
    for (const bool main : {true, false}) {
        if (QAction* item = Item(handle, main))
            item->setEnabled(enabled);
    }
}

// The topic is looked up first, because closing the menus loses the highlighted item. If the item
// has context 0 and the item that opens its menu has 12, the loop's first turn reads 12 and stops;
// with 0 all the way up, the main window's topic 7 is shown.
void MainMenus::MenuHelp(QMenu* menu)
{
    QAction* item = menu->activeAction();
    int context = HelpContextOf(item);
    // An item without a topic of its own is explained by its menu's topic.
    for (QMenu* owner = menu; context == 0 && owner != nullptr;
         owner = qobject_cast<QMenu*>(owner->parentWidget())) {
        context = HelpContextOf(owner->menuAction());
    }
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Shown once the menus have closed, so that the help window is not covered by them.
    QTimer::singleShot(0, this, [this, context] { m_showTopic(context == 0 ? kMainWindowTopic : context); });
}

// Build installs this filter on the bar and on each menu, as an open menu receives the keys
// itself. Returning true keeps a handled F1 from going any further.
bool MainMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            MenuHelp(menu);
            return true;
        }
        if (watched == m_window.menuBar()) {
            m_showTopic(HelpContextOf(m_window.menuBar()->activeAction()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms
