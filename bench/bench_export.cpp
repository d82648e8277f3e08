// The whole export per document: template row, query, fill, save, archive row with the file's
// bytes, durable commits; and its phases on their own. On the embedded database, or on the
// (empty) database that SORVI_BENCH_DATABASE names, e.g. a PostgreSQL server. With
// SORVI_BENCH_KEEP_FILES set, the run's folder (database, documents) is left in place.
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTemplates.h"
#include "CallLifecycle.h"
#include "DocumentArchive.h"
#include "DocumentAssembly.h"
#include "ModuleTables.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "Schema.h"
#include "TemplateQuery.h"
#include "TranslationTables.h"
#include "WordApplication.h"
#include "sorvi/sorvi.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int bookmarks = 100;

// An office's database with template 1: bm_100.docx filled from a row of a table with columns
// F1..F100, and the translation tables, empty, that every office has (`sorvi init`).
struct Office {
    QTemporaryDir dir;
    TOracleSession session;
    QString templatePath = dir.filePath(QStringLiteral("bm_100.docx"));
    int serial = 0;

    Office() {
        // Kept for a script that times runs in turn and removes them all at its end.
        dir.setAutoRemove(!qEnvironmentVariableIsSet("SORVI_BENCH_KEEP_FILES"));
        writeBookmarkTemplate(templatePath, bookmarks);
        QStringList fresh{"BENCH", "SORVI", "DOKUMENTI_ARHIV"};
        for (const TranslationTable& table : TranslationTables())
            fresh << table.name;
        LogOnBenchDatabase(session, dir.path(), fresh);
        CreateTranslationTables(session);
        QStringList columns, values;
        for (int i = 1; i <= bookmarks; ++i) {
            columns << QStringLiteral("F%1 VARCHAR2(40)").arg(i);
            values << QStringLiteral("'Kovač & sin d.o.o. %1'").arg(i);
        }
        session.Execute(
            QStringLiteral("CREATE TABLE BENCH (ID INTEGER, %1)").arg(columns.join(", ")));
        session.Execute(QStringLiteral("INSERT INTO BENCH VALUES (1, %1)").arg(values.join(", ")));
        session.Execute(CreateSorviStatement());
        session.Execute(
            QStringLiteral("INSERT INTO SORVI (ID, OPIS, PARAMETRI, VPRASANJE, VZOREC) "
                           "VALUES (1, 'Bench', '1', 'SELECT * FROM BENCH WHERE ID=:ID', "
                           ":V)"),
            {{QStringLiteral("V"), templatePath}});
        session.Commit();
    }

    QString nextOutput() { return dir.filePath(QStringLiteral("out-%1.docx").arg(++serial)); }
};

void wholeExport(benchmark::State& state) {
    Office office;
    const qint64 roundTrips = office.session.RoundTrips();
    for (auto _ : state) {
        const QByteArray output = office.nextOutput().toUtf8();
        if (Sorvi(&office.session, 1, "", "", "", output.constData(), "BENCH", 2) != 0)
            state.SkipWithError(sorvi_last_error());
        office.session.Commit();
    }
    state.counters["docs/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // On PostgreSQL: the server's answers waited for, per document.
    state.counters["round trips/doc"] =
        double(office.session.RoundTrips() - roundTrips) / double(state.iterations());
}

void templateQueryPhase(benchmark::State& state) {
    Office office;
    CreateDataModule(&office.session);
    for (auto _ : state) {
        BookmarkCount = 0;
        RunTemplateQuery(SubstituteParameters(QStringLiteral("SELECT * FROM BENCH WHERE ID=:ID"),
                                              QStringLiteral("1")));
    }
    FreeDataModule();
}

void fillPhase(benchmark::State& state) {
    Office office;
    CreateDataModule(&office.session);
    RunTemplateQuery(SubstituteParameters(QStringLiteral("SELECT * FROM BENCH WHERE ID=1"), {}));
    FreeDataModule();
    for (auto _ : state)
        FillWordDocument(office.templatePath, office.nextOutput(), 2, AssemblyVariant::Export);
}

void archivePhase(benchmark::State& state) {
    Office office;
    CreateDataModule(&office.session);
    RunTemplateQuery(SubstituteParameters(QStringLiteral("SELECT * FROM BENCH WHERE ID=1"), {}));
    FreeDataModule();
    const QString document = office.nextOutput();
    FillWordDocument(office.templatePath, document, 2, AssemblyVariant::Export);
    for (auto _ : state) {
        ArchiveDocument(office.session, 1, document, QStringLiteral("BENCH"));
        office.session.Commit();
    }
}

} // namespace

BENCHMARK(wholeExport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(wholeExport)
    ->Name("wholeExport/batch")
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(wholeExport)
    ->Name("wholeExport/batch")
    ->Iterations(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(templateQueryPhase)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(fillPhase)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(archivePhase)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv, [] {
        if (WordApplicationRef word = WordApplication::GetActiveObject())
            word->Quit();
    });
}
