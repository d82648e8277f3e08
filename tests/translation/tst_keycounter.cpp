/*
 * Checks how GetNextKey() takes a key from a counter row and moves the row on, on a database built
 * anew for each test. init() creates the database, the program folder and S_KLJUCI; a test then
 * seeds a row with addCounter(), draws through session_ and usually compares the whole table as
 * text from counters(). A draw belongs to the caller's transaction, so a test commits where
 * another session has to see the result. The last test runs keyWorker() several times side by side
 * through RunWorkstations(), and main() is the entry point for those runs as well as for the
 * tests.
 */
#include "KeyCounter.h"
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "Workstations.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// Keys drawn from the named counters of S_KLJUCI.
class tst_KeyCounter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingCounterIsCreated_data();
    void missingCounterIsCreated();
    void existingCounter_data();
    void existingCounter();
    void numberColumnPast2To53();
    void composedStatements_data();
    void composedStatements();
    void drawWaitsForTheCallersCommit();
    void concurrentDrawsHandOutEachKeyOnce_data();
    void concurrentDrawsHandOutEachKeyOnce();

private:
    void addCounter(const QString& values);
    // IDKLJUC|STEVEC|PREDPONA|PRIPONA|TIP|VIDEN of every row, nulls as <null>.
    QStringList counters();

    // Declared before session_, because members are destroyed in reverse order: the session then
    // goes before the database it is connected to.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

namespace {

// 8 workers with 200 keys each make 1600 draws, so a counter that starts at 1 has to end at 1601.
constexpr int workers = 8;
constexpr int keysPerWorker = 200;

// The column order matters: addCounter() inserts without naming columns and counters() prints
// SELECT * as it comes. numberColumnPast2To53() replaces the text "STEVEC INTEGER" in this
// statement, so that wording has to stay in step with it.
const QString createCounters =
    u"CREATE TABLE S_KLJUCI (IDKLJUC VARCHAR2(50), STEVEC INTEGER, PREDPONA VARCHAR2(20), "
    "PRIPONA VARCHAR2(20), TIP VARCHAR2(1), VIDEN INTEGER, PRIMARY KEY (IDKLJUC))"_s;

// One program: draws its keys one by one and records each in the transaction of the draw.
int keyWorker(const QString& url, const QString& programFolder, int count) {
    SetProgramFolder(programFolder);
    TOracleSession session;
    session.SetLogonDatabase(url);
    session.LogOn();
    for (int i = 0; i < count; ++i) {
        const QString key = GetNextKey(session, u"Prevod_data"_s, true);
        // The counter of this test has no prefix or suffix, so the key is plain digits; with text
        // around the number toLongLong() would give 0.
        run(session, u"INSERT INTO IZDANI_KLJUCI (KLJUC) VALUES (:KLJUC)"_s,
            {{u"KLJUC"_s, key.toLongLong()}});
        // The advanced counter and the recorded key are committed together, and each draw is a
        // transaction of its own, which lets the draws of the workers interleave.
        session.Commit();
    }
    return 0;
}

} // namespace

// Qt Test calls this before each data row too, so no counter is carried from one row to the next.
// If the QVERIFY fails, init() returns with session_ still null.
void tst_KeyCounter::init() {
    database_ = std::make_unique<TestDatabase>();
    const QString program = database_->folder() + u"/program"_s;
    QVERIFY(QDir().mkpath(program));
    SetProgramFolder(program);
    session_ = database_->connect();
    run(*session_, createCounters);
}

void tst_KeyCounter::cleanup() {
    // Some tests draw without committing, so a transaction may still be open here. The null check
    // covers an init() that stopped early.
    if (session_ && session_->Connected())
        session_->Rollback();
    session_.reset();
    database_.reset();
    // The program folder is set outside this object, so it would otherwise keep pointing into the
    // folder of the finished test.
    SetProgramFolder(QString());
}

// The values are pasted into the statement as SQL, so the caller writes the quotes and NULLs
// itself, in table column order. The commit makes the row visible to other sessions and ends the
// transaction before the draw under test.
void tst_KeyCounter::addCounter(const QString& values) {
    run(*session_, "INSERT INTO S_KLJUCI VALUES ("_L1 + values + u')');
    session_->Commit();
}

QStringList tst_KeyCounter::counters() {
    QStringList rows;
    for (auto q = run(*session_, u"SELECT * FROM S_KLJUCI ORDER BY IDKLJUC"_s); !q->Eof();
         q->Next()) {
        QStringList row;
        for (int c = 0; c < q->FieldCount(); ++c)
            row << (q->FieldIsNull(c) ? u"<null>"_s : q->FieldAsString(c));
        rows << row.join(u'|');
    }
    return rows;
}

