#pragma once

#include "DatabaseUrl.h"
#include "SqlBackend.h"

#include <QHash>

#include <chrono>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The embedded database: one SQLite file, WAL journal, Oracle functions registered.
class SqliteBackend final : public SqlBackend {
public:
    SqliteBackend(const DatabaseUrl& url, const QString& connectionName);
    ~SqliteBackend() override;

    SqlDialect::Backend dialect() const override { return SqlDialect::Backend::Sqlite; }
    QSqlDatabase& database() override { return db_; }
    void run(const QString& sql, const std::vector<QVariant>& values, ResultSet* result) override;
    void control(const QString& sql) override;
    void schemaChanged() override;
    void beginWriteTransaction() override;
    // The write transaction holds the database's one write lock, which serves every name.
    void lock(const QString&) override {}
    // The last error was an I/O error or the file could not be opened.
    bool connectionLost() override;
    // SQLite ignores a declared length: the lengths are those of the dialect's length triggers.
    QHash<QString, int> columns(const QString& table) override;

private:
    // A statement prepared once, with what is known of its columns.
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::vector<FieldInfo> fields; // declared columns described, empty until first run
        std::vector<bool> fromValue;   // columns whose kind comes from their first value
    };
    Prepared& prepared(const QString& sql);
    void describe(Prepared& prepared) const;
    void finalizeAll();
    [[noreturn]] void fail(const QString& sql) const;

    static constexpr qsizetype capacity_ = 256; // statements kept before the cache starts over

    QSqlDatabase db_;
    sqlite3* handle_ = nullptr;
    QHash<QString, Prepared> statements_;
    // When the current wait for another connection's lock began.
    std::chrono::steady_clock::time_point waitStarted_;
};
