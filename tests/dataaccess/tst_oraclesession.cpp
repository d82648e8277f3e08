#include "DatabaseUrl.h"
#include "FieldValue.h"
#include "OracleError.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

class tst_OracleSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changesWaitForCommit();
    void dataDefinitionCommits();
    void failingStatementUndoesOnlyItself();
    void sharedConnectionSharesTransaction();
    void bindVariables();
    void statementErrorNamesStatement();
    void badDatabases_data();
    void badDatabases();
    void urlNeverShowsPassword();
    void lostConnection();
    void queriesRunTogether_data();
    void queriesRunTogether();
    void prefetchedAnswers_data();
    void prefetchedAnswers();
    void statementCommittedWithIt();

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

void tst_OracleSession::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    run(*session_,
        QStringLiteral("CREATE TABLE T (ID INTEGER, TEKST VARCHAR2(20), PRIMARY KEY(ID))"));
}

void tst_OracleSession::cleanup() {
    session_.reset();
    database_.reset();
}

void tst_OracleSession::changesWaitForCommit() {
    QVERIFY(!session_->InTransaction());
    run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    QVERIFY(session_->InTransaction());
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 0);
    // The session itself sees its own pending change.
    QCOMPARE(run(*session_, QStringLiteral("SELECT COUNT(*) FROM T"))->FieldAsInteger(0), 1);
    session_->Commit();
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 1);
    run(*session_, QStringLiteral("DELETE FROM T"));
    session_->Rollback();
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 1);
}

void tst_OracleSession::dataDefinitionCommits() {
    run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    run(*session_, QStringLiteral("CREATE TABLE U (ID INTEGER)"));
    QVERIFY(!session_->InTransaction());
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 1);
    QVERIFY(session_->TableNames().contains(QStringLiteral("U")));
}

void tst_OracleSession::failingStatementUndoesOnlyItself() {
    run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    QVERIFY_THROWS_EXCEPTION(EOracleError,
                             run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (1)")));
    QVERIFY_THROWS_EXCEPTION(EOracleError,
                             run(*session_, QStringLiteral("CREATE TABLE T (X INTEGER)")));
    // A seven-column ADD adds all its columns or none.
    QVERIFY_THROWS_EXCEPTION(
        EOracleError,
        run(*session_, QStringLiteral("ALTER TABLE T ADD (A INTEGER, TEKST VARCHAR2(5))")));
    QVERIFY(session_->InTransaction());
    QVERIFY_THROWS_EXCEPTION(EOracleError, run(*session_, QStringLiteral("SELECT A FROM T")));
    session_->Commit();
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 1);
}

void tst_OracleSession::sharedConnectionSharesTransaction() {
    auto shared = std::make_unique<TOracleSession>();
    shared->ShareConnection(*session_);
    QVERIFY(shared->Connected());
    run(*shared, QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
    QVERIFY(session_->InTransaction());
    QCOMPARE(run(*session_, QStringLiteral("SELECT COUNT(*) FROM T"))->FieldAsInteger(0), 1);
    shared.reset(); // freeing the sharing session leaves the caller's connection open
    QVERIFY(session_->Connected());
    session_->Rollback();
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 0);
}

void tst_OracleSession::bindVariables() {
    run(*session_, QStringLiteral("INSERT INTO T (ID, TEKST) VALUES (:id, :Tekst)"),
        {{QStringLiteral("ID"), 1}, {QStringLiteral(":tekst"), QStringLiteral("O'Brien")}});
    run(*session_, QStringLiteral("INSERT INTO T (ID, TEKST) VALUES (:ID, :TEKST)"),
        {{QStringLiteral("ID"), 2}, {QStringLiteral("TEKST"), QString()}});
    auto rows = run(
        *session_,
        QStringLiteral("SELECT TEKST, ':x' L FROM T WHERE ID = :ID OR ID = :ID + 1 ORDER BY ID"),
        {{QStringLiteral("ID"), 1}});
    QCOMPARE(rows->FieldAsString(0), QStringLiteral("O'Brien"));
    QCOMPARE(rows->FieldAsString(1), QStringLiteral(":x"));
    rows->Next();
    QVERIFY(rows->FieldIsNull(0)); // Oracle stores an empty text as null
    try {
        run(*session_, QStringLiteral("SELECT * FROM T WHERE ID = :MISSING"));
        QFAIL("an unbound variable was accepted");
    } catch (const EOracleError& error) {
        QVERIFY(error.message().contains(QLatin1String("ORA-01008")));
    }
}