void tst_KeyCounter::missingCounterIsCreated_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("rowAfterEach");
    // A missing counter is created by the draw itself. The first call returns 1 and stores 2, the
    // next returns 2 and stores 3.
    QTest::newRow("with increment")
        << u"Prevod_data"_s << true << QStringList{u"1"_s, u"2"_s}
        << QStringList{u"Prevod_data|2|<null>|<null>|1|0"_s, u"Prevod_data|3|<null>|<null>|1|0"_s};
    // Without increment the new row is stored with 1 and stays there, so both draws return 1.
    QTest::newRow("without increment")
        << u"Prevod_org"_s << false << QStringList{u"1"_s, u"1"_s}
        << QStringList{u"Prevod_org|1|<null>|<null>|1|0"_s, u"Prevod_org|1|<null>|<null>|1|0"_s};
    QTest::newRow("apostrophe in the name")
        << u"Don't"_s << true << QStringList{u"1"_s, u"2"_s}
        << QStringList{u"Don't|2|<null>|<null>|1|0"_s, u"Don't|3|<null>|<null>|1|0"_s};
}

void tst_KeyCounter::missingCounterIsCreated() {
    QFETCH(QString, name);
    QFETCH(bool, increment);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, rowAfterEach);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QCOMPARE(GetNextKey(*session_, name, increment), keys[i]);
        session_->Commit();
        QCOMPARE(counters(), QStringList{rowAfterEach[i]});
    }
}

void tst_KeyCounter::existingCounter_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("rowAfter");
    QTest::newRow("plain number") << u"'Prevod_data', 57, NULL, NULL, '1', 0"_s << u"Prevod_data"_s
                                  << true << u"57"_s << u"Prevod_data|58|<null>|<null>|1|0"_s;
    QTest::newRow("prefix and suffix") << u"'RACUN', 7, 'R-', '/24', '2', 1"_s << u"RACUN"_s << true
                                       << u"R-7/24"_s << u"RACUN|8|R-|/24|2|1"_s;
    QTest::newRow("prefix only") << u"'PONUDBA', 3, 'P', NULL, '2', 1"_s << u"PONUDBA"_s << true
                                 << u"P3"_s << u"PONUDBA|4|P|<null>|2|1"_s;
    QTest::newRow("suffix only") << u"'NAROCILO', 12, NULL, 'N', '2', 1"_s << u"NAROCILO"_s << true
                                 << u"12N"_s << u"NAROCILO|13|<null>|N|2|1"_s;
    // The stored name has trailing blanks and other letter case than the name asked for, yet the
    // row is found. It is updated in place: its own spelling and blanks remain, and no second row
    // appears.
    QTest::newRow("name right-trimmed, any letter case")
        << u"'Prevod_org   ', 20, NULL, NULL, '1', 0"_s << u"PREVOD_org"_s << true << u"20"_s
        << u"Prevod_org   |21|<null>|<null>|1|0"_s;
    QTest::newRow("without increment")
        << u"'Prevod_forme', 57, NULL, NULL, '1', 0"_s << u"Prevod_forme"_s << false << u"57"_s
        << u"Prevod_forme|57|<null>|<null>|1|0"_s;
    // 2147483647 is the largest 32-bit signed value, so storing the next number, 2147483648, would
    // overflow an int.
    QTest::newRow("past 2^31") << u"'Prevod_data', 2147483647, NULL, NULL, '1', 0"_s
                               << u"Prevod_data"_s << true << u"2147483647"_s
                               << u"Prevod_data|2147483648|<null>|<null>|1|0"_s;
}

void tst_KeyCounter::numberColumnPast2To53() {
    // The family's own S_KLJUCI may declare STEVEC as NUMBER, which no double holds exactly.
    run(*session_, u"DROP TABLE S_KLJUCI"_s);
    run(*session_, QString(createCounters).replace(u"STEVEC INTEGER"_s, u"STEVEC NUMBER"_s));
    // This is 2^53 + 1. A double would round it to 9007199254740992, and both the key and the next
    // stored number would be off by one.
    addCounter(u"'Prevod_data', 9007199254740993, 'K', NULL, '1', 0"_s);
    QCOMPARE(GetNextKey(*session_, u"Prevod_data"_s, true), u"K9007199254740993"_s);
    session_->Commit();
    // The large part is subtracted on the server, leaving a number that is exact however the field
    // is read: the advanced value ends in 0994, so the difference is 994.
    QCOMPARE(run(*session_, u"SELECT STEVEC - 9007199254740000 FROM S_KLJUCI"_s)->FieldAsString(0),
             u"994"_s);
}

