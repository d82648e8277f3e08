/*
 * Tests the translation store against a test database, the local .lng copy and the trace files
 * that record executed statements. init seeds and commits a small set of translations, a test
 * works through its own session, and committedRows then shows what has really been committed,
 * which tells operations that commit by themselves from those that leave it to the caller. The
 * local copy tests follow the path of a text: LocalCacheCheck compares change times, CachedEntry
 * reads the copy, Find asks the server and CacheEntry writes the answer back. Program folder,
 * TMPDIR and the user interaction handler are process-wide and are reset by cleanup.
 */
#include "ConvertError.h"
#include "DoaLangQuery.h"
#include "OracleError.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "ReadOnlyFolder.h"
#include "TestDatabase.h"
#include "TranslationStore.h"
#include "TranslationTables.h"
#include "UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// The translation store: its operations on the tables and the local copy, and its unit-level
// helpers.
class tst_TranslationStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteRows_data();
    void deleteRows();
    void deleteRowsFailureIsSwallowed();
    void settingToInt_data();
    void settingToInt();
    void settingToIntRejectsOtherTexts_data();
    void settingToIntRejectsOtherTexts();
    void appendLineToFile();
    void appendLineToUnopenableFileIsQuiet();
    void lookupOutcomes_data();
    void lookupOutcomes();
    void lookupsOnAClosedConnection();
    void readOnlyProgramFolderKeepsResults();
    void insertsDrawTheirIdsAndCommit();
    void failedInsertKeepsTheHostsWork();
    void counterWithAPrefixInsertsNothing();
    void textsComeBackByteForByte();
    void emptyChangeTimeIsStamped();
    void equalStampsReadTheCopy();
    void staleCopyIsEmptiedBeforeItIsTrusted();
    void emptyUnitIdSkipsTheCheck();
    void uncacheableEntries_data();
    void uncacheableEntries();
    void updateTraceIsPrivate();
    void updateTraceNeverFollowsALink();
    void failedUpdateIsShown();
    void deletesAndSelectOfTheCatalogue();

private:
    QString lastQuery() const;
    QString programFile(const QString& name) const;
    void addUnits();

    // The session is declared after the database, so it is destroyed first even without cleanup.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

void tst_TranslationStore::init() {
    database_ = std::make_unique<TestDatabase>();
    const QString program = database_->folder() + u"/program"_s;
    QVERIFY(QDir().mkpath(program));
    SetProgramFolder(program);
    const QString temporary = database_->folder() + u"/temp"_s;
    QVERIFY(QDir().mkpath(temporary));
    // The update trace is written below QDir::tempPath(), which follows TMPDIR on Unix. Each test
    // thus starts with an empty temporary folder and finds only its own trace there.
    qputenv("TMPDIR", temporary.toUtf8());
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    // Unit 1 has two translated rows and unit 2 has one row without a text. The row counts
    // expected by the delete tests follow from this split.
    for (const char* row :
         {"1, 1, 1, 'Title', 'Naslov', 'Y', 'SLO'", "1, 2, 2, 'btnZapri', 'Zapri', 'Y', 'SLO'",
          "2, 3, 3, 'Title', NULL, 'N', 'SLO'"})
        run(*session_, "INSERT INTO PREVOD_DATA VALUES ("_L1 + QLatin1String(row) + u')');
    // Only the counter of Prevod_data exists beforehand, and it stands at 10. The next id drawn
    // for that table is therefore 10, while tables without a counter row start at 1.
    run(*session_, u"INSERT INTO S_KLJUCI VALUES ('Prevod_data', 10, NULL, NULL, '1', 0)"_s);
    session_->Commit();
}

void tst_TranslationStore::cleanup() {
    // One test logs the session off itself, so the rollback is made only while there is still a
    // connection. It drops whatever the test left uncommitted before the session goes.
    if (session_ && session_->Connected())
        session_->Rollback();
    session_.reset();
    database_.reset();
    SetProgramFolder(QString());
    // A handler may hold references to local variables of the test that set it, so it must not
    // outlive that test.
    SetUserInteraction({});
    qunsetenv("TMPDIR");
}

QString tst_TranslationStore::programFile(const QString& name) const {
    QFile file(ProgramFolder() + u'/' + name);
    // The marker makes a trace that was never written differ from an empty one in the failure
    // message.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
}

