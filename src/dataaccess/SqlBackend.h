#pragma once

#include "FieldValue.h"
#include "OracleError.h"
#include "ResultSet.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVariant>

#include <optional>
#include <vector>

// What differs between database engines below the statements: opening, locking, metadata, values.
class SqlBackend {
public:
    virtual ~SqlBackend() = default;

    // The dialect statements are rewritten into.
    virtual SqlDialect::Backend dialect() const = 0;
    // The Qt connection.
    virtual QSqlDatabase& database() = 0;
    // Runs one backend statement ('?' placeholders) with its values in order, in the form
    // bindValue gives, adding what it reads to result: its columns and rows, or the rows it
    // changed. Each text is prepared once and kept for the connection. Throws EOracleError
    // with the engine's message.
    virtual void run(const QString& sql, const std::vector<QVariant>& values,
                     ResultSet* result) = 0;
    // Runs a statement as run() does, then commits the open transaction; returns the commit's
    // failure. The default runs COMMIT after it.
    virtual std::optional<EOracleError>
    runThenCommit(const QString& sql, const std::vector<QVariant>& values, ResultSet* result);
    // A query without values whose answer run() will soon be asked for: an engine with round
    // trips may send it with the next statement and keep the answer for run() of the same text,
    // until a transaction begins. The default does nothing.
    virtual void prefetch(const QString& sql) { Q_UNUSED(sql); }
    // Runs independent statements without values, each on its own outside a transaction, and
    // fills one outcome per statement; the default runs them one after the other.
    virtual void runEach(const std::vector<QString>& sqls, std::vector<StatementOutcome>& outcomes);
    // Runs a statement of transaction control (BEGIN, COMMIT, SAVEPOINT ...).
    virtual void control(const QString& sql) = 0;
    // Data definition ran on the connection: what was kept of result columns is stale.
    virtual void schemaChanged() {}
    // Starts a transaction that may write, holding the engine's write lock where it has one.
    virtual void beginWriteTransaction() = 0;
    // Takes a lock of that name until the transaction ends (a transaction is open).
    virtual void lock(const QString& name) = 0;
    // A bind value in the form the engine stores for it: dates as 'YYYY-MM-DD HH:MM:SS' texts.
    virtual QVariant bindValue(const QVariant& value) const;
    // The table names of the database, upper case.
    virtual QStringList tables();
    // A table's columns from the catalogue, upper case, with the maximum length of each character
    // column (-1 for others); empty when there is no such table.
    virtual QHash<QString, int> columns(const QString& table) = 0;
    // True when an error inside a transaction spoils the rest of it (so statements need guards).
    virtual bool failingStatementAbortsTransaction() const { return false; }
    // How many times the connection waited for the server's answer (0 for an embedded engine).
    virtual qint64 roundTrips() const { return 0; }
    // True when the last failure means the database can no longer be reached: the server's
    // connection is gone, or the database file cannot be read or written any more.
    virtual bool connectionLost() = 0;
};
