/*
 * Finds the folder for the program's files. A folder set by the host goes before the environment
 * variable, and that before the executable's folder or the user's data folder.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// A static inside a function is built on first use, so static initialisers elsewhere may call this
// too.
QString& chosenFolder() {
    static QString folder;
    return folder;
}

QString executableFolder() {
    // applicationDirPath needs an application object; without one the link in /proc gives the
    // path.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Trying is the only sure test: permissions say nothing of read-only mounts or of root.
bool canCreateFilesIn(const QString& folder) {
    // The probe file is deleted again when the object goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.sorvi-XXXXXX"));
    return probe.open();
}

} // namespace

QString ProgramFolder() {
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    const QString fromEnvironment = qEnvironmentVariable("SORVI_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    // Decided once per process: the executable does not move.
    static const QString folder = ProgramFolderFor(executableFolder());
    return folder;
}

QString ProgramFolderFor(const QString& executableFolder) {
    if (canCreateFilesIn(executableFolder))
        return executableFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/sorvi");
    QDir().mkpath(data);
    return data;
}

void SetProgramFolder(const QString& folder) {
    // A relative path is fixed here, so a later change of the working directory does not move it.
    chosenFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}
