#pragma once

#include "platform/core/Clock.h"
#include "platform/core/KeyContacts.h"
#include "platform/serial/ModemLines.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

/// Watches a port's status lines on a thread of its own and reports each contact change with the instant
/// it was seen. The lines are read every millisecond: a pseudo-terminal or a USB adapter that does not
/// report changes still works, and the watch ends within a millisecond of the destructor.
class SerialKeyInput
{
public:
    /// sink and lost are called on the watching thread; lost once, with the message for the user, when
    /// the port can no longer be read (the watch ends then).
    SerialKeyInput(std::unique_ptr<ModemLines> lines, SerialKeyLines choice, const Clock& clock,
                   ContactSink sink, std::function<void(const std::string&)> lost);
    ~SerialKeyInput();
    SerialKeyInput(const SerialKeyInput&) = delete;
    SerialKeyInput& operator=(const SerialKeyInput&) = delete;

private:
    void Watch();

    std::unique_ptr<ModemLines> m_lines;
    ModemLineWatcher m_watcher;
    const Clock& m_clock;
    ContactSink m_sink;
    std::function<void(const std::string&)> m_lost;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace platform
