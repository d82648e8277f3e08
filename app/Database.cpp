/*
 * Chooses a database URL, where an empty option or variable counts as not given, and opens a
 * logged-on session for it.
 */
#include "Database.h"

#include "OracleSession.h"

#include <QDir>
#include <QStandardPaths>

QString DataFolder() {
    // This path contains the application's name, so that must be set before the first call.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QString DatabaseUrlFor(const QString& option) {
    if (!option.isEmpty())
        return option;
    const QString fromEnvironment = qEnvironmentVariable("SORVI_DB");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral("sqlite:") + QDir(DataFolder()).filePath(QStringLiteral("sorvi.db"));
}

std::unique_ptr<TOracleSession> OpenSession(const QString& url) {
    auto session = std::make_unique<TOracleSession>();
    session->SetLogonDatabase(url);
    session->LogOn();
    return session;
}
