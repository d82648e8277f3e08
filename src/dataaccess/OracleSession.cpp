/*
 * Gives callers one object for a connection that several sessions may hold together through a
 * shared pointer. Statements and transaction calls pass through connection(), which throws while
 * there is none, so LogOn or ShareConnection has to come first. The plain state questions answer
 * without a connection instead.
 */
#include "OracleSession.h"

#include "DatabaseUrl.h"
#include "OracleError.h"
#include "SqlConnection.h"

TOracleSession::TOracleSession(QObject* parent) : QObject(parent) {}

TOracleSession::~TOracleSession() = default;

void TOracleSession::LogOn() {
    // The new connection is built before it is assigned, so a failed logon leaves the old one in
    // place. Sessions that shared the old one keep it.
    connection_ = std::make_shared<SqlConnection>(DatabaseUrl::parse(logonDatabase_));
}

void TOracleSession::LogOff() {
    connection_.reset();
}

void TOracleSession::ShareConnection(const TOracleSession& other) {
    logonDatabase_ = other.logonDatabase_;
    // Both sessions now hold the same object: a commit in one commits the other's changes too.
    connection_ = other.connection_;
}

void TOracleSession::CheckConnection(bool reconnect) {
    if (connection_ && connection_->isAlive())
        return;
    // Reached with no connection as well as with a dead one.
    if (!reconnect)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    LogOn();
}

SqlConnection& TOracleSession::connection() const {
    if (!connection_)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    return *connection_;
}

void TOracleSession::Commit() {
    connection().commit();
}
void TOracleSession::Rollback() {
    connection().rollback();
}
void TOracleSession::Lock(const QString& name) {
    connection().lock(name);
}
void TOracleSession::Savepoint(const QString& name) {
    connection().setSavepoint(name);
}
void TOracleSession::RollbackToSavepoint(const QString& name) {
    connection().rollbackToSavepoint(name);
}
void TOracleSession::ReleaseSavepoint(const QString& name) {
    connection().releaseSavepoint(name);
}
bool TOracleSession::InTransaction() const {
    // Without a connection nothing can be pending, so this is false and not an error.
    return connection_ && connection_->inTransaction();
}
bool TOracleSession::ConnectionLost() const {
    return connection_ && connection_->lost();
}

ResultSet TOracleSession::Execute(const QString& sql, const QHash<QString, QVariant>& variables) {
    return connection().execute(sql, variables);
}

ResultSet TOracleSession::ExecuteAndCommit(const QString& sql,
                                           const QHash<QString, QVariant>& variables) {
    return connection().executeAndCommit(sql, variables);
}

void TOracleSession::Prefetch(const QString& sql) {
    connection().prefetch(sql);
}

std::vector<StatementOutcome> TOracleSession::ExecuteEach(const QStringList& sqls) {
    return connection().executeEach(sqls);
}

QStringList TOracleSession::TableNames() {
    return connection().tables();
}

bool TOracleSession::HasTable(const QString& table) {
    return connection().hasTable(table);
}

QHash<QString, int> TOracleSession::Columns(const QString& table) {
    return connection().columns(table);
}

qint64 TOracleSession::RoundTrips() const {
    return connection_ ? connection_->roundTrips() : 0;
}

QString TOracleSession::DisplayName() const {
    if (connection_)
        return connection_->url().displayText();
    // A text that cannot be parsed gives an empty name, so that building a message does not itself
    // throw.
    try {
        return DatabaseUrl::parse(logonDatabase_).displayText();
    } catch (const EOracleError&) {
        return {};
    }
}
