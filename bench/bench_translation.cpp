// The translation store: lookups on SQLite and PostgreSQL, the local copy of 2,000 entries
// against a QHash filled from the same lines, trace writes, and a key draw with its insert and
// commit. SORVI_BENCH_LNG names a copy to read (the peers' peer.lng); without it one of 2,000
// Slovene texts is written. SORVI_BENCH_POSTGRES names a PostgreSQL database URL.
#include "OracleSession.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TraceFile.h"
#include "TranslationStore.h"
#include "TranslationTables.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The benchmarks share one temporary folder, and those that need a copy read one file that the
// first caller of copyPath settles. The copy reads take their keys from that file in shuffled
// order, and a plain QHash of the same lines gives the time to compare with. Each database
// benchmark builds a Store, which drops and refills the tables, then runs composed statements
// either on the session or through a TranslationStore on top of it. main sets the program folder
// before the first benchmark runs.
constexpr int entries = 2000;
// The written copy, the key list and the timed reads use this one section. A copy given from
// outside needs it too, with at least one key, because the read loops index the key list and wrap
// by its size.
const QString section = u"Form2"_s;

// Created on the first call and removed with its contents at normal exit, so files in it last from
// one benchmark to the next but not into the next run.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The copy's path: the given one, or 2,000 texts written once.
QString copyPath() {
    static const QString path = [] {
        const QString given = qEnvironmentVariable("SORVI_BENCH_LNG");
        if (!given.isEmpty())
            return given;
        const QString written = folder().filePath(u"SORVI_CRO.lng"_s);
        QFile file(written);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(written));
        const char* words[] = {"Poišči", "Shrani", "Natisni", "Prekliči", "Zapri", "Izberi"};
        const char* things[] = {"poštno številko", "račun za privez", "plovilo", "opomin"};
        file.write("[" + section.toUtf8() + "]\n");
        // The word pairs recur every 12 lines, so the number is what keeps the keys unique. Entry
        // 7 takes words[1] and things[3] and becomes "Shrani opomin št. 7=Pronađi poštanski broj
        // br. 7".
        for (int i = 0; i < entries; ++i)
            file.write(QByteArray(words[i % 6]) + ' ' + things[i % 4] + " št. " +
                       QByteArray::number(i) + "=Pronađi poštanski broj br. " +
                       QByteArray::number(i) + '\n');
        return written;
    }();
    return path;
}

QStringList copyKeys() {
    ProfileFile copy(copyPath());
    (void)copy.Load();
    QStringList keys;
    for (const QString& line : copy.ReadSectionValues(section))
        keys << line.section(u'=', 0, 0);
    // Shuffled so that the reads do not walk the entries in file order. The order differs between
    // runs and between callers.
    std::shuffle(keys.begin(), keys.end(), *QRandomGenerator::global());
    return keys;
}

// The floor: the file read and its lines put into a QHash.
QHash<QString, QString> hashOfLines() {
    QFile file(copyPath());
    (void)file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    QHash<QString, QString> hash;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // Skips the section header and the empty piece after the last newline, where indexOf gives
        // -1, and a line with an empty key, where it gives 0. Key and value are copied out because
        // the views point into the local text.
        if (equals > 0)
            hash.insert(line.first(equals).toString(), line.sliced(equals + 1).toString());
    }
    return hash;
}

void BM_CopyFirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        ProfileFile copy(copyPath());
        benchmark::DoNotOptimize(copy.Load());
    }
}
BENCHMARK(BM_CopyFirstLoad)->Unit(benchmark::kMicrosecond);

void BM_QHashFillFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(hashOfLines());
}
BENCHMARK(BM_QHashFillFloor)->Unit(benchmark::kMicrosecond);

