// Transfers at start: importing a translation script of 30,000 rows (10,000 per table) as an
// IMPORT command does (a commit after each statement), and the transfer step of
// InitTranslationData with nothing pending. On the embedded database, or on the (empty) database
// that SORVI_BENCH_DATABASE names.
//
// bench_translationimport --fixture DIR writes what bench/import_vs_sqlite3.sh times beside the
// sqlite3 shell: DIR/Translations.sql, DIR/empty.db (the translation tables, in the session's WAL
// mode) and DIR/rewritten.sql (PRAGMA synchronous=FULL, as the session sets it, then the script's
// statements as the session rewrites them for SQLite, each in autocommit).
#include "BenchDatabase.h"
#include "OraclePrevod.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "SqlDialect.h"
#include "TransferCommands.h"
#include "TranslationImport.h"
#include "TranslationTables.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowsPerTable = 10000;

QByteArray quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(u'\'', u"''"_s);
    return "'" + doubled.toUtf8() + "'";
}

// The script "Generate file" writes for all forms: a block per table, two empty lines after each.
// DT_CHANGE is NULL, as on units no program has checked yet: the sqlite3 shell lacks the session's
// TO_DATE function.
QByteArray translationScript() {
    QByteArray script;
    for (int i = 1; i <= rowsPerTable; ++i)
        script += "Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) values (" +
                  QByteArray::number(i) + "," + quoted(u"TForm%1"_s.arg(i)) + ",'SORVI',NULL);\r\n";
    script += "\r\n\r\n";
    for (int i = 1; i <= rowsPerTable; ++i)
        script += "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) values (" +
                  QByteArray::number(i) + "," + QByteArray::number(i) + ",'Title'," +
                  quoted(u"Poišči poštno številko št. %1 (l'eau)"_s.arg(i)) + ");\r\n";
    script += "\r\n\r\n";
    for (int i = 1; i <= rowsPerTable; ++i)
        script += "Insert into prevod_data (ID_PREVODA,ID_PREVOD_ORG,ID_PREVOD_DATA,NAME,"
                  "TRANSLTEXT,TRANSLATED,KODA_JEZIKA) values (" +
                  QByteArray::number(i) + "," + QByteArray::number(i) + "," +
                  QByteArray::number(i) + ",'Title'," +
                  quoted(u"Pronađi poštanski broj br. %1"_s.arg(i)) + ",'Y','CRO');\r\n";
    script += "\r\n\r\n";
    return script;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QStringList translationTableNames() {
    QStringList names;
    for (const TranslationTable& table : TranslationTables())
        names << table.name;
    return names;
}

// A fresh database with the translation tables.
void freshTables(TOracleSession& session, const QString& folder) {
    if (session.Connected())
        session.LogOff();
    LogOnBenchDatabase(session, folder, translationTableNames());
    CreateTranslationTables(session);
    session.Commit();
}

void BM_ImportScript(benchmark::State& state) {
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString script = dir.filePath(u"Translations.sql"_s);
    writeFile(script, translationScript());
    TOracleSession session;
    for (auto _ : state) {
        state.PauseTiming();
        freshTables(session, dir.path());
        QFile::remove(script + u".log"_s);
        state.ResumeTiming();
        std::vector<ScriptStatement> statements;
        QString error;
        if (!ReadScript(script, statements, error))
            qFatal("%s", qPrintable(error));
        const ScriptRun run = RunScript(session, statements, script + u".log"_s);
        RaiseTranslationCounters(session);
        session.Commit();
        if (run.run != 3 * rowsPerTable)
            state.SkipWithError("not every statement ran");
    }
    state.SetItemsProcessed(state.iterations() * 3 * rowsPerTable);
}
BENCHMARK(BM_ImportScript)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A program folder whose transfer settings file holds only handled commands, with the
// component on fresh tables.
struct NothingPending {
    NothingPending() {
        SetProgramFolder(dir.path());
        SharedProfiles::Clear();
        writeFile(dir.filePath(u"VelmorTranslation.ini"_s),
                  "[DELETE]\r\nALL=0\r\nTFORM2=0\r\n[IMPORT]\r\nTFORM3=0\r\nALL=0\r\n[FILES]\r\n"
                  "TFORM3=Translations.sql\r\nALL=Translations.sql\r\n");
        freshTables(session, dir.path());
        prevod.SetProgramName(u"SORVI"_s);
        prevod.SetSession(&session);
    }
    QTemporaryDir dir;
    TOracleSession session;
    TOraclePrevod prevod;
};

void BM_TransferStepNothingPending(benchmark::State& state) {
    NothingPending folder;
    for (auto _ : state)
        CarryOutTransferCommands(folder.prevod);
    if (folder.prevod.ImportDone())
        state.SkipWithError("something was pending");
}
BENCHMARK(BM_TransferStepNothingPending)->Unit(benchmark::kMicrosecond);

// The whole InitTranslationData in the same folder, for the share the step has in it.
void BM_InitTranslationDataNothingPending(benchmark::State& state) {
    NothingPending folder;
    for (auto _ : state)
        folder.prevod.InitTranslationData();
}
BENCHMARK(BM_InitTranslationDataNothingPending)->Unit(benchmark::kMicrosecond);

// The fixture of the whole-command comparison.
int writeFixture(const QString& folder) {
    QDir().mkpath(folder);
    const QByteArray script = translationScript();
    writeFile(QDir(folder).filePath(u"Translations.sql"_s), script);
    QByteArray rewritten = "PRAGMA synchronous=FULL;\n";
    for (const ScriptStatement& statement : ScriptStatements(script))
        for (const SqlDialect::Statement& part :
             SqlDialect::rewrite(statement.join(u'\n'), SqlDialect::Backend::Sqlite).statements)
            rewritten += part.text.toUtf8() + ";\n";
    writeFile(QDir(folder).filePath(u"rewritten.sql"_s), rewritten);
    const QString database = QDir(folder).filePath(u"empty.db"_s);
    QFile::remove(database);
    TOracleSession session;
    session.SetLogonDatabase(u"sqlite:"_s + database);
    session.LogOn();
    CreateTranslationTables(session);
    session.Commit();
    session.LogOff();
    std::printf("%s\n", qPrintable(folder));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetUserInteraction([](const UserRequest&) { return UserAnswer{}; });
    if (argc == 3 && std::strcmp(argv[1], "--fixture") == 0)
        return writeFixture(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
