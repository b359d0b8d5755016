// The progress dialog over work on a thread of its own: the window goes on while the work runs, the
// dialog shows how far it is, and its Cancel stops it.

#include "platform/qt/QtProgressDialogs.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

/// Waits on the work's thread until done says so; false when that took absurdly long (a test that
/// would otherwise hang).
template <typename Done> bool AwaitOnWorkThread(Done done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(QtProgressDialogs, TheWorkRunsOffTheWindowsThreadWhileTheWindowGoesOn)
{
    // The work returns only once the window's thread has handled a timer: Run must not hold that thread.
    std::atomic<bool> windowWentOn{false};
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { windowWentOn.store(true); });
    tick.start(5);
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id workThread = windowThread;
    bool sawWindow = false;
    QtProgressDialogs dialogs;
    dialogs.Run("Work", "Working...", [&](WorkProgress& progress) {
        workThread = std::this_thread::get_id();
        progress.Report(0.5);
        sawWindow = AwaitOnWorkThread([&] { return windowWentOn.load(); });
    });
    EXPECT_NE(workThread, windowThread);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog stays";
}

TEST(QtProgressDialogs, TheDialogShowsHowFarTheWorkIsAndItsCancelStopsIt)
{
    int shownValue = -1;
    bool wasVisible = false;
    // Once the dialog shows (after a moment), the user reads its bar and presses Cancel.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->findChild<QProgressBar*>()->value() <= 0)
            return;
        wasVisible = dialog->isVisible();
        shownValue = dialog->value();
        user.stop();
        dialog->findChild<QPushButton*>()->click();
    });
    user.start(10);
    bool stopped = false;
    QtProgressDialogs dialogs;
    dialogs.Run("Work", "Working...", [&](WorkProgress& progress) {
        progress.Report(0.25);
        stopped = AwaitOnWorkThread([&] { return progress.StopAsked(); });
    });
    EXPECT_TRUE(stopped) << "Cancel did not reach the work";
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(shownValue, 250) << "a quarter of the bar";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace platform
