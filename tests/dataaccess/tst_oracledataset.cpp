/*
 * Checks how TOracleDataSet reads, moves through, edits and posts the rows of a query. QtTest runs
 * init() and cleanup() around each test and each data row, so every case starts with a new
 * database and a SORVI table of two committed rows. The tests set their SQL through open(), which
 * reuses one dataset, then check fields, state and record counts. Whether a change was committed
 * is seen from a second connection or from committedRows. Queries meant to be written back select
 * ROWID as well, since Post refuses a change without it.
 */
#include "OracleDataSet.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTest>

class tst_OracleDataSet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fieldKindsAndTexts_data();
    void fieldKindsAndTexts();
    void fieldNamesAsOracleReportsThem();
    void navigationFlags();
    void editAppendDeleteCommitOnPost();
    void refusedPostKeepsEditing_data();
    void refusedPostKeepsEditing();
    void lengthCountsCharacters();
    void leavingAChangedRecordPostsIt();
    void cancelRestores();
    void dateKeepsTimeOfDay();
    void blobFromAndToFiles();
    void readOnlyWithoutRowId();

private:
    TOracleDataSet& open(const QString& sql);

    // Members are destroyed in reverse order, so the dataset goes before the session it points to,
    // and the session before its database.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    std::unique_ptr<TOracleDataSet> dataSet_;
};

void tst_OracleDataSet::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    // Two limits here are used by the tests: OPIS holds 50 characters, and the primary key refuses
    // a repeated or missing ID.
    run(*session_, QStringLiteral("CREATE TABLE SORVI ( ID INTEGER,OPIS VARCHAR2(50),PARAMETRI "
                                  "VARCHAR2(50),VPRASANJE VARCHAR2(2000),VZOREC VARCHAR2(200),"
                                  "DOKUMENT VARCHAR2(200) , PRIMARY KEY(ID) )"));
    run(*session_, QStringLiteral("INSERT INTO SORVI (ID, OPIS) VALUES (1, 'Opomin')"));
    run(*session_, QStringLiteral("INSERT INTO SORVI (ID, OPIS) VALUES (2, 'Dopis')"));
    // Ends the setup's transaction, so that other connections see both rows and later
    // InTransaction() checks concern only the test's own changes.
    session_->Commit();
    dataSet_ = std::make_unique<TOracleDataSet>();
    dataSet_->setObjectName(QStringLiteral("Qtest"));
    // The dataset gets a plain pointer and the fixture keeps ownership, so the session has to
    // outlive it.
    dataSet_->SetSession(session_.get());
}

void tst_OracleDataSet::cleanup() {
    dataSet_.reset();
    session_.reset();
    database_.reset();
}

// Returns the same object on every call: a reference from an earlier call shows the new result
// afterwards, and its old rows are gone.
TOracleDataSet& tst_OracleDataSet::open(const QString& sql) {
    dataSet_->Close();
    dataSet_->SQL() = QStringList{sql};
    dataSet_->Open();
    return *dataSet_;
}

// A NUMBER with a precision and no scale, or scale 0, is an Integer; a bare NUMBER, FLOAT or a
// NUMBER with decimals is a Float. Texts use a decimal comma and no thousands separator.
void tst_OracleDataSet::fieldKindsAndTexts_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const int string = int(TFieldKind::String), integer = int(TFieldKind::Integer),
              floating = int(TFieldKind::Float), date = int(TFieldKind::DateTime);
    QTest::newRow("INTEGER") << "INTEGER"
                             << "1234" << integer << "1234";
    QTest::newRow("NUMBER(p)") << "NUMBER(10)"
                               << "-42" << integer << "-42";
    QTest::newRow("NUMBER(p,0)") << "NUMBER(10,0)"
                                 << "7" << integer << "7";
    QTest::newRow("NUMBER") << "NUMBER"
                            << "1234567.5" << floating << "1234567,5";
    // In binary floating point this sum is 0.30000000000000004; the text has to be 0,3.
    QTest::newRow("NUMBER(p,s)") << "NUMBER(12,2)"
                                 << "0.1+0.2" << floating << "0,3";
    // Large values are written out in full, here a 1 and twenty zeros, not with an exponent.
    QTest::newRow("FLOAT no exponent") << "FLOAT"
                                       << "1e20" << floating << "100000000000000000000";
    QTest::newRow("negative amount") << "NUMBER(12,2)"
                                     << "-1234.5" << floating << "-1234,5";
    QTest::newRow("small fraction") << "NUMBER"
                                    << "0.000125" << floating << "0,000125";
    QTest::newRow("whole number") << "NUMBER"
                                  << "3" << floating << "3";
    QTest::newRow("VARCHAR2") << "VARCHAR2(20)"
                              << "'Kovač & sin'" << string << "Kovač & sin";
    // The mask puts the month first, so 03/05 is 5 March. A time of exactly midnight is left out
    // of the text.
    QTest::newRow("DATE midnight")
        << "DATE"
        << "TO_DATE('03/05/2024 00:00:00','mm/dd/yyyy hh24:mi:ss')" << date << "5.3.2024";
    QTest::newRow("DATE with time")
        << "DATE"
        << "TO_DATE('03/05/2024 14:07:09','mm/dd/yyyy hh24:mi:ss')" << date << "5.3.2024 14:07:09";
    // NULL keeps the kind of its column and reads as empty text.
    QTest::newRow("null") << "NUMBER"
                          << "NULL" << floating << "";
}

