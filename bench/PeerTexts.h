#pragma once

#include <QString>

// The texts of the peers' translation harness: Slovene sources with Central European
// characters and their Croatian translations, numbered.
inline QString PeerSource(int i) {
    return QStringLiteral("Poišči poštno številko št. %1").arg(i);
}
inline QString PeerTranslation(int i) {
    return QStringLiteral("Pronađi poštanski broj br. %1").arg(i);
}
