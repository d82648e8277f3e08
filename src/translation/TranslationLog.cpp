/*
 * Defines the translation logging category and a warning that remembers, for the whole process,
 * the paths already reported.
 */
#include "TranslationLog.h"

#include <QSet>
#include <QString>

Q_LOGGING_CATEGORY(lcTranslation, "sorvi.translation", QtInfoMsg)

void WarnOncePerFile(const QString& path, const QString& message) {
    static QSet<QString> warned;
    if (warned.contains(path))
        return;
    warned.insert(path);
    qCWarning(lcTranslation).noquote() << message;
}
