#pragma once

#include <QString>

#include <exception>
#include <functional>

class TOracleSession;

// The message of the last failed call of the C interface on this thread.
const char* LastErrorText();
void ClearLastError();
void SetLastError(const QString& message);
// Keeps the reason of a failure the call reports itself (after its message) as the last error
// and logs it.
void ReportFailureReason(const QString& reason);

// A text argument of the C interface: UTF-8, a null pointer being the empty text.
QString TextArgument(const char* text);
// The session argument; throws EOracleError when it is null.
TOracleSession& RequireSession(TOracleSession* session);

// Runs one call of the C interface: no exception crosses it; a failure is kept as the last
// error and turns into the failure result.
template <typename Result>
Result CallReportingErrors(Result failure, const std::function<Result()>& call) {
    ClearLastError();
    try {
        return call();
    } catch (const std::exception& error) {
        SetLastError(QString::fromUtf8(error.what()));
    } catch (...) {
        SetLastError(QStringLiteral("Unknown error"));
    }
    return failure;
}
