#pragma once

#include "OracleQuery.h"
#include "OracleSession.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh embedded database in a temporary folder, and sessions on it.
class TestDatabase {
public:
    TestDatabase() { QVERIFY2(dir_.isValid(), "no temporary folder"); }

    QString url() const { return QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("test.db")); }
    QString folder() const { return dir_.path(); }

    // A new session with its own connection.
    std::unique_ptr<TOracleSession> connect() const {
        auto session = std::make_unique<TOracleSession>();
        session->SetLogonDatabase(url());
        session->LogOn();
        return session;
    }

private:
    QTemporaryDir dir_;
};

// Runs one statement on a session and returns the query, for reading its rows.
inline std::unique_ptr<TOracleQuery> run(TOracleSession& session, const QString& sql,
                                         const QHash<QString, QVariant>& variables = {}) {
    auto query = std::make_unique<TOracleQuery>();
    query->SetSession(&session);
    query->SQL() << sql;
    for (auto it = variables.begin(); it != variables.end(); ++it)
        query->SetVariable(it.key(), it.value());
    query->Execute();
    return query;
}

// The number of rows of a table as another connection sees them (what is committed).
inline qint64 committedRows(const TestDatabase& database, const QString& table) {
    auto other = database.connect();
    return run(*other, QStringLiteral("SELECT COUNT(*) FROM ") + table)->FieldAsInteger(0);
}
