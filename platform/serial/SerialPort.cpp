#include "platform/serial/ModemLines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

class PortLines final : public ModemLines
{
public:
    explicit PortLines(int descriptor) : m_descriptor(descriptor) {}
    ~PortLines() override { ::close(m_descriptor); }
    PortLines(const PortLines&) = delete;
    PortLines& operator=(const PortLines&) = delete;

    std::optional<int> Read() override
    {
        int status = 0;
        if (::ioctl(m_descriptor, TIOCMGET, &status) != 0)
            return std::nullopt;
        return ((status & TIOCM_CTS) ? kCtsBit : 0) | ((status & TIOCM_DSR) ? kDsrBit : 0) |
               ((status & TIOCM_CD) ? kDcdBit : 0);
    }

private:
    int m_descriptor;
};

} // namespace

SerialOpenResult OpenSerialKeyPort(const std::string& path)
{
    SerialOpenResult result;
    if (path.empty()) {
        result.Problem = "No serial port is chosen.";
        return result;
    }
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        result.Problem = "The serial port " + path + " cannot be opened: " + std::strerror(error) + ".";
        if (error == EACCES)
            result.Problem += " Serial ports usually belong to the group \"dialout\": add yourself to it.";
        return result;
    }
    int status = 0;
    if (!::isatty(descriptor) || ::ioctl(descriptor, TIOCMGET, &status) != 0) {
        ::close(descriptor);
        result.Problem = path + " is not a serial port with status lines (CTS, DSR, DCD).";
        return result;
    }
    // The key is wired from DTR or RTS to the line it closes: both are raised to feed it.
    const int raise = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(descriptor, TIOCMBIS, &raise);
    result.Lines = std::make_unique<PortLines>(descriptor);
    return result;
}

} // namespace platform