void BM_CopyReopenUnchanged(benchmark::State& state) {
    // After the Clear, one Open runs before the timing starts, so each iteration times a repeated
    // Open of the same file together with its Release.
    SharedProfiles::Clear();
    (void)SharedProfiles::Open(copyPath());
    for (auto _ : state) {
        const auto copy = SharedProfiles::Open(copyPath());
        benchmark::DoNotOptimize(SharedProfiles::Release(*copy));
    }
}
BENCHMARK(BM_CopyReopenUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CopyKeyRead(benchmark::State& state) {
    ProfileFile copy(copyPath());
    (void)copy.Load();
    const QStringList keys = copyKeys();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(copy.ReadString(section, keys[i], QString()));
        // Wraps to the first key after the last, so the run can last longer than the list.
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_CopyKeyRead);

void BM_QHashReadFloor(benchmark::State& state) {
    const QHash<QString, QString> hash = hashOfLines();
    const QStringList keys = copyKeys();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hash.constFind(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_QHashReadFloor);

void BM_CopySave(benchmark::State& state) {
    const QString path = folder().filePath(u"saved.lng"_s);
    // The library may call this function several times with growing iteration counts, and
    // QFile::copy does not overwrite, so the file of the previous call has to go first. Saving to
    // this second file leaves the shared copy as the other benchmarks expect it.
    QFile::remove(path);
    (void)QFile::copy(copyPath(), path);
    ProfileFile copy(path);
    (void)copy.Load();
    const QStringList keys = copyKeys();
    // Counts on without wrapping; only the key index wraps. With 2,000 keys, iteration 2000
    // returns to the first key but writes "Prevod 2000" instead of "Prevod 0", so each save has a
    // changed value.
    int i = 0;
    for (auto _ : state) {
        (void)copy.WriteString(section, keys[i % keys.size()], u"Prevod %1"_s.arg(i));
        ++i;
        benchmark::DoNotOptimize(copy.Save());
    }
}
BENCHMARK(BM_CopySave)->Unit(benchmark::kMicrosecond);

// Both trace benchmarks write these same bytes, so their times differ only by the way of writing.
const QByteArray statement =
    "Select TranslText from Prevod_data where id_prevoda=7 and name='lblIme' and "
    "koda_jezika='SLO' and translated='Y'\n";

void BM_TraceWrite(benchmark::State& state) {
    const QString path = folder().filePath(u"LastQuery.Sql"_s);
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteTraceFile(path, statement, TraceFolder::Own, error));
}
BENCHMARK(BM_TraceWrite)->Unit(benchmark::kMicrosecond);

void BM_TraceReplacedAtomically(benchmark::State& state) {
    const QString path = folder().filePath(u"Replaced.Sql"_s);
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and renames it over the target in commit; without
        // the commit the destructor would discard the text. One object serves one replacement,
        // hence a new one in each iteration.
        QSaveFile file(path);
        (void)file.open(QIODevice::WriteOnly);
        file.write(statement);
        benchmark::DoNotOptimize(file.commit());
    }
}
BENCHMARK(BM_TraceReplacedAtomically)->Unit(benchmark::kMicrosecond);

// A database with the six tables and 2,000 finished translations of one unit.
struct Store {
    std::unique_ptr<TOracleSession> session = std::make_unique<TOracleSession>();
    explicit Store(const QString& url) {
        session->SetLogonDatabase(url);
        session->LogOn();
        // The tables may remain from an earlier call of the benchmark or, on a PostgreSQL server,
        // from an earlier run. The named database loses these six tables with their rows.
        for (const QString& table : {u"PREVOD_DATA"_s, u"PREVOD_ORG"_s, u"PREVOD_FORME"_s,
                                     u"PREVOD_JEZIKI"_s, u"S_NASTAVITVE"_s, u"S_KLJUCI"_s})
            if (session->TableNames().contains(table))
                session->Execute(u"DROP TABLE "_s + table);
        CreateTranslationTables(*session);
        // arg puts the number in place of every %1, so entry 5 becomes (7, 5, 5, 'lbl5', 'Prevod
        // 5', 'Y', 'SLO'). The selects and lookups depend on unit 7, language SLO and the names
        // lbl0 to lbl1999.
        for (int i = 0; i < entries; ++i)
            session->Execute(u"INSERT INTO PREVOD_DATA VALUES (7, %1, %1, 'lbl%1', "
                             "'Prevod %1', 'Y', 'SLO')"_s.arg(i));
        session->Commit();
    }
};

