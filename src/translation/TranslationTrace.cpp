/*
 * Joins trace lines into UTF-8 text for WriteTraceFile and turns a failed write into a warning, so
 * callers need no error handling.
 */
#include "TranslationTrace.h"

#include "ProgramFolder.h"
#include "TranslationLog.h"

#include <QDir>

void WriteTrace(const QString& path, const QStringList& lines, TraceFolder folder) {
    QByteArray text;
    for (const QString& line : lines) {
        text += line.toUtf8();
        text += '\n';
    }
    QString error;
    if (!WriteTraceFile(path, text, folder, error))
        WarnOncePerFile(path, error + QStringLiteral(" (the trace is left out)"));
}

namespace TracePaths {

QString LastLookup() {
    return ProgramFolder() + QStringLiteral("/LastQuery.Sql");
}

// Kept in the Log subfolder, as its name differs from LastLookup's file only in case.
QString LastComposed() {
    return ProgramFolder() + QStringLiteral("/Log/LastQuery.sql");
}

QString LastUpdate() {
    return QDir::tempPath() + QStringLiteral("/Knjiga.Sql");
}

} // namespace TracePaths
