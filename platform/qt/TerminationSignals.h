#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace platform {

/// Turns the signals whose default action ends the program (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM,
/// SIGUSR1, SIGUSR2) into a call on the event loop's thread, by the self-pipe pattern: the
/// signal handler only writes the signal's number into a pipe, and a socket notifier on the other end
/// calls onSignal from the event loop, where anything may be done. onSignal is called once, for the
/// first signal; the handlers that were there before then come back, so that a second signal ends the
/// program at once. A signal that was ignored when the program started stays ignored. Only one instance
/// lives at a time.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    /// The first signal caught, or 0 while none has been.
    [[nodiscard]] int Caught() const { return m_caught; }

private:
    void ReadPipe();
    static void RestoreHandlers();

    std::function<void(int)> m_onSignal;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    int m_caught = 0;
};

/// Ends the process through signal with its default action, as if it had never been caught, so that the
/// parent (a shell, a script) sees how the program ended. Meant for the very end of main, once everything
/// has been cleaned up.
[[noreturn]] void EndBySignal(int signal);

} // namespace platform
