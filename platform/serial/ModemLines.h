#pragma once

#include "platform/core/KeyContacts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The status lines of a serial port that a key can close.
enum class ModemLine
{
    None,
    Cts,
    Dsr,
    Dcd,
};

/// Bits of a reading of the lines.
inline constexpr int kCtsBit = 1;
inline constexpr int kDsrBit = 2;
inline constexpr int kDcdBit = 4;

/// The line of each contact: a straight key needs only Left; None leaves a contact unused.
struct SerialKeyLines
{
    ModemLine Left = ModemLine::Cts;
    ModemLine Right = ModemLine::Dsr;
};

/// The status lines of an open port.
class ModemLines
{
public:
    virtual ~ModemLines() = default;
    /// The lines raised now (kCtsBit ...); none when the port can no longer be read (unplugged).
    [[nodiscard]] virtual std::optional<int> Read() = 0;
};

/// Turns readings of the lines into contact changes: a contact closes when its line rises.
class ModemLineWatcher
{
public:
    explicit ModemLineWatcher(SerialKeyLines lines) : m_lines(lines) {}
    /// The changes since the last reading (the first reading counts from all lines low).
    [[nodiscard]] std::vector<ContactChange> Update(int lineBits, double atSeconds);

private:
    SerialKeyLines m_lines;
    int m_last = 0;
};

/// An open port, or what went wrong, said for the user.
struct SerialOpenResult
{
    std::unique_ptr<ModemLines> Lines;
    std::string Problem;
};

/// Opens a serial port for its status lines, without blocking and without making it the program's
/// terminal; raises DTR and RTS, so that a key wired from one of them to CTS, DSR or DCD closes that
/// line. A path that is no serial port (a file, a pseudo-terminal) is refused with a message.
[[nodiscard]] SerialOpenResult OpenSerialKeyPort(const std::string& path);

} // namespace platform
