#pragma once

#include "ApplicationScope.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TOracleDataSet;
class TOracleSession;

// Creates a data module into DM and makes its session share the caller's connection and
// transaction. Throws EOracleError when the session is missing or not connected, or when DM is
// still in use (calls do not nest).
void CreateDataModule(TOracleSession* callerSession);
// Frees DM; the caller's connection stays open.
void FreeDataModule();

// Runs one schema statement through the dataset and closes it; any failure is ignored and
// leaves the caller's transaction as it was. True when the statement ran.
bool RunSchemaStatement(TOracleDataSet& dataSet, const QString& statement);
// Runs a table's creation statement as RunSchemaStatement does, unless the catalogue shows the
// table already (read once per connection, see TOracleSession::HasTable): then nothing is sent
// (the statement would fail) and the result is false.
bool CreateTableUnlessPresent(TOracleDataSet& dataSet, const QString& table,
                              const QString& statement);

// The life of one export call: an application while it lasts, DM from its start, and at its end
// the window released (deferred) and DM freed, also when an error leaves the call.
class CallScope {
public:
    explicit CallScope(TOracleSession* callerSession);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    // The window the call shows; released with deferred destruction at the end.
    void SetWindow(QObject* window) { window_ = window; }

private:
    ApplicationScope application_;
    QPointer<QObject> window_;
};