void tst_OracleSession::statementErrorNamesStatement() {
    const QString statement = QStringLiteral("SELECT NOPE FROM T");
    try {
        run(*session_, statement);
        QFAIL("a bad statement ran");
    } catch (const EOracleError& error) {
        QCOMPARE(error.statement(), statement);
        QVERIFY(!error.message().isEmpty());
    }
}

void tst_OracleSession::badDatabases_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("unknown scheme") << "mysql://x/y"
                                    << "Unknown database URL scheme \"mysql:\"";
    QTest::newRow("missing folder") << "sqlite:/nonexistent/folder/x.db"
                                    << "/nonexistent/folder";
    QTest::newRow("not a database") << "NOT_A_DB"
                                    << "not a database";
    QTest::newRow("no file") << "sqlite:"
                             << "names no file";
    QTest::newRow("postgres without db") << "postgresql://u@/"
                                         << "names no database";
    // A malformed URL is named without its password.
    QTest::newRow("port not a number")
        << "postgresql://u:secret@host:notaport/db"
        << "Invalid PostgreSQL URL postgresql://u@host:notaport/db: Invalid port or port number "
           "out of range";
    QTest::newRow("port too large")
        << "postgresql://u:secret@host:99999/db"
        << "Invalid PostgreSQL URL postgresql://u@host:99999/db: Invalid port or port number out "
           "of range";
    QTest::newRow("unmatched [") << "postgresql://u:secret@[host/db"
                                 << "Invalid PostgreSQL URL postgresql://u@[host/db: Expected ']' "
                                    "to match '[' in hostname";
    QTest::newRow("space in the host")
        << "postgresql://u:secret@ho st/db"
        << "Invalid PostgreSQL URL postgresql://u@ho st/db: Invalid hostname (contains invalid "
           "characters)";
    QTest::newRow("space in the password")
        << "postgresql://u:sec ret@host/db"
        << "Invalid PostgreSQL URL postgresql://u@host/db: Invalid password (not shown)";
    QTest::newRow("@ in the password") << "postgresql://u:se@cret@host:x/db"
                                       << "Invalid PostgreSQL URL postgresql://u@host:x/db: ";
}

void tst_OracleSession::badDatabases() {
    QFETCH(QString, url);
    QFETCH(QString, messagePart);
    if (url == QLatin1String("NOT_A_DB")) {
        url = database_->folder() + QStringLiteral("/letter.docx");
        QFile file(url);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    TOracleSession session;
    session.SetLogonDatabase(url);
    try {
        session.LogOn();
        QFAIL("a bad database was opened");
    } catch (const EOracleError& error) {
        QVERIFY2(error.message().contains(messagePart), qPrintable(error.message()));
        QVERIFY2(!error.message().contains(QLatin1String("cret")), qPrintable(error.message()));
    }
    QVERIFY(!session.Connected());
    QVERIFY(!session.DisplayName().contains(QLatin1String("cret")));
}

void tst_OracleSession::urlNeverShowsPassword() {
    const DatabaseUrl url =
        DatabaseUrl::parse(QStringLiteral("postgresql://clerk:s3cret@office:5433/harbour"));
    QCOMPARE(url.password, QStringLiteral("s3cret"));
    QCOMPARE(url.host, QStringLiteral("office"));
    QCOMPARE(url.port, 5433);
    QVERIFY(!url.displayText().contains(QLatin1String("s3cret")));
    const DatabaseUrl socket =
        DatabaseUrl::parse(QStringLiteral("postgresql://clerk@/harbour?host=/run/pg"));
    QCOMPARE(socket.host, QStringLiteral("/run/pg"));
    QCOMPARE(socket.database, QStringLiteral("harbour"));
}

namespace {

// Makes the session's database unreachable in the middle of a transaction: the server ends the
// session's connection, or the embedded database's file cannot grow any more (an I/O error).
void loseConnection(TOracleSession& session, bool postgres) {
    if (postgres) {
        run(session, QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid()) FROM DUAL"));
        return;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full = limit;
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    struct Restore {
        const rlimit& limit;
        ~Restore() { setrlimit(RLIMIT_FSIZE, &limit); }
    } restore{full};
    run(session, QStringLiteral("INSERT INTO B (X) VALUES (:X)"),
        {{QStringLiteral("X"), QByteArray(1 << 20, 'x')}});
    session.Commit();
}

} // namespace

void tst_OracleSession::lostConnection() {
    run(*session_, QStringLiteral("CREATE TABLE B (X BLOB)"));
    run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    const QString lost =
        QStringLiteral("The connection to %1 was lost: ").arg(session_->DisplayName());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                loseConnection(*session_, database_->postgres());
            else
                run(*session_, QStringLiteral("SELECT COUNT(*) FROM T"));
            QFAIL("a statement ran on a lost connection");
        } catch (const EOracleError& error) {
            QVERIFY2(error.message().startsWith(lost), qPrintable(error.message()));
            QVERIFY(error.message().size() > lost.size()); // with the database's reason
        }
        QVERIFY(session_->ConnectionLost());
    }
    session_->Rollback();
    QVERIFY(!session_->InTransaction());
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 0);
}

