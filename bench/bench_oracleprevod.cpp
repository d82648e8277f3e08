// The translation component: GetTranslation of 2,000 entries from a fresh local copy beside
// QTranslator::translate on a .qm of the same strings (made with lrelease), GetTranslation with a
// stale copy (a select, its trace, the copy written), write mode with OnlyCreateTranslations,
// InitTranslationData with translation off, and GetConstant from a fresh copy. On the embedded
// database, or on the (empty) database that SORVI_BENCH_DATABASE names.
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "OraclePrevod.h"
#include "OracleSession.h"
#include "PeerTexts.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TranslationTables.h"
#include "UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int entries = 2000;

// A database with form 1 of `entries` finished CRO translations, the constants unit with one,
// and a component on it.
struct Store {
    // Members are destroyed in reverse order, so the component goes before the session it was
    // given, and the session before the folder with the database.
    QTemporaryDir dir;
    TOracleSession session;
    TOraclePrevod prevod;
    // The entry numbers 1 to 2000 in shuffled order, so that lookups do not follow the order of
    // insertion.
    std::vector<int> order;

    Store() {
        SetProgramFolder(dir.path());
        // Answers each request at once with a default UserAnswer, so no benchmark waits for a
        // person.
        SetUserInteraction([](const UserRequest&) { return UserAnswer{}; });
        QStringList tables;
        for (const TranslationTable& table : TranslationTables())
            tables << table.name;
        LogOnBenchDatabase(session, dir.path(), tables);
        CreateTranslationTables(session);
        session.Execute(u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
        session.Execute(u"INSERT INTO PREVOD_FORME VALUES (2, 'ResourceString', 'SORVI', NULL)"_s);
        session.Execute(u"INSERT INTO PREVOD_JEZIKI VALUES ('CRO', 'Hrvatski')"_s);
        // The counters start at 10000, above the ids inserted by hand below, which reach 2000 for
        // the entries and 9001 for the constant. Raising `entries` to 9001 or more would collide
        // with the constant's id.
        for (const char* counter : {"Prevod_forme", "Prevod_org", "Prevod_data"})
            session.Execute(u"INSERT INTO S_KLJUCI (IDKLJUC, STEVEC) VALUES (:K, 10000)"_s,
                            {{u"K"_s, QLatin1String(counter)}});
        for (int i = 1; i <= entries; ++i) {
            const QString name = u"lbl%1"_s.arg(i);
            session.Execute(u"INSERT INTO PREVOD_ORG VALUES (1, :O, :N, :S)"_s,
                            {{u"O"_s, i}, {u"N"_s, name}, {u"S"_s, PeerSource(i)}});
            // One number serves as both ids of a translation: entry 7 is ORG row 7 and DATA row
            // (1, 7, 7), both named lbl7.
            session.Execute(u"INSERT INTO PREVOD_DATA VALUES (1, :O, :O, :N, :T, 'Y', 'CRO')"_s,
                            {{u"O"_s, i}, {u"N"_s, name}, {u"T"_s, PeerTranslation(i)}});
        }
        session.Execute(u"INSERT INTO PREVOD_ORG VALUES (2, 9001, 'sNapaka', 'Napaka')"_s);
        session.Execute(
            u"INSERT INTO PREVOD_DATA VALUES (2, 9001, 9001, 'sNapaka', 'Greška', 'Y', 'CRO')"_s);
        session.Commit();
        QDir(dir.path()).mkdir(u"LNG"_s);
        prevod.SetProgramName(u"SORVI"_s);
        prevod.SetSession(&session);
        prevod.SetLanguage(u"CRO"_s);
        prevod.SetTranslation(true);
        // The id of the 'ResourceString' unit inserted above, which holds sNapaka; the two have to
        // agree.
        prevod.SetIdFormeConstant(u"2"_s);
        for (int i = 1; i <= entries; ++i)
            order.push_back(i);
        // The fixed seed gives the same order on each run. BM_QTranslatorSameStrings shuffles the
        // same numbers with the same seed, so both benchmarks ask for their strings in one order.
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    }

    // A run on form 1 whose copy holds every entry and is fresh.
    void freshRun() {
        // The first run asks for each entry once, which fills the copy, and is then closed. The
        // second is left open for the caller, who has to end it with CleanCustomTranslation.
        prevod.PrepareCustomTranslation(u"TForm2"_s, false);
        for (int i : order)
            prevod.GetTranslation(u"lbl%1"_s.arg(i), PeerSource(i));
        prevod.CleanCustomTranslation();
        prevod.PrepareCustomTranslation(u"TForm2"_s, false);
    }
};

void BM_GetTranslationFreshCopy(benchmark::State& state) {
    Store store;
    store.freshRun();
    if (!store.prevod.CacheValid()) {
        state.SkipWithError("the copy is not fresh");
        return;
    }
    // The names are built ahead, so the loop times the lookups and not the formatting of strings.
    std::vector<QString> names;
    for (int i : store.order)
        names.push_back(u"lbl%1"_s.arg(i));
    // One answer is compared with the expected translation before timing, so a lookup that finds
    // nothing is reported as an error and not as a fast result.
    if (store.prevod.GetTranslation(names.front(), QString()) !=
        PeerTranslation(store.order.front()))
        return state.SkipWithError("the copy does not answer");
    for (auto _ : state)
        for (size_t k = 0; k < names.size(); ++k)
            benchmark::DoNotOptimize(store.prevod.GetTranslation(names[k], QString()));
    // One iteration looks up all the entries, so the rate is per entry and can be set beside that
    // of BM_QTranslatorSameStrings.
    state.SetItemsProcessed(state.iterations() * entries);
    store.prevod.CleanCustomTranslation();
}
BENCHMARK(BM_GetTranslationFreshCopy);

void BM_QTranslatorSameStrings(benchmark::State& state) {
    QTemporaryDir dir;
    const char* error = nullptr;
    // Both bounds are included: entries 1 to 2000, as in the Store. An empty path means failure,
    // with the reason in `error`.
    const QString qm = MakePeerQm(dir.path(), 1, entries, error);
    if (qm.isEmpty())
        return state.SkipWithError(error);
    QTranslator translator;
    if (!translator.load(qm))
        return state.SkipWithError("the .qm does not load");
    // QTranslator::translate takes the source as a char pointer, so the UTF-8 conversion is done
    // here, outside the timing. The byte arrays have to outlive the loop that passes their data.
    std::vector<QByteArray> sources;
    std::vector<int> order(entries);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order)
        sources.push_back(PeerSource(i).toUtf8());
    // The translator is asked directly and never installed, so the time leaves out
    // QCoreApplication's search through installed translators.
    if (translator.translate("Form2", sources.front().constData()) !=
        PeerTranslation(order.front()))
        return state.SkipWithError("the .qm does not answer");
    for (auto _ : state)
        for (const QByteArray& text : sources)
            benchmark::DoNotOptimize(translator.translate("Form2", text.constData()));
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_QTranslatorSameStrings);

