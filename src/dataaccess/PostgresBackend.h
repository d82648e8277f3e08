#pragma once

#include "DatabaseUrl.h"
#include "SqlBackend.h"

#include <QHash>
#include <QPair>

// The office server: PostgreSQL through Qt's QPSQL driver.
class PostgresBackend final : public SqlBackend {
public:
    PostgresBackend(const DatabaseUrl& url, const QString& connectionName);
    ~PostgresBackend() override;

    SqlDialect::Backend dialect() const override { return SqlDialect::Backend::Postgres; }
    QSqlDatabase& database() override { return db_; }
    void beginWriteTransaction() override;
    // An advisory lock on a hash of the name, held until the transaction ends.
    void lock(const QString& name) override;
    std::vector<FieldInfo> describeColumns(const QSqlQuery& query) const override;
    // Unquoted names are stored in lower case.
    QHash<QString, int> columns(const QString& table) override;
    // Describing a result looks up table and column names, which a streaming result forbids.
    bool forwardOnlyQueries() const override { return false; }
    // PostgreSQL aborts a transaction at its first error, so every statement in one is guarded.
    bool failingStatementAbortsTransaction() const override { return true; }
    // The connection's status says it is gone (server stopped, backend ended, network cut).
    bool connectionLost() override;

private:
    QString tableName(unsigned int oid) const;
    QString columnName(unsigned int oid, int number) const;
    QString lookup(const QString& sql, const QVariantList& values) const;
    void execute(const QString& sql, const QVariantList& values = {}) const;

    QSqlDatabase db_;
    mutable QHash<unsigned int, QString> tables_;
    mutable QHash<QPair<unsigned int, int>, QString> columns_;
};
