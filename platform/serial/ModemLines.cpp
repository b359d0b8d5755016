#include "platform/serial/ModemLines.h"

#include <initializer_list>
#include <utility>

namespace platform {

namespace {

int BitOf(ModemLine line)
{
    switch (line) {
    case ModemLine::None:
        return 0;
    case ModemLine::Cts:
        return kCtsBit;
    case ModemLine::Dsr:
        return kDsrBit;
    case ModemLine::Dcd:
        return kDcdBit;
    }
    return 0;
}

} // namespace

std::vector<ContactChange> ModemLineWatcher::Update(int lineBits, double atSeconds)
{
    std::vector<ContactChange> changes;
    for (const auto& [contact, line] :
         {std::pair{KeyContact::Left, m_lines.Left}, std::pair{KeyContact::Right, m_lines.Right}}) {
        const int bit = BitOf(line);
        if (bit != 0 && (lineBits & bit) != (m_last & bit))
            changes.push_back({contact, (lineBits & bit) != 0, atSeconds});
    }
    m_last = lineBits;
    return changes;
}

} // namespace platform
