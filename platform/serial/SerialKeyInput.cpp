#include "platform/serial/SerialKeyInput.h"

#include <chrono>

namespace platform {

SerialKeyInput::SerialKeyInput(std::unique_ptr<ModemLines> lines, SerialKeyLines choice, const Clock& clock,
                               ContactSink sink, std::function<void(const std::string&)> lost)
    : m_lines(std::move(lines)), m_watcher(choice), m_clock(clock), m_sink(std::move(sink)),
      m_lost(std::move(lost)), m_thread([this] { Watch(); })
{}

SerialKeyInput::~SerialKeyInput()
{
    m_stop.store(true, std::memory_order_release);
    m_thread.join();
}

void SerialKeyInput::Watch()
{
    while (!m_stop.load(std::memory_order_acquire)) {
        const std::optional<int> reading = m_lines->Read();
        if (!reading) {
            m_lost("The serial port can no longer be read: it may have been unplugged.");
            return;
        }
        for (const ContactChange& change : m_watcher.Update(*reading, m_clock.NowSeconds()))
            m_sink(change);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace platform