// Form3 without a change time, the constants of VELMOR, Form2 changed at a known time.
void tst_TranslationStore::addUnits() {
    // The time of Form2 is given with the month first, so it is 5 March 2024 and matches the stamp
    // 2024-03-05T14:07:09 used in the local copies. Units 7 and 8 have no change time at all.
    for (const char* row :
         {"7, 'Form3', 'SORVI', NULL", "8, 'ResourceString', 'VELMOR', NULL",
          "9, 'Form2', 'SORVI', TO_DATE('03/05/2024 14:07:09','mm/dd/yyyy hh24:mi:ss')"})
        run(*session_, "INSERT INTO PREVOD_FORME VALUES ("_L1 + QLatin1String(row) + u')');
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (9, 13, 'Title', 'Okno')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (9, 13, 14, 'Title', 'Prozor', 'Y', 'CRO')"_s);
    // Committed, so that a rollback later in a test cannot take the units away and other sessions
    // see them.
    session_->Commit();
}

QString tst_TranslationStore::lastQuery() const {
    // This is the file in the Log folder, not the LastQuery.Sql that lookups write directly into
    // the program folder.
    QFile file(ProgramFolder() + u"/Log/LastQuery.sql"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
}

void tst_TranslationStore::deleteRows_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("remaining");
    // The condition is put in parentheses on a line of its own. Without a condition the Where line
    // is left out and the whole table is emptied. Deleting no row still counts as success.
    QTest::newRow("one unit") << u"id_prevoda=1"_s
                              << u"Delete from PREVOD_DATA\nWhere (id_prevoda=1)\n"_s << 1;
    QTest::newRow("every row") << QString() << u"Delete from PREVOD_DATA\n"_s << 0;
    QTest::newRow("no row") << u"id_prevoda=3"_s
                            << u"Delete from PREVOD_DATA\nWhere (id_prevoda=3)\n"_s << 3;
}

void tst_TranslationStore::deleteRows() {
    QFETCH(QString, condition);
    QFETCH(QString, statement);
    QFETCH(int, remaining);
    QVERIFY(DeleteRows(*session_, u"PREVOD_DATA"_s, condition));
    QCOMPARE(lastQuery(), statement);
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA"_s)->FieldAsInteger(0), remaining);
    // The count made through the database still shows all three rows, as DeleteRows leaves the
    // commit to its caller.
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 3);
}

void tst_TranslationStore::deleteRowsFailureIsSwallowed() {
    // An unknown table, an incomplete condition and an empty table name are all reported by a
    // false result and not by an exception, which would end the test here.
    QVERIFY(!DeleteRows(*session_, u"NO_SUCH_TABLE"_s, u"id_prevoda=1"_s));
    QVERIFY(!DeleteRows(*session_, u"PREVOD_DATA"_s, u"id_prevoda="_s));
    QVERIFY(!DeleteRows(*session_, QString(), QString()));
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA"_s)->FieldAsInteger(0), 3);
    // The failed statements must leave the session usable: a correct delete still works afterwards
    // and its commit takes the count from 3 to 2.
    QVERIFY(DeleteRows(*session_, u"PREVOD_DATA"_s, u"id_prevoda=2"_s));
    session_->Commit();
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 2);
}

void tst_TranslationStore::settingToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<int>("expected");
    // Only an empty text selects the default. The text 0 is a value of its own and must not be
    // replaced.
    QTest::newRow("empty gives the default") << QString() << 12632256 << 12632256;
    QTest::newRow("colour") << u"255"_s << 12632256 << 255;
    QTest::newRow("zero is not empty") << u"0"_s << 12632256 << 0;
    QTest::newRow("negative") << u"-1"_s << 0 << -1;
    QTest::newRow("blanks around") << u" 42 "_s << 0 << 42;
}

void tst_TranslationStore::settingToInt() {
    QFETCH(QString, text);
    QFETCH(int, defaultValue);
    QFETCH(int, expected);
    QCOMPARE(SettingToInt(text, defaultValue), expected);
}

void tst_TranslationStore::settingToIntRejectsOtherTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << u"silver"_s;
    QTest::newRow("fraction") << u"12.5"_s;
    // Blanks alone are not an empty text, so they raise the error and do not give the default. The
    // last row exceeds 2147483647, the largest value of a 32-bit int.
    QTest::newRow("blank") << u"   "_s;
    QTest::newRow("too large") << u"99999999999"_s;
}

