/*
 * Keeps one error message per thread, so calls on different threads do not overwrite each other's.
 */
#include "LastError.h"

#include "HostLog.h"
#include "OracleError.h"

#include <string>

namespace {
thread_local std::string lastError;
}

const char* LastErrorText() {
    // The pointer is good only until this thread's message is next set or cleared.
    return lastError.c_str();
}

void ClearLastError() {
    lastError.clear();
}

void SetLastError(const QString& message) {
    lastError = message.toStdString();
}

void ReportFailureReason(const QString& reason) {
    // Survives a normal return, as CallReportingErrors clears the message only at the start.
    SetLastError(reason);
    qCInfo(lcHost).noquote() << reason;
}

QString TextArgument(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

TOracleSession& RequireSession(TOracleSession* session) {
    if (!session)
        throw EOracleError(QStringLiteral("No session was passed"));
    return *session;
}
