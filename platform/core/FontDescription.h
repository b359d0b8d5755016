#pragma once

#include <string>

namespace platform {

/// A text control's font as the printer and the practice text generator need it.
struct FontDescription
{
    std::string name = "Courier"; ///< family name, code page 1252; "Terminal" matters to the paragraph mark
    double pointSize = 12.0;      ///< 16 pixels at 96 dots per inch
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

} // namespace platform
