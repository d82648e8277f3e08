// The script of every form: 10,000 units, 10,000 originals and 10,000 translations written as
// INSERT lines, beside the sqlite3 shell dumping the same three tables of the same file (on the
// embedded database only). On the embedded database, or on the (empty) database that
// SORVI_BENCH_DATABASE names.
#include "BenchDatabase.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "TranslationScript.h"
#include "TranslationTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Both benchmarks read one store, filled when the first of them asks for it and not changed
// afterwards. The export goes through the store's open session, while the shell is a separate
// process that opens the database file by its path. Both write their output into the store's
// temporary folder, and the logon URL decides whether the shell can take part.
constexpr int rowsPerTable = 10000;

// dir is declared before session, so the session is destroyed first, while the folder still
// exists.
struct Store {
    QTemporaryDir dir;
    TOracleSession session;

    Store() {
        SetProgramFolder(dir.path());
        QStringList tables;
        for (const TranslationTable& table : TranslationTables())
            tables << table.name;
        LogOnBenchDatabase(session, dir.path(), tables);
        CreateTranslationTables(session);
        // One number serves as every id of a row: row 7 is unit 7 'TForm7' with original 7 and
        // translation 7, both named 'lbl7'.
        for (int row = 1; row <= rowsPerTable; ++row) {
            session.Execute(u"INSERT INTO PREVOD_FORME VALUES (:I, :F, 'SORVI', SYSDATE)"_s,
                            {{u"I"_s, row}, {u"F"_s, u"TForm%1"_s.arg(row)}});
            // The text holds apostrophes, which an SQL literal must double: row 7 has to be
            // exported as 'Število ''7'' za čoln'. Here the text is bound, so it goes in as it
            // stands.
            session.Execute(u"INSERT INTO PREVOD_ORG VALUES (:I, :I, :N, :T)"_s,
                            {{u"I"_s, row},
                             {u"N"_s, u"lbl%1"_s.arg(row)},
                             {u"T"_s, u"Število '%1' za čoln"_s.arg(row)}});
            session.Execute(u"INSERT INTO PREVOD_DATA VALUES (:I, :I, :I, :N, :T, 'Y', 'EN')"_s,
                            {{u"I"_s, row},
                             {u"N"_s, u"lbl%1"_s.arg(row)},
                             {u"T"_s, u"Number '%1' for the boat"_s.arg(row)}});
        }
        // The shell reads through its own connection and sees only committed rows.
        session.Commit();
    }

    QString script() const { return dir.filePath(u"Translations.sql"_s); }
    bool embedded() const { return session.LogonDatabase().startsWith("sqlite:"_L1); }
};

Store& store() {
    static Store instance;
    return instance;
}

void BM_ExportAllForms(benchmark::State& state) {
    Store& data = store();
    TranslationScript script(data.session);
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(data.script());
        state.ResumeTiming();
        // Reset in each iteration, so the counter gives the rows of one export and not the sum
        // over the run.
        rows = 0;
        for (const ScriptTableRows& table : script.WriteAllForms(data.script()))
            rows += table.rows;
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ExportAllForms)->Unit(benchmark::kMillisecond);

// The yardstick: the sqlite3 shell's INSERT lines of the same three tables, as a whole process.
void BM_SqliteShellDump(benchmark::State& state) {
    Store& data = store();
    if (!data.embedded()) {
        state.SkipWithError("the shell reads the embedded database only");
        return;
    }
    // Cuts off the seven characters of "sqlite:", which embedded() has just confirmed, and leaves
    // the file path.
    const QString database = data.session.LogonDatabase().mid(7);
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(data.dir.filePath(u"dump.sql"_s));
        shell.start(u"sqlite3"_s, {database, u".dump prevod_forme prevod_org prevod_data"_s});
        // -1 lifts the default limit of 30 seconds. The wait also returns false when the shell
        // cannot be started.
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
    }
}
BENCHMARK(BM_SqliteShellDump)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The store is filled in here, so a filter that selects no benchmark leaves the database
    // untouched.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
