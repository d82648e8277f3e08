/*
 * Runs LibreOffice without a window to convert or print a file. convert and print both go through
 * runOffice, which finds the executable, gives the call a profile directory of its own and waits
 * for the program through ExternalCommand, whose exceptions pass on to the caller.
 */
#include "OfficeConverter.h"

#include "AutomationError.h"
#include "AutomationSettings.h"
#include "ExternalCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// An absolute path must itself be executable; a bare name is searched for in PATH. An empty result
// means not found, which available and runOffice both test.
QString officeExecutable() {
    const QString program = AutomationSettings::officeProgram();
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

void runOffice(const QStringList& arguments, const QString& subject) {
    const QString executable = officeExecutable();
    if (executable.isEmpty())
        throw AutomationError(subject, QStringLiteral("LibreOffice (%1) is not installed")
                                           .arg(AutomationSettings::officeProgram()));
    // With a shared profile the call could be handed to an office already running. The directory
    // is deleted when this function returns, after runProgram has waited.
    QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/sorvi-lo-profile-XXXXXX"));
    if (!profile.isValid())
        throw AutomationError(
            subject,
            QStringLiteral("cannot create a LibreOffice profile: %1").arg(profile.errorString()));
    QStringList all{QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(profile.path()).toString(),
                    QStringLiteral("--headless")};
    all += arguments;
    ExternalCommand::runProgram(executable, all, subject);
}

} // namespace

bool OfficeConverter::available() {
    return !officeExecutable().isEmpty();
}

QString OfficeConverter::convert(const QString& file, const QString& format,
                                 const QString& outputDir) {
    runOffice({QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outputDir, file},
              file);
    // completeBaseName drops only the last suffix: "report.v2.odt" converted to pdf is expected as
    // "report.v2.pdf".
    const QString produced =
        QDir(outputDir).filePath(QFileInfo(file).completeBaseName() + u'.' + format);
    // A normal exit code alone does not prove that a file was written.
    if (!QFileInfo::exists(produced))
        throw AutomationError(file,
                              QStringLiteral("LibreOffice could not convert it to %1").arg(format));
    return produced;
}

void OfficeConverter::print(const QString& file) {
    runOffice({QStringLiteral("-p"), file}, file);
}