void tst_TranslationStore::settingToIntRejectsOtherTexts() {
    QFETCH(QString, text);
    try {
        SettingToInt(text, 7);
        // Reached only if no exception came. The message quotes the text as it was passed, so the
        // three blanks appear untrimmed between the apostrophes.
        QFAIL("converted");
    } catch (const EConvertError& error) {
        QCOMPARE(error.message(), u"'%1' is not a valid integer value"_s.arg(text));
    }
}

void tst_TranslationStore::appendLineToFile() {
    const QString path = database_->folder() + u"/Translations.sql.log"_s;
    AppendLineToFile(path, u"insert into prevod_org values (1, 'Don''t')"_s);
    AppendLineToFile(path, u"ORA-00942: tabela ali pogled ne obstaja č"_s);
    AppendLineToFile(path, QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each call adds its text unchanged as UTF-8 and one line feed. The doubled apostrophe stays
    // doubled, and the null string gives an empty line at the end.
    QCOMPARE(QString::fromUtf8(file.readAll()), u"insert into prevod_org values (1, 'Don''t')\n"
                                                "ORA-00942: tabela ali pogled ne obstaja č\n\n"_s);
}

void tst_TranslationStore::appendLineToUnopenableFileIsQuiet() {
    const QString missingFolder = database_->folder() + u"/missing/errors.log"_s;
    // First the folder is missing and is not created, then the path is itself a folder. In both
    // cases the call returns without an exception, so a failed log entry cannot stop the work
    // being logged.
    AppendLineToFile(missingFolder, u"line"_s);
    QVERIFY(!QFile::exists(missingFolder));
    AppendLineToFile(database_->folder(), u"line"_s);
    QVERIFY(QFileInfo(database_->folder()).isDir());
}

void tst_TranslationStore::lookupOutcomes_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("value");
    QTest::newRow("a row") << u"Prevod_data"_s << u"TranslText"_s
                           << u"id_prevoda=1 and name='Title'"_s << int(LookupOutcome::Row)
                           << u"Naslov"_s;
    // The row exists but its text is NULL. The value is as empty as when no row is found, and only
    // the outcome tells the two apart.
    QTest::newRow("a row with an empty value")
        << u"Prevod_data"_s << u"TranslText"_s << u"id_prevoda=2 and name='Title'"_s
        << int(LookupOutcome::Row) << QString();
    QTest::newRow("an id") << u"Prevod_data"_s << u"id_prevod_data"_s
                           << u"id_prevoda=1 and name='btnZapri'"_s << int(LookupOutcome::Row)
                           << u"2"_s;
    QTest::newRow("no row") << u"Prevod_data"_s << u"TranslText"_s
                            << u"id_prevoda=3 and name='Title'"_s << int(LookupOutcome::NoRow)
                            << QString();
    QTest::newRow("a missing table") << u"Prevod_nothing"_s << u"TranslText"_s << u"id_prevoda=1"_s
                                     << int(LookupOutcome::Failure) << QString();
    // This is the condition a caller gets by joining in an empty id. It has to end as a failure,
    // not as a lookup that found nothing.
    QTest::newRow("a condition made invalid by an empty id")
        << u"Prevod_data"_s << u"TranslText"_s << u"id_prevoda= and name='Title'"_s
        << int(LookupOutcome::Failure) << QString();
}

void tst_TranslationStore::lookupOutcomes() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, condition);
    QFETCH(int, outcome);
    QFETCH(QString, value);
    TranslationStore store(*session_);
    const LookupResult result = store.Lookup(table, column, condition);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.value, value);
    // An error text accompanies a failure only; finding no row is a regular answer and leaves it
    // empty.
    QCOMPARE(result.error.isEmpty(), outcome != int(LookupOutcome::Failure));
    // The statement is recorded with the arguments exactly as spelled by the caller, and failed
    // statements are recorded too.
    QCOMPARE(programFile(u"LastQuery.Sql"_s),
             u"Select %1 from %2 where %3\n"_s.arg(column, table, condition));
    // LookupValue gives only the value, so a failure, a missing row and an empty column all come
    // back as an empty string. A caller who must tell them apart needs Lookup.
    QCOMPARE(store.LookupValue(table, column, condition), value);
    // The session stays usable after a failed lookup, also on PostgreSQL.
    QCOMPARE(
        store.LookupValue(u"Prevod_data"_s, u"TranslText"_s, u"id_prevoda=1 and name='Title'"_s),
        u"Naslov"_s);
}