void tst_KeyCounter::existingCounter() {
    QFETCH(QString, row);
    QFETCH(QString, name);
    QFETCH(bool, increment);
    QFETCH(QString, key);
    QFETCH(QString, rowAfter);
    addCounter(row);
    QCOMPARE(GetNextKey(*session_, name, increment), key);
    QCOMPARE(counters(), QStringList{rowAfter});
}

void tst_KeyCounter::composedStatements_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<QString>("lastQuery");
    // An empty row text means that no counter is seeded. Key 1 is handed out by this same draw, so
    // the INSERT already carries 2.
    QTest::newRow("new counter") << QString() << true
                                 << u"Insert into s_kljuci \n"
                                    "   (idKljuc, stevec, Tip, Viden)\n"
                                    "values \n"
                                    "('Prevod_data', 2, '1', 0) \n"_s;
    QTest::newRow("advanced counter") << u"'Prevod_data', 57, NULL, NULL, '1', 0"_s << true
                                      << u"Update s_kljuci \n"
                                         "Set \n"
                                         "    stevec=58 \n"
                                         "Where \n"
                                         "RTrim(Upper(idkljuc))='PREVOD_DATA'\n"_s;
    QTest::newRow("counter read only") << u"'Prevod_data', 57, NULL, NULL, '1', 0"_s << false
                                       << u"Select *\n"
                                          "From s_kljuci\n"
                                          "Where \n"
                                          "RTrim(Upper(idkljuc))='PREVOD_DATA'\n"_s;
}

void tst_KeyCounter::composedStatements() {
    QFETCH(QString, row);
    QFETCH(bool, increment);
    QFETCH(QString, lastQuery);
    if (!row.isEmpty())
        addCounter(row);
    GetNextKey(*session_, u"Prevod_data"_s, increment);
    // The file holds the last statement run, so each case sees the final step of its draw: the
    // INSERT, the UPDATE, or the SELECT when nothing is written.
    QFile file(ProgramFolder() + u"/Log/LastQuery.sql"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), lastQuery);
}

void tst_KeyCounter::drawWaitsForTheCallersCommit() {
    addCounter(u"'Prevod_data', 57, NULL, NULL, '1', 0"_s);
    auto other = database_->connect();
    auto committedCounter = [&] {
        return run(*other, u"SELECT STEVEC FROM S_KLJUCI"_s)->FieldAsInteger(0);
    };
    QCOMPARE(GetNextKey(*session_, u"Prevod_data"_s, true), u"57"_s);
    QVERIFY(session_->InTransaction());
    // The second session still reads 57 although the draw has stored 58 in its own open
    // transaction; a rollback there would give the key back.
    QCOMPARE(committedCounter(), 57);
    session_->Commit();
    QCOMPARE(committedCounter(), 58);
}

void tst_KeyCounter::concurrentDrawsHandOutEachKeyOnce_data() {
    QTest::addColumn<bool>("counterExists");
    QTest::newRow("counter created by the first draw") << false;
    QTest::newRow("existing counter") << true;
}

void tst_KeyCounter::concurrentDrawsHandOutEachKeyOnce() {
    QFETCH(bool, counterExists);
    run(*session_, u"CREATE TABLE IZDANI_KLJUCI (KLJUC INTEGER)"_s);
    if (counterExists)
        addCounter(u"'Prevod_data', 1, NULL, NULL, '1', 0"_s);
    QVERIFY(RunWorkstations(workers,
                            {database_->url(), ProgramFolder(), QString::number(keysPerWorker)}));
    // 1600 rows, 1600 distinct keys, lowest 1 and highest 1600 together prove that each number
    // from 1 to 1600 was handed out exactly once, with no gap.
    auto keys = run(*session_, u"SELECT COUNT(*), COUNT(DISTINCT KLJUC), MIN(KLJUC), MAX(KLJUC) "
                               "FROM IZDANI_KLJUCI"_s);
    const int total = workers * keysPerWorker;
    QCOMPARE(keys->FieldAsInteger(0), total);
    QCOMPARE(keys->FieldAsInteger(1), total);
    QCOMPARE(keys->FieldAsInteger(2), 1);
    QCOMPARE(keys->FieldAsInteger(3), total);
    QCOMPARE(counters(), QStringList{u"Prevod_data|%1|<null>|<null>|1|0"_s.arg(total + 1)});
}

int main(int argc, char** argv) {
    return TestOrWorkstation<tst_KeyCounter>(argc, argv, [](const QStringList& arguments) {
        // Same order as the list passed to RunWorkstations(): database url, program folder, number
        // of keys.
        return keyWorker(arguments.value(0), arguments.value(1), arguments.value(2).toInt());
    });
}

#include "tst_keycounter.moc"