void tst_OracleDataSet::fieldKindsAndTexts() {
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The value is pasted in as an SQL expression, so text rows bring their own quotes and dates
    // their own TO_DATE.
    run(*session_, QStringLiteral("CREATE TABLE T (V %1)").arg(type));
    run(*session_, QStringLiteral("INSERT INTO T (V) VALUES (%1)").arg(value));
    TField& field = open(QStringLiteral("SELECT V FROM T")).FieldByName(u"v");
    QCOMPARE(int(field.DataType()), kind);
    QCOMPARE(field.AsString(), text);
}

void tst_OracleDataSet::fieldNamesAsOracleReportsThem() {
    // Unquoted names and aliases come back in capitals, a quoted alias keeps its case, and
    // sorvi.rowid loses its table prefix.
    TOracleDataSet& ds = open(QStringLiteral(
        "select id, opis as Opis, id+1 \"Next\", 1 x, count(*) over () n, sorvi.rowid from sorvi"));
    QStringList names;
    for (int i = 0; i < ds.FieldCount(); ++i)
        names << ds.Fields(i).FieldName();
    QCOMPARE(names, (QStringList{"ID", "OPIS", "Next", "X", "N", "ROWID"}));
    QCOMPARE(ds.FieldByName(u"opis").AsString(), QStringLiteral("Opomin"));
    // Results without a declared type are numbers as Oracle reports them: floating point.
    QCOMPARE(ds.FieldByName(u"X").DataType(), TFieldKind::Float);
    QCOMPARE(ds.FieldByName(u"N").DataType(), TFieldKind::Float);
    QCOMPARE(ds.FieldByName(u"ID").DataType(), TFieldKind::Integer);
    // An unknown name throws instead of yielding some empty field.
    QVERIFY_THROWS_EXCEPTION(EOracleError, ds.FieldByName(u"MISSING"));
}

void tst_OracleDataSet::navigationFlags() {
    TOracleDataSet& ds = open(QStringLiteral("SELECT ID FROM SORVI ORDER BY ID"));
    QVERIFY(ds.Bof() && !ds.Eof());
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.Fields(0).AsInteger(), 1);
    ds.Next();
    QVERIFY(!ds.Bof() && !ds.Eof());
    QCOMPARE(ds.Fields(0).AsInteger(), 2);
    // Stepping past the end sets Eof but stays on the last record, so its field still reads 2.
    ds.Next();
    QVERIFY(ds.Eof());
    QCOMPARE(ds.Fields(0).AsInteger(), 2);
    // The first Prior moves to record 1; the second finds nothing before it and stays there. RecNo
    // counts from 1.
    ds.Prior();
    ds.Prior();
    QVERIFY(ds.Bof());
    QCOMPARE(ds.RecNo(), 1);
    // Last sets Eof at once, without a further Next, so First in the loop below has to clear it
    // again.
    ds.Last();
    QVERIFY(ds.Eof() && ds.RecNo() == 2);
    int visited = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        ++visited;
    QCOMPARE(visited, 2);

    TOracleDataSet& empty = open(QStringLiteral("SELECT ID FROM SORVI WHERE ID < 0"));
    QVERIFY(empty.Bof() && empty.Eof() && empty.IsEmpty());
    // Fields exist even without a record, and then read as NULL.
    QVERIFY(empty.Fields(0).IsNull());
    empty.Edit(); // on an empty dataset, editing starts a first record
    QCOMPARE(empty.State(), TDataSetState::Insert);
    QCOMPARE(empty.RecordCount(), 1);
}