void tst_OracleSession::queriesRunTogether_data() {
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<int>("roundTrips"); // on PostgreSQL
    const QStringList queries{"SELECT TEKST FROM T WHERE ID=1", "SELECT X FROM NIKJER",
                              "SELECT COUNT(*) N FROM T", "SELECT TEKST FROM T WHERE ID=7"};
    const QStringList outcomes{"TEKST=ena", "error", "N=2", "no row"};
    QTest::newRow("together, a failure between") << false << queries << outcomes << 1;
    // In a transaction each query is guarded on its own, as Execute guards it: the failing one
    // is rolled back to its savepoint.
    QTest::newRow("in a transaction, one by one") << true << queries << outcomes << 5;
}

void tst_OracleSession::queriesRunTogether() {
    QFETCH(bool, inTransaction);
    QFETCH(QStringList, queries);
    QFETCH(QStringList, outcomes);
    QFETCH(int, roundTrips);
    run(*session_, QStringLiteral("INSERT INTO T VALUES (1, 'ena')"));
    run(*session_, QStringLiteral("INSERT INTO T VALUES (2, 'dve')"));
    session_->Commit();
    if (inTransaction)
        run(*session_, QStringLiteral("UPDATE T SET TEKST='ena' WHERE ID=1"));
    session_->ExecuteEach(queries); // the first time, the names of the columns are looked up
    const qint64 before = session_->RoundTrips();
    const std::vector<StatementOutcome> found = session_->ExecuteEach(queries);
    const qint64 trips = session_->RoundTrips() - before;
    QStringList seen;
    for (size_t i = 0; i < found.size(); ++i) {
        const StatementOutcome& outcome = found[i];
        if (outcome.error) {
            // The same error as the query gives on its own, naming it.
            QCOMPARE(outcome.error->statement(), queries[qsizetype(i)]);
            try {
                session_->Execute(queries[qsizetype(i)]);
                QFAIL("the query ran on its own");
            } catch (const EOracleError& alone) {
                QCOMPARE(outcome.error->message(), alone.message());
            }
            seen << QStringLiteral("error");
        } else if (outcome.result.rows.empty()) {
            seen << QStringLiteral("no row");
        } else {
            seen << outcome.result.fields.front().name + QLatin1Char('=') +
                        FieldValue::toText(outcome.result.value(0, 0),
                                           outcome.result.fields.front().kind)
                            .replace(QStringLiteral(",00"), QString());
        }
    }
    QCOMPARE(seen, outcomes);
    QCOMPARE(session_->InTransaction(), inTransaction);
    session_->Rollback();
    QCOMPARE(trips, database_->postgres() ? roundTrips : 0);
}

namespace {

// A query's answer as text: its first row's values, or its error's message.
QString answerOf(TOracleSession& session, const QString& query) {
    try {
        const ResultSet result = session.Execute(query);
        if (result.rows.empty())
            return QStringLiteral("no row");
        QStringList values;
        for (size_t c = 0; c < result.fields.size(); ++c)
            values << FieldValue::toText(result.value(0, qsizetype(c)), result.fields[c].kind);
        return values.join(QLatin1Char(' '));
    } catch (const EOracleError& error) {
        return QStringLiteral("error: ") + error.message();
    }
}

} // namespace

