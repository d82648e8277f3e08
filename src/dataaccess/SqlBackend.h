#pragma once

#include "FieldValue.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVariant>

#include <vector>

class QSqlQuery;

// What differs between database engines below the statements: opening, locking, metadata, values.
class SqlBackend {
public:
    virtual ~SqlBackend() = default;

    // The dialect statements are rewritten into.
    virtual SqlDialect::Backend dialect() const = 0;
    // The Qt connection.
    virtual QSqlDatabase& database() = 0;
    // Starts a transaction that may write, holding the engine's write lock where it has one.
    virtual void beginWriteTransaction() = 0;
    // Takes a lock of that name until the transaction ends (a transaction is open).
    virtual void lock(const QString& name) = 0;
    // The result columns of an executed query.
    virtual std::vector<FieldInfo> describeColumns(const QSqlQuery& query) const = 0;
    // A bind value in the form the engine stores for it: dates as 'YYYY-MM-DD HH:MM:SS' texts.
    virtual QVariant bindValue(const QVariant& value) const;
    // The table names of the database, upper case.
    virtual QStringList tables();
    // A table's columns from the catalogue, upper case, with the maximum length of each character
    // column (-1 for others); empty when there is no such table.
    virtual QHash<QString, int> columns(const QString& table) = 0;
    // True when queries may stream their rows (forward only) while the backend describes them.
    virtual bool forwardOnlyQueries() const { return true; }
    // True when an error inside a transaction spoils the rest of it (so statements need guards).
    virtual bool failingStatementAbortsTransaction() const { return false; }
    // True when the last failure means the database can no longer be reached: the server's
    // connection is gone, or the database file cannot be read or written any more.
    virtual bool connectionLost() = 0;
};
