#include "WindowsFonts.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace {

// Registers the faces that stand in for Windows faces, once, before a font asks for one.
void RegisterSubstitutes() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Narrowest first: Qt takes the first installed one.
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans Narrow"),
                                    QStringLiteral("Nimbus Sans Narrow"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Nimbus Sans")});
    });
}

} // namespace

QFont WindowsFont(const QString& family) {
    RegisterSubstitutes();
    return QFont(family);
}
