#include "platform/qt/TerminationSignals.h"

#include <QSocketNotifier>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Each ends the program cleanly, so that no parked text is left behind. SIGXFSZ is not among them (it is
// ignored, so that a write says why it failed), nor SIGPIPE, which is no request to end.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};

// Written only while no handler is installed; the handler reads it.
volatile std::sig_atomic_t g_writeEnd = -1;
struct sigaction g_oldActions[std::size(kSignals)];
bool g_installed[std::size(kSignals)] = {};

// Async-signal-safe: one write(), errno kept for the code it interrupted.
extern "C" void OnTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe means a signal is already waiting to be read; this one may be dropped.
    if (::write(g_writeEnd, &number, 1) < 0) {
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : m_onSignal(std::move(onSignal))
{
    assert(g_writeEnd == -1 && "one TerminationSignals at a time");
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return; // the default actions stay: the program still ends, only less tidily
    }
    g_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_oldActions[i]);
        // A signal the program was started to ignore (SIGHUP under nohup) stays ignored.
        if (g_oldActions[i].sa_handler == SIG_IGN)
            continue;
        g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[1] == -1)
        return;
    RestoreHandlers();
    g_writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::ReadPipe()
{
    unsigned char number = 0;
    int first = 0;
    while (::read(m_pipe[0], &number, 1) == 1) {
        if (first == 0)
            first = number;
    }
    if (first == 0 || m_caught != 0)
        return;
    m_caught = first;
    // The program is ending: a second signal, from a user who will not wait, ends it at once.
    RestoreHandlers();
    if (m_onSignal)
        m_onSignal(first);
}

void TerminationSignals::RestoreHandlers()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (g_installed[i])
            ::sigaction(kSignals[i], &g_oldActions[i], nullptr);
        g_installed[i] = false;
    }
}

void EndBySignal(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    // Not reached for the termination signals, whose default action ends the process.
    std::_Exit(128 + signal);
}

} // namespace platform
