#pragma once

#include "DatabaseUrl.h"
#include "OracleError.h"
#include "ResultSet.h"
#include "RewriteCache.h"
#include "SqlDialect.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class SqlBackend;

// One physical connection with Oracle's transaction model: reads see what is committed, the
// first change opens a transaction that lasts until commit or rollback, a failing statement
// undoes only itself, and CREATE/ALTER commit.
class SqlConnection {
public:
    // Opens the database; throws EOracleError naming it.
    explicit SqlConnection(const DatabaseUrl& url);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Where the connection goes.
    const DatabaseUrl& url() const { return url_; }
    // The engine's dialect.
    SqlDialect::Backend dialect() const;

    // Runs one Oracle statement; variables are keyed by upper-case name. Throws EOracleError.
    ResultSet execute(const QString& oracleSql, const QHash<QString, QVariant>& variables);

    // Runs one Oracle statement as execute() does and commits the transaction with it, in one
    // exchange with the server where the engine allows it. A failing statement throws as
    // execute() does, the transaction still open; a failing commit throws as commit() does.
    ResultSet executeAndCommit(const QString& oracleSql, const QHash<QString, QVariant>& variables);
    // A query without variables that execute() will soon run: sent with the connection's next
    // exchange where the engine sends several together, its answer kept for that execute(). Does
    // nothing inside a transaction, whose changes the answer would miss.
    void prefetch(const QString& oracleSql);

    // Runs independent queries without variables, each as execute() would, sent together where
    // the engine allows it (outside a transaction); one outcome per statement, in order.
    std::vector<StatementOutcome> executeEach(const QStringList& oracleSqls);

    // Makes the transaction's changes permanent.
    void commit();
    // Undoes the transaction's changes.
    void rollback();
    // Opens a transaction when none is open and takes the named lock until it ends, so that
    // numbers drawn under it are never handed out twice.
    void lock(const QString& name);
    // Savepoints within the transaction (one is opened when none is).
    void setSavepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    // True while changes wait for commit or rollback.
    bool inTransaction() const { return transaction_; }
    // True once the database could not be reached any more: every later statement fails at once
    // with the same message, and the lost transaction counts as rolled back.
    bool lost() const { return lost_; }

    // The database's table names, upper case.
    QStringList tables();
    // True when the table exists. The answer is kept until a data definition statement or a
    // failing change runs on this connection.
    bool hasTable(const QString& table);
    QHash<QString, int> columns(const QString& table);
    // True when the connection answers a trivial statement.
    bool isAlive();
    // How many times the connection waited for the server's answer (0 for an embedded engine).
    qint64 roundTrips() const;

private:
    void ensureTransaction();
    // Rolls back a transaction the database has given up, keeping the error that caused it.
    void abandonTransaction();
    ResultSet execute(const QString& oracleSql, const QHash<QString, QVariant>& variables,
                      bool thenCommit);
    // Runs one backend statement; with thenCommit, commits with it and returns the commit's
    // failure.
    std::optional<EOracleError> run(const SqlDialect::Statement& statement,
                                    const QHash<QString, QVariant>& variables,
                                    const QString& oracleSql, ResultSet* result,
                                    bool thenCommit = false);
    void control(const QString& sql);
    // The error of a failed statement; when the connection is gone it says so, naming the database.
    EOracleError failure(const QString& reason, const QString& statement);
    void throwWhenLost(const QString& statement);

    DatabaseUrl url_;
    std::unique_ptr<SqlBackend> backend_;
    RewriteCache rewrites_;
    bool transaction_ = false;
    bool lost_ = false;
    QString lostReason_;
    std::optional<QStringList> knownTables_;
};
