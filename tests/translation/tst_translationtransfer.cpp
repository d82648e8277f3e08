/*
 * Fills a SQLite database with texts that are awkward to put into SQL, exports them to a script,
 * imports that script into the suite's database, exports again and imports the result into a
 * second SQLite database. After either import the rows must equal the source's, and either later
 * export must match the first script byte for byte. The export and import helpers check fixed row
 * counts, so the test data and those counts change together. The scripts, their logs and the
 * SQLite files share one temporary folder.
 */
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "TranslationImport.h"
#include "TranslationScript.h"
#include "TranslationTables.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// Translations carried from one installation to another and back by script: from SQLite into
// the suite's database (an empty PostgreSQL database in the _postgres run) and into a new SQLite
// one.
class tst_TranslationTransfer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTripLeavesEqualTablesAndTheSameScript();

private:
    QString path(const QString& name) const { return folder_.filePath(name); }
    QByteArray read(const QString& name) const;
    // A new SQLite database of the translation tables in the folder.
    std::unique_ptr<TOracleSession> sqlite(const QString& name);

    QTemporaryDir folder_;
    std::unique_ptr<TestDatabase> database_;
};

namespace {

// Every row of the three tables in key order, each value as text, nulls as <null>.
QStringList tableRows(TOracleSession& session) {
    QStringList rows;
    // Without ORDER BY the two database systems could return equal rows in different orders. The
    // number is a column position: 1, 2 and 3 are the columns of the tables' own ids.
    for (const char* select :
         {"SELECT ID_PREVODA, FORMNAME, PROGRAMNAME, DT_CHANGE FROM PREVOD_FORME ORDER BY 1",
          "SELECT ID_PREVODA, ID_PREVOD_ORG, NAME, ORGTEXT FROM PREVOD_ORG ORDER BY 2",
          "SELECT ID_PREVODA, ID_PREVOD_ORG, ID_PREVOD_DATA, NAME, TRANSLTEXT, TRANSLATED, "
          "KODA_JEZIKA FROM PREVOD_DATA ORDER BY 3"}) {
        for (auto row = run(session, QString::fromLatin1(select)); !row->Eof(); row->Next()) {
            QStringList values;
            // A null gets its own marker, so a null that turned into an empty text on the way
            // shows up as a difference.
            for (int column = 0; column < row->FieldCount(); ++column)
                values << (row->FieldIsNull(column) ? u"<null>"_s : row->FieldAsString(column));
            rows << values.join(u'|');
        }
    }
    return rows;
}

// Exports every form into the file and checks the rows per table.
void exportAll(TOracleSession& session, const QString& path) {
    TranslationScript script(session);
    const QList<ScriptTableRows> rows = script.WriteAllForms(path);
    // The counts follow the order form records, originals, translations, and match the 3, 5 and 7
    // rows that the test inserts.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].rows, 3);
    QCOMPARE(rows[1].rows, 5);
    QCOMPARE(rows[2].rows, 7);
}

// Imports the file as an IMPORT command does; every statement must run.
void importAll(TOracleSession& session, const QString& path) {
    std::vector<ScriptStatement> statements;
    QString error;
    QVERIFY2(ReadScript(path, statements, error), qPrintable(error));
    const ScriptRun result = RunScript(session, statements, path + u".log"_s);
    QCOMPARE(result.failed, 0);
    // 3 + 5 + 7 rows, with one statement run per row.
    QCOMPARE(result.run, 15);
    // Imported rows bring their own ids, so the counters are raised after them and before the
    // commit. With 40 as the highest id in PREVOD_DATA, its counter must then stand at 41.
    RaiseTranslationCounters(session);
    session.Commit();
}

} // namespace

void tst_TranslationTransfer::init() {
    QVERIFY(folder_.isValid());
    SetProgramFolder(folder_.path());
    database_ = std::make_unique<TestDatabase>();
}

void tst_TranslationTransfer::cleanup() {
    SetProgramFolder({});
    database_.reset();
}

