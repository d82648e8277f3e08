// A statement with five Oracle functions against the same statement written natively for the
// backend, over 10,000 rows; and the rewrite of a statement the connection has seen before.
// PostgreSQL runs when SORVI_BENCH_POSTGRES names the socket folder of a cluster whose
// "postgres" user may create databases (tests/support/postgres-cluster start DIR).
#include "PostgresFunctions.h"
#include "RewriteCache.h"
#include "SqlDialect.h"
#include "SqliteFunctions.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

using SqlDialect::Backend;

// All three statements give the same five columns in the same order, because readAll reads columns
// 0 to 4 by position. A change to one has to be made in the other two, or the timings no longer
// compare equal work.
const QString oracleStatement = QStringLiteral(
    "SELECT TO_CHAR(DATUM, 'DD.MM.YYYY') D, NVL(OPOMBA, '-') O, LPAD(KOLICINA, 5, '0') K, "
    "DECODE(POSTA, '1000', 'LJ', 'drugo') P, ROUND(ZNESEK / 3, 2) Z FROM BIG");
// The divisor is 3.0 because SQLite's numeric affinity stores a whole amount as an integer: row 4
// has ZNESEK 4 * 1.25 = 5, and 5 / 3 would be integer division with result 1, while 5 / 3.0 rounds
// to 1.67.
const QString sqliteStatement = QStringLiteral(
    "SELECT strftime('%d.%m.%Y', DATUM) D, COALESCE(OPOMBA, '-') O, printf('%05d', KOLICINA) K, "
    "CASE POSTA WHEN '1000' THEN 'LJ' ELSE 'drugo' END P, ROUND(ZNESEK / 3.0, 2) Z FROM BIG");
// KOLICINA is NUMERIC here and PostgreSQL's lpad takes text, hence the cast. ZNESEK is NUMERIC
// too, so dividing by a plain 3 keeps the fraction.
const QString postgresStatement = QStringLiteral(
    "SELECT to_char(DATUM, 'DD.MM.YYYY') D, COALESCE(OPOMBA, '-') O, lpad(KOLICINA::text, 5, "
    "'0') K, CASE POSTA WHEN '1000' THEN 'LJ' ELSE 'drugo' END P, round(ZNESEK / 3, 2) Z FROM "
    "BIG");

// Ends the process on the first failing statement, so neither a half-filled table nor a failed
// query can be timed as if it had worked.
void check(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

// Each caller passes its own connection name, since Qt replaces an existing connection when a name
// is added again. The user name matters for PostgreSQL only; the SQLite driver does not use it.
QSqlDatabase open(const QString& driver, const QString& name, const QString& database,
                  const QString& host = {}) {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(database);
    db.setHostName(host);
    db.setUserName(QStringLiteral("postgres"));
    if (!db.open()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(db.lastError().text()));
        std::exit(1);
    }
    return db;
}

// One SQLite file with 10,000 rows; a native connection and one with the Oracle functions.
struct SqliteFixture {
    QTemporaryDir dir;
    QSqlDatabase native, oracle;

    SqliteFixture() {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        native = open(QStringLiteral("QSQLITE"), QStringLiteral("sqlite-native"), path);
        QSqlQuery query(native);
        check(query, QStringLiteral("CREATE TABLE BIG (ID INTEGER, POSTA VARCHAR2(10), ZNESEK "
                                    "NUMBER(12,2), KOLICINA NUMBER(10), DATUM DATE, OPOMBA "
                                    "VARCHAR2(200))"));
        // The recursive N counts from 1 to 10000. Every third row gets '1000', so both branches of
        // the DECODE are taken, and every fifth gets a NULL OPOMBA for NVL to replace. KOLICINA
        // stays within 0 to 96, so LPAD has to pad in each row. Row 15, for example, reads as
        // 05.03.2026, '-', 00015, LJ and 6.25.
        check(query, QStringLiteral(
                         "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "
                         "10000) INSERT INTO BIG SELECT I, CASE I % 3 WHEN 0 THEN '1000' ELSE "
                         "'2000' END, I * 1.25, I % 97, '2026-03-05 14:07:09', CASE WHEN I % 5 = "
                         "0 THEN NULL ELSE 'Najemnina za privez' END FROM N"));
        // SQLite keeps application-defined functions per connection, so registering them on this
        // second connection leaves the native one with its built-in functions.
        oracle = open(QStringLiteral("QSQLITE"), QStringLiteral("sqlite-oracle"), path);
        // The driver returns its handle as a QVariant that holds a sqlite3 pointer. constData()
        // gives the address of that pointer, hence the cast to a pointer to pointer and the
        // dereference.
        auto* handle = *static_cast<sqlite3* const*>(oracle.driver()->handle().constData());
        if (!registerOracleFunctions(handle))
            std::exit(1);
    }
};

// A fresh PostgreSQL database with the same rows.
struct PostgresFixture {
    QSqlDatabase native, oracle;

