/*
 * Checks how a template's SQL text becomes the list of bookmark names and values that a document
 * is filled from. Each test puts a value list into the text with SubstituteParameters(), passes
 * the result to RunTemplateQuery() and reads the global bookmark arrays, mostly through pairs().
 * Those arrays and the data module are shared state, so init() creates the module and resets the
 * count before every row, and cleanup() frees the module while the session still exists.
 */
#include "CallLifecycle.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "TemplateQuery.h"
#include "TestDatabase.h"
#include "UserInteraction.h"
#include "uDM.h"

#include <QTest>

class tst_TemplateQuery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void collectsColumnsInOrder_data();
    void collectsColumnsInOrder();
    void fiftyRowsPerColumn();
    void tableFullStopsReading();
    void failingStatementIsReported();
    void valuesNeverChangeTheStatement_data();
    void valuesNeverChangeTheStatement();

private:
    // Lists the collected entries as NAME=value. The arrays are filled from index 1, and
    // BookmarkCount is the last index to read.
    QStringList pairs() const;

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    QStringList messages_;
};

void tst_TemplateQuery::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    run(*session_, "CREATE TABLE R (N INTEGER, A VARCHAR2(10), B NUMBER(10,2), D DATE)");
    // Sixty rows are ten more than are read per column. Column B takes n * 1000.5, so odd rows
    // have a fraction and even rows are whole amounts.
    for (int n = 1; n <= 60; ++n)
        run(*session_, "INSERT INTO R VALUES (:N, :A, :B, TO_DATE('03/05/2024','mm/dd/yyyy'))",
            {{"N", n}, {"A", QStringLiteral("č%1").arg(n)}, {"B", n * 1000.5}});
    session_->Commit();
    // RunTemplateQuery() works through the data module's query, so the module must exist before
    // the first statement.
    CreateDataModule(session_.get());
    BookmarkCount = 0;
    messages_.clear();
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
}

// The hook captures this and is cleared first; the data module goes before the session it was
// created with.
void tst_TemplateQuery::cleanup() {
    SetUserInteraction({});
    FreeDataModule();
    session_.reset();
    database_.reset();
}

QStringList tst_TemplateQuery::pairs() const {
    QStringList result;
    for (int i = 1; i <= BookmarkCount; ++i)
        result << BookmarkNames[i] + QLatin1Char('=') + BookmarkValues[i];
    return result;
}

void tst_TemplateQuery::collectsColumnsInOrder_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two statements, amounts")
        << "SELECT 1 X FROM DUAL; SELECT 2 Y FROM DUAL" << QStringList{"X=1,00", "Y=2,00"};
    // All rows of one column come before the next column. The amount 1000.5 keeps its one decimal,
    // while the whole amount 2001 gets two. The INTEGER column has none, and dates are written day
    // first without leading zeros.
    QTest::newRow("columns then rows")
        << "SELECT A, B, D, N FROM R WHERE N <= 2 ORDER BY N"
        << QStringList{"A=č1",       "A=č2",       "B=1.000,5", "B=2.001,00",
                       "D=5.3.2024", "D=5.3.2024", "N=1",       "N=2"};
    QTest::newRow("trailing separator") << "SELECT 1 X FROM DUAL;" << QStringList{"X=1,00"};
    // Reading stops at the empty statement, so Y is never collected.
    QTest::newRow("an empty statement ends the text")
        << "SELECT 1 X FROM DUAL;;SELECT 2 Y FROM DUAL" << QStringList{"X=1,00"};
    QTest::newRow("null is empty") << "SELECT NULL E, 'x' T FROM DUAL" << QStringList{"E=", "T=x"};
    QTest::newRow("no rows") << "SELECT A FROM R WHERE N < 0" << QStringList{};
}

void tst_TemplateQuery::collectsColumnsInOrder() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QVERIFY(RunTemplateQuery(SubstituteParameters(text, {})));
    QCOMPARE(pairs(), expected);
    QVERIFY(messages_.isEmpty());
}