void BM_GetTranslationStaleCopy(benchmark::State& state) {
    Store store;
    // Passes true where freshRun passes false, and no filling run comes before it.
    store.prevod.PrepareCustomTranslation(u"TForm2"_s, true);
    size_t k = 0;
    for (auto _ : state) {
        // Each iteration is a single lookup, and the index wraps: after order[1999] comes order[0]
        // again. The name and the source text are built inside the timed part, unlike in the
        // fresh-copy benchmark.
        const int i = store.order[k++ % store.order.size()];
        benchmark::DoNotOptimize(store.prevod.GetTranslation(u"lbl%1"_s.arg(i), PeerSource(i)));
    }
    state.SetItemsProcessed(state.iterations());
    store.prevod.CleanCustomTranslation();
}
BENCHMARK(BM_GetTranslationStaleCopy);

void BM_WriteModeOnlyCreate(benchmark::State& state) {
    Store store;
    store.prevod.SetWriteMode(true);
    store.prevod.SetOnlyCreateTranslations(true);
    // The form's id is set directly, as no PrepareCustomTranslation call opens a run here.
    store.prevod.SetFormId(u"1"_s);
    int next = 0;
    for (auto _ : state) {
        // A new name for each iteration, nov1, nov2 and so on, none of them among the Store's lbl
        // names, so no call repeats an entry that an earlier one has asked for.
        ++next;
        benchmark::DoNotOptimize(
            store.prevod.GetTranslation(u"nov%1"_s.arg(next), u"Novo besedilo %1"_s.arg(next)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteModeOnlyCreate);

// Arg 1: the translation tables are missing, as in an office database without them.
void BM_InitTranslationDataOff(benchmark::State& state) {
    Store store;
    // The tables are dropped only after the Store has been set up, since its constructor fills
    // them.
    if (state.range(0) == 1)
        for (const TranslationTable& table : TranslationTables())
            store.session.Execute("DROP TABLE "_L1 + table.name);
    // The Store made this folder the program folder. The file is closed before the loop, so its
    // text is written out when InitTranslationData first runs.
    QFile ini(store.dir.filePath(u"Velmor.ini"_s));
    if (!ini.open(QIODevice::WriteOnly))
        return state.SkipWithError("cannot write Velmor.ini");
    ini.write("[VELMOR]\r\nLANGUAGE=CRO\r\nTRANSLATE=0\r\n");
    ini.close();
    for (auto _ : state)
        store.prevod.InitTranslationData();
}
BENCHMARK(BM_InitTranslationDataOff)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetConstantFreshCopy(benchmark::State& state) {
    Store store;
    // Without this untimed call the first iteration would also pay for filling the copy.
    benchmark::DoNotOptimize(store.prevod.GetConstant(u"sNapaka"_s, u"Napaka"_s)); // fills it
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prevod.GetConstant(u"sNapaka"_s, u"Napaka"_s));
}
BENCHMARK(BM_GetConstantFreshCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
