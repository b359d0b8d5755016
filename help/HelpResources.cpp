#include "help/HelpResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void RegisterHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace help {

void InitHelpResources()
{
    // A static library's resources are registered by hand: nothing else would pull them into the program.
    static const bool registered = [] {
        RegisterHelpResources();
        return true;
    }();
    (void)registered;
}

} // namespace help
