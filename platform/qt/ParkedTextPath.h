#pragma once

#include <string>

namespace platform {

/// The file in which this running program parks the code window's text during keyboard translation:
/// "VNTLW-<process id>.TMP" in the user's runtime folder (the temporary folder when the desktop has
/// none), so that programs running side by side never share it and no document folder gets it. In the
/// file system's encoding.
[[nodiscard]] std::string ParkedTextPath();

} // namespace platform
