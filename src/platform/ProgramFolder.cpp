#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& chosenFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder() {
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    const QString fromEnvironment = qEnvironmentVariable("SORVI_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void SetProgramFolder(const QString& folder) {
    chosenFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}
