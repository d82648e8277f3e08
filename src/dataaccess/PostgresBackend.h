#pragma once

#include "DatabaseUrl.h"
#include "SqlBackend.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

// The office server: PostgreSQL, opened through Qt's QPSQL driver; statements go to libpq's
// connection underneath it. A text met a second time is kept as a named prepared statement for
// the session, transaction control that needs no answer waits to go with the next statement,
// and all that a statement needs is sent in one pipeline: one round trip.
class PostgresBackend final : public SqlBackend {
public:
    PostgresBackend(const DatabaseUrl& url, const QString& connectionName);
    ~PostgresBackend() override;

    SqlDialect::Backend dialect() const override { return SqlDialect::Backend::Postgres; }
    QSqlDatabase& database() override { return db_; }
    void run(const QString& sql, const std::vector<QVariant>& values, ResultSet* result) override;
    // All in one pipeline, a synchronisation point after each, so each fails on its own.
    void runEach(const std::vector<QString>& sqls,
                 std::vector<StatementOutcome>& outcomes) override;
    // SAVEPOINT and RELEASE go with the next statement; others are sent at once.
    void control(const QString& sql) override;
    void schemaChanged() override;
    QStringList tables() override;
    qint64 roundTrips() const override { return roundTrips_; }
    // BEGIN goes with the next statement.
    void beginWriteTransaction() override;
    // An advisory lock on a hash of the name, held until the transaction ends; it is taken
    // with the next statement.
    void lock(const QString& name) override;
    // Unquoted names are stored in lower case.
    QHash<QString, int> columns(const QString& table) override;
    // PostgreSQL aborts a transaction at its first error, so every statement in one is guarded.
    bool failingStatementAbortsTransaction() const override { return true; }
    // The connection's status says it is gone (server stopped, backend ended, network cut).
    bool connectionLost() override;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    // A statement sent without waiting for its answer: the answer comes with the next one's.
    struct Deferred {
        QByteArray sql;
        std::optional<QByteArray> value;
    };
    // A named prepared statement of the session, with its result's columns once described.
    struct Prepared {
        QByteArray name;
        std::optional<std::vector<FieldInfo>> fields;
    };

    // Sends the deferred statements, then the `commands` statements that send() queues, in one
    // pipeline, and waits once for all the answers; returns the last statement's result. Throws
    // EOracleError with the first failure's message (statement: the failing one's text).
    Result exchange(int commands, const std::function<bool()>& send, const QString& statement);
    // Sends what is deferred.
    void flush();
    // The first value of a catalogue query with text values, without describing it.
    QString lookup(const char* sql, const std::vector<QByteArray>& values);
    std::vector<FieldInfo> describe(const pg_result* result);
    // Reads a result's columns and rows.
    void read(const pg_result* answer, const std::vector<FieldInfo>& fields, ResultSet* result);
    QString tableName(unsigned int oid);
    QString columnName(unsigned int oid, int number);
    QString message(const pg_result* result) const;
    // Runs a statement through the driver as it is: SET, a script of several statements.
    void execute(const QString& sql);

    static constexpr qsizetype capacity_ = 256; // prepared statements kept before starting over

    QSqlDatabase db_;
    pg_conn* connection_ = nullptr;
    std::vector<Deferred> deferred_;
    QHash<QString, Prepared> prepared_;
    QSet<QString> seenOnce_;
    int nextName_ = 0;
    qint64 roundTrips_ = 0;
    QHash<unsigned int, QString> tables_;
    QHash<QPair<unsigned int, int>, QString> columns_;
};