// The yardstick: the same indexed selects through the session, untraced.
void selects(benchmark::State& state, const QString& url) {
    Store store(url);
    StatementValues values;
    values.unitId = u"7"_s;
    values.language = u"SLO"_s;
    int i = 0;
    for (auto _ : state) {
        // The remainder keeps the name within the filled rows, so each select asks for an existing
        // entry. The statement is composed inside the timed loop here as in lookups, so that cost
        // is in both results.
        values.entryName = u"lbl%1"_s.arg(i++ % entries);
        benchmark::DoNotOptimize(
            store.session->Execute(ComposeStatement(StoreStatement::L4, values).front().text[0]));
    }
}

void lookups(benchmark::State& state, const QString& url) {
    Store store(url);
    // Works on the session that store owns, so it is declared after store and destroyed before it.
    TranslationStore translations(*store.session);
    StatementValues values;
    values.unitId = u"7"_s;
    values.language = u"SLO"_s;
    int i = 0;
    for (auto _ : state) {
        values.entryName = u"lbl%1"_s.arg(i++ % entries);
        // Held by value, so its table, column and condition do not depend on how long the composed
        // list lives.
        const CatalogueStatement lookup = ComposeStatement(StoreStatement::L4, values).front();
        benchmark::DoNotOptimize(
            translations.LookupValue(lookup.table, lookup.column, lookup.condition));
    }
    // kIsRate divides the count by the elapsed time: 10,000 iterations in 2 seconds give 5,000
    // lookups/s.
    state.counters["lookups/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LookupValueSqlite(benchmark::State& state) {
    lookups(state, u"sqlite:"_s + folder().filePath(u"lookups.db"_s));
}
BENCHMARK(BM_LookupValueSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_IndexedSelectSqlite(benchmark::State& state) {
    selects(state, u"sqlite:"_s + folder().filePath(u"selects.db"_s));
}
BENCHMARK(BM_IndexedSelectSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_IndexedSelectPostgres(benchmark::State& state) {
    const QString url = qEnvironmentVariable("SORVI_BENCH_POSTGRES");
    // SkipWithError only marks the run as failed; the return is what keeps a Store from logging on
    // with an empty URL.
    if (url.isEmpty()) {
        state.SkipWithError("SORVI_BENCH_POSTGRES names no database");
        return;
    }
    selects(state, url);
}
// Wall time, because the wait for the server does not show in the CPU time of this process.
BENCHMARK(BM_IndexedSelectPostgres)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LookupValuePostgres(benchmark::State& state) {
    const QString url = qEnvironmentVariable("SORVI_BENCH_POSTGRES");
    if (url.isEmpty()) {
        state.SkipWithError("SORVI_BENCH_POSTGRES names no database");
        return;
    }
    lookups(state, url);
}
BENCHMARK(BM_LookupValuePostgres)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawInsertCommitSqlite(benchmark::State& state) {
    Store store(u"sqlite:"_s + folder().filePath(u"draws.db"_s));
    // The row for 'Prevod_data' is in place and committed before the first timed insert. Its
    // 100000 lies well above the ids 0 to 1999 that Store has used.
    store.session->Execute(u"INSERT INTO S_KLJUCI VALUES ('Prevod_data', 100000, NULL, NULL, "
                           "'1', 0)"_s);
    store.session->Commit();
    TranslationStore translations(*store.session);
    StatementValues values;
    values.unitId = u"7"_s;
    values.sourceTextId = u"1"_s;
    values.language = u"CRO"_s;
    values.sourceText = u"Ime"_s;
    // Not wrapped by entries, so each iteration inserts a new name and the table grows during the
    // run. Restarting at 0 is possible because each call builds a new Store, whose own rows are
    // all SLO while these are CRO.
    int i = 0;
    for (auto _ : state) {
        values.entryName = u"lbl%1"_s.arg(i++);
        benchmark::DoNotOptimize(translations.Insert(StoreStatement::I3, values));
    }
    state.counters["draws/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawInsertCommitSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    SetProgramFolder(folder().path());
    // Comes after folder() has created its directory, which therefore lies in the usual temporary
    // place; on Unix, temporary files made through Qt from here on go inside it.
    qputenv("TMPDIR", folder().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
