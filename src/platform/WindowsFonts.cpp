/*
 * Builds a font for a requested face; only MS Sans Serif, matched without regard to case, gets a
 * list of substitute families.
 */
#include "WindowsFonts.h"

#include <QString>
#include <QStringList>

QFont WindowsFont(const QString& family, FaceWidth width) {
    QFont font(family);
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) != 0)
        return font;
    // The requested face stays first, so an installed copy wins over the substitutes.
    QStringList families{family};
    if (width == FaceWidth::Narrow)
        families << QStringLiteral("Liberation Sans Narrow")
                 << QStringLiteral("Nimbus Sans Narrow");
    families << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo")
             << QStringLiteral("Nimbus Sans");
    font.setFamilies(families);
    return font;
}
