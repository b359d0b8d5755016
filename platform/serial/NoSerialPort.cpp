#include "platform/serial/ModemLines.h"

namespace platform {

SerialOpenResult OpenSerialKeyPort(const std::string&)
{
    return {nullptr, "This build of Vantrel has no serial port input."};
}

} // namespace platform