// Only 50 of the 60 rows are taken. Column A fills 1 to 50, so N begins at 51 with the value of
// row 1.
void tst_TemplateQuery::fiftyRowsPerColumn() {
    QVERIFY(RunTemplateQuery(SubstituteParameters("SELECT A, N FROM R ORDER BY N", {})));
    QCOMPARE(BookmarkCount, 100);
    QCOMPARE(BookmarkNames[50], QStringLiteral("A"));
    QCOMPARE(BookmarkValues[50], QStringLiteral("č50"));
    QCOMPARE(BookmarkNames[51], QStringLiteral("N"));
    QCOMPARE(BookmarkValues[51], QStringLiteral("1"));
}

void tst_TemplateQuery::tableFullStopsReading() {
    // 41 columns of 50 rows would be 2050 pairs: reading stops after 1999.
    QStringList columns;
    for (int c = 0; c < 41; ++c)
        columns << QStringLiteral("N C%1").arg(c);
    QVERIFY(RunTemplateQuery(SubstituteParameters(
        "SELECT " + columns.join(", ") + " FROM R; SELECT 1 LAST FROM DUAL", {})));
    // The count ends one past the last pair. C39 starts at 39 * 50 + 1 = 1951, so index 1999 is
    // its row 49, and index 2000 stays empty. The second statement adds nothing.
    QCOMPARE(BookmarkCount, 2000);
    QCOMPARE(BookmarkNames[1999], QStringLiteral("C39"));
    QCOMPARE(BookmarkValues[1999], QStringLiteral("49"));
    QVERIFY(BookmarkNames[2000].isEmpty());
}

// The failure ends the run: X from the first statement stays collected, Y is not read, and the
// query is left closed.
void tst_TemplateQuery::failingStatementIsReported() {
    QVERIFY(!RunTemplateQuery(SubstituteParameters(
        "SELECT 1 X FROM DUAL; SELECT NOPE FROM R; SELECT 2 Y FROM DUAL", {})));
    QCOMPARE(messages_, QStringList{"Napaka v SQL queriju\r\r\rSELECT NOPE FROM R"});
    QCOMPARE(pairs(), QStringList{"X=1,00"});
    QVERIFY(!DM->Q1->Active());
}

// The value list is split at semicolons, so "1; DELETE FROM R" gives the value 1 and a second one
// that no placeholder takes. A placeholder inside quotes is replaced as well, and its value still
// counts as one text.
void tst_TemplateQuery::valuesNeverChangeTheStatement_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    const QString byNumber = "SELECT A FROM R WHERE N=:N";
    const QString byText = "SELECT N FROM R WHERE A=:A";
    const QString inLiteral = "SELECT N FROM R WHERE A=':A'";
    QTest::newRow("a number") << byNumber << "2" << QStringList{"A=č2"};
    QTest::newRow("a text") << byText << "č4" << QStringList{"N=4"};
    QTest::newRow("a text in a literal") << inLiteral << "č3" << QStringList{"N=3"};
    QTest::newRow("OR 1=1") << byNumber << "1 OR 1=1" << QStringList{};
    QTest::newRow("UNION with the schema")
        << byNumber << "-1 UNION SELECT name FROM sqlite_master" << QStringList{};
    QTest::newRow("a comment") << "SELECT A FROM R WHERE N=:N AND N > 100"
                               << "1 --" << QStringList{};
    QTest::newRow("a second statement") << byNumber << "1; DELETE FROM R" << QStringList{"A=č1"};
    QTest::newRow("a quote") << byText << "x' OR 'a'='a" << QStringList{};
    QTest::newRow("a quote out of the literal") << inLiteral << "x' OR 'a'='a" << QStringList{};
    QTest::newRow("a comment out of the literal") << inLiteral << "č5'--" << QStringList{};
}

// The result of the run is not checked, because a refused value and a value without a match are
// both acceptable. What counts is the collected pairs and that all 60 rows are still there.
void tst_TemplateQuery::valuesNeverChangeTheStatement() {
    QFETCH(QString, sql);
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    // A value the database cannot compare is refused with a message: still nothing more is read.
    RunTemplateQuery(SubstituteParameters(sql, list));
    QCOMPARE(pairs(), expected);
    QCOMPARE(run(*session_, "SELECT COUNT(*) FROM R")->FieldAsInteger(0), 60);
}

QTEST_MAIN(tst_TemplateQuery)
#include "tst_templatequery.moc"
