#include "forms/FormResources.h"

#include "help/HelpResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void RegisterFormResources()
{
    Q_INIT_RESOURCE(forms);
}

namespace forms {

void InitFormResources()
{
    // A static library's resources are registered by hand: nothing else would pull them into the program.
    static const bool registered = [] {
        RegisterFormResources();
        help::InitHelpResources();
        return true;
    }();
    (void)registered;
}

} // namespace forms
