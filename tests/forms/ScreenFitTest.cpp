// Every window opens wholly on the screen that holds the main window, and no larger than it.

#include "platform/qt/ScreenFit.h"
#include "forms/Abtunit.h"
#include "forms/Attrunit.h"
#include "forms/Barchr.h"
#include "forms/Custom.h"
#include "forms/GenUnit.h"
#include "forms/KochForm.h"
#include "forms/OptionsDialogs.h"
#include "forms/PracticeTextForm.h"
#include "forms/PracticeWindows.h"
#include "forms/SendingForm.h"
#include "forms/SourceWindows.h"
#include "forms/SprintForm.h"
#include "forms/VNTLMain.h"
#include "platform/qt/QtHelp.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/FakeServices.h"
#include "support/QtPrinting.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

/// The window's frame lies on the screen's available area. In a direction in which the window's minimum
/// size is larger than the area (a dialog on a small screen at 200 %), it starts at the area's edge.
testing::AssertionResult OnTheScreen(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect area = Available();
    const QSize minimum = window.minimumSize() + (frame.size() - window.size());
    auto fits = [](int start, int length, int areaStart, int areaLength, int minimumLength) {
        if (minimumLength > areaLength)
            return start == areaStart;
        return start >= areaStart && start + length <= areaStart + areaLength;
    };
    if (fits(frame.left(), frame.width(), area.left(), area.width(), minimum.width()) &&
        fits(frame.top(), frame.height(), area.top(), area.height(), minimum.height()))
        return testing::AssertionSuccess();
    std::ostringstream where;
    PrintTo(frame, &where);
    where << " on ";
    PrintTo(area, &where);
    return testing::AssertionFailure() << window.objectName().toStdString() << " lies at " << where.str();
}

/// The main window moved so far right and down that whatever is centred on it sticks out.
struct MainWindowAtTheEdge
{
    MainWindowAtTheEdge()
    {
        form.show();
        QApplication::processEvents();
        form.move(Available().bottomRight() - QPoint(200, 150));
        QApplication::processEvents();
    }
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};
};

TEST(ScreenFit, FitRectMovesAndShrinksIntoTheArea)
{
    const QRect area(0, 0, 800, 600);
    struct Case
    {
        const char* name;
        QRect frame, fitted;
    };
    const Case kCases[] = {
        {"inside stays", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"below the bottom edge moves up", {100, 500, 300, 200}, {100, 400, 300, 200}},
        {"right of the edge moves left", {700, 10, 300, 200}, {500, 10, 300, 200}},
        {"above and left move in", {-50, -30, 300, 200}, {0, 0, 300, 200}},
        {"taller than the area shrinks to it", {100, 50, 300, 900}, {100, 0, 300, 600}},
        {"wider and taller", {-10, -10, 1000, 700}, {0, 0, 800, 600}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::FitRect(c.frame, area), c.fitted);
    }
    EXPECT_EQ(platform::FitRect({900, 10, 50, 50}, QRect(800, 0, 800, 600)), QRect(900, 10, 50, 50))
        << "a second screen's area";
}

TEST(ScreenFit, TheHelpWindowOpensOnTheScreenNoTallerThanIt)
{
    platform::QtHelp help;
    help.ShowTopic(1);
    QApplication::processEvents();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(OnTheScreen(*help.Window()));
    // Moved off the screen by the user, it comes back onto it the next time help is asked for.
    help.Window()->close();
    help.Window()->move(Available().bottomRight());
    help.ShowTopic(7);
    QApplication::processEvents();
    EXPECT_TRUE(OnTheScreen(*help.Window()));
}

TEST(ScreenFit, WindowsOfAMainWindowAtTheScreensEdgeOpenOnTheScreen)
{
    MainWindowAtTheEdge main;
    platform::QtHelp help;
    platform::QtMessageBoxes boxes(help);
    // Whether the modal window that open shows lies on the screen; it is closed at once.
    auto modalOnTheScreen = [](const std::function<void()>& open) {
        testing::AssertionResult onScreen = testing::AssertionFailure() << "no modal window";
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                onScreen = OnTheScreen(*modal);
                modal->close();
            }
        });
        open();
        return onScreen;
    };
    EXPECT_TRUE(modalOnTheScreen([&] {
        (void)boxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
                         std::string(40, 'x') + "\r\n" + "a message of some lines\r\n\r\nand more");
    }));
    EXPECT_TRUE(modalOnTheScreen([&] { main.form.About1Click(); }));

    // The dialogs that stay open beside the main window.
    main.form.Dialogs().Codeattributes1Click();
    main.form.Dialogs().StandardGroupSelection1Click();
    main.form.Dialogs().StandardCustomSelection1Click();
    main.form.Dialogs().BarredCharactersUppercase1Click();
    main.form.Sources().PracticeText1Click();
    main.form.Sources().CallsignSprint1Click();
    main.form.Practice().KochLesson1Click();
    main.form.SendingExercise1Click();
    QApplication::processEvents();
    for (const QWidget* dialog : std::initializer_list<const QWidget*>{
             main.form.Dialogs().CodeAttrForm(), main.form.Dialogs().CodeGenForm(),
             main.form.Dialogs().CustomSelectForm(), main.form.Dialogs().BarChrFrm(),
             main.form.Sources().PracticeTextForm(), main.form.Sources().SprintForm(),
             main.form.Practice().KochForm(), main.form.SendingForm()}) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible()) << dialog->objectName().toStdString();
        EXPECT_TRUE(OnTheScreen(*dialog));
    }
}

TEST(ScreenFit, TheMainWindowShowsOnTheScreen)
{
    MainWindowAtTheEdge main;
    main.form.hide();
    main.form.show();
    QApplication::processEvents();
    EXPECT_TRUE(OnTheScreen(main.form));
}

} // namespace