void tst_TranslationStore::lookupsOnAClosedConnection() {
    TranslationStore store(*session_);
    // Each lookup has to turn the lost connection into its own kind of empty result: a failure
    // with the error text, an empty string or an invalid date.
    session_->LogOff();
    const LookupResult result = store.Lookup(u"Prevod_data"_s, u"TranslText"_s, u"id_prevoda=1"_s);
    QCOMPARE(int(result.outcome), int(LookupOutcome::Failure));
    QCOMPARE(result.error, u"ORA-03114: not connected to ORACLE"_s);
    QCOMPARE(store.LookupValue(u"Prevod_data"_s, u"TranslText"_s, u"id_prevoda=1"_s), QString());
    QVERIFY(!store.ReadDateValue(u"prevod_forme"_s, u"dt_change"_s, u"id_prevoda=7"_s).isValid());
}

void tst_TranslationStore::readOnlyProgramFolderKeepsResults() {
    TranslationStore store(*session_);
    ReadOnlyFolder readOnly(ProgramFolder());
    const QString trace = ProgramFolder() + u"/LastQuery.Sql"_s;
    // The expected warning has to be announced before the call that causes it, and the test fails
    // if it does not come. The path is escaped because its dots would otherwise match any
    // character.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Cannot write "_s +
                                                          QRegularExpression::escape(trace) +
                                                          u": .* \\(the trace is left out\\)$"_s));
    // The trace is only an aid, so failing to write it must not change the outcome of the
    // statement itself.
    QCOMPARE(int(store
                     .Find(StoreStatement::L4,
                           [] {
                               StatementValues v;
                               v.unitId = u"1"_s;
                               v.entryName = u"Title"_s;
                               v.language = u"SLO"_s;
                               return v;
                           }())
                     .outcome),
             int(LookupOutcome::Row));
    // Logged once: the next lookups are quiet, and their results are the same.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QCOMPARE(
        store.LookupValue(u"Prevod_data"_s, u"TranslText"_s, u"id_prevoda=1 and name='Title'"_s),
        u"Naslov"_s);
    QCOMPARE(int(store.Lookup(u"Prevod_data"_s, u"TranslText"_s, u"id_prevoda=3"_s).outcome),
             int(LookupOutcome::NoRow));
    QVERIFY(!QFile::exists(trace));
}

void tst_TranslationStore::insertsDrawTheirIdsAndCommit() {
    TranslationStore store(*session_);
    StatementValues values;
    values.formName = u"Form3"_s;
    values.programName = u"SORVI"_s;
    // Each returned id is put back into the values, as the next insert refers to it: first the
    // unit, then the source text, then the translation.
    values.unitId = store.Insert(StoreStatement::I1, values);
    QCOMPARE(values.unitId, u"1"_s);
    values.entryName = u"lblIme"_s;
    values.sourceText = u"Ime"_s;
    values.language = u"CRO"_s;
    values.sourceTextId = store.Insert(StoreStatement::I2, values);
    QCOMPARE(values.sourceTextId, u"1"_s);
    // The counter row seeded by init stood at 10, while the two ids before came from counters that
    // did not exist yet.
    QCOMPARE(store.Insert(StoreStatement::I3, values), u"10"_s);
    // Insert commits by itself, as the new rows are counted without a commit here: one unit, one
    // source text and 3 + 1 = 4 translations.
    QCOMPARE(committedRows(*database_, u"PREVOD_FORME"_s), 1);
    QCOMPARE(committedRows(*database_, u"PREVOD_ORG"_s), 1);
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 4);
    // The translation row starts with the mark N, although nobody passed a mark.
    QCOMPARE(store.LookupValue(u"prevod_data"_s, u"translated"_s,
                               u"id_prevoda=1 and name='lblIme' and koda_jezika='CRO'"_s),
             u"N"_s);
    // Two counter rows were created beside the seeded one, giving three, and they are committed
    // together with the ids they issued.
    QCOMPARE(committedRows(*database_, u"S_KLJUCI"_s), 3);
}

