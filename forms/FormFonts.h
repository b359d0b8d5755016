#pragma once

#include <QFont>
#include <QString>

namespace forms {

/// Points for a font given as a character height in pixels at 96 dots per inch.
[[nodiscard]] constexpr double PointsForCharacterHeight(int pixels)
{
    return pixels * 72.0 / 96.0;
}

/// The font family a window asks for, or the desktop's font of the same kind when it is not installed:
/// "Courier" and "Courier New" become the desktop's fixed-pitch font.
[[nodiscard]] QFont FontOrSubstitute(const QString& family, double pointSize);

/// The desktop's user interface font, bold when asked, at least at pointSize.
[[nodiscard]] QFont InterfaceFont(double pointSize, bool bold);

/// The serif display font of the product name ("Times New Roman" or the desktop's serif).
[[nodiscard]] QFont ProductNameFont(int characterHeight);

} // namespace forms
