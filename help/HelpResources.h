#pragma once

namespace help {

/// Registers the help pages (":/help/<context number>.html"). Safe to call more than once.
void InitHelpResources();

} // namespace help
