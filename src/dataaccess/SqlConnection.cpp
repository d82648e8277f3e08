#include "SqlConnection.h"

#include "OracleError.h"
#include "PostgresBackend.h"
#include "SqlBackend.h"
#include "SqliteBackend.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

Q_LOGGING_CATEGORY(lcSql, "sorvi.dataaccess", QtInfoMsg)

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("sorvi-%1").arg(++counter);
}

QString errorText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    if (!text.isEmpty())
        return text;
    return error.text().trimmed().isEmpty() ? QStringLiteral("the database gave no reason")
                                            : error.text().trimmed();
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

SqlConnection::SqlConnection(const DatabaseUrl& url)
    : url_(url), backend_(openBackend(url)), rewrites_(backend_->dialect()) {}

SqlConnection::~SqlConnection() {
    if (transaction_ && !lost_) {
        qCWarning(lcSql) << "closing" << url_.displayText()
                         << "with uncommitted changes: rolled back";
        QSqlQuery(backend_->database()).exec(QStringLiteral("ROLLBACK"));
    }
}

SqlDialect::Backend SqlConnection::dialect() const {
    return backend_->dialect();
}

EOracleError SqlConnection::failure(const QString& reason, const QString& statement) {
    if (!lost_ && backend_->connectionLost()) {
        lost_ = true;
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

void SqlConnection::control(const QString& sql) {
    throwWhenLost(sql);
    QSqlQuery query(backend_->database());
    if (!query.exec(sql))
        throw failure(errorText(query.lastError()), sql);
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
    transaction_ = true;
}

void SqlConnection::commit() {
    if (!transaction_)
        return;
    control(QStringLiteral("COMMIT"));
    transaction_ = false;
}

void SqlConnection::rollback() {
    if (!transaction_)
        return;
    if (lost_) {
        transaction_ = false; // the database never committed it
        return;
    }
    control(QStringLiteral("ROLLBACK"));
    transaction_ = false;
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
    control(QStringLiteral("SAVEPOINT ") + name);
}

void SqlConnection::rollbackToSavepoint(const QString& name) {
    control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}

void SqlConnection::releaseSavepoint(const QString& name) {
    control(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void SqlConnection::run(const SqlDialect::Statement& statement,
                        const QHash<QString, QVariant>& variables, const QString& oracleSql,
                        ResultSet* result) {
    qCDebug(lcSql).noquote() << statement.text;
    QSqlQuery query(backend_->database());
    query.setForwardOnly(backend_->forwardOnlyQueries());
    // Statements without variables run as they are (PostgreSQL prepares queries and changes
    // only); the others are prepared and bound.
    bool ran = false;
    if (statement.bindNames.isEmpty()) {
        ran = query.exec(statement.text);
    } else {
        if (!query.prepare(statement.text))
            throw failure(errorText(query.lastError()), oracleSql);
        for (const QString& name : statement.bindNames) {
            const auto found = variables.constFind(name);
            if (found == variables.cend())
                throw EOracleError(
                    QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name),
                    oracleSql);
            const QVariant& value = *found;
            // Oracle stores an empty text as null.
            const bool emptyText =
                value.typeId() == QMetaType::QString && value.toString().isEmpty();
            query.addBindValue(emptyText ? QVariant() : backend_->bindValue(value));
        }
        ran = query.exec();
    }
    if (!ran)
        throw failure(errorText(query.lastError()), oracleSql);
    if (query.isSelect()) {
        result->fields = backend_->describeColumns(query);
        const int columns = int(result->fields.size());
        while (query.next()) {
            ResultRow& row = result->rows.emplace_back();
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(query.value(c));
        }
    } else {
        result->rowsAffected = query.numRowsAffected();
    }
}

ResultSet SqlConnection::execute(const QString& oracleSql,
                                 const QHash<QString, QVariant>& variables) {
    throwWhenLost(oracleSql);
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
    const bool guarded = changes || (transaction_ && backend_->failingStatementAbortsTransaction());
    if (!guarded) {
        for (const auto& statement : rewrite.statements)
            run(statement, variables, oracleSql, &result);
        return result;
    }
    // Each Oracle statement is atomic: its backend statements run in one savepoint, and a
    // failure undoes them without touching the rest of the transaction. A statement that opens
    // the transaction needs none: undoing it is rolling the transaction back.
    const bool wasOpen = transaction_;
    if (changes)
        ensureTransaction();
    static const QString savepoint = QStringLiteral("sorvi_statement");
    if (wasOpen)
        control(QStringLiteral("SAVEPOINT ") + savepoint);
    try {
        for (const auto& statement : rewrite.statements)
            run(statement, variables, oracleSql, &result);
    } catch (const EOracleError&) {
        if (lost_) {
            transaction_ = false;
            throw;
        }
        if (wasOpen) {
            rollbackToSavepoint(savepoint);
            releaseSavepoint(savepoint);
        } else {
            rollback(); // nothing else was pending: this also gives the write lock back
        }
        throw;
    }
    if (wasOpen)
        releaseSavepoint(savepoint);
    if (!changes)
        return result;
    if (rewrite.kind == SqlDialect::StatementKind::Ddl)
        commit(); // data definition commits, as in Oracle
    return result;
}

QHash<QString, int> SqlConnection::columns(const QString& table) {
    return backend_->columns(table);
}

QStringList SqlConnection::tables() {
    return backend_->tables();
}

bool SqlConnection::isAlive() {
    QSqlQuery probe(backend_->database());
    return probe.exec(QStringLiteral("SELECT 1"));
}