void tst_TranslationStore::failedInsertKeepsTheHostsWork() {
    TranslationStore store(*session_);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 5, 'Title', 'Naslov')"_s);
    session_->Commit();
    // This row stays uncommitted and stands for work of the calling program that is still open
    // when the insert fails.
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('ENG', 'English')"_s);
    StatementValues values;
    values.unitId = u"1"_s;
    values.entryName = u"Title"_s;
    values.sourceText = u"Naslov"_s;
    // Unit 1 already has a source text named Title, so the database refuses a second one.
    QVERIFY_THROWS_EXCEPTION(EOracleError, store.Insert(StoreStatement::I2, values));
    // The failed insert may undo only its own part. The open row is still visible in this session
    // but not committed, so the caller remains free to commit it or roll it back.
    QCOMPARE(run(*session_, u"SELECT OPIS FROM PREVOD_JEZIKI"_s)->FieldAsString(0), u"English"_s);
    QCOMPARE(committedRows(*database_, u"PREVOD_JEZIKI"_s), 0);
    session_->Commit();
    QCOMPARE(committedRows(*database_, u"PREVOD_JEZIKI"_s), 1);
    QCOMPARE(committedRows(*database_, u"PREVOD_ORG"_s), 1);
}

void tst_TranslationStore::counterWithAPrefixInsertsNothing() {
    TranslationStore store(*session_);
    // The prefix R- and the number 7 make the id R-7. Ids are plain decimal integers in these
    // tables, so the insert has to stop before it writes anything.
    run(*session_, u"INSERT INTO S_KLJUCI VALUES ('Prevod_org', 7, 'R-', NULL, '1', 0)"_s);
    session_->Commit();
    StatementValues values;
    values.unitId = u"1"_s;
    values.entryName = u"lblIme"_s;
    values.sourceText = u"Ime"_s;
    try {
        store.Insert(StoreStatement::I2, values);
        QFAIL("inserted");
    } catch (const EIdError& error) {
        QCOMPARE(error.message(), u"The counter Prevod_org gave the id 'R-7', which is not a plain "
                                  "decimal integer; nothing was inserted."_s);
    }
    // Counted in the inserting session, where even an uncommitted row would show.
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_ORG"_s)->FieldAsInteger(0), 0);
}

void tst_TranslationStore::textsComeBackByteForByte() {
    const QString text = u"Don't \"stop\" čšž ČŠŽ"_s;
    TranslationStore store(*session_);
    StatementValues values;
    values.unitId = u"1"_s;
    // The entry name holds an apostrophe too, so the searches by name below have to handle it just
    // like the texts.
    values.entryName = u"lbl'Ime"_s;
    values.sourceText = text;
    values.language = u"SLO"_s;
    values.sourceTextId = store.Insert(StoreStatement::I2, values);
    const QString id = store.Insert(StoreStatement::I3, values);
    QCOMPARE(store.Find(StoreStatement::L3, values).value, values.sourceTextId);
    QCOMPARE(
        store.LookupValue(u"prevod_org"_s, u"orgtext"_s, u"id_prevod_org="_s + values.sourceTextId),
        text);
    QVERIFY(store.UpdateColumnValue(u"prevod_data"_s, u"translated"_s, true,
                                    u"id_prevod_data="_s + id, u"Y"_s));
    const LookupResult translation = store.Find(StoreStatement::L4, values);
    // No translation was passed, so the new translation row already carries the source text, and
    // that comes back from the server unchanged.
    QCOMPARE(translation.value, text);

    const QString path = database_->folder() + u"/SORVI_SLO.lng"_s;
    {
        ProfileFile local(path);
        QVERIFY(local.Load());
        QVERIFY(
            TranslationStore::CacheEntry(local, u"Form3"_s, values.entryName, translation.value));
        QVERIFY(local.Save());
    }
    // A second ProfileFile reads the copy from disk, so the text has passed through Save and Load
    // and is not just remembered in memory.
    ProfileFile local(path);
    QVERIFY(local.Load());
    QCOMPARE(TranslationStore::CachedEntry(local, u"Form3"_s, values.entryName), text);
}

