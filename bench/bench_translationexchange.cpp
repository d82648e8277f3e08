// Translators' files and the coverage report over 10,000 entries (100 units of 100) on SQLite,
// or on the database SORVI_BENCH_DATABASE names: .po and .ts export (the tables read and the
// file composed), import into empty tables (the file parsed, every unit, source row and row of
// the language inserted in one transaction), and the coverage of every unit and language.
#include "BenchDatabase.h"
#include "OracleSession.h"
#include "PoFile.h"
#include "TranslationCoverage.h"
#include "TranslationExchange.h"
#include "TranslationTables.h"
#include "TsFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int units = 100;
constexpr int entriesPerUnit = 100;

const QStringList tables{u"PREVOD_FORME"_s,  u"PREVOD_ORG"_s,   u"PREVOD_DATA"_s,
                         u"PREVOD_JEZIKI"_s, u"S_NASTAVITVE"_s, u"S_KLJUCI"_s};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The tables with 10,000 entries in ENG: most finished, every tenth a placeholder, every
// twentieth with no row; the other languages without rows.
TOracleSession& filled() {
    static TOracleSession* session = [] {
        auto* s = new TOracleSession;
        LogOnBenchDatabase(*s, folder().path(), tables);
        CreateTranslationTables(*s);
        for (const char* language :
             {"'SLO', 'Slovenščina'", "'CRO', 'Hrvatski'", "'ENG', 'English'"})
            s->Execute(u"INSERT INTO PREVOD_JEZIKI VALUES ("_s + QString::fromUtf8(language) +
                       u')');
        int id = 0;
        for (int unit = 1; unit <= units; ++unit) {
            s->Execute(u"INSERT INTO PREVOD_FORME VALUES (:ID, :NAME, 'SORVI', NULL)"_s,
                       {{u"ID"_s, unit}, {u"NAME"_s, u"Form%1"_s.arg(unit)}});
            for (int e = 0; e < entriesPerUnit; ++e) {
                ++id;
                const QString name = u"lblPolje%1"_s.arg(e);
                const QString source = u"Poštna številka \"%1\"\nčšž"_s.arg(id);
                s->Execute(
                    u"INSERT INTO PREVOD_ORG VALUES (:UNIT, :ID, :NAME, :TEXT)"_s,
                    {{u"UNIT"_s, unit}, {u"ID"_s, id}, {u"NAME"_s, name}, {u"TEXT"_s, source}});
                if (id % 20 == 0)
                    continue;
                const bool placeholder = id % 10 == 0;
                s->Execute(
                    u"INSERT INTO PREVOD_DATA VALUES (:UNIT, :ID, :ID, :NAME, :TEXT, :STATE, 'ENG')"_s,
                    {{u"UNIT"_s, unit},
                     {u"ID"_s, id},
                     {u"NAME"_s, name},
                     {u"TEXT"_s, placeholder ? source : u"Postal code \"%1\"\n"_s.arg(id)},
                     {u"STATE"_s, placeholder ? u"N"_s : u"Y"_s}});
            }
        }
        s->Commit();
        return s;
    }();
    return *session;
}

void exportFile(benchmark::State& state, bool po) {
    TOracleSession& session = filled();
    qint64 bytes = 0;
    for (auto _ : state) {
        const ExchangeCatalogue catalogue = ReadCatalogue(session, u"SORVI"_s, {}, u"ENG"_s);
        const QByteArray file = po ? WritePoFile(catalogue, u"SORVI"_s) : WriteTsFile(catalogue);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_ExportPo(benchmark::State& state) {
    exportFile(state, true);
}
void BM_ExportTs(benchmark::State& state) {
    exportFile(state, false);
}

// Imports the exported file into a second database whose translation rows are emptied before
// each run.
void importFile(benchmark::State& state, bool po) {
    const ExchangeCatalogue exported = ReadCatalogue(filled(), u"SORVI"_s, {}, u"ENG"_s);
    const QByteArray file = po ? WritePoFile(exported, u"SORVI"_s) : WriteTsFile(exported);
    static QTemporaryDir other;
    TOracleSession session;
    LogOnBenchDatabase(session, other.path(), tables);
    CreateTranslationTables(session);
    session.Execute(u"INSERT INTO PREVOD_JEZIKI VALUES ('ENG', 'English')"_s);
    session.Commit();
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& table :
             {u"PREVOD_DATA"_s, u"PREVOD_ORG"_s, u"PREVOD_FORME"_s, u"S_KLJUCI"_s})
            session.Execute(u"DELETE FROM "_s + table);
        session.Commit();
        state.ResumeTiming();
        ExchangeCatalogue catalogue = po ? ReadPoFile(file) : ReadTsFile(file);
        catalogue.language = u"ENG"_s;
        const ImportReport report = ImportCatalogue(session, u"SORVI"_s, catalogue);
        if (report.sourcesCreated != units * entriesPerUnit)
            state.SkipWithError("the import did not create every entry");
    }
}

void BM_ImportPo(benchmark::State& state) {
    importFile(state, true);
}
void BM_ImportTs(benchmark::State& state) {
    importFile(state, false);
}

void BM_Coverage(benchmark::State& state) {
    TOracleSession& session = filled();
    for (auto _ : state) {
        const std::vector<CoverageRow> rows = ReadCoverage(session, u"SORVI"_s, {});
        benchmark::DoNotOptimize(CoverageTotal(rows).finished);
    }
}

} // namespace

BENCHMARK(BM_ExportPo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coverage)->Unit(benchmark::kMillisecond);
// Last: on a database SORVI_BENCH_DATABASE names, the import's tables replace the filled ones.
BENCHMARK(BM_ImportPo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
