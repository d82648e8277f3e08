/*
 * Runs Oracle statements on one backend connection and keeps Oracle's transaction rules over it. A
 * statement is rewritten through the cache, its variables are put in placeholder order, and the
 * backend runs the resulting statements, inside a savepoint when a failure would otherwise harm an
 * open transaction. The flag transaction_ mirrors the state of the database and changes only once
 * the matching command has succeeded or the transaction is given up. Backend errors of statements
 * pass through failure(), which notices a lost connection and sets lost_; nothing resets that
 * flag, so later statements fail without reaching the backend.
 */
#include "SqlConnection.h"

#include "OracleError.h"
#include "PostgresBackend.h"
#include "SqlBackend.h"
#include "SqliteBackend.h"

#include <QLoggingCategory>

#include <atomic>

// Debug messages, which carry the text of the statements run, stay off until a logging rule
// enables them for this category.
Q_LOGGING_CATEGORY(lcSql, "sorvi.dataaccess", QtInfoMsg)

namespace {

// The counter is atomic, so connections opened from several threads still get distinct names:
// sorvi-1, sorvi-2 and so on.
QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("sorvi-%1").arg(++counter);
}

std::unique_ptr<SqlBackend> openBackend(const DatabaseUrl& url) {
    switch (url.kind) {
    case DatabaseUrl::Kind::Sqlite:
        return std::make_unique<SqliteBackend>(url, nextConnectionName());
    case DatabaseUrl::Kind::Postgres:
        return std::make_unique<PostgresBackend>(url, nextConnectionName());
    }
    return nullptr;
}

} // namespace

// Members are initialised in the order of their declaration, so backend_ must stay declared before
// rewrites_, which asks it for the dialect.
SqlConnection::SqlConnection(const DatabaseUrl& url)
    : url_(url), backend_(openBackend(url)), rewrites_(backend_->dialect()) {}

SqlConnection::~SqlConnection() {
    if (transaction_ && !lost_) {
        qCWarning(lcSql) << "closing" << url_.displayText()
                         << "with uncommitted changes: rolled back";
        // An exception that left the destructor would end the program.
        try {
            backend_->control(QStringLiteral("ROLLBACK"));
        } catch (const EOracleError&) {
            // the connection closes all the same
        }
    }
}

SqlDialect::Backend SqlConnection::dialect() const {
    return backend_->dialect();
}