void tst_OracleDataSet::editAppendDeleteCommitOnPost() {
    TOracleDataSet& ds = open(QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    ds.Edit();
    QCOMPARE(ds.State(), TDataSetState::Edit);
    ds.FieldByName(u"OPIS").SetAsString(QStringLiteral("Prvi opomin"));
    ds.Post();
    QCOMPARE(ds.State(), TDataSetState::Browse);
    // Post commits by itself; no transaction may stay open after it.
    QVERIFY(!session_->InTransaction());

    ds.Append();
    ds.FieldByName(u"ID").SetAsInteger(3);
    ds.FieldByName(u"OPIS").SetAsString(QStringLiteral("Račun"));
    ds.Post();
    // Post has to bring back the ROWID of the new row, or the record could not be edited again
    // without reopening the query.
    QVERIFY(!ds.FieldByName(u"ROWID").IsNull());
    QCOMPARE(committedRows(*database_, QStringLiteral("SORVI")), 3);
    ds.Edit(); // the appended row is writable by the ROWID it received
    ds.FieldByName(u"PARAMETRI").SetAsString(QStringLiteral("5;6"));
    ds.Post();

    // A separate session sees committed data only, so this proves more than reading through the
    // dataset's own session.
    auto other = database_->connect();
    auto check = run(*other, QStringLiteral("SELECT OPIS, PARAMETRI FROM SORVI WHERE ID IN (1, 3) "
                                            "ORDER BY ID"));
    QCOMPARE(check->FieldAsString(0), QStringLiteral("Prvi opomin"));
    check->Next();
    QCOMPARE(check->FieldAsString(0), QStringLiteral("Račun"));
    QCOMPARE(check->FieldAsString(1), QStringLiteral("5;6"));

    // Delete takes effect without a Post: both the record count and the committed rows drop from 3
    // to 2.
    ds.First();
    ds.Delete();
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(committedRows(*database_, QStringLiteral("SORVI")), 2);
}

// Each row breaks one rule of SORVI: 51 characters for a column of 50, ID 1 which init() has
// inserted, and an empty QVariant that leaves the key NULL.
void tst_OracleDataSet::refusedPostKeepsEditing_data() {
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("opis");
    QTest::newRow("text longer than its column") << QVariant(9) << QString(51, QLatin1Char('x'));
    QTest::newRow("duplicate key") << QVariant(1) << QStringLiteral("ok");
    QTest::newRow("missing key") << QVariant() << QStringLiteral("ok");
}

void tst_OracleDataSet::refusedPostKeepsEditing() {
    QFETCH(QVariant, id);
    QFETCH(QString, opis);
    TOracleDataSet& ds = open(QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    ds.Append();
    ds.FieldByName(u"ID").SetValue(id);
    ds.FieldByName(u"OPIS").SetAsString(opis);
    QVERIFY_THROWS_EXCEPTION(EOracleError, ds.Post());
    // The record stays in Insert after the refusal, with no transaction left open, so the input
    // could be corrected and posted again. Cancel then drops it, leaving the two original rows.
    QCOMPARE(ds.State(), TDataSetState::Insert);
    QVERIFY(!session_->InTransaction());
    ds.Cancel();
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(committedRows(*database_, QStringLiteral("SORVI")), 2);
}

// The limit of VARCHAR2(50) counts characters, not bytes: 50 two-byte letters fit, and the 51st is
// refused.
void tst_OracleDataSet::lengthCountsCharacters() {
    TOracleDataSet& ds = open(QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    ds.Edit();
    ds.FieldByName(u"OPIS").SetAsString(QString(50, QChar(0x010D))); // 50 x č, 100 bytes
    ds.Post();
    ds.Edit();
    ds.FieldByName(u"OPIS").SetAsString(QString(51, QChar(0x010D)));
    QVERIFY_THROWS_EXCEPTION(EOracleError, ds.Post());
}

void tst_OracleDataSet::leavingAChangedRecordPostsIt() {
    // The order puts ID 1 first, which is the row the other session reads below.
    TOracleDataSet& ds = open(QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI ORDER BY ID"));
    ds.Edit();
    ds.FieldByName(u"OPIS").SetAsString(QStringLiteral("Spremenjeno"));
    // Moving away posts the pending edit and commits it; no explicit Post is needed.
    ds.Next();
    QCOMPARE(ds.State(), TDataSetState::Browse);
    auto other = database_->connect();
    QCOMPARE(run(*other, QStringLiteral("SELECT OPIS FROM SORVI WHERE ID=1"))->FieldAsString(0),
             QStringLiteral("Spremenjeno"));
}

void tst_OracleDataSet::cancelRestores() {
    TOracleDataSet& ds = open(QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI ORDER BY ID"));
    ds.Edit();
    ds.FieldByName(u"OPIS").SetAsString(QStringLiteral("x"));
    ds.Cancel();
    QCOMPARE(ds.FieldByName(u"OPIS").AsString(), QStringLiteral("Opomin"));
    ds.Last();
    // The inserted record counts at once, giving 3. Cancel removes it and returns to the record
    // with ID 2, where the dataset stood before.
    ds.Insert();
    QCOMPARE(ds.RecordCount(), 3);
    ds.Cancel();
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.FieldByName(u"ID").AsInteger(), 2);
    // Cancel left the dataset in Browse, where setting a field throws.
    QVERIFY_THROWS_EXCEPTION(EOracleError, ds.FieldByName(u"OPIS").SetAsString("browse"));
}

void tst_OracleDataSet::dateKeepsTimeOfDay() {
    // ROW_ID is an ordinary column, NULL here, selected next to the real ROWID. Post still has to
    // find the row by the latter.
    run(*session_, QStringLiteral("CREATE TABLE D (ID INTEGER, DT DATE, ROW_ID INTEGER)"));
    run(*session_, QStringLiteral("INSERT INTO D (ID) VALUES (1)"));
    TOracleDataSet& ds = open(QStringLiteral("SELECT D.*, D.ROWID FROM D"));
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
    ds.Edit();
    ds.FieldByName(u"DT").SetAsDateTime(moment);
    ds.Post();
    // Reopening reads the date from the database rather than from the edited record. TRUNC cuts
    // the time back to midnight.
    TOracleDataSet& back = open(QStringLiteral("SELECT DT, TRUNC(DT) T FROM D"));
    QCOMPARE(back.FieldByName(u"DT").AsDateTime(), moment);
    QCOMPARE(back.FieldByName(u"T").AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    auto now = run(*session_, QStringLiteral("SELECT SYSDATE FROM DUAL"));
    // SYSDATE has to follow the local clock of the test; five seconds allow for the time the query
    // takes.
    QVERIFY(qAbs(now->FieldAsDate(0).secsTo(QDateTime::currentDateTime())) < 5);
}

void tst_OracleDataSet::blobFromAndToFiles() {
    run(*session_, QStringLiteral("CREATE TABLE B (ID INTEGER, DATOTEKA BLOB)"));
    run(*session_, QStringLiteral("INSERT INTO B (ID) VALUES (1)"));
    // The length is given explicitly. With a zero byte, 70000 bytes of 0xFF and five letters the
    // content is 70010 bytes, which text handling or a cut at the first zero would damage.
    QByteArray bytes("PK\x03\x04", 4);
    bytes.append('\0').append(QByteArray(70000, '\xff')).append("konec");
    const QString in = database_->folder() + QStringLiteral("/in.docx");
    const QString out = database_->folder() + QStringLiteral("/out.docx");
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing flushes the file, so LoadFromFile finds all of it.
    file.close();

    TOracleDataSet& ds = open(QStringLiteral("SELECT B.ID, B.DATOTEKA, B.ROWID FROM B"));
    QCOMPARE(ds.FieldByName(u"DATOTEKA").DataType(), TFieldKind::Blob);
    ds.Edit();
    ds.FieldByName(u"DATOTEKA").LoadFromFile(in);
    ds.Post();
    TOracleDataSet& back = open(QStringLiteral("SELECT DATOTEKA FROM B"));
    back.FieldByName(u"DATOTEKA").SaveToFile(out);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);

    ds.Close();
    // Edit comes first, so that the exception below is due to the missing file and not to a
    // dataset in Browse.
    open(QStringLiteral("SELECT B.ID, B.DATOTEKA, B.ROWID FROM B")).Edit();
    try {
        dataSet_->FieldByName(u"DATOTEKA").LoadFromFile(database_->folder() + "/missing.doc");
        // Reached only if no exception came; QFAIL records the failure and returns.
        QFAIL("a missing file was read");
    } catch (const EOracleError& error) {
        QVERIFY2(error.message().contains(QLatin1String("missing.doc")),
                 qPrintable(error.message()));
    }
}

void tst_OracleDataSet::readOnlyWithoutRowId() {
    TOracleDataSet& ds = open(QStringLiteral("SELECT ID, OPIS FROM SORVI"));
    ds.Edit();
    ds.FieldByName(u"OPIS").SetAsString(QStringLiteral("x"));
    // Edit and the assignment are accepted without a ROWID; the refusal comes only at Post.
    QVERIFY_THROWS_EXCEPTION(EOracleError, ds.Post());
}

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_OracleDataSet)
#include "tst_oracledataset.moc"