void tst_TranslationStore::emptyChangeTimeIsStamped() {
    addUnits();
    TranslationStore store(*session_);
    ProfileFile local(database_->folder() + u"/SORVI_SLO.lng"_s);
    QVERIFY(local.Load());
    const CacheCheck check = store.LocalCacheCheck(local, u"Form3"_s, u"7"_s);
    // The unit had no change time. The check therefore stamps it with the time of the server,
    // reads that time back and writes it into the local copy.
    QVERIFY(check.ServerChangeTime.isValid());
    QVERIFY(!check.LocalChangeTime.isValid());
    // The copy held no stamp before this call, so its entries cannot be relied on yet, even though
    // a stamp is in place now.
    QVERIFY(!check.CacheValid);
    QCOMPARE(local.ReadString(u"Form3", u"DT_CHANGE", {}),
             check.ServerChangeTime.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    QCOMPARE(local.ReadDateTime(u"Form3", u"DT_CHANGE", {}), check.ServerChangeTime);
    // A second session sees the stamp, so it was committed. The two units with a time are Form2
    // and now Form3; ResourceString still has none.
    auto other = database_->connect();
    QCOMPARE(run(*other, u"SELECT COUNT(*) FROM PREVOD_FORME WHERE DT_CHANGE IS NOT NULL"_s)
                 ->FieldAsInteger(0),
             2);
    QFile trace(QDir::tempPath() + u"/Knjiga.Sql"_s);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    // SYSDATE stands without quotes, as the server has to evaluate it and not store it as a text.
    QCOMPARE(trace.readAll(), "update prevod_forme set dt_change=SYSDATE where id_prevoda=7\n");
    // The next run finds the times equal.
    QVERIFY(store.LocalCacheCheck(local, u"Form3"_s, u"7"_s).CacheValid);
}

void tst_TranslationStore::equalStampsReadTheCopy() {
    addUnits();
    TranslationStore store(*session_);
    const QString path = database_->folder() + u"/SORVI_CRO.lng"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The stamp equals the change time of unit 9, so the copy counts as current. The key Title
    // exists without a text, which must not pass for a finished translation.
    file.write("[Form2]\nDT_CHANGE=2024-03-05T14:07:09\nlblIme=Ime i prezime\nTitle=\n");
    file.close();
    ProfileFile local(path);
    QVERIFY(local.Load());
    const CacheCheck check = store.LocalCacheCheck(local, u"Form2"_s, u"9"_s);
    QVERIFY(check.CacheValid);
    QCOMPARE(check.LocalChangeTime, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // A check that finds equal times leaves the copy untouched, so there is nothing to save.
    QVERIFY(!local.Modified());
    QCOMPARE(TranslationStore::CachedEntry(local, u"Form2"_s, u"lblIme"_s), u"Ime i prezime"_s);
    // A blank entry is fetched from the server and written back.
    QCOMPARE(TranslationStore::CachedEntry(local, u"Form2"_s, u"Title"_s), QString());
    StatementValues values;
    values.unitId = u"9"_s;
    values.entryName = u"Title"_s;
    values.language = u"CRO"_s;
    const LookupResult fetched = store.Find(StoreStatement::L4, values);
    QCOMPARE(fetched.value, u"Prozor"_s);
    QVERIFY(TranslationStore::CacheEntry(local, u"Form2"_s, u"Title"_s, fetched.value));
    QVERIFY(local.Save());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The fetched text takes the place of the blank one, while the stamp, the other entry and
    // their order stay as they were.
    QCOMPARE(written.readAll(),
             "[Form2]\nDT_CHANGE=2024-03-05T14:07:09\nlblIme=Ime i prezime\nTitle=Prozor\n");
}

void tst_TranslationStore::staleCopyIsEmptiedBeforeItIsTrusted() {
    addUnits();
    TranslationStore store(*session_);
    const QString path = database_->folder() + u"/SORVI_CRO.lng"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The stamp of 2020 differs from the server's time in 2024, so the text below it is out of
    // date. The second section shows whether the emptying stays within one unit.
    file.write("[Form2]\nDT_CHANGE=2020-01-01T00:00:00\nTitle=Stari prozor\n[Form3]\nX=1\n");
    file.close();
    // The manager deleted the translation on the server and stamped the unit.
    run(*session_, u"DELETE FROM PREVOD_DATA WHERE ID_PREVODA=9"_s);
    session_->Commit();
    ProfileFile local(path);
    QVERIFY(local.Load());
    const CacheCheck stale = store.LocalCacheCheck(local, u"Form2"_s, u"9"_s);
    QVERIFY(!stale.CacheValid);
    // Old entries go in the same step that writes the new stamp. If Stari prozor stayed, the next
    // check would find equal times and a text deleted on the server would be served as valid.
    QCOMPARE(local.ReadSectionValues(u"Form2"), QStringList{u"DT_CHANGE=2024-03-05T14:07:09"_s});
    QVERIFY(local.Save());
    QVERIFY(local.Load());
    QVERIFY(store.LocalCacheCheck(local, u"Form2"_s, u"9"_s).CacheValid);
    QCOMPARE(TranslationStore::CachedEntry(local, u"Form2"_s, u"Title"_s), QString());
    StatementValues values;
    values.unitId = u"9"_s;
    values.entryName = u"Title"_s;
    values.language = u"CRO"_s;
    // With the old entry gone the question reaches the server, which answers that there is no row.
    QCOMPARE(int(store.Find(StoreStatement::L4, values).outcome), int(LookupOutcome::NoRow));
    // The section of the other unit has survived the emptying, the save and the load.
    QCOMPARE(local.ReadString(u"Form3", u"X", {}), u"1"_s);
}

void tst_TranslationStore::emptyUnitIdSkipsTheCheck() {
    TranslationStore store(*session_);
    ProfileFile local(database_->folder() + u"/SORVI_SLO.lng"_s);
    QVERIFY(local.Load());
    // Without an id there is no unit to compare with, so the check neither reads a time nor writes
    // a stamp and reports the copy as not valid.
    const CacheCheck check = store.LocalCacheCheck(local, u"Form3"_s, QString());
    QVERIFY(!check.CacheValid);
    QVERIFY(!check.ServerChangeTime.isValid());
    QVERIFY(!local.Modified());
}

void tst_TranslationStore::uncacheableEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The copy keeps one entry per line, so a text with a line break would be cut, and its rest
    // would be read as a line of its own.
    QTest::newRow("a line break") << u"lblIme"_s << u"Ime\nin priimek"_s;
    QTest::newRow("a carriage return") << u"lblIme"_s << u"Ime\r\nin priimek"_s;
    // Under this name a text would replace the change time of the section, and a later check would
    // compare the server's time with it. The name is refused in any case.
    QTest::newRow("the stamp's name") << u"DT_CHANGE"_s << u"2030-01-01T00:00:00"_s;
    QTest::newRow("the stamp's name in other case") << u"dt_change"_s << u"x"_s;
    // Only a text that reads back exactly may be stored. A refused text is simply fetched from the
    // server again.
    QTest::newRow("a blank at the end") << u"lblIme"_s << u"Ime "_s;
}

void tst_TranslationStore::uncacheableEntries() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    ProfileFile local(database_->folder() + u"/SORVI_SLO.lng"_s);
    QVERIFY(local.Load());
    QVERIFY(local.WriteString(u"Form3"_s, u"DT_CHANGE"_s, u"2024-03-05T14:07:09"_s));
    QVERIFY(!TranslationStore::CacheEntry(local, u"Form3"_s, name, text));
    QCOMPARE(local.ReadSectionValues(u"Form3"), QStringList{u"DT_CHANGE=2024-03-05T14:07:09"_s});
    // For the rows named after the stamp the key does exist in the section, and yet it must not be
    // handed out as a translation.
    QCOMPARE(TranslationStore::CachedEntry(local, u"Form3"_s, name), QString());
}

