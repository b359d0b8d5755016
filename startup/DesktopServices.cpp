/*
 * Bundles the owned platform services into one forms::Services value, whose member order the list
 * follows.
 */
#include "startup/DesktopServices.h"

namespace startup {

forms::Services DesktopServices::Services()
{
    return {m_clock,  m_eventPump,         m_sound,       m_messageBoxes, m_help,           m_shell,
            m_beeper, m_appearanceDialogs, m_fileDialogs, m_printer,      m_progressDialogs};
}

} // namespace startup
