#pragma once

#include "OracleQuery.h"
#include "OracleSession.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

// A fresh database for one test, and sessions on it: an SQLite file in a temporary folder, or,
// when SORVI_TEST_POSTGRES names the socket folder of a test cluster, a new PostgreSQL database
// there (dropped again at the end).
class TestDatabase {
public:
    TestDatabase() {
        QVERIFY2(dir_.isValid(), "no temporary folder");
        socket_ = qEnvironmentVariable("SORVI_TEST_POSTGRES");
        if (socket_.isEmpty())
            return;
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("sorvi_test_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(++counter);
        admin(QStringLiteral("CREATE DATABASE %1").arg(name_));
    }

    ~TestDatabase() {
        if (!name_.isEmpty())
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }

    QString url() const {
        if (!name_.isEmpty())
            return QStringLiteral("postgresql://postgres@/%1?host=%2").arg(name_, socket_);
        return QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("test.db"));
    }
    QString folder() const { return dir_.path(); }
    bool postgres() const { return !name_.isEmpty(); }

    // A new session with its own connection.
    std::unique_ptr<TOracleSession> connect() const {
        auto session = std::make_unique<TOracleSession>();
        session->SetLogonDatabase(url());
        session->LogOn();
        return session;
    }

private:
    // Runs a statement of the cluster's administration (outside any transaction).
    void admin(const QString& sql) const {
        const QString connection = QStringLiteral("sorvi-test-admin");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(socket_);
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(QStringLiteral("postgres"));
            if (!db.open() || !QSqlQuery(db).exec(sql))
                qFatal("test cluster: %s: %s", qPrintable(sql), qPrintable(db.lastError().text()));
        }
        QSqlDatabase::removeDatabase(connection);
    }

    QTemporaryDir dir_;
    QString socket_;
    QString name_;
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