void tst_OracleSession::prefetchedAnswers_data() {
    QTest::addColumn<QString>("prefetched");
    QTest::addColumn<QString>("between"); // run after the prefetch, before the query itself
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("roundTrips"); // of the query itself, on PostgreSQL
    const QString count = QStringLiteral("SELECT COUNT(*) N, MAX(TEKST) T FROM T");
    QTest::newRow("taken without asking again")
        << count << QStringLiteral("SELECT TEKST FROM T WHERE ID=2") << "2 ena" << 0;
    QTest::newRow("its failure is its own")
        << QStringLiteral("SELECT X FROM NIKJER")
        << QStringLiteral("SELECT TEKST FROM T WHERE ID=2") << "error" << 0;
    QTest::newRow("kept when the statement it went with fails")
        << count << QStringLiteral("SELECT X FROM NIKJER") << "2 ena" << 0;
    // What was read before a change is not what the transaction sees.
    QTest::newRow("dropped when a transaction begins")
        << count << QStringLiteral("INSERT INTO T VALUES (3, 'tri')") << "3 tri" << 1;
}

void tst_OracleSession::prefetchedAnswers() {
    QFETCH(QString, prefetched);
    QFETCH(QString, between);
    QFETCH(QString, answer);
    QFETCH(int, roundTrips);
    run(*session_, QStringLiteral("INSERT INTO T VALUES (1, 'ena')"));
    run(*session_, QStringLiteral("INSERT INTO T VALUES (2, 'dve')"));
    session_->Commit();
    // Columns described once, so that only the statements count.
    for (const QString& sql : {prefetched, between})
        for (int time = 0; time < 2; ++time)
            answerOf(*session_, sql);
    session_->Rollback();
    const QString alone = answerOf(*session_, prefetched);
    const QString betweenAlone = answerOf(*session_, between);
    session_->Rollback();
    session_->Prefetch(prefetched);
    QCOMPARE(answerOf(*session_, between), betweenAlone);
    const qint64 before = session_->RoundTrips();
    const QString found = answerOf(*session_, prefetched);
    QCOMPARE(session_->RoundTrips() - before, database_->postgres() ? roundTrips : 0);
    QVERIFY2(found.startsWith(answer), qPrintable(found));
    if (roundTrips == 0)
        QCOMPARE(found, alone);
    session_->Rollback();
}

void tst_OracleSession::statementCommittedWithIt() {
    const QString insert = QStringLiteral("INSERT INTO T (ID, TEKST) VALUES (:ID, 'x')");
    // Alone, and after a change of the same transaction: both committed, in one round trip.
    for (int id : {1, 3}) {
        if (id == 3)
            run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        const qint64 before = session_->RoundTrips();
        session_->ExecuteAndCommit(insert, {{QStringLiteral("ID"), id}});
        QCOMPARE(session_->RoundTrips() - before, database_->postgres() ? 1 : 0);
        QVERIFY(!session_->InTransaction());
        QCOMPARE(committedRows(*database_, QStringLiteral("T")), id);
    }
    // A failing statement commits nothing and leaves the transaction as it was.
    run(*session_, QStringLiteral("INSERT INTO T (ID) VALUES (4)"));
    try {
        session_->ExecuteAndCommit(insert, {{QStringLiteral("ID"), 1}});
        QFAIL("a duplicate key was stored");
    } catch (const EOracleError& error) {
        QCOMPARE(error.statement(), insert);
    }
    QVERIFY(session_->InTransaction());
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 3);
    session_->Commit();
    QCOMPARE(committedRows(*database_, QStringLiteral("T")), 4);
    if (!database_->postgres())
        return;
    // A constraint checked at commit: the commit's failure, and nothing of the transaction.
    run(*session_, QStringLiteral("CREATE TABLE C (P INTEGER REFERENCES T (ID) DEFERRABLE "
                                  "INITIALLY DEFERRED)"));
    run(*session_, QStringLiteral("INSERT INTO C (P) VALUES (1)"));
    try {
        session_->ExecuteAndCommit(QStringLiteral("INSERT INTO C (P) VALUES (99)"));
        QFAIL("a row without its parent was committed");
    } catch (const EOracleError& error) {
        QCOMPARE(error.statement(), QStringLiteral("COMMIT"));
    }
    session_->Rollback();
    QCOMPARE(committedRows(*database_, QStringLiteral("C")), 0);
}

QTEST_GUILESS_MAIN(tst_OracleSession)
#include "tst_oraclesession.moc"