// Builds the error for the caller to throw, and on the first failure after the connection broke
// also records the loss. From then on the recorded reason replaces the one passed in, so later
// errors name the original cause.
EOracleError SqlConnection::failure(const QString& reason, const QString& statement) {
    if (!lost_ && backend_->connectionLost()) {
        lost_ = true;
        // Only the first line is kept: "server closed\nhint" is stored as "server closed".
        lostReason_ = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    if (!lost_)
        return EOracleError(reason, statement);
    return EOracleError(
        QStringLiteral("The connection to %1 was lost: %2").arg(url_.displayText(), lostReason_),
        statement);
}

void SqlConnection::throwWhenLost(const QString& statement) {
    if (lost_)
        throw failure(lostReason_, statement);
}

// The backend's error is rebuilt by failure(), so a connection that breaks during COMMIT or a
// savepoint command is noticed here too.
void SqlConnection::control(const QString& sql) {
    throwWhenLost(sql);
    try {
        backend_->control(sql);
    } catch (const EOracleError& error) {
        throw failure(error.message(), sql);
    }
}

void SqlConnection::ensureTransaction() {
    if (transaction_)
        return;
    throwWhenLost(QString());
    try {
        backend_->beginWriteTransaction();
    } catch (const EOracleError& error) {
        throw failure(error.message(), error.statement());
    }
    // Set only after the backend has begun: if that fails, the next change tries again.
    transaction_ = true;
}

// Does nothing without a transaction. When COMMIT fails the flag stays set, so the caller can
// still roll back.
void SqlConnection::commit() {
    if (!transaction_)
        return;
    control(QStringLiteral("COMMIT"));
    transaction_ = false;
}

void SqlConnection::rollback() {
    if (!transaction_)
        return;
    // control() would throw on a lost connection; clearing the flag alone lets the caller's
    // rollback succeed.
    if (lost_) {
        transaction_ = false; // the database never committed it
        return;
    }
    control(QStringLiteral("ROLLBACK"));
    transaction_ = false;
}

void SqlConnection::abandonTransaction() {
    // Cleared before the ROLLBACK is tried, so the connection leaves the transaction whether or
    // not the command succeeds.
    transaction_ = false;
    if (lost_)
        return;
    try {
        backend_->control(QStringLiteral("ROLLBACK"));
    } catch (const EOracleError&) {
        // the failure that led here is the one to report
    }
}

void SqlConnection::lock(const QString& name) {
    ensureTransaction();
    try {
        backend_->lock(name);
    } catch (const EOracleError& error) {
        throw failure(error.message(), error.statement());
    }
}

void SqlConnection::setSavepoint(const QString& name) {
    ensureTransaction();
    // The name is joined to the command as it stands, so it must be a valid SQL identifier.
    control(QStringLiteral("SAVEPOINT ") + name);
}

// The savepoint itself survives this command, which is why execute() releases it afterwards.
void SqlConnection::rollbackToSavepoint(const QString& name) {
    control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}

void SqlConnection::releaseSavepoint(const QString& name) {
    control(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

std::optional<EOracleError> SqlConnection::run(const SqlDialect::Statement& statement,
                                               const QHash<QString, QVariant>& variables,
                                               const QString& oracleSql, ResultSet* result,
                                               bool thenCommit) {
    qCDebug(lcSql).noquote() << statement.text;
    // One value per placeholder, in order: for "a = :X OR b = :X" the names are X, X and the same
    // value is bound twice. An unbound name throws before the backend is called.
    std::vector<QVariant> values;
    values.reserve(size_t(statement.bindNames.size()));
    for (const QString& name : statement.bindNames) {
        const auto found = variables.constFind(name);
        if (found == variables.cend())
            throw EOracleError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name),
                               oracleSql);
        const QVariant& value = *found;
        // Oracle stores an empty text as null.
        const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
        values.push_back(emptyText ? QVariant() : backend_->bindValue(value));
    }
    try {
        if (thenCommit)
            return backend_->runThenCommit(statement.text, values, result);
        backend_->run(statement.text, values, result);
        return std::nullopt;
    } catch (const EOracleError& error) {
        // The error carries the Oracle statement the caller wrote, not the backend's text.
        throw failure(error.message(), oracleSql);
    }
}

ResultSet SqlConnection::execute(const QString& oracleSql,
                                 const QHash<QString, QVariant>& variables) {
    return execute(oracleSql, variables, false);
}

ResultSet SqlConnection::executeAndCommit(const QString& oracleSql,
                                          const QHash<QString, QVariant>& variables) {
    return execute(oracleSql, variables, true);
}

void SqlConnection::prefetch(const QString& oracleSql) {
    if (transaction_ || lost_)
        return;
    try {
        const SqlDialect::Rewrite& rewrite = rewrites_.rewrite(oracleSql);
        // Only a text is handed to the backend, so the query must be a single backend statement
        // with no values to bind.
        if (rewrite.kind == SqlDialect::StatementKind::Query && rewrite.statements.size() == 1 &&
            rewrite.statements.front().bindNames.isEmpty())
            backend_->prefetch(rewrite.statements.front().text);
    } catch (const SqlDialect::Error&) {
        // execute() reports it
    }
}

// Queries normally take the short path without a savepoint. Changes, and queries that could abort
// an open transaction, take the guarded path.
ResultSet SqlConnection::execute(const QString& oracleSql,
                                 const QHash<QString, QVariant>& variables, bool thenCommit) {
    throwWhenLost(oracleSql);
    // A pointer, because the rewrite is looked up inside the try block and used after it. It
    // points to what the cache returned, so nothing below may call the cache again.
    const SqlDialect::Rewrite* found = nullptr;
    try {
        found = &rewrites_.rewrite(oracleSql);
    } catch (const SqlDialect::Error& error) {
        throw EOracleError(QString::fromUtf8(error.what()), oracleSql);
    }
    const SqlDialect::Rewrite& rewrite = *found;
    ResultSet result;
    const bool changes = rewrite.kind == SqlDialect::StatementKind::Dml ||
                         rewrite.kind == SqlDialect::StatementKind::Ddl;
    // Where a failing statement aborts the whole transaction, even a query needs a savepoint, or
    // its error would cost the caller the pending changes.
    const bool guarded = changes || (transaction_ && backend_->failingStatementAbortsTransaction());
    if (rewrite.kind == SqlDialect::StatementKind::Ddl) {
        // Dropped before the statement runs, so a definition that fails halfway leaves no stale
        // list either.
        knownTables_.reset();
        backend_->schemaChanged();
    }
    if (!guarded) {
        for (const auto& statement : rewrite.statements)
            run(statement, variables, oracleSql, &result);
        if (thenCommit)
            commit();
        return result;
    }
    // Each Oracle statement is atomic: its backend statements run in one savepoint, and a
    // failure undoes them without touching the rest of the transaction. A statement that opens
    // the transaction needs none: undoing it is rolling the transaction back.
    const bool wasOpen = transaction_;
    // Must follow the reading of wasOpen, since it sets transaction_. An unchanging statement gets
    // here only with a transaction already open.
    if (changes)
        ensureTransaction();
    static const QString savepoint = QStringLiteral("sorvi_statement");
    if (wasOpen)
        control(QStringLiteral("SAVEPOINT ") + savepoint);
    // A change's last backend statement carries the commit; data definition commits anyway.
    const bool commitWithLast = thenCommit && rewrite.kind == SqlDialect::StatementKind::Dml;
    // Only the last statement can set this: of two, the first runs plainly and the second carries
    // the commit.
    std::optional<EOracleError> commitFailure;
    try {
        for (size_t i = 0; i < rewrite.statements.size(); ++i)
            commitFailure = run(rewrite.statements[i], variables, oracleSql, &result,
                                commitWithLast && i + 1 == rewrite.statements.size());
    } catch (const EOracleError&) {
        if (changes)
            knownTables_.reset(); // the table written to may have gone
        // No savepoint can be reached any more, so only the flag is cleared and the error, which
        // already names the lost connection, goes on.
        if (lost_) {
            transaction_ = false;
            throw;
        }
        if (wasOpen) {
            try {
                rollbackToSavepoint(savepoint);
                releaseSavepoint(savepoint);
            } catch (const EOracleError&) {
                // What failed came before the savepoint (a lock taken with the statement), and
                // the database gave the transaction up: so does the connection.
                abandonTransaction();
            }
        } else {
            rollback(); // nothing else was pending: this also gives the write lock back
        }
        throw;
    }
    // A failed commit throws before the flag is cleared, leaving the transaction open for the
    // caller to roll back, as after commit().
    if (commitWithLast) {
        // The commit ended the savepoint with the transaction.
        if (commitFailure)
            throw failure(commitFailure->message(), QStringLiteral("COMMIT"));
        transaction_ = false;
        return result;
    }
    // Has to come before the commit below, which would end the savepoint and make its release
    // fail.
    if (wasOpen)
        releaseSavepoint(savepoint);
    // Data definition commits, as in Oracle.
    if (rewrite.kind == SqlDialect::StatementKind::Ddl || thenCommit)
        commit();
    return result;
}

// The first pass rewrites the statements and decides whether they can be sent together. One
// unsuitable statement sends the whole list down the one-by-one path.
std::vector<StatementOutcome> SqlConnection::executeEach(const QStringList& oracleSqls) {
    std::vector<StatementOutcome> outcomes(size_t(oracleSqls.size()));
    // Plain queries of one backend statement go together; anything else runs on its own.
    bool together = !transaction_ && !lost_;
    std::vector<QString> texts;
    for (const QString& sql : oracleSqls) {
        try {
            const SqlDialect::Rewrite& rewrite = rewrites_.rewrite(sql);
            together = together && rewrite.kind == SqlDialect::StatementKind::Query &&
                       rewrite.statements.size() == 1 &&
                       rewrite.statements.front().bindNames.isEmpty();
            // Once together is false no more texts are collected; the incomplete list is then not
            // used.
            if (together)
                texts.push_back(rewrite.statements.front().text);
        } catch (const SqlDialect::Error&) {
            together = false;
        }
    }
    if (!together) {
        for (size_t i = 0; i < outcomes.size(); ++i) {
            // A failure is stored in its own outcome and the loop goes on. No variables are
            // passed, so a statement that needs one gets ORA-01008 there.
            try {
                outcomes[i].result = execute(oracleSqls[qsizetype(i)], {});
            } catch (const EOracleError& error) {
                outcomes[i].error = error;
            }
        }
        return outcomes;
    }
    for (const QString& text : texts)
        qCDebug(lcSql).noquote() << text;
    // Each statement added exactly one text, so texts, outcomes and oracleSqls share their
    // indexes.
    backend_->runEach(texts, outcomes);
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i].error)
            outcomes[i].error = failure(outcomes[i].error->message(), oracleSqls[qsizetype(i)]);
    return outcomes;
}

QHash<QString, int> SqlConnection::columns(const QString& table) {
    return backend_->columns(table);
}

QStringList SqlConnection::tables() {
    return backend_->tables();
}

// The comparison is case-sensitive and the names are upper case, so the table must be passed in
// upper case. Tables created through another connection stay unseen while the list is kept.
bool SqlConnection::hasTable(const QString& table) {
    if (!knownTables_)
        knownTables_ = tables();
    return knownTables_->contains(table);
}

// Asks the backend directly, so it also probes a connection already marked lost, and a failed
// probe does not set lost_ itself.
bool SqlConnection::isAlive() {
    try {
        ResultSet probe;
        backend_->run(QStringLiteral("SELECT 1"), {}, &probe);
        return true;
    } catch (const EOracleError&) {
        return false;
    }
}

qint64 SqlConnection::roundTrips() const {
    return backend_->roundTrips();
}