    // The inner block destroys the admin query and connection object before removeDatabase, which
    // Qt requires to be called with no object of that connection still in use. The admin
    // connection goes to the "postgres" database, since a session cannot drop the database it is
    // connected to.
    explicit PostgresFixture(const QString& socket) {
        {
            QSqlDatabase admin = open(QStringLiteral("QPSQL"), QStringLiteral("pg-admin"),
                                      QStringLiteral("postgres"), socket);
            QSqlQuery query(admin);
            // FORCE ends sessions that are still connected to a sorvi_bench left from an earlier
            // run; without it the DROP would fail while one is open.
            check(query, QStringLiteral("DROP DATABASE IF EXISTS sorvi_bench WITH (FORCE)"));
            check(query, QStringLiteral("CREATE DATABASE sorvi_bench"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
        native = open(QStringLiteral("QPSQL"), QStringLiteral("pg-native"),
                      QStringLiteral("sorvi_bench"), socket);
        QSqlQuery query(native);
        check(query, QStringLiteral("CREATE TABLE BIG (ID BIGINT, POSTA VARCHAR(10), ZNESEK "
                                    "NUMERIC(12,2), KOLICINA NUMERIC(10), DATUM TIMESTAMP(0), "
                                    "OPOMBA VARCHAR(200))"));
        // The same formulas as in the SQLite fixture, so the rows match; keep the two in step.
        check(query, QStringLiteral(
                         "INSERT INTO BIG SELECT I, CASE I % 3 WHEN 0 THEN '1000' ELSE '2000' END, "
                         "I * 1.25, I % 97, TIMESTAMP '2026-03-05 14:07:09', CASE WHEN I % 5 = 0 "
                         "THEN NULL ELSE 'Najemnina za privez' END FROM generate_series(1, 10000) "
                         "I"));
        oracle = open(QStringLiteral("QPSQL"), QStringLiteral("pg-oracle"),
                      QStringLiteral("sorvi_bench"), socket);
        QSqlQuery functions(oracle);
        check(functions, postgresOracleFunctions());
    }
};

// Built on the first call, so a run whose filter leaves out the SQLite benchmarks creates no file.
// That call comes after main has made the QCoreApplication and before readAll enters its timed
// loop.
SqliteFixture& sqlite() {
    static SqliteFixture fixture;
    return fixture;
}

PostgresFixture& postgres() {
    static PostgresFixture fixture(qEnvironmentVariable("SORVI_BENCH_POSTGRES"));
    return fixture;
}

// Each iteration creates, executes and reads a query from the start, so the time covers the
// statement's execution as well as the fetching of its values. Forward-only spares Qt the caching
// of rows already passed.
void readAll(benchmark::State& state, QSqlDatabase& db, const QString& sql) {
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        check(query, sql);
        while (query.next())
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(query.value(c));
    }
    // The 10000 is the row count of both fixtures, which makes the reported rate rows per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}

// Called as an argument of readAll, so the rewrite is finished before the timing starts. The
// result holds a list of statements, of which the first is run.
QString rewritten(Backend backend) {
    return SqlDialect::rewrite(oracleStatement, backend).statements.front().text;
}

void BM_SqliteNative(benchmark::State& state) {
    readAll(state, sqlite().native, sqliteStatement);
}

void BM_SqliteOracle(benchmark::State& state) {
    readAll(state, sqlite().oracle, rewritten(Backend::Sqlite));
}

void BM_PostgresNative(benchmark::State& state) {
    readAll(state, postgres().native, postgresStatement);
}

void BM_PostgresOracle(benchmark::State& state) {
    readAll(state, postgres().oracle, rewritten(Backend::Postgres));
}

// The first call, outside the loop, puts the statement in the cache, so the loop times repeated
// requests for it. Passing the address of the result avoids timing a copy of it.
void BM_CachedRewrite(benchmark::State& state) {
    RewriteCache cache(Backend(state.range(0)));
    benchmark::DoNotOptimize(cache.rewrite(oracleStatement));
    for (auto _ : state)
        benchmark::DoNotOptimize(&cache.rewrite(oracleStatement));
}

void BM_FirstRewrite(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SqlDialect::rewrite(oracleStatement, Backend(state.range(0))));
}

} // namespace

// The benchmark argument carries the Backend as an integer, and the functions cast it back from
// state.range(0).
BENCHMARK(BM_CachedRewrite)->Arg(int(Backend::Sqlite))->Arg(int(Backend::Postgres));
BENCHMARK(BM_FirstRewrite)->Arg(int(Backend::Sqlite))->Arg(int(Backend::Postgres));
BENCHMARK(BM_SqliteNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteOracle)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Registered at run time, so without the variable these two do not exist at all; registered
    // statically, they would reach the failing open and end the whole process. This has to come
    // before RunSpecifiedBenchmarks.
    if (!qEnvironmentVariableIsEmpty("SORVI_BENCH_POSTGRES")) {
        benchmark::RegisterBenchmark("BM_PostgresNative", BM_PostgresNative)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_PostgresOracle", BM_PostgresOracle)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
