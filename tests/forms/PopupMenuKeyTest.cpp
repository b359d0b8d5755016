// Shift+F10 in the main window opens its popup menu as the Menu key does, wherever the focus is.

#include "forms/MainMenus.h"
#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <gtest/gtest.h>

namespace {

TEST(PopupMenuKey, ShiftF10OpensTheMainWindowsPopupMenuFromTheCodeWindowAndTheButtons)
{
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
    form.show();
    QApplication::setActiveWindow(&form);
    QShortcut* popupKey = nullptr;
    for (QShortcut* shortcut : form.findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (shortcut->key() == QKeySequence(Qt::SHIFT | Qt::Key_F10))
            popupKey = shortcut;
    ASSERT_NE(popupKey, nullptr);
    // The code window shows once it holds a text.
    form.Menus().MenuItem("New1")->trigger();
    for (QWidget* focus :
         {static_cast<QWidget*>(form.Memo1()),
          static_cast<QWidget*>(form.findChild<QPushButton*>(QStringLiteral("HelpBitBtn")))}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        ASSERT_EQ(form.focusWidget(), focus);
        emit popupKey->activated();
        EXPECT_TRUE(form.Menus().PopupMenu1()->isVisible());
        form.Menus().PopupMenu1()->close();
    }
}

} // namespace
