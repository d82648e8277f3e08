#pragma once

#include "DatabaseUrl.h"
#include "SqlBackend.h"

#include <QHash>
#include <QPair>
#include <QSet>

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
    // The statement and COMMIT in one pipeline.
    std::optional<EOracleError> runThenCommit(const QString& sql,
                                              const std::vector<QVariant>& values,
                                              ResultSet* result) override;
    // All in one pipeline, a synchronisation point after each, so each fails on its own.
    void runEach(const std::vector<QString>& sqls,
                 std::vector<StatementOutcome>& outcomes) override;
    // Sent with the next statement, behind a synchronisation point of its own, so that its
    // failure touches nothing else; its answer is kept until run() asks for it or a transaction
    // begins.
    void prefetch(const QString& sql) override;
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
    struct Item;
    // What became of one item of a pipeline: its last result, or why it did not run.
    struct Answer {
        Result result;
        QString failure;      // empty when it ran
        bool skipped = false; // not run: an earlier statement of its segment failed
    };

    // The item that runs sql with its values: by a prepared statement's name once the text
    // was met before (prepared with it the first time), else by its text.
    Item item(const QString& sql, const std::vector<QVariant>& values);
    // Forgets the prepared statements, on the server with the next statement.
    void deallocateAll();
    // Sends the deferred items, then `items`, in one pipeline, and waits once for all the
    // answers; returns those of `items`. A deferred statement that fails throws EOracleError
    // (statement: its text); a prefetched answer is kept.
    std::vector<Answer> exchange(std::vector<Item> items);
    // Sends what is deferred.
    void flush();
    // Waits for the next answer by reading the socket for a short while before libpq sleeps in
    // poll(): a server on the same machine answers sooner than a sleeping process wakes up.
    void awaitAnswer();
    // Exchanges one item; throws EOracleError (statement: the item's) when it fails.
    Answer ask(Item question);
    // Reads the successful answer of the item with that key into result.
    void take(const QString& key, const Answer& answer, ResultSet* result);
    // The first value of a catalogue query with text values, without describing it.
    QString lookup(const char* sql, const std::vector<QVariant>& values);
    std::vector<FieldInfo> describe(const pg_result* result);
    // Reads a result's columns and rows.
    void read(const pg_result* answer, const std::vector<FieldInfo>& fields, ResultSet* result);
    QString tableName(unsigned int oid);
    QString columnName(unsigned int oid, int number);
    QString message(const pg_result* result) const;
    // Runs a statement through the driver as it is: SET, a script of several statements.
    void execute(const QString& sql);

    static constexpr qsizetype capacity_ = 256; // prepared statements kept before starting over
    // Long enough for a durable commit's answer; beyond it the wait sleeps.
    static constexpr qint64 spinLimitNs_ = 500'000;

    // On a single processor the server needs the time the wait would spend reading.
    const bool spins_;
    QSqlDatabase db_;
    pg_conn* connection_ = nullptr;
    std::vector<Item> deferred_;
    // A named prepared statement of the session, with its result's columns once described.
    struct Prepared {
        QByteArray name;
        std::optional<std::vector<FieldInfo>> fields;
    };
    QHash<QString, Prepared> prepared_;
    QSet<QString> seenOnce_;
    // Answers of prefetched queries, by the key of their item.
    std::vector<std::pair<QString, Answer>> prefetched_;
    int nextName_ = 0;
    qint64 roundTrips_ = 0;
    QHash<unsigned int, QString> tables_;
    QHash<QPair<unsigned int, int>, QString> columns_;
};
