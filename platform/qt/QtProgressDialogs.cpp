#include "platform/qt/QtProgressDialogs.h"

#include "codepage/Cp1252.h"
#include "platform/qt/ScreenFit.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace platform {

namespace {

constexpr int kSteps = 1000;
/// How often the window's thread looks at the work: the dialog's bar, and whether it has returned.
constexpr std::chrono::milliseconds kPollInterval{15};

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(codepage::Cp1252ToUtf8(text));
}

/// The work's thread writes, the window's thread reads: atomics only, so that nothing here depends on
/// Qt's own locking to be race-free.
class SharedProgress final : public WorkProgress
{
public:
    void Report(double fraction) override { m_fraction.store(fraction, std::memory_order_relaxed); }
    [[nodiscard]] bool StopAsked() const override { return m_stop.load(std::memory_order_acquire); }

    void AskToStop() { m_stop.store(true, std::memory_order_release); }
    [[nodiscard]] double Fraction() const { return m_fraction.load(std::memory_order_relaxed); }
    void Finish() { m_done.store(true, std::memory_order_release); }
    [[nodiscard]] bool Done() const { return m_done.load(std::memory_order_acquire); }

private:
    std::atomic<double> m_fraction{0.0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
};

} // namespace

void QtProgressDialogs::Run(const std::string& title, const std::string& label,
                            const std::function<void(WorkProgress&)>& work)
{
    QProgressDialog dialog(FromCp1252(label), QStringLiteral("Cancel"), 0, kSteps);
    dialog.setWindowTitle(FromCp1252(title));
    FitOnShow(dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);

    SharedProgress progress;
    // Cancel, Escape and the close box all say canceled.
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress] { progress.AskToStop(); });

    QEventLoop loop;
    bool showTimeCame = false;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, [&] {
        showTimeCame = true;
        loop.quit();
    });
    QTimer poll;
    poll.setInterval(kPollInterval);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (progress.Done()) {
            loop.quit();
            return;
        }
        if (!dialog.isVisible())
            return;
        const double fraction = progress.Fraction();
        if (fraction < 0.0)
            dialog.setMaximum(0); // a busy bar
        else
            dialog.setValue(static_cast<int>(fraction * kSteps));
    });

    std::thread worker([&work, &progress] {
        work(progress);
        progress.Finish();
    });
    showTimer.start(kShowAfter);
    poll.start();
    // A loop that returns on neither timer was told to exit: the program is ending (a termination
    // signal, the last window closed), and so is the work. Once the program is ending, every later
    // loop returns at once.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (showTimeCame && !progress.Done()) {
        dialog.show();
        loop.exec();
    }
    // Work that was not done has been cancelled or is to be: it stops at its next look, within a
    // character's rendering.
    if (!progress.Done())
        progress.AskToStop();
    worker.join();
}

} // namespace platform
