// Reading 100,000 rows of 10 columns: TOracleDataSet against a bare QSqlQuery on the same file.
#include "OracleDataSet.h"
#include "OracleQuery.h"
#include "OracleSession.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

namespace {

// Used both to fill the table and to report the rate, so the two cannot drift apart.
constexpr int rows = 100000;
const QString statement = QStringLiteral("SELECT * FROM BIG");

// The member order matters: path is computed from dir, and session, declared last, is destroyed
// before dir deletes the folder with the database file.
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.db"));
    TOracleSession session;

    Fixture() {
        session.SetLogonDatabase(QStringLiteral("sqlite:") + path);
        session.LogOn();
        session.Execute(QStringLiteral(
            "CREATE TABLE BIG (ID INTEGER, IME VARCHAR2(20), PRIIMEK VARCHAR2(40), NASLOV "
            "VARCHAR2(60), MESTO VARCHAR2(20), POSTA VARCHAR2(10), ZNESEK NUMBER(12,2), "
            "KOLICINA NUMBER(10), DATUM DATE, OPOMBA VARCHAR2(200))"));
        TOracleQuery insert;
        // One query object serves all the rows; only the three variables change. Row 3 gets Z =
        // 3.75 and K = 3, row 97 gets K = 0 again.
        insert.SetSession(&session);
        insert.SQL() << QStringLiteral("INSERT INTO BIG VALUES (:ID, 'Janez', 'Kovačič', "
                                       "'Prešernova cesta 12', 'Ljubljana', '1000', :Z, :K, "
                                       "SYSDATE, 'Najemnina za privez')");
        for (int i = 0; i < rows; ++i) {
            insert.SetVariable(QStringLiteral("ID"), i);
            insert.SetVariable(QStringLiteral("Z"), i * 1.25);
            insert.SetVariable(QStringLiteral("K"), i % 97);
            insert.Execute();
        }
        // A single commit after the loop spares a transaction per row. It is also needed for the
        // comparison: the bare query reads through a connection of its own and sees only committed
        // rows.
        session.Commit();
    }
};

// Created at the first call and shared by both benchmarks, so they read the same file.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_BareQSqlQuery(benchmark::State& state) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db.setDatabaseName(fixture().path);
    db.open();
    for (auto _ : state) {
        QSqlQuery query(db);
        // Forward-only lets Qt skip caching the rows already read, which keeps the baseline lean.
        query.setForwardOnly(true);
        query.exec(statement);
        while (query.next())
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(query.value(c));
    }
    // Counts rows, not runs: 2 iterations are reported as 200000 items.
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_OracleDataSet(benchmark::State& state) {
    TOracleDataSet dataSet;
    dataSet.SetSession(&fixture().session);
    dataSet.SQL() << statement;
    // Open and Close lie inside the timed loop, as the execution of the bare query does, so both
    // figures cover running the statement and reading all 10 columns.
    for (auto _ : state) {
        dataSet.Open();
        for (; !dataSet.Eof(); dataSet.Next())
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(dataSet.Fields(c).Value());
        dataSet.Close();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

BENCHMARK(BM_BareQSqlQuery)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OracleDataSet)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills the table before the first measurement; otherwise the benchmark that runs first would
    // trigger the 100000 inserts itself.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