void tst_TranslationStore::updateTraceIsPrivate() {
    TranslationStore store(*session_);
    // The argument true asks for a quoted text, with its apostrophes doubled in the statement:
    // Naslov 'okna' becomes 'Naslov ''okna'''. With false the value is put in as an expression, as
    // with SYSDATE.
    QVERIFY(store.UpdateColumnValue(u"prevod_data"_s, u"TranslText"_s, true, u"id_prevoda=2"_s,
                                    u"Naslov 'okna'"_s));
    QCOMPARE(run(*session_, u"SELECT TRANSLTEXT FROM PREVOD_DATA WHERE ID_PREVODA=2"_s)
                 ->FieldAsString(0),
             u"Naslov 'okna'"_s);
    const QString trace = QDir::tempPath() + u"/Knjiga.Sql"_s;
    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             u"update prevod_data set TranslText='Naslov ''okna''' where id_prevoda=2\n"_s);
    // The statement contains texts from the tables, so neither the group nor other accounts may
    // read or write the trace.
    QCOMPARE(file.permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 3);
    // A shorter statement leaves nothing of the longer one behind.
    QVERIFY(store.UpdateColumnValue(u"prevod_data"_s, u"Translated"_s, true, u"id_prevoda=2"_s,
                                    u"Y"_s));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The trace holds the last statement only, so it is replaced on each update and not appended
    // to.
    QCOMPARE(file.readAll(), "update prevod_data set Translated='Y' where id_prevoda=2\n");
}

