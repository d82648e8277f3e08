#pragma once

#include <chrono>

#include "DatabaseUrl.h"
#include "SqlBackend.h"

// The embedded database: one SQLite file, WAL journal, Oracle functions registered.
class SqliteBackend final : public SqlBackend {
public:
    SqliteBackend(const DatabaseUrl& url, const QString& connectionName);
    ~SqliteBackend() override;

    SqlDialect::Backend dialect() const override { return SqlDialect::Backend::Sqlite; }
    QSqlDatabase& database() override { return db_; }
    void beginWriteTransaction() override;
    // The write transaction holds the database's one write lock, which serves every name.
    void lock(const QString&) override {}
    std::vector<FieldInfo> describeColumns(const QSqlQuery& query) const override;
    // The last error was an I/O error or the file could not be opened.
    bool connectionLost() override;
    // SQLite ignores a declared length: the lengths are those of the dialect's length triggers.
    QHash<QString, int> columns(const QString& table) override;

private:
    QSqlDatabase db_;
    // When the current wait for another connection's lock began.
    std::chrono::steady_clock::time_point waitStarted_;
};
