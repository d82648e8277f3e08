#pragma once

#include "ResultSet.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class SqlConnection;

// A database session: a connection, possibly shared with other sessions, and its transaction.
class TOracleSession : public QObject {
    Q_OBJECT
public:
    explicit TOracleSession(QObject* parent = nullptr);
    ~TOracleSession() override;

    // The database this session logs on to (a URL, see DatabaseUrl).
    QString LogonDatabase() const { return logonDatabase_; }
    void SetLogonDatabase(const QString& url) { logonDatabase_ = url; }
    // Connects to LogonDatabase; throws EOracleError naming the database.
    void LogOn();
    // Leaves the connection; it closes when no other session shares it.
    void LogOff();
    // True while the session has a connection.
    bool Connected() const { return connection_ != nullptr; }
    // Makes this session use the other one's connection and transaction; no second logon.
    void ShareConnection(const TOracleSession& other);
    // Checks the connection with a trivial statement and reconnects when it was lost.
    void CheckConnection(bool reconnect);

    // Commits the connection's transaction.
    void Commit();
    // Rolls the connection's transaction back.
    void Rollback();
    // Takes the named lock until the transaction ends; new numbers are drawn under it.
    void Lock(const QString& name);
    // Savepoints within the transaction.
    void Savepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);
    void ReleaseSavepoint(const QString& name);
    // True while changes wait for commit or rollback.
    bool InTransaction() const;
    // True once the connection was lost: its statements fail with a message that says so.
    bool ConnectionLost() const;

    // Runs one Oracle statement with upper-case named variables; throws EOracleError.
    ResultSet Execute(const QString& sql, const QHash<QString, QVariant>& variables = {});
    // Runs one Oracle statement as Execute does and commits with it, in one exchange with the
    // server where it allows it. A failing statement throws as Execute does and leaves the
    // transaction open; a failing commit throws as Commit does.
    ResultSet ExecuteAndCommit(const QString& sql, const QHash<QString, QVariant>& variables = {});
    // Announces a query without variables that Execute will soon run: a server gets it with the
    // next statements sent, and Execute takes its answer without asking again. Nothing inside a
    // transaction.
    void Prefetch(const QString& sql);
    // Runs independent queries without variables, each as Execute would, sent to the database
    // together where it allows it; one outcome (rows or error) per statement, in order.
    std::vector<StatementOutcome> ExecuteEach(const QStringList& sqls);
    // The database's table names, upper case.
    QStringList TableNames();
    // True when the table (upper case) exists; read once and kept for the connection until a
    // data definition statement or a failing change runs on it.
    bool HasTable(const QString& table);
    // A table's columns, upper case, with the maximum length of each character column (-1 for
    // others); empty when there is no such table. Reads the catalogue only and takes no lock.
    QHash<QString, int> Columns(const QString& table);
    // How many times the connection waited for the server's answer (0 on the embedded database).
    qint64 RoundTrips() const;
    // The database for messages: the URL without its password.
    QString DisplayName() const;

private:
    SqlConnection& connection() const;

    QString logonDatabase_;
    std::shared_ptr<SqlConnection> connection_;
};