QByteArray tst_TranslationTransfer::read(const QString& name) const {
    QFile file(path(name));
    // The marker text keeps a file that cannot be opened from passing for an empty script.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

std::unique_ptr<TOracleSession> tst_TranslationTransfer::sqlite(const QString& name) {
    auto session = std::make_unique<TOracleSession>();
    session->SetLogonDatabase(u"sqlite:"_s + path(name));
    session->LogOn();
    CreateTranslationTables(*session);
    session->Commit();
    return session;
}

void tst_TranslationTransfer::roundTripLeavesEqualTablesAndTheSameScript() {
    const auto source = sqlite(u"source.db"_s);
    const QString units = u"INSERT INTO PREVOD_FORME VALUES (:ID, :F, :P, :D)"_s;
    run(*source, units,
        {{u"ID"_s, 1},
         {u"F"_s, u"TForm3"_s},
         {u"P"_s, u"SORVI"_s},
         {u"D"_s, QDateTime(QDate(2004, 3, 15), QTime(14, 5, 9))}});
    // The null date checks that a missing change date stays missing, next to two records with real
    // times.
    run(*source, units,
        {{u"ID"_s, 2}, {u"F"_s, u"ResourceString"_s}, {u"P"_s, u"SORVI"_s}, {u"D"_s, QVariant()}});
    run(*source, units,
        {{u"ID"_s, 7},
         {u"F"_s, u"Obračun"_s},
         {u"P"_s, u"VELMOR"_s},
         {u"D"_s, QDateTime(QDate(2026, 12, 24), QTime(23, 59, 59))}});
    const QString originals = u"INSERT INTO PREVOD_ORG VALUES (:U, :ID, :N, :T)"_s;
    // The texts aim at what a script can break: letters outside ASCII, CR LF and a bare LF, a line
    // that looks like an SQL comment with a semicolon in it, and single, doubled and double
    // quotes. Id 15 leaves a gap after 4, so ids that were renumbered would show.
    const std::tuple<int, int, const char*, QString> texts[] = {
        {1, 1, "Title", u"Opomini"_s},
        {1, 2, "lblIme", u"Ime in priimek: čšž ČŠŽ"_s},
        {1, 3, "memo", u"Prvi odstavek\r\nDrugi odstavek"_s},
        {2, 4, "sNapaka", u"Napaka:\n-- ni podatkov; konec"_s},
        {7, 15, "btnZapri", u"l'eau \"x\" ''"_s}};
    for (const auto& [unit, id, name, text] : texts)
        run(*source, originals,
            {{u"U"_s, unit}, {u"ID"_s, id}, {u"N"_s, QString::fromLatin1(name)}, {u"T"_s, text}});
    const QString translations = u"INSERT INTO PREVOD_DATA VALUES (:U, :O, :ID, :N, :T, :Y, :L)"_s;
    // The last row has a null text and jumps to id 40, so the number of rows (7) cannot pass for
    // the highest id.
    const std::tuple<int, int, int, const char*, QVariant, const char*, const char*> rows[] = {
        {1, 1, 1, "Title", u"Reminders"_s, "Y", "EN"},
        {1, 1, 2, "Title", u"Opomene"_s, "Y", "CRO"},
        {1, 2, 3, "lblIme", u"Ime i prezime: čšž ČŠŽ"_s, "Y", "CRO"},
        {1, 3, 4, "memo", u"First paragraph\r\nSecond paragraph"_s, "Y", "EN"},
        {2, 4, 5, "sNapaka", u"Napaka:\n-- ni podatkov; konec"_s, "N", "EN"},
        {7, 15, 6, "btnZapri", u"Don't"_s, "Y", "EN"},
        {7, 15, 40, "btnZapri", QVariant(), "N", "CRO"}};
    for (const auto& [unit, original, id, name, text, translated, language] : rows)
        run(*source, translations,
            {{u"U"_s, unit},
             {u"O"_s, original},
             {u"ID"_s, id},
             {u"N"_s, QString::fromLatin1(name)},
             {u"T"_s, text},
             {u"Y"_s, QString::fromLatin1(translated)},
             {u"L"_s, QString::fromLatin1(language)}});
    source->Commit();
    const QStringList expected = tableRows(*source);

    exportAll(*source, path(u"first.sql"_s));
    const auto middle = database_->connect();
    CreateTranslationTables(*middle);
    middle->Commit();
    importAll(*middle, path(u"first.sql"_s));
    QCOMPARE(tableRows(*middle), expected);
    exportAll(*middle, path(u"middle.sql"_s));
    // Equal rows alone would not show a change in how the script is written, so the bytes are
    // compared too.
    QCOMPARE(read(u"middle.sql"_s), read(u"first.sql"_s));

    const auto back = sqlite(u"back.db"_s);
    importAll(*back, path(u"middle.sql"_s));
    QCOMPARE(tableRows(*back), expected);
    exportAll(*back, path(u"second.sql"_s));
    QCOMPARE(read(u"second.sql"_s), read(u"first.sql"_s));
    // The counters are past the imported ids at both installations.
    for (TOracleSession* session : {middle.get(), back.get()})
        QCOMPARE(run(*session, u"SELECT STEVEC FROM S_KLJUCI WHERE IDKLJUC='Prevod_data'"_s)
                     ->FieldAsString(0),
                 u"41"_s);
}

// No widget or window is used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_TranslationTransfer)
#include "tst_translationtransfer.moc"
