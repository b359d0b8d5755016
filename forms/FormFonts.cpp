#include "forms/FormFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace forms {

QFont FontOrSubstitute(const QString& family, double pointSize)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    if (QFontDatabase::hasFamily(family))
        return font;
    const bool courier = family.compare(QStringLiteral("Courier"), Qt::CaseInsensitive) == 0 ||
                         family.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0;
    if (courier) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(pointSize);
        return fixed;
    }
    // Any other missing family keeps its name, so that a setting survives a machine without the font;
    // the font system draws it with its nearest match.
    return font;
}

QFont InterfaceFont(double pointSize, bool bold)
{
    QFont font = QApplication::font();
    font.setPointSizeF(std::max(pointSize, font.pointSizeF()));
    font.setBold(bold);
    return font;
}

QFont ProductNameFont(int characterHeight)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(PointsForCharacterHeight(characterHeight));
    font.setBold(true);
    return font;
}

} // namespace forms