void tst_TranslationStore::updateTraceNeverFollowsALink() {
    const QString target = database_->folder() + u"/victim.txt"_s;
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("keep me\n");
    victim.close();
    const QString trace = QDir::tempPath() + u"/Knjiga.Sql"_s;
    // The link takes the name of the trace and points to an existing file, which an ordinary open
    // for writing would truncate.
    QVERIFY(QFile::link(target, trace));
    TranslationStore store(*session_);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(u"^Cannot write "_s + QRegularExpression::escape(trace)));
    // The update succeeds although its trace cannot be written; the loss of the trace shows in the
    // warning alone.
    QVERIFY(store.UpdateColumnValue(u"prevod_data"_s, u"Translated"_s, true, u"id_prevoda=2"_s,
                                    u"Y"_s));
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), "keep me\n");
    // The link itself is left in place and is not replaced by a file.
    QVERIFY(QFileInfo(trace).isSymLink());
    QCOMPARE(run(*session_, u"SELECT TRANSLATED FROM PREVOD_DATA WHERE ID_PREVODA=2"_s)
                 ->FieldAsString(0),
             u"Y"_s);
}

void tst_TranslationStore::failedUpdateIsShown() {
    QStringList shown;
    // The handler collects the messages in a local list instead of showing them, so it holds a
    // reference that is valid only until this test ends.
    SetUserInteraction([&](const UserRequest& request) {
        shown << request.text;
        return UserAnswer{};
    });
    TranslationStore store(*session_);
    // The failure comes back as false and is also shown to the user exactly once, unlike in
    // DeleteRows, where the result is the only sign.
    QVERIFY(!store.UpdateColumnValue(u"prevod_nothing"_s, u"dt_change"_s, false, u"id_prevoda=7"_s,
                                     u"SYSDATE"_s));
    QCOMPARE(shown.size(), 1);
    // Compared without regard to case, as databases fold unquoted names differently: Oracle to
    // upper case, PostgreSQL to lower case.
    QVERIFY2(shown.first().contains(u"PREVOD_NOTHING"_s, Qt::CaseInsensitive),
             qPrintable(shown.first()));
    QCOMPARE(programFile(u"Log/LastQuery.sql"_s),
             u"update prevod_nothing set dt_change=SYSDATE where id_prevoda=7\n"_s);
}

void tst_TranslationStore::deletesAndSelectOfTheCatalogue() {
    addUnits();
    TranslationStore store(*session_);
    StatementValues values;
    values.unitId = u"9"_s;
    values.programName = u"SORVI"_s;
    values.formName = u"Form2"_s;
    const std::unique_ptr<TDoaLangQuery> texts = store.SourceTexts(values);
    QCOMPARE(texts->FieldByName(u"NAME").AsString(), u"Title"_s);
    QCOMPARE(texts->RecordCount(), 1);
    QCOMPARE(programFile(u"Log/LastQuery.sql"_s),
             u"Select *\nFrom PREVOD_ORG\nWhere (ID_PREVODA=9)\n"_s);
    // Unit 9 has a single translation and its name is Title, so nothing of the unit remains in
    // PREVOD_DATA.
    store.DeleteTitleTranslations(values);
    QCOMPARE(
        run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA WHERE ID_PREVODA=9"_s)->FieldAsInteger(0),
        0);
    values.unitId = u"1"_s;
    QVERIFY(store.DeleteUnitRows(StoreStatement::X1, values));
    // PREVOD_DATA began with the three seeded rows and the one of unit 9. That one is gone, and
    // now the two rows of unit 1 follow, which leaves the row of unit 2.
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA"_s)->FieldAsInteger(0), 1);
    values.unitId.clear();
    QVERIFY(!store.DeleteUnitRows(StoreStatement::X1, values));
    // Pasted into the condition, this text would hold for every row. Like the empty id above, it
    // has to be refused before anything is deleted, so the count stays at 1.
    values.unitId = u"1 or 1=1"_s;
    QVERIFY(!store.DeleteUnitRows(StoreStatement::X1, values));
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA"_s)->FieldAsInteger(0), 1);
    QVERIFY(store.DeleteUnitRows(StoreStatement::X2, values));
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_FORME"_s)->FieldAsInteger(0), 0);
    // These deletes are not committed either: this session sees an empty table, while the three
    // units are still there for others until the caller commits.
    QCOMPARE(committedRows(*database_, u"PREVOD_FORME"_s), 3);
}

QTEST_GUILESS_MAIN(tst_TranslationStore)
#include "tst_translationstore.moc"
