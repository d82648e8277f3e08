/*
 * Checks how Oracle SQL is split into tokens, rewritten for SQLite and PostgreSQL, and then
 * carried out by a real SQLite database. The tokenizing and rewriting tests compare text only, so
 * the PostgreSQL output is never sent to a server. The execution tests pass Oracle statements
 * through run(), which rewrites them, binds their values by position and turns the result into one
 * string that a table row can state. init() must have opened the database and registered the
 * Oracle functions before such a statement runs, and cleanup() removes both again, so rows share
 * no data. Statements used by more than one test are constants at the top.
 */
#include "SqlDialect.h"
#include "SqlTokenizer.h"
#include "SqliteFunctions.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using SqlDialect::Backend;
using SqlDialect::StatementKind;

namespace {

// The table-level PRIMARY KEY matters here: the SQLite rewrite has to find the key column by name
// and change the definition of ID further up. The uneven spacing is part of the input, since the
// expected rewrites keep it.
const QString createSorvi =
    u"CREATE TABLE SORVI (  ID INTEGER,OPIS VARCHAR2(50),PARAMETRI VARCHAR2(50),VPRASANJE "
    "VARCHAR2(2000),VZOREC VARCHAR2(200),DOKUMENT VARCHAR2(200) , PRIMARY KEY(ID) )"_s;
// Covers a BLOB, DATE columns and several character lengths in one table, and has no primary key,
// so MAX(ID) can be tried on it while it is empty.
const QString createArchive =
    u"CREATE TABLE DOKUMENTI_ARHIV ( ID INTEGER , STEVILKA_VZORCA INTEGER, DOKUMENT "
    "VARCHAR2(255) , KOMENTAR VARCHAR2(255) , IDOPOMINA INTEGER , IDPLOVILA INTEGER , IDKUPCA "
    "INTEGER , VZOREC VARCHAR2(255) , DATOTEKA BLOB, USER_KREIRANJA VARCHAR2(20) , "
    "DATUM_KREIRANJA DATE , USER_SPREMEMBE VARCHAR2(20) , DATUM_SPREMEMBE DATE )"_s;
// Starts without the columns of addSevenColumns and with TEKST at 255 characters, so the ALTER
// TABLE statements below have something to change.
const QString createOpomini =
    u"CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST VARCHAR2(255), DATUM_KREIRANJA "
    "DATE, DATUM_SPREMEMBE DATE, USER_KREIRANJA VARCHAR2(20), USER_SPREMEMBE VARCHAR2(20))"_s;
// Six character columns and one INTEGER. The INTEGER needs no length triggers on SQLite, so the
// expected rewrite has triggers for six columns only.
const QString addSevenColumns =
    u" ALTER TABLE OPOMINI  ADD (IME VARCHAR2(20), PRIIMEK VARCHAR2(40),  NASLOV VARCHAR2(60), "
    "MESTO VARCHAR2(20), POSTA VARCHAR2(10), NDRZAVA VARCHAR2(3),  ID_VZORCA INTEGER) "_s;
const QString modifyTekst = u" ALTER TABLE OPOMINI  MODIFY (TEKST VARCHAR2(2000) )"_s;
// Combines an outer join marked with (+), a plain filter, a star and a bare ROWID. ID_VZORCA comes
// from addSevenColumns or from a table that declares it, not from createOpomini.
const QString lettersQuery =
    u"SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID, SORVI.OPIS VZOREC  FROM OPOMINI, "
    "SORVI WHERE OPOMINI.ID_KUPCA=5 AND OPOMINI.ID_VZORCA=SORVI.ID (+) ORDER BY OPOMINI.ID DESC "_s;
// Returns the column names as one comma-separated value in table order, so a probe can show in a
// single line which columns an ALTER TABLE really left behind.
const QString opominiColumns =
    u"SELECT GROUP_CONCAT(NAME, ',') C FROM PRAGMA_TABLE_INFO('OPOMINI')"_s;

// Rows 1 and 2 belong to letter 35 and row 3 to letter 36, so a filter on IDOPOMINA has something
// to leave out. Row 1 writes its date through TO_DATE and has a blob; row 2 writes a date already
// in the stored form and leaves the blob NULL.
const QString archiveRows[] = {
    u"INSERT INTO DOKUMENTI_ARHIV (ID, STEVILKA_VZORCA, DOKUMENT, IDOPOMINA, IDKUPCA, DATOTEKA, "
    "USER_KREIRANJA, DATUM_KREIRANJA) VALUES (1, 4, 'opomin_1.docx', 35, 5, X'504B0304', 'ANA', "
    "TO_DATE('01.03.2024 10:15', 'DD.MM.YYYY HH24:MI'))"_s,
    u"INSERT INTO DOKUMENTI_ARHIV (ID, STEVILKA_VZORCA, DOKUMENT, IDOPOMINA, IDPLOVILA, IDKUPCA, "
    "USER_KREIRANJA, USER_SPREMEMBE, DATUM_SPREMEMBE) VALUES (2, 4, 'opomin_2.docx', 35, 7, 5, "
    "'ANA', 'BOR', '2024-03-02 08:00:00')"_s,
    u"INSERT INTO DOKUMENTI_ARHIV (ID, STEVILKA_VZORCA, DOKUMENT, IDOPOMINA) VALUES (3, 1, "
    "'pismo.odt', 36)"_s,
};
const QString archiveRowQuery =
    u"SELECT S.ID , S.STEVILKA_VZORCA STEVILKA_VZORCA , S.DOKUMENT DOKUMENT , S.DATOTEKA DATOTEKA "
    ", S.USER_KREIRANJA USER_KREIRANJA , S.DATUM_KREIRANJA DATUM_KREIRANJA , S.USER_SPREMEMBE "
    "USER_SPREMEMBE , S.DATUM_SPREMEMBE DATUM_SPREMEMBE , S.ROWID FROM DOKUMENTI_ARHIV S WHERE "
    "S.ID=1"_s;
// Only a select list, with no FROM: the tests that use it append their own FROM and WHERE, one of
// them after adding S.ROWID as a further column.
const QString archiveColumnsWithLetter =
    u"SELECT S.ID , S.STEVILKA_VZORCA STEVILKA_VZORCA , S.DOKUMENT DOKUMENT , S.DATOTEKA DATOTEKA "
    " , S.IDOPOMINA IDOPOMINA , S.IDKUPCA IDKUPCA , S.IDPLOVILA IDPLOVILA , S.USER_KREIRANJA "
    "USER_KREIRANJA , S.DATUM_KREIRANJA DATUM_KREIRANJA , S.USER_SPREMEMBE USER_SPREMEMBE , "
    "S.DATUM_SPREMEMBE DATUM_SPREMEMBE "_s;

// The tables are created in this order before translationRows are inserted; none has a key or a
// length trigger that those rows would violate.
const QString createTranslationTables[] = {
    u"CREATE TABLE PREVOD_FORME(ID_PREVODA INTEGER, FORMNAME VARCHAR2(100), PROGRAMNAME "
    "VARCHAR2(50), DT_CHANGE DATE)"_s,
    u"CREATE TABLE PREVOD_ORG(ID_PREVODA INTEGER, ID_PREVOD_ORG INTEGER, NAME VARCHAR2(200), "
    "ORGTEXT VARCHAR2(2000))"_s,
    u"CREATE TABLE PREVOD_DATA(ID_PREVODA INTEGER, ID_PREVOD_ORG INTEGER, ID_PREVOD_DATA INTEGER, "
    "NAME VARCHAR2(200), TRANSLTEXT VARCHAR2(2000), TRANSLATED VARCHAR2(1), KODA_JEZIKA "
    "VARCHAR2(5))"_s,
    u"CREATE TABLE S_KLJUCI(IDKLJUC VARCHAR2(50), STEVEC INTEGER, PREDPONA VARCHAR2(20), PRIPONA "
    "VARCHAR2(20), TIP VARCHAR2(1), VIDEN INTEGER)"_s,
};
// Chosen so that a loose condition gives a wrong answer: 'Form3 ' ends in a space and is found
// only after trimming, forms 8 and 9 share a form name but not a program, and text 2 has one
// translation in SLO and one in ENG.
const QString translationRows[] = {
    u"INSERT INTO PREVOD_FORME VALUES (7, 'Form3 ', 'Sorvi', NULL)"_s,
    u"INSERT INTO PREVOD_FORME VALUES (8, 'ResourceString', 'VELMOR', NULL)"_s,
    u"INSERT INTO PREVOD_FORME VALUES (9, 'ResourceString', 'OTHER', NULL)"_s,
    u"INSERT INTO PREVOD_ORG VALUES (1, 2, 'lbl', 'Label')"_s,
    u"INSERT INTO PREVOD_ORG VALUES (8, 3, 'X', 'Resource')"_s,
    u"INSERT INTO PREVOD_ORG VALUES (9, 4, 'X', 'Other resource')"_s,
    u"INSERT INTO PREVOD_DATA VALUES (1, 2, 1, 'lbl', 'Oznaka', '1', 'SLO')"_s,
    u"INSERT INTO PREVOD_DATA VALUES (1, 2, 2, 'lbl', 'Label', '0', 'ENG')"_s,
    u"INSERT INTO S_KLJUCI VALUES ('Prevod_data', 57, NULL, NULL, '1', 0)"_s,
};

// Takes the array by reference so that N is deduced from it; passed as a pointer, the array would
// lose its length and std::end could not be used.
template <std::size_t N> QStringList listOf(const QString (&statements)[N]) {
    return QStringList(std::begin(statements), std::end(statements));
}

// The two length triggers of a column, as the SQLite rewrite writes them.
QStringList lengthTriggers(const QString& table, const QString& column, int maxLength) {
    // The two-argument arg() fills %1 and %2 in one pass and leaves %3, which the following arg()
    // replaces in both places. For OPOMINI, IME and 20 the condition reads LENGTH(NEW."IME") > 20
    // and the message ends in (maximum: 20).
    const QString body =
        u"FOR EACH ROW WHEN LENGTH(NEW.\"%2\") > %3 BEGIN SELECT RAISE(ABORT, 'ORA-12899: value "
        "too large for column \"%1\".\"%2\" (maximum: %3)'); END"_s.arg(table, column)
            .arg(maxLength);
    // The insert trigger comes before the update trigger, and the rewrite tests compare lists in
    // order, so swapping them here would fail those rows. The three-argument arg() inserts the
    // body without scanning it again for place markers.
    return {u"CREATE TRIGGER \"%1$%2$LEN_I\" BEFORE INSERT ON \"%1\" %3"_s.arg(table, column, body),
            u"CREATE TRIGGER \"%1$%2$LEN_U\" BEFORE UPDATE OF \"%2\" ON \"%1\" %3"_s.arg(
                table, column, body)};
}

// Gives both kinds of comment the same label, so the expected token lists tell them apart only by
// their text.
QString tokenType(SqlDialect::TokenType type) {
    using SqlDialect::TokenType;
    // There is no default label, so a compiler can warn when a token type is added but not handled
    // here.
    switch (type) {
    case TokenType::Whitespace:
        return u"space"_s;
    case TokenType::LineComment:
    case TokenType::BlockComment:
        return u"comment"_s;
    case TokenType::String:
        return u"string"_s;
    case TokenType::QuotedIdentifier:
        return u"quoted"_s;
    case TokenType::Number:
        return u"number"_s;
    case TokenType::Word:
        return u"word"_s;
    case TokenType::BindVariable:
        return u"bind"_s;
    case TokenType::Punctuation:
        return u"punct"_s;
    }
    // Reached only for a value outside the cases above; the empty label then makes the token
    // comparison fail.
    return {};
}

// Turns a database value into text that can be compared, keeping NULL apart from an empty string.
QString rendered(const QVariant& value) {
    // Has to come first: a null value converts to an empty string, which would look the same as
    // stored empty text.
    if (value.isNull())
        return u"NULL"_s;
    // Blobs are shown in hexadecimal because their bytes need not be text: X'504B0304' becomes
    // 0x504b0304.
    if (value.typeId() == QMetaType::QByteArray)
        return u"0x"_s + QString::fromLatin1(value.toByteArray().toHex());
    return value.toString();
}

// A header line of the column names, then one line per row, values separated by '|'.
QString renderedRows(QSqlQuery& query) {
    // The header is built from the record before the first next(), so a query without rows still
    // gives its column names. With columns ID and L and one row 1, 19 the result is "ID|L", a line
    // break and "1|19", without a line break at the end.
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QStringList lines{names.join(u'|')};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < record.count(); ++i)
            values << rendered(query.value(i));
        lines << values.join(u'|');
    }
    return lines.join(u'\n');
}

// The columns of a rewrite table: an Oracle statement and what it becomes.
void addRewriteColumns() {
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<StatementKind>("kind");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("bindNames");
}

// Compares the rewrite of the row's Oracle statement with its statements, bind names and kind.
void compareRewrite(Backend backend) {
    QFETCH(QString, oracle);
    QFETCH(StatementKind, kind);
    QFETCH(QStringList, statements);
    QFETCH(QStringList, bindNames);

    const SqlDialect::Rewrite rewrite = SqlDialect::rewrite(oracle, backend);
    QStringList texts;
    QStringList names;
    // Bind names of all statements are joined into one list, so a row checks their overall order
    // but not which statement each one belongs to.
    for (const SqlDialect::Statement& statement : rewrite.statements) {
        texts << statement.text;
        names << statement.bindNames;
    }
    // The statement texts are compared first because a difference there tells the most; the bind
    // names and the kind are reached only when the texts agree.
    QCOMPARE(texts, statements);
    QCOMPARE(names, bindNames);
    QCOMPARE(rewrite.kind, kind);
}

} // namespace

// Qt Test finds the tests through the private slots and pairs a test with its table by the _data
// suffix. init() and cleanup() run around each row of a table, not once for the whole class, so no
// row can depend on what another one stored.
class TestSqlDialect : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tokenize_data();
    void tokenize();
    void rewriteForSqlite_data();
    void rewriteForSqlite();
    void rewriteForPostgres_data();
    void rewriteForPostgres();
    void rewriteErrors_data();
    void rewriteErrors();
    void execute_data();
    void execute();
    void oracleFunctions_data();
    void oracleFunctions();
    void sysdateIsLocalTimeOfDay();

private:
    QString run(const QString& oracleSql, const QVariantMap& binds = {});

    // Owns the directory that holds the database file. It has to outlive the open connection,
    // which is why cleanup() resets it last.
    std::unique_ptr<QTemporaryDir> folder_;
    // A handle to the connection named "dialect"; it is reassigned in cleanup() because the
    // connection cannot be removed properly while a handle still refers to it.
    QSqlDatabase db_;
};

void TestSqlDialect::init() {
    // A new directory for each run means a new, empty database file, so tables may have the same
    // names in many rows.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    db_ = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"dialect"_s);
    db_.setDatabaseName(folder_->filePath(u"test.db"_s));
    QVERIFY2(db_.open(), qPrintable(db_.lastError().text()));
    // SQLite keeps application-defined functions per connection, so they have to be registered
    // after open() and again for each new connection.
    const QVariant handle = db_.driver()->handle();
    // Confirms that the driver hands out a sqlite3 pointer before the untyped data is cast to one.
    // The variant holds the pointer itself, so constData() gives a pointer to that pointer, which
    // is then dereferenced once.
    QCOMPARE(handle.typeName(), "sqlite3*");
    QVERIFY(registerOracleFunctions(*static_cast<sqlite3* const*>(handle.constData())));
}

void TestSqlDialect::cleanup() {
    // The order counts: close the file, drop the handle held by db_, remove the connection by
    // name, and only then delete the directory. With db_ still holding the connection,
    // removeDatabase() would warn that it is in use; with the file open, some platforms could not
    // delete it.
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"dialect"_s);
    folder_.reset();
}

// Rewrites one Oracle statement and runs its statements in one savepoint, as the data layer
// does. Returns the rows of a query or of a RETURNING clause, "OK" for other statements, or
// "ERROR: " and the message.
QString TestSqlDialect::run(const QString& oracleSql, const QVariantMap& binds) {
    // Rewriting happens before the savepoint is opened, so an SqlDialect::Error thrown here leaves
    // no savepoint behind.
    const SqlDialect::Rewrite rewrite = SqlDialect::rewrite(oracleSql, Backend::Sqlite);
    QSqlQuery control(db_);
    if (!control.exec(u"SAVEPOINT ORACLE_STATEMENT"_s))
        return control.lastError().text();
    QString outcome = u"OK"_s;
    // The query object lives inside the loop, so each statement is finished before the next one
    // and before the RELEASE. If several statements gave rows, the outcome would hold those of the
    // last.
    for (const SqlDialect::Statement& statement : rewrite.statements) {
        QSqlQuery query(db_);
        const bool prepared = query.prepare(statement.text);
        // The rewritten text has only ? marks, so values go in by position in the order of
        // bindNames; a name used twice is added twice. The names arrive in upper case, so the keys
        // of binds must be upper case too. A forgotten value is bound as the text "no value for"
        // and the name, which then shows up in the result.
        for (const QString& name : statement.bindNames)
            query.addBindValue(binds.value(name, u"no value for "_s + name));
        // The test of prepared comes first, so a statement that failed to prepare is not executed
        // and lastError() still holds the reason, such as a missing column.
        if (!prepared || !query.exec()) {
            outcome = u"ERROR: "_s + query.lastError().databaseText();
            // Undoes the earlier statements of the same rewrite as well, so a failed ALTER TABLE
            // that became many statements leaves nothing half done. ROLLBACK TO keeps the
            // savepoint itself open, so the RELEASE after the loop is needed on this path too.
            control.exec(u"ROLLBACK TO ORACLE_STATEMENT"_s);
            break;
        }
        // An INSERT or UPDATE with RETURNING also counts as a select because it yields columns.
        // DDL is excluded because the rewrite of MODIFY begins with a SELECT that only checks the
        // column; without this condition the outcome would be an empty result instead of OK.
        if (query.isSelect() && rewrite.kind != StatementKind::Ddl)
            outcome = renderedRows(query);
    }
    control.exec(u"RELEASE ORACLE_STATEMENT"_s);
    return outcome;
}

void TestSqlDialect::tokenize_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("tokens");

    // A digit run directly followed by a letter that is no exponent ends the number: 7x gives the
    // number 7 and the word x, while 1e3 and 2E-7 stay whole.
    QTest::newRow("numbers") << u"12 1.5 .5 1e3 2E-7 7x"_s
                             << QStringList{u"number 12"_s,  u"number 1.5"_s,  u"number .5"_s,
                                            u"number 1e3"_s, u"number 2E-7"_s, u"number 7"_s,
                                            u"word x"_s};
    // A colon starts a bind variable only when a name follows at once; before a space it is plain
    // punctuation, as in ": c". Letters outside ASCII and the signs $, # and _ belong to words.
    QTest::newRow("words and bind variables")
        << u"čas$1 #t _x :Ime_1 a.b : c"_s
        << QStringList{u"word čas$1"_s, u"word #t"_s, u"word _x"_s, u"bind :Ime_1"_s, u"word a"_s,
                       u"punct ."_s,    u"word b"_s,  u"punct :"_s, u"word c"_s};
    // Tokens keep their raw text, so doubled quotes stay doubled. The quotes inside the two
    // comments open no literal, and the line comment ends before the line break, which counts as
    // whitespace.
    QTest::newRow("literals, quoted identifiers and comments")
        << u"'it''s' \"a\"\"b\" -- x 'y\n/* a\n'b */"_s
        << QStringList{u"string 'it''s'"_s, u"quoted \"a\"\"b\""_s, u"comment -- x 'y"_s,
                       u"comment /* a\n'b */"_s};
    // Two-character operators are one token, but (+) is three, so code that looks for the outer
    // join mark has to match a sequence of tokens. This text has no spaces, so the boundaries come
    // from the characters alone.
    QTest::newRow("operators") << u"a||b<>c!=d<=e>=f=g(+)?;-"_s
                               << QStringList{
                                      u"word a"_s,  u"punct ||"_s, u"word b"_s,  u"punct <>"_s,
                                      u"word c"_s,  u"punct !="_s, u"word d"_s,  u"punct <="_s,
                                      u"word e"_s,  u"punct >="_s, u"word f"_s,  u"punct ="_s,
                                      u"word g"_s,  u"punct ("_s,  u"punct +"_s, u"punct )"_s,
                                      u"punct ?"_s, u"punct ;"_s,  u"punct -"_s};
}

void TestSqlDialect::tokenize() {
    QFETCH(QString, sql);
    QFETCH(QStringList, tokens);
    QStringList actual;
    QString joined;
    // Whitespace is left out of the expected list but still added to joined. Each offset must
    // equal the length of everything before it, and joined must equal the input at the end, so the
    // tokens cover the text without gaps or overlaps.
    for (const SqlDialect::Token& token : SqlDialect::tokenize(sql)) {
        QCOMPARE(token.offset, joined.size());
        joined += token.text;
        if (token.type != SqlDialect::TokenType::Whitespace)
            actual << tokenType(token.type) + u' ' + token.text.toString();
    }
    QCOMPARE(actual, tokens);
    QCOMPARE(joined, sql);
}

void TestSqlDialect::rewriteForSqlite_data() {
    addRewriteColumns();

    // The condition marked (+) moves to an ON clause, while the filter on ID_KUPCA stays in WHERE.
    // The bare ROWID gets an alias because SQLite does not promise a name for a result column
    // without one, and callers read it by name. Doubled spaces survive.
    QTest::newRow("outer join of the letters list")
        << lettersQuery << StatementKind::Query
        << QStringList{u"SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID AS ROWID, "
                       "SORVI.OPIS VZOREC  FROM OPOMINI LEFT JOIN SORVI ON "
                       "OPOMINI.ID_VZORCA=SORVI.ID WHERE OPOMINI.ID_KUPCA=5 ORDER BY OPOMINI.ID "
                       "DESC "_s}
        << QStringList{};
    // A constant compared with a marked column belongs in ON as well: left in WHERE, B.Z = 5 would
    // drop the rows of A that have no partner. Once both conditions have moved, the WHERE keyword
    // goes too. Words come out in upper case on SQLite.
    QTest::newRow("outer join: (+) on either side, constants, WHERE emptied")
        << u"select a.x, b.y from a, b where b.y (+) = a.x and b.z(+) = 5"_s << StatementKind::Query
        << QStringList{u"SELECT A.X, B.Y FROM A LEFT JOIN B ON B.Y = A.X AND B.Z = 5"_s}
        << QStringList{};
    // S stands between O and K in the source but is moved behind K, so the LEFT JOIN comes after
    // the tables that are joined normally. Those are linked by CROSS JOIN, and their own condition
    // in WHERE does the matching. The marked s finds the alias S despite the different case.
    QTest::newRow("outer join: inner tables first, aliases in any case")
        << u"select * from Opomini o, sorvi S, kupci k where s.ID(+) = O.ID_VZORCA and "
           "k.id = o.id_kupca"_s
        << StatementKind::Query
        << QStringList{u"SELECT * FROM OPOMINI O CROSS JOIN KUPCI K LEFT JOIN SORVI S ON S.ID = "
                       "O.ID_VZORCA WHERE K.ID = O.ID_KUPCA"_s}
        << QStringList{};
    // The inner query gets its own join and keeps the rest of its WHERE; the outer condition on
    // T.V is not drawn into it. The names K and V follow the order of the ? marks across both
    // levels.
    QTest::newRow("outer join in a subquery, bind variables in order")
        << u"select * from t where t.id in (select a.id from a, b c where a.id = c.aid(+) and "
           "a.k = :k) and t.v = :v"_s
        << StatementKind::Query
        << QStringList{u"SELECT * FROM T WHERE T.ID IN (SELECT A.ID FROM A LEFT JOIN B C ON A.ID "
                       "= C.AID WHERE A.K = ?) AND T.V = ?"_s}
        << QStringList{u"K"_s, u"V"_s};
    // The AND of BETWEEN 1 AND 5 must not be taken for the end of a condition, or the range would
    // be torn apart. The WHERE clause ends at GROUP BY, and the query after UNION is handled on
    // its own.
    QTest::newRow("outer join with BETWEEN, GROUP BY and UNION")
        << u"select a.x, count(b.y) from a, b where a.d between 1 and 5 and a.x = b.y(+) group "
           "by a.x union select 1, 2 from dual"_s
        << StatementKind::Query
        << QStringList{u"SELECT A.X, COUNT(B.Y) FROM A LEFT JOIN B ON A.X = B.Y WHERE A.D BETWEEN "
                       "1 AND 5 GROUP BY A.X UNION SELECT 1, 2 FROM (SELECT 'X' AS DUMMY) DUAL"_s}
        << QStringList{};
    // Marks, bind variables, SYSDATE and DUAL inside quotes or comments are left alone, and the
    // empty bind list shows that :x, :y and :z are not counted either. Only the DUAL after FROM is
    // replaced.
    QTest::newRow("literals, quoted identifiers and comments stay")
        << u"select 'a(+) :x sysdate dual --', \"dual\", \"Mixed\" /* (+) :y sysdate */ from "
           "dual -- where x = :z\n"_s
        << StatementKind::Query
        << QStringList{u"SELECT 'a(+) :x sysdate dual --', \"dual\", \"Mixed\" /* (+) :y sysdate "
                       "*/ FROM (SELECT 'X' AS DUMMY) DUAL -- where x = :z\n"_s}
        << QStringList{};
    // Positional marks cannot share a value, so A is listed once for each use: A, B, A. The names
    // :A and :a count as the same one, and the closing semicolon is allowed to stay.
    QTest::newRow("a bind variable used twice")
        << u"update t set a = :A, b = :b where id = :a;"_s << StatementKind::Dml
        << QStringList{u"UPDATE T SET A = ?, B = ? WHERE ID = ?;"_s}
        << QStringList{u"A"_s, u"B"_s, u"A"_s};
    // SYSDATE becomes text of the form YYYY-MM-DD HH:MM:SS in local time, the form in which the
    // execution tests expect dates to be stored. SQLite names the set difference EXCEPT.
    QTest::newRow("SYSDATE, NVL and MINUS")
        << u"select nvl(x, sysdate) from t minus select sysdate from dual"_s << StatementKind::Query
        << QStringList{u"SELECT COALESCE(X, STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime')) FROM "
                       "T EXCEPT SELECT STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime') FROM "
                       "(SELECT 'X' AS DUMMY) DUAL"_s}
        << QStringList{};
    // An alias given to DUAL replaces the default name of the one-row subquery. A word after a dot
    // is a column or a qualified table, so T.NVL and SYS.DUAL must not be rewritten.
    QTest::newRow("DUAL with an alias, qualified DUAL, a column named like a function")
        << u"select d.dummy, t.nvl from dual d, sys.dual, t"_s << StatementKind::Query
        << QStringList{u"SELECT D.DUMMY, T.NVL FROM (SELECT 'X' AS DUMMY) D, SYS.DUAL, T"_s}
        << QStringList{};
    // An alias is added only to a select item that is just ROWID and has none: T.ROWID R keeps its
    // own, and the ROWID in WHERE gets none, since an alias there would be a syntax error. The
    // column čas shows that upper-casing covers letters outside ASCII.
    QTest::newRow("ROWID select items")
        << u"select rowid, t.rowid r, t.rowid, čas from t where rowid = :r"_s
        << StatementKind::Query
        << QStringList{u"SELECT ROWID AS ROWID, T.ROWID R, T.ROWID AS ROWID, ČAS FROM T WHERE "
                       "ROWID = ?"_s}
        << QStringList{u"R"_s};
    // The list after RETURNING is treated like a select list, so its ROWID gets the alias too,
    // placed before the closing semicolon.
    QTest::newRow("RETURNING ROWID of an INSERT")
        << u"insert into t (a) values (:a) returning rowid;"_s << StatementKind::Dml
        << QStringList{u"INSERT INTO T (A) VALUES (?) RETURNING ROWID AS ROWID;"_s}
        << QStringList{u"A"_s};
    QTest::newRow("RETURNING ROWID of an UPDATE by ROWID")
        << u"update t set a = :a where rowid = :r returning rowid, a"_s << StatementKind::Dml
        << QStringList{u"UPDATE T SET A = ? WHERE ROWID = ? RETURNING ROWID AS ROWID, A"_s}
        << QStringList{u"A"_s, u"R"_s};
    // The kind follows from the first word, so a query that begins with WITH has to be recognised
    // as well as one that begins with SELECT.
    QTest::newRow("WITH is a query")
        << u"with x as (select 1 a from dual) select a from x"_s << StatementKind::Query
        << QStringList{u"WITH X AS (SELECT 1 A FROM (SELECT 'X' AS DUMMY) DUAL) SELECT A FROM X"_s}
        << QStringList{};
    QTest::newRow("other statements pass through")
        << u"commit"_s << StatementKind::Other << QStringList{u"COMMIT"_s} << QStringList{};
    QTest::newRow("DROP is DDL") << u"drop table t"_s << StatementKind::Ddl
                                 << QStringList{u"DROP TABLE T"_s} << QStringList{};

    // In SQLite a key column typed exactly INTEGER is the row id itself and would fill a missing
    // key by itself; INTEGER(38) avoids this. NOT NULL is added because SQLite otherwise accepts
    // NULL in such a key. SQLite ignores declared lengths, so five character columns add ten
    // triggers, eleven statements in all.
    QTest::newRow("CREATE TABLE with a table primary key")
        << createSorvi << StatementKind::Ddl
        << QStringList{u"CREATE TABLE SORVI (  ID INTEGER(38) NOT NULL,OPIS VARCHAR2(50),PARAMETRI "
                       "VARCHAR2(50),VPRASANJE VARCHAR2(2000),VZOREC VARCHAR2(200),DOKUMENT "
                       "VARCHAR2(200) , PRIMARY KEY(ID) )"_s} +
               lengthTriggers(u"SORVI"_s, u"OPIS"_s, 50) +
               lengthTriggers(u"SORVI"_s, u"PARAMETRI"_s, 50) +
               lengthTriggers(u"SORVI"_s, u"VPRASANJE"_s, 2000) +
               lengthTriggers(u"SORVI"_s, u"VZOREC"_s, 200) +
               lengthTriggers(u"SORVI"_s, u"DOKUMENT"_s, 200)
        << QStringList{};
    // SQLite accepts an expression as a default only in parentheses, so the replacement for
    // SYSDATE gets a pair. The CHAR in varchar2(10 char) is dropped, the quoted name keeps its
    // case even inside the trigger names, and the NUMBER column gets no trigger.
    QTest::newRow("CREATE TABLE with a column primary key, DEFAULT SYSDATE, n CHAR, quoted name")
        << u"create table t (id integer primary key, d date default sysdate, \"Name\" "
           "varchar2(10 char) not null, n number(10,2));"_s
        << StatementKind::Ddl
        << QStringList{u"CREATE TABLE T (ID INTEGER(38) PRIMARY KEY NOT NULL, D DATE DEFAULT "
                       "(STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime')), \"Name\" VARCHAR2(10) "
                       "NOT NULL, N NUMBER(10,2));"_s} +
               lengthTriggers(u"T"_s, u"Name"_s, 10)
        << QStringList{};
    // Spells the triggers out instead of calling lengthTriggers, so a mistake shared by that
    // helper and the rewrite would show here. LENGTH counts characters, so a limit given as 5 BYTE
    // is checked as five characters.
    QTest::newRow("ALTER TABLE ADD of one column without parentheses")
        << u"alter table t add c varchar2(5 byte) default 'x'"_s << StatementKind::Ddl
        << QStringList{u"ALTER TABLE T ADD COLUMN C VARCHAR2(5) DEFAULT 'x'"_s,
                       u"CREATE TRIGGER \"T$C$LEN_I\" BEFORE INSERT ON \"T\" FOR EACH ROW WHEN "
                       "LENGTH(NEW.\"C\") > 5 BEGIN SELECT RAISE(ABORT, 'ORA-12899: value too "
                       "large for "
                       "column \"T\".\"C\" (maximum: 5)'); END"_s,
                       u"CREATE TRIGGER \"T$C$LEN_U\" BEFORE UPDATE OF \"C\" ON \"T\" FOR EACH ROW "
                       u"WHEN "
                       "LENGTH(NEW.\"C\") > 5 BEGIN SELECT RAISE(ABORT, 'ORA-12899: value too "
                       "large for "
                       "column \"T\".\"C\" (maximum: 5)'); END"_s}
        << QStringList{};
    // SQLite adds one column per ALTER TABLE, so the list becomes seven statements, followed by
    // two triggers for each of the six character columns: 19 in all. An INTEGER outside a key
    // keeps its type.
    QTest::newRow("ALTER TABLE ADD of seven columns")
        << addSevenColumns << StatementKind::Ddl
        << QStringList{u"ALTER TABLE OPOMINI ADD COLUMN IME VARCHAR2(20)"_s,
                       u"ALTER TABLE OPOMINI ADD COLUMN PRIIMEK VARCHAR2(40)"_s,
                       u"ALTER TABLE OPOMINI ADD COLUMN NASLOV VARCHAR2(60)"_s,
                       u"ALTER TABLE OPOMINI ADD COLUMN MESTO VARCHAR2(20)"_s,
                       u"ALTER TABLE OPOMINI ADD COLUMN POSTA VARCHAR2(10)"_s,
                       u"ALTER TABLE OPOMINI ADD COLUMN NDRZAVA VARCHAR2(3)"_s,
                       u"ALTER TABLE OPOMINI ADD COLUMN ID_VZORCA INTEGER"_s} +
               lengthTriggers(u"OPOMINI"_s, u"IME"_s, 20) +
               lengthTriggers(u"OPOMINI"_s, u"PRIIMEK"_s, 40) +
               lengthTriggers(u"OPOMINI"_s, u"NASLOV"_s, 60) +
               lengthTriggers(u"OPOMINI"_s, u"MESTO"_s, 20) +
               lengthTriggers(u"OPOMINI"_s, u"POSTA"_s, 10) +
               lengthTriggers(u"OPOMINI"_s, u"NDRZAVA"_s, 3)
        << QStringList{};
    // The table definition is not touched, only its triggers are replaced. The first SELECT reads
    // no row, but fails if the column is missing. The table name in front of the column is
    // essential there: SQLite may read an unknown name in double quotes on its own as a string
    // literal.
    QTest::newRow("ALTER TABLE MODIFY of a length")
        << modifyTekst << StatementKind::Ddl
        << QStringList{u"SELECT \"OPOMINI\".\"TEKST\" FROM \"OPOMINI\" WHERE 0"_s,
                       u"DROP TRIGGER IF EXISTS \"OPOMINI$TEKST$LEN_I\""_s,
                       u"DROP TRIGGER IF EXISTS \"OPOMINI$TEKST$LEN_U\""_s} +
               lengthTriggers(u"OPOMINI"_s, u"TEKST"_s, 2000)
        << QStringList{};
}

void TestSqlDialect::rewriteForSqlite() {
    compareRewrite(Backend::Sqlite);
}

void TestSqlDialect::rewriteForPostgres_data() {
    addRewriteColumns();

    // ROWID becomes ctid, the physical row address of PostgreSQL, and needs the alias so that the
    // result column is still called ROWID. The join itself is built as for SQLite.
    QTest::newRow("outer join of the letters list")
        << lettersQuery << StatementKind::Query
        << QStringList{u"SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ctid AS ROWID, "
                       "SORVI.OPIS VZOREC  FROM OPOMINI LEFT JOIN SORVI ON "
                       "OPOMINI.ID_VZORCA=SORVI.ID WHERE OPOMINI.ID_KUPCA=5 ORDER BY OPOMINI.ID "
                       "DESC "_s}
        << QStringList{};
    // Unlike on SQLite, source words keep their case, and only the inserted keywords are in upper
    // case. Table matching still ignores case, as s.ID finds the alias S.
    QTest::newRow("words keep their case; outer join with aliases")
        << u"select * from Opomini o, sorvi S, kupci k where s.ID(+) = O.ID_VZORCA and "
           "k.id = o.id_kupca"_s
        << StatementKind::Query
        << QStringList{u"select * from Opomini o CROSS JOIN kupci k LEFT JOIN sorvi S ON s.ID = "
                       "O.ID_VZORCA where k.id = o.id_kupca"_s}
        << QStringList{};
    // The quoted "ROWID" is an ordinary identifier and must not turn into ctid, although the bare
    // word would.
    QTest::newRow("literals, quoted identifiers and comments stay")
        << u"select 'a(+) :x sysdate rowid --', \"dual\", \"Mixed\", \"ROWID\" /* (+) :y sysdate "
           "*/ from dual -- where x = :z\n"_s
        << StatementKind::Query
        << QStringList{u"select 'a(+) :x sysdate rowid --', \"dual\", \"Mixed\", \"ROWID\" /* (+) "
                       ":y sysdate */ from (SELECT 'X' AS DUMMY) DUAL -- where x = :z\n"_s}
        << QStringList{};
    // The outer join is resolved in a subquery of an UPDATE as well. The names are reported in
    // upper case although the text keeps its case, so the same keys work for both databases.
    QTest::newRow("bind variables in order, one used twice, (+) in a subquery")
        << u"update t set a = :A, b = :b where id in (select x.id from x, y where x.id = y.id(+) "
           "and x.k = :a)"_s
        << StatementKind::Dml
        << QStringList{u"update t set a = ?, b = ? where id in (select x.id from x LEFT JOIN y ON "
                       "x.id = y.id where x.k = ?)"_s}
        << QStringList{u"A"_s, u"B"_s, u"A"_s};
    // LOCALTIMESTAMP(0) has no fraction of a second, like an Oracle DATE. The semicolon directly
    // after DUAL must not be taken for its alias.
    QTest::newRow("SYSDATE, NVL, MINUS, DUAL before ';'")
        << u"select nvl(x, sysdate) from t minus select sysdate from dual;"_s
        << StatementKind::Query
        << QStringList{u"select COALESCE(x, LOCALTIMESTAMP(0)) from t EXCEPT select "
                       "LOCALTIMESTAMP(0) from (SELECT 'X' AS DUMMY) DUAL;"_s}
        << QStringList{};
    // Only an unqualified name followed by a parenthesis is a function call here: s.trunc(x)
    // belongs to another schema, and to_date.x is a column of something named to_date.
    QTest::newRow("DUAL with an alias, qualified DUAL, names like functions")
        << u"select d.dummy, t.nvl, t.trunc, t.to_date, s.trunc(x), to_date.x from dual d, "
           "sys.dual, t"_s
        << StatementKind::Query
        << QStringList{u"select d.dummy, t.nvl, t.trunc, t.to_date, s.trunc(x), to_date.x from "
                       "(SELECT 'X' AS DUMMY) d, sys.dual, t"_s}
        << QStringList{};
    // TO_TIMESTAMP gives a value with a time zone, so the result is cast to TIMESTAMP(0). With a
    // single argument there is no mask, and the value is simply cast. In the nested call the inner
    // TRUNC, the || and the outer TO_DATE are all rewritten, so replacing one must not hide the
    // others.
    QTest::newRow("TO_DATE with a mask, without one, nested")
        << u"select to_date(:d, 'DD.MM.YYYY HH24:MI'), TO_DATE ( d ), "
           "to_date(to_char(trunc(d), 'YYYY') || '0101', 'YYYYMMDD') from t where d > "
           "To_Date('2024-01-01')"_s
        << StatementKind::Query
        << QStringList{u"select CAST(TO_TIMESTAMP(?, 'DD.MM.YYYY HH24:MI') AS TIMESTAMP(0)), "
                       "CAST(d AS TIMESTAMP(0)), CAST(TO_TIMESTAMP(pg_temp.ora_concat((to_char("
                       "pg_temp.trunc(d), 'YYYY')), '0101'), 'YYYYMMDD') AS TIMESTAMP(0)) AS "
                       "\"to_date(to_char(trunc(d), 'YYY\" from t "
                       "where d > CAST('2024-01-01' AS TIMESTAMP(0))"_s}
        << QStringList{u"D"_s};
    // The TRUNC built into PostgreSQL takes numbers only, so calls go to a function in pg_temp.
    // The schema must be written out, because PostgreSQL never searches the temporary schema for
    // functions by itself.
    QTest::newRow("TRUNC of dates and numbers")
        << u"select trunc(sysdate), Trunc(n, 2), trunc (d, 'MM') from t"_s << StatementKind::Query
        << QStringList{u"select pg_temp.trunc(LOCALTIMESTAMP(0)), pg_temp.trunc(n, 2), "
                       "pg_temp.trunc (d, 'MM') from t"_s}
        << QStringList{};
    // TRUNCATE begins with the letters of TRUNC but is a different word, and it must be recognised
    // as DDL.
    QTest::newRow("TRUNCATE is DDL") << u"truncate table t"_s << StatementKind::Ddl
                                     << QStringList{u"truncate table t"_s} << QStringList{};
    // A bound value compared with ctid is cast to tid, since PostgreSQL has no comparison between
    // a ctid and ordinary text.
    QTest::newRow("ROWID select items")
        << u"select rowid, t.rowid r, t.rowid, čas from t where rowid = :r"_s
        << StatementKind::Query
        << QStringList{u"select ctid AS ROWID, t.ctid r, t.ctid AS ROWID, čas from t where ctid = "
                       "CAST(? AS tid)"_s}
        << QStringList{u"R"_s};
    // The cast is needed on whichever side the bind variable stands and for <> as well as =. A
    // comparison of two row addresses needs none, and rowid_x is a different word, so its value is
    // bound without a cast.
    QTest::newRow("ROWID compared with binds and columns")
        << u"update t set v = :v where t.rowid = :r or :r <> rowid or t.rowid = s.rowid or "
           "rowid_x = :x"_s
        << StatementKind::Dml
        << QStringList{u"update t set v = ? where t.ctid = CAST(? AS tid) or CAST(? AS tid) <> "
                       u"ctid "
                       "or t.ctid = s.ctid or rowid_x = ?"_s}
        << QStringList{u"V"_s, u"R"_s, u"R"_s, u"X"_s};
    QTest::newRow("RETURNING ROWID of an INSERT")
        << u"insert into t (a) values (:a) returning rowid;"_s << StatementKind::Dml
        << QStringList{u"insert into t (a) values (?) returning ctid AS ROWID;"_s}
        << QStringList{u"A"_s};
    // Upper-case input gives the same lower-case ctid as the rows above, and the alias appears in
    // RETURNING but not in WHERE.
    QTest::newRow("RETURNING ROWID of an UPDATE by ROWID")
        << u"UPDATE T SET A = :A WHERE ROWID = :R RETURNING ROWID, A"_s << StatementKind::Dml
        << QStringList{u"UPDATE T SET A = ? WHERE ctid = CAST(? AS tid) RETURNING ctid AS ROWID, A"_s}
        << QStringList{u"A"_s, u"R"_s};
    QTest::newRow("WITH is a query")
        << u"with x as (select 1 a from dual) select a from x"_s << StatementKind::Query
        << QStringList{u"with x as (select 1 a from (SELECT 'X' AS DUMMY) DUAL) select a from x"_s}
        << QStringList{};
    QTest::newRow("other statements pass through")
        << u"commit"_s << StatementKind::Other << QStringList{u"commit"_s} << QStringList{};

    // PostgreSQL enforces VARCHAR lengths and refuses NULL in a primary key itself, so one
    // statement is enough, with no triggers and no added NOT NULL.
    QTest::newRow("CREATE TABLE with a table primary key")
        << createSorvi << StatementKind::Ddl
        << QStringList{u"CREATE TABLE SORVI (  ID BIGINT,OPIS VARCHAR(50),PARAMETRI VARCHAR(50),"
                       "VPRASANJE VARCHAR(2000),VZOREC VARCHAR(200),DOKUMENT VARCHAR(200) , "
                       "PRIMARY KEY(ID) )"_s}
        << QStringList{};
    // DATE becomes TIMESTAMP(0) because an Oracle DATE carries a time of day. LONG RAW must be
    // recognised as a pair before LONG alone, or it would end up as TEXT. The comment inside the
    // first column stays in place, and the constraint at the end is not mistaken for a column.
    QTest::newRow("CREATE TABLE of every Oracle type")
        << u"create table t (id integer primary key -- key\n, a varchar2(10 char) not null, b "
           "nvarchar2(20 byte), c char(3), e char(2 byte), n number, p number(10), q number (10, "
           "2), i int, s smallint, f float, f2 float(126), g binary_double, d date default "
           "sysdate, b1 blob, r raw(16), lr long raw, c1 clob, l long, v varchar(5), z timestamp "
           "with time zone not null, \"Mixed\" varchar2(1), constraint t_u unique (a));"_s
        << StatementKind::Ddl
        << QStringList{u"create table t (id BIGINT primary key -- key\n, a VARCHAR(10) not null, "
                       "b VARCHAR(20), c char(3), e char(2), n NUMERIC, p NUMERIC(10), q NUMERIC "
                       "(10, 2), i BIGINT, s BIGINT, f DOUBLE PRECISION, f2 DOUBLE PRECISION, g "
                       "DOUBLE PRECISION, d TIMESTAMP(0) default LOCALTIMESTAMP(0), b1 BYTEA, r "
                       "BYTEA, lr BYTEA, c1 TEXT, l TEXT, v varchar(5), z timestamp with time zone "
                       "not null, \"Mixed\" VARCHAR(1), constraint t_u unique (a));"_s}
        << QStringList{};
    // PostgreSQL takes several ADD COLUMN actions in one ALTER TABLE, so the seven columns stay a
    // single statement.
    QTest::newRow("ALTER TABLE ADD of seven columns in one statement")
        << addSevenColumns << StatementKind::Ddl
        << QStringList{u"ALTER TABLE OPOMINI ADD COLUMN IME VARCHAR(20), ADD COLUMN PRIIMEK "
                       "VARCHAR(40), ADD COLUMN NASLOV VARCHAR(60), ADD COLUMN MESTO VARCHAR(20), "
                       "ADD COLUMN POSTA VARCHAR(10), ADD COLUMN NDRZAVA VARCHAR(3), ADD COLUMN "
                       "ID_VZORCA BIGINT"_s}
        << QStringList{};
    // The closing semicolon is dropped here because the ALTER TABLE is put together anew; the
    // rewritten CREATE TABLE above keeps its own.
    QTest::newRow("ALTER TABLE ADD of one column without parentheses")
        << u"alter table t add d date default sysdate not null;"_s << StatementKind::Ddl
        << QStringList{u"ALTER TABLE t ADD COLUMN d TIMESTAMP(0) default LOCALTIMESTAMP(0) not "
                       "null"_s}
        << QStringList{};
    // A constraint is added with ADD, not ADD COLUMN. The comma in (id, n) lies inside inner
    // parentheses and must not split the list.
    QTest::newRow("ALTER TABLE ADD of a column and a constraint")
        << u"alter table t add (n number(5), constraint t_pk primary key (id, n))"_s
        << StatementKind::Ddl
        << QStringList{u"ALTER TABLE t ADD COLUMN n NUMERIC(5), ADD constraint t_pk primary key "
                       "(id, n)"_s}
        << QStringList{};
    QTest::newRow("ALTER TABLE MODIFY of a length")
        << modifyTekst << StatementKind::Ddl
        << QStringList{u"ALTER TABLE OPOMINI ALTER COLUMN TEKST TYPE VARCHAR(2000)"_s}
        << QStringList{};
    // PostgreSQL sets type and nullability in separate actions, so a and e give two each and the
    // other columns one: seven in all. NULL alone means DROP NOT NULL and leaves the type
    // untouched.
    QTest::newRow("ALTER TABLE MODIFY of types, NULL and NOT NULL")
        << u"alter table t modify (a number(12,2) not null, b null, c NOT NULL, d date, e "
           "varchar2(10 char) null)"_s
        << StatementKind::Ddl
        << QStringList{u"ALTER TABLE t ALTER COLUMN a TYPE NUMERIC(12,2), ALTER COLUMN a SET NOT "
                       "NULL, ALTER COLUMN b DROP NOT NULL, ALTER COLUMN c SET NOT NULL, ALTER "
                       "COLUMN d TYPE TIMESTAMP(0), ALTER COLUMN e TYPE VARCHAR(10), ALTER COLUMN "
                       "e DROP NOT NULL"_s}
        << QStringList{};
    // Without parentheses the definition runs to the end of the statement, which matters for a
    // type of two words such as LONG RAW.
    QTest::newRow("ALTER TABLE MODIFY without parentheses")
        << u"alter table t modify c long raw"_s << StatementKind::Ddl
        << QStringList{u"ALTER TABLE t ALTER COLUMN c TYPE BYTEA"_s} << QStringList{};
}

void TestSqlDialect::rewriteForPostgres() {
    compareRewrite(Backend::Postgres);
}

void TestSqlDialect::rewriteErrors_data() {
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("message");

    // Offsets count from zero: "select " takes positions 0 to 6, so the quote stands at 7. The
    // message names where the literal starts, not where the text ends.
    QTest::newRow("unclosed literal") << u"select 'abc from t"_s << Backend::Sqlite
                                      << u"unclosed string literal starting at offset 7"_s;
    QTest::newRow("unclosed quoted identifier")
        << u"select \"abc from t"_s << Backend::Sqlite
        << u"unclosed quoted identifier starting at offset 7"_s;
    QTest::newRow("unclosed comment")
        << u"select 1 /* x"_s << Backend::Sqlite << u"unclosed comment starting at offset 9"_s;
    QTest::newRow("unbalanced parentheses")
        << u"select (1 from t"_s << Backend::Sqlite
        << u"unbalanced parentheses: '(' at offset 7 is not closed"_s;
    // A marked condition can move to ON only if it is joined to the others by AND. Under OR the
    // move would change which rows qualify, so the statement is refused.
    QTest::newRow("(+) with a top-level OR")
        << u"select a.x from a, b where a.x = b.y(+) and a.k = 1 or a.z = 1"_s << Backend::Sqlite
        << u"(+) cannot be used in a WHERE clause combined with OR"_s;
    // The OR hidden in parentheses has to be found as well, not only one at the top level of the
    // WHERE clause.
    QTest::newRow("(+) with OR in parentheses")
        << u"select a.x from a, b where (a.x = b.y(+) or b.y is null)"_s << Backend::Sqlite
        << u"(+) cannot be used in a WHERE clause combined with OR"_s;
    // Without a table name it is unknown which table the mark makes optional. The offset 32 is
    // that of the opening parenthesis of the mark, not of the column y.
    QTest::newRow("(+) on an unqualified column")
        << u"select x from a, b where a.x = y(+)"_s << Backend::Sqlite
        << u"(+) at offset 32 must follow a qualified column (table.column)"_s;
    QTest::newRow("(+) naming a table not in FROM")
        << u"select x from a, b where a.x = c.y(+)"_s << Backend::Sqlite
        << u"(+) refers to C, which is not in the FROM list"_s;
    // Marks on both sides would ask for a full outer join, which a single LEFT JOIN cannot
    // express.
    QTest::newRow("(+) on two tables")
        << u"select x from a, b where a.x(+) = b.y(+)"_s << Backend::Sqlite
        << u"a condition can outer-join only one table with (+)"_s;
    QTest::newRow("(+) outside WHERE")
        << u"select x from a join b on a.x = b.y(+)"_s << Backend::Sqlite
        << u"(+) is supported only in the WHERE clause of a query"_s;
    // SQLite cannot change the type of a column, and the rewrite only replaces length triggers, so
    // anything beyond a new length is refused rather than ignored.
    QTest::newRow("MODIFY to NUMBER")
        << u"ALTER TABLE OPOMINI MODIFY (TEKST NUMBER(10))"_s << Backend::Sqlite
        << u"ALTER TABLE OPOMINI MODIFY (TEKST NUMBER(10)) is not supported on SQLite: only the "
           "length of a character column can change"_s;
    // The message puts the table name in upper case and adds the parentheses, but quotes the
    // column definition as it was written.
    QTest::newRow("MODIFY with NOT NULL")
        << u"alter table opomini modify tekst varchar2(10) not null"_s << Backend::Sqlite
        << u"ALTER TABLE OPOMINI MODIFY (tekst varchar2(10) not null) is not supported on "
           "SQLite: only the length of a character column can change"_s;
    // A semicolon is refused only when more text follows; a single one at the end is accepted, as
    // the rewrite rows show.
    QTest::newRow("two statements") << u"delete from a; delete from b"_s << Backend::Sqlite
                                    << u"only one statement at a time: ';' at offset 13"_s;
    QTest::newRow("(+) outside WHERE on PostgreSQL")
        << u"select x from a join b on a.x = b.y(+)"_s << Backend::Postgres
        << u"(+) is supported only in the WHERE clause of a query"_s;
    // PostgreSQL can change more than SQLite here, type and nullability, so its message differs; a
    // DEFAULT is still refused.
    QTest::newRow("MODIFY with DEFAULT on PostgreSQL")
        << u"alter table t modify (a number default 0)"_s << Backend::Postgres
        << u"ALTER TABLE T MODIFY (a number default 0) is not supported on PostgreSQL: only the "
           "type and NULL or NOT NULL of a column can change"_s;
    // A column name without a type, NULL or NOT NULL gives nothing to change and counts as an
    // error, not as a statement without effect.
    QTest::newRow("MODIFY of a column alone on PostgreSQL")
        << u"alter table t modify (a)"_s << Backend::Postgres
        << u"ALTER TABLE T MODIFY (a) is not supported on PostgreSQL: only the type and NULL or "
           "NOT NULL of a column can change"_s;
    QTest::newRow("MODIFY of a constraint on PostgreSQL")
        << u"alter table t modify (primary key (a))"_s << Backend::Postgres
        << u"ALTER TABLE T MODIFY (primary key (a)) is not supported on PostgreSQL: only the "
           "type and NULL or NOT NULL of a column can change"_s;
    // The offset is that of the opening parenthesis: to_date covers positions 7 to 13, so it is
    // 14.
    QTest::newRow("TO_DATE without arguments on PostgreSQL")
        << u"select to_date() from dual"_s << Backend::Postgres
        << u"TO_DATE at offset 14 needs one or two arguments on PostgreSQL"_s;
    // The third argument would set the language of month names; it is refused on PostgreSQL
    // instead of being dropped silently.
    QTest::newRow("TO_DATE with NLS parameters on PostgreSQL")
        << u"select to_date('5-dec-99', 'DD-MON-RR', 'NLS_DATE_LANGUAGE = AMERICAN') from dual"_s
        << Backend::Postgres << u"TO_DATE at offset 14 needs one or two arguments on PostgreSQL"_s;
}

void TestSqlDialect::rewriteErrors() {
    QFETCH(QString, oracle);
    QFETCH(Backend, backend);
    QFETCH(QString, message);
    try {
        (void)SqlDialect::rewrite(oracle, backend);
        // Reached only if the rewrite accepted the statement, so a row fails when no error is
        // thrown. Only SqlDialect::Error is caught; another exception is not taken for the
        // expected one.
        QFAIL("no error");
    } catch (const SqlDialect::Error& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

// A row holds setup statements, the statement under test, its bind values, an optional query to
// look at the stored data afterwards, and the text expected from both together.
void TestSqlDialect::execute_data() {
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // Key 7 is inserted before key 3, so the row ids 1 and 2 differ from the keys and a mix-up of
    // ID and ROWID would be seen.
    const QStringList sorvi{createSorvi,
                            u"INSERT INTO SORVI (ID, OPIS, VZOREC) VALUES (7, 'Opomin', "
                            "'opomin.docx')"_s,
                            u"INSERT INTO SORVI (ID, OPIS) VALUES (3, 'Dopis')"_s};
    // One character more than VARCHAR2(20) allows, the smallest text that must be refused.
    const QString twentyOne(21, u'x');

    // Depends on the changed key definition: with a plain INTEGER key SQLite would choose a key
    // and the insert would succeed.
    QTest::newRow("SORVI refuses a missing key")
        << QStringList{createSorvi} << u"INSERT INTO SORVI (OPIS) VALUES ('x')"_s << QVariantMap{}
        << QString() << u"ERROR: NOT NULL constraint failed: SORVI.ID"_s;
    QTest::newRow("SORVI refuses a duplicate key")
        << sorvi << u"INSERT INTO SORVI (ID) VALUES (7)"_s << QVariantMap{} << QString()
        << u"ERROR: UNIQUE constraint failed: SORVI.ID"_s;
    // The setup insert leaves KDAJ to its default, and the length 19 is that of YYYY-MM-DD
    // HH:MM:SS. The probe runs although the statement failed and shows that only row 1 is stored.
    QTest::newRow("a column primary key refuses a missing key; DEFAULT SYSDATE")
        << QStringList{u"CREATE TABLE DNEVNIK (ID INTEGER PRIMARY KEY, KDAJ DATE DEFAULT SYSDATE)"_s,
                       u"INSERT INTO DNEVNIK (ID) VALUES (1)"_s}
        << u"INSERT INTO DNEVNIK (KDAJ) VALUES (SYSDATE)"_s << QVariantMap{}
        << u"SELECT ID, LENGTH(KDAJ) L FROM DNEVNIK"_s
        << u"ERROR: NOT NULL constraint failed: DNEVNIK.ID\nID|L\n1|19"_s;
    QTest::newRow("SORVI with its ROWID")
        << sorvi << u"SELECT SORVI.*,SORVI.ROWID FROM SORVI "_s << QVariantMap{} << QString()
        << u"ID|OPIS|PARAMETRI|VPRASANJE|VZOREC|DOKUMENT|ROWID\n"
           "7|Opomin|NULL|NULL|opomin.docx|NULL|1\n3|Dopis|NULL|NULL|NULL|NULL|2"_s;
    // Two rows exist already, so the new one gets row id 3. The probe reads it back through that
    // number and finds the key 9 that was bound.
    QTest::newRow("ROWID of an inserted row")
        << sorvi << u"INSERT INTO SORVI (ID, OPIS) VALUES (:ID, 'Novo') RETURNING ROWID"_s
        << QVariantMap{{u"ID"_s, 9}} << u"SELECT ID FROM SORVI WHERE ROWID = 3"_s
        << u"ROWID\n3\nID\n9"_s;
    // Row id 2 belongs to key 3, the second row inserted, so exactly that row must change while
    // key 7 keeps its text.
    QTest::newRow("ROWID of a row updated by ROWID")
        << sorvi << u"UPDATE SORVI SET OPIS = :O WHERE ROWID = :R RETURNING ROWID"_s
        << QVariantMap{{u"O"_s, u"Novo"_s}, {u"R"_s, 2}} << u"SELECT ID, OPIS FROM SORVI"_s
        << u"ROWID\n2\nID|OPIS\n7|Opomin\n3|Novo"_s;
    QTest::newRow("SORVI in order")
        << sorvi << u"SELECT ID, OPIS FROM SORVI \nORDER BY OPIS"_s << QVariantMap{} << QString()
        << u"ID|OPIS\n3|Dopis\n7|Opomin"_s;
    // Letter 11 refers to template 99, which does not exist: the outer join must keep it with
    // VZOREC NULL, where an inner join would lose it. Letter 12 belongs to another customer and is
    // filtered out. The descending order puts 11 before 10.
    QTest::newRow("letters list with a missing template")
        << sorvi +
               QStringList{
                   u"CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, ID_VZORCA INTEGER, "
                   "TEKST VARCHAR2(255))"_s,
                   u"INSERT INTO OPOMINI (ID, ID_KUPCA, ID_VZORCA) VALUES (10, 5, 7)"_s,
                   u"INSERT INTO OPOMINI (ID, ID_KUPCA, ID_VZORCA) VALUES (11, 5, 99)"_s,
                   u"INSERT INTO OPOMINI (ID, ID_KUPCA, ID_VZORCA) VALUES (12, 6, 7)"_s}
        << lettersQuery << QVariantMap{} << QString()
        << u"ID_OPOMINA|ID|ID_KUPCA|ID_VZORCA|TEKST|ROWID|VZOREC\n"
           "11|11|5|99|NULL|2|NULL\n10|10|5|7|NULL|1|Opomin"_s;
    QTest::newRow("MAX(ID) named ID")
        << QStringList{createOpomini, u"INSERT INTO OPOMINI (ID) VALUES (4)"_s,
                       u"INSERT INTO OPOMINI (ID) VALUES (9)"_s}
        << u"SELECT MAX(ID) ID FROM OPOMINI "_s << QVariantMap{} << QString() << u"ID\n9"_s;
    // An aggregate over no rows still gives one row, so the caller receives NULL and not an empty
    // result.
    QTest::newRow("MAX(ID) of an empty table")
        << QStringList{createArchive} << u"SELECT MAX(ID) M FROM DOKUMENTI_ARHIV "_s
        << QVariantMap{} << QString() << u"M\nNULL"_s;
    // The date was inserted as 01.03.2024 10:15 with a mask and must be read back in the stored
    // form 2024-03-01 10:15:00.
    QTest::newRow("archive row")
        << QStringList{createArchive} + listOf(archiveRows) << archiveRowQuery << QVariantMap{}
        << QString()
        << u"ID|STEVILKA_VZORCA|DOKUMENT|DATOTEKA|USER_KREIRANJA|DATUM_KREIRANJA|USER_SPREMEMBE|"
           "DATUM_SPREMEMBE|ROWID\n1|4|opomin_1.docx|0x504b0304|ANA|2024-03-01 10:15:00|NULL|NULL|1"_s;
    QTest::newRow("archive row with its letter")
        << QStringList{createArchive} + listOf(archiveRows)
        << archiveColumnsWithLetter + u", S.ROWID FROM DOKUMENTI_ARHIV S WHERE S.ID=2"_s
        << QVariantMap{} << QString()
        << u"ID|STEVILKA_VZORCA|DOKUMENT|DATOTEKA|IDOPOMINA|IDKUPCA|IDPLOVILA|USER_KREIRANJA|"
           "DATUM_KREIRANJA|USER_SPREMEMBE|DATUM_SPREMEMBE|ROWID\n"
           "2|4|opomin_2.docx|NULL|35|5|7|ANA|NULL|BOR|2024-03-02 08:00:00|2"_s;
    // Letter 35 has two archive rows, which come back with the higher ID first; row 3 belongs to
    // letter 36 and must be missing.
    QTest::newRow("archive rows to reprint")
        << QStringList{createArchive} + listOf(archiveRows)
        << archiveColumnsWithLetter +
               u"FROM DOKUMENTI_ARHIV S WHERE S.IDOPOMINA=35 ORDER BY S.ID DESC  "_s
        << QVariantMap{} << QString()
        << u"ID|STEVILKA_VZORCA|DOKUMENT|DATOTEKA|IDOPOMINA|IDKUPCA|IDPLOVILA|USER_KREIRANJA|"
           "DATUM_KREIRANJA|USER_SPREMEMBE|DATUM_SPREMEMBE\n"
           "2|4|opomin_2.docx|NULL|35|5|7|ANA|NULL|BOR|2024-03-02 08:00:00\n"
           "1|4|opomin_1.docx|0x504b0304|35|5|NULL|ANA|2024-03-01 10:15:00|NULL|NULL"_s;
    QTest::newRow("customer")
        << QStringList{u"CREATE TABLE KUPCI (ID INTEGER, IME VARCHAR2(20), PRIMARY KEY (ID))"_s,
                       u"INSERT INTO KUPCI VALUES (5, 'Ana')"_s,
                       u"INSERT INTO KUPCI VALUES (6, 'Bor')"_s}
        << u"SELECT * FROM KUPCI  WHERE ID=5"_s << QVariantMap{} << QString() << u"ID|IME\n5|Ana"_s;
    // The table and its key column have the same name, and the key is text, so the key handling is
    // tried on something other than an INTEGER.
    QTest::newRow("letter types")
        << QStringList{u"CREATE TABLE NPISMO (NPISMO VARCHAR2(10), OPIS VARCHAR2(50), PRIMARY KEY "
                       "(NPISMO))"_s,
                       u"INSERT INTO NPISMO VALUES ('OP', 'Opomin')"_s}
        << u"SELECT * FROM NPISMO"_s << QVariantMap{} << QString() << u"NPISMO|OPIS\nOP|Opomin"_s;

    QTest::newRow("ADD of one column")
        << QStringList{createOpomini} << u" ALTER TABLE OPOMINI  ADD (ID_PLOVILA INTEGER) "_s
        << QVariantMap{} << opominiColumns
        << u"OK\nC\nID,ID_KUPCA,TEKST,DATUM_KREIRANJA,DATUM_SPREMEMBE,USER_KREIRANJA,"
           "USER_SPREMEMBE,ID_PLOVILA"_s;
    QTest::newRow("ADD of seven columns")
        << QStringList{createOpomini} << addSevenColumns << QVariantMap{} << opominiColumns
        << u"OK\nC\nID,ID_KUPCA,TEKST,DATUM_KREIRANJA,DATUM_SPREMEMBE,USER_KREIRANJA,"
           "USER_SPREMEMBE,IME,PRIIMEK,NASLOV,MESTO,POSTA,NDRZAVA,ID_VZORCA"_s;
    // The length limit must also hold for a column that was added later, so the triggers created
    // along with ALTER TABLE are what is tested here.
    QTest::newRow("an added column keeps its length")
        << QStringList{createOpomini, addSevenColumns}
        << u"INSERT INTO OPOMINI (ID, IME) VALUES (1, :IME)"_s << QVariantMap{{u"IME"_s, twentyOne}}
        << QString()
        << u"ERROR: ORA-12899: value too large for column \"OPOMINI\".\"IME\" (maximum: 20)"_s;
    // IME exists already and comes first in the list, so run() stops at the first ALTER TABLE and
    // rolls back. The probe shows none of the other six columns.
    QTest::newRow("ADD adds none when one column exists")
        << QStringList{createOpomini, u"ALTER TABLE OPOMINI ADD IME VARCHAR2(20)"_s}
        << addSevenColumns << QVariantMap{} << opominiColumns
        << u"ERROR: duplicate column name: IME\nC\nID,ID_KUPCA,TEKST,DATUM_KREIRANJA,"
           "DATUM_SPREMEMBE,USER_KREIRANJA,USER_SPREMEMBE,IME"_s;
    QTest::newRow("TEKST refuses 256 characters before MODIFY")
        << QStringList{createOpomini} << u"INSERT INTO OPOMINI (ID, TEKST) VALUES (1, :T)"_s
        << QVariantMap{{u"T"_s, QString(256, u'x')}} << QString()
        << u"ERROR: ORA-12899: value too large for column \"OPOMINI\".\"TEKST\" (maximum: 255)"_s;
    QTest::newRow("TEKST takes 2000 characters after MODIFY")
        << QStringList{createOpomini, modifyTekst}
        << u"INSERT INTO OPOMINI (ID, TEKST) VALUES (1, :T)"_s
        << QVariantMap{{u"T"_s, QString(2000, u'x')}} << u"SELECT LENGTH(TEKST) L FROM OPOMINI"_s
        << u"OK\nL\n2000"_s;
    // Checks the update trigger, while the rows above use the insert trigger. The setup needs a
    // row, because the trigger works row by row and would not fire on an empty table.
    QTest::newRow("TEKST refuses 2001 characters after MODIFY")
        << QStringList{createOpomini, modifyTekst, u"INSERT INTO OPOMINI (ID) VALUES (1)"_s}
        << u"UPDATE OPOMINI SET TEKST = :T"_s << QVariantMap{{u"T"_s, QString(2001, u'x')}}
        << QString()
        << u"ERROR: ORA-12899: value too large for column \"OPOMINI\".\"TEKST\" (maximum: 2000)"_s;
    // The error comes from the SELECT that opens the rewritten MODIFY. Without it, dropping the
    // triggers with IF EXISTS would pass without complaint.
    QTest::newRow("MODIFY of a missing column")
        << QStringList{createOpomini} << u"ALTER TABLE OPOMINI MODIFY (NAPIS VARCHAR2(10))"_s
        << QVariantMap{} << QString() << u"ERROR: no such column: OPOMINI.NAPIS"_s;
    QTest::newRow("VARCHAR2(20) refuses 21 characters")
        << QStringList{createArchive}
        << u"INSERT INTO DOKUMENTI_ARHIV (ID, USER_KREIRANJA) VALUES (1, :U)"_s
        << QVariantMap{{u"U"_s, twentyOne}} << QString()
        << u"ERROR: ORA-12899: value too large for column \"DOKUMENTI_ARHIV\".\"USER_KREIRANJA\" "
           "(maximum: 20)"_s;
    // These 20 letters take two bytes each in UTF-8, 40 in all, so a limit counted in bytes would
    // refuse them. UPPER also shows that letters outside ASCII are converted, which SQLite's
    // built-in function does not do by default.
    QTest::newRow("VARCHAR2(20) takes 20 characters of more bytes")
        << QStringList{createArchive}
        << u"INSERT INTO DOKUMENTI_ARHIV (ID, USER_KREIRANJA) VALUES (1, :U)"_s
        << QVariantMap{{u"U"_s, u"čšžćđčšžćđčšžćđčšžćđ"_s}}
        << u"SELECT LENGTH(USER_KREIRANJA) L, UPPER(USER_KREIRANJA) U FROM DOKUMENTI_ARHIV"_s
        << u"OK\nL|U\n20|ČŠŽĆĐČŠŽĆĐČŠŽĆĐČŠŽĆĐ"_s;

    const QStringList translations = listOf(createTranslationTables) + listOf(translationRows);
    // The setup stores NULL in every DT_CHANGE, so the probe can find only the row that the update
    // has dated.
    QTest::newRow("SYSDATE stored")
        << translations << u"update prevod_forme set dt_change=SYSDATE where id_prevoda=7"_s
        << QVariantMap{}
        << u"SELECT ID_PREVODA, LENGTH(DT_CHANGE) L FROM PREVOD_FORME WHERE DT_CHANGE IS NOT NULL"_s
        << u"OK\nID_PREVODA|L\n7|19"_s;
    // The stored names are 'Form3 ' and 'Sorvi': without RTRIM the trailing space and without
    // UPPER the case would prevent a match.
    QTest::newRow("form by trimmed upper-case names")
        << translations
        << u"Select id_prevoda from prevod_forme where RTrim(Upper(Programname))='SORVI' and "
           "RTrim(Upper(formname))='FORM3'"_s
        << QVariantMap{} << QString() << u"ID_PREVODA\n7"_s;
    QTest::newRow("key by name")
        << translations
        << u"Select \n* \nFrom s_kljuci\nWhere \nRTrim(Upper(idkljuc))='PREVOD_DATA'"_s
        << QVariantMap{} << QString()
        << u"IDKLJUC|STEVEC|PREDPONA|PRIPONA|TIP|VIDEN\nPrevod_data|57|NULL|NULL|1|0"_s;
    QTest::newRow("key inserted")
        << listOf(createTranslationTables)
        << u"Insert into s_kljuci \n   (idKljuc, stevec, Tip, Viden)\nvalues \n('Prevod_data', 2, "
           "'1', 0) "_s
        << QVariantMap{} << u"SELECT * FROM S_KLJUCI"_s
        << u"OK\nIDKLJUC|STEVEC|PREDPONA|PRIPONA|TIP|VIDEN\nPrevod_data|2|NULL|NULL|1|0"_s;
    QTest::newRow("key counted")
        << translations
        << u"Update s_kljuci \nSet \n    stevec=58 \nWhere \nRTrim(Upper(idkljuc))='PREVOD_DATA'"_s
        << QVariantMap{} << u"SELECT IDKLJUC, STEVEC FROM S_KLJUCI"_s
        << u"OK\nIDKLJUC|STEVEC\nPrevod_data|58"_s;
    // Row 1 lies within the day, while rows 2 and 3 lie one second before its start and exactly at
    // the start of the next, so both edges are tested. TRUNC and TO_DATE must give the same text
    // form, or the comparison would never match.
    QTest::newRow("day of a date")
        << QStringList{u"CREATE TABLE X (ID INTEGER, DT DATE)"_s,
                       u"INSERT INTO X VALUES (1, '1999-12-31 14:05:09')"_s,
                       u"INSERT INTO X VALUES (2, '1999-12-30 23:59:59')"_s,
                       u"INSERT INTO X VALUES (3, '2000-01-01 00:00:00')"_s}
        << u"Select * from X where Trunc(DT)=TO_DATE('12/31/1999 00:00:00','mm/dd/yyyy "
           "hh24:mi:ss')"_s
        << QVariantMap{} << QString() << u"ID|DT\n1|1999-12-31 14:05:09"_s;
    QTest::newRow("quote in a literal")
        << listOf(createTranslationTables)
        << u"insert into prevod_org (id_prevoda, id_prevod_org, name, orgtext) values (1, 2, "
           "'lbl', 'Don''t')"_s
        << QVariantMap{} << u"SELECT NAME, ORGTEXT FROM PREVOD_ORG"_s
        << u"OK\nNAME|ORGTEXT\nlbl|Don't"_s;
    QTest::newRow("translation of a label")
        << translations
        << u"select b.OrgText, a.TranslText, b.id_prevod_org from Prevod_data a, Prevod_org b  "
           "where a.id_prevod_org=b.id_prevod_org and a.id_prevoda=1 and a.Name='lbl' and "
           "koda_jezika='SLO'"_s
        << QVariantMap{} << QString() << u"ORGTEXT|TRANSLTEXT|ID_PREVOD_ORG\nLabel|Oznaka|2"_s;
    // The order of the bind names decides which value goes where: FORMA, JEZIK and TRANS select
    // the ENG translation of text 2, whose TRANSLATED is '0'.
    QTest::newRow("translations by bind variables")
        << translations
        << u"select a.Name, b.OrgText, a.TranslText, b.id_prevod_org from prevod_data a, "
           "prevod_org b\nwhere \na.id_prevod_org=b.id_prevod_org and\na.id_prevoda=:FORMA and "
           "\na.koda_jezika=:JEZIK and\na.Translated=:TRANS"_s
        << QVariantMap{{u"FORMA"_s, 1}, {u"JEZIK"_s, u"ENG"_s}, {u"TRANS"_s, u"0"_s}} << QString()
        << u"NAME|ORGTEXT|TRANSLTEXT|ID_PREVOD_ORG\nlbl|Label|Label|2"_s;
    QTest::newRow("DUAL") << QStringList{} << u"SELECT 1 X FROM DUAL"_s << QVariantMap{}
                          << QString() << u"X\n1"_s;
    // MAX of an empty table is NULL, NVL turns it into 0, and the sum gives 1 as the first key.
    QTest::newRow("next key of an empty table")
        << QStringList{createSorvi} << u"Select NVL(MAX(ID),0)+1 from SORVI"_s << QVariantMap{}
        << QString() << u"NVL(MAX(ID),0)+1\n1"_s;
    // Forms 8 and 9 share the name ResourceString and both have a text called X, so only the
    // program name tells them apart. The table alias is declared as P and used as p.
    QTest::newRow("resource strings of a program")
        << translations
        << u"Select ID_PREVODA from PREVOD_FORME where PROGRAMNAME='VELMOR' AND "
           "FORMNAME='ResourceString' AND ID_PREVODA IN (select p.id_prevoda from prevod_forme P, "
           "prevod_ORG d where p.id_prevoda = d.id_prevoda and p.programname='VELMOR' AND "
           "p.formname='ResourceString' and d.name='X')"_s
        << QVariantMap{} << QString() << u"ID_PREVODA\n8"_s;
}

void TestSqlDialect::execute() {
    QFETCH(QStringList, setup);
    QFETCH(QString, statement);
    QFETCH(QVariantMap, binds);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // A setup step has to give exactly OK, so a query or a RETURNING clause cannot be used there.
    // A step that fails ends the row before the tested statement runs.
    for (const QString& step : setup)
        QCOMPARE(run(step), u"OK"_s);
    QString outcome = run(statement, binds);
    // The probe runs even after an error, so a row can also state what a failed statement left in
    // the tables.
    if (!probe.isEmpty())
        outcome += u'\n' + run(probe);
    QCOMPARE(outcome, expected);
}

void TestSqlDialect::oracleFunctions_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("UPPER of Slovenian letters") << u"UPPER('čšž abc')"_s << u"ČŠŽ ABC"_s;
    QTest::newRow("LOWER of Slovenian letters") << u"LOWER('ČŠŽ Abc')"_s << u"čšž abc"_s;
    // A number is converted to text first and comes back unchanged, not as NULL or an error.
    QTest::newRow("UPPER of a number") << u"UPPER(12.5)"_s << u"12.5"_s;
    QTest::newRow("UPPER of NULL") << u"UPPER(NULL)"_s << u"NULL"_s;

    QTest::newRow("TO_DATE with a mask")
        << u"TO_DATE('12/31/1999 00:00:00','mm/dd/yyyy hh24:mi:ss')"_s << u"1999-12-31 00:00:00"_s;
    QTest::newRow("TO_DATE of a stored date")
        << u"TO_DATE('2024-02-29')"_s << u"2024-02-29 00:00:00"_s;
    QTest::newRow("TO_DATE of a stored date and time")
        << u"TO_DATE('2024-02-29 13:14:15')"_s << u"2024-02-29 13:14:15"_s;
    // The mask says AM but the text says pm: either marker in the mask accepts both. 2:05 pm
    // becomes 14:05, and the hour may have a single digit.
    QTest::newRow("TO_DATE on a twelve-hour clock")
        << u"TO_DATE('31.12.1999 2:05 pm', 'DD.MM.YYYY HH:MI AM')"_s << u"1999-12-31 14:05:00"_s;
    // On a twelve-hour clock 12 AM is the hour 0, so 12:30 gives 00:30 instead of 12:30.
    QTest::newRow("TO_DATE at midnight on a twelve-hour clock")
        << u"TO_DATE('1.1.2000 12:30:00 AM', 'DD.MM.YYYY HH12:MI:SS PM')"_s
        << u"2000-01-01 00:30:00"_s;
    // The month abbreviation is matched without regard to case, and RR places the year 99 in 1999.
    QTest::newRow("TO_DATE of a month abbreviation and RR")
        << u"TO_DATE('05-dec-99', 'DD-MON-RR')"_s << u"1999-12-05 00:00:00"_s;
    // Text in double quotes inside the mask has to appear in the value and adds nothing to the
    // date.
    QTest::newRow("TO_DATE of a month name and quoted text")
        << u"TO_DATE('On 5 December 2024', '\"On\" DD MONTH YYYY')"_s << u"2024-12-05 00:00:00"_s;
    // With no separators, the elements are divided by their widths alone: four digits, then two,
    // then two.
    QTest::newRow("TO_DATE without separators")
        << u"TO_DATE('20240301', 'YYYYMMDD')"_s << u"2024-03-01 00:00:00"_s;
    // Punctuation in the value may differ from that in the mask: / stands where the mask has -,
    // and a point where it has a colon.
    QTest::newRow("TO_DATE with other separators")
        << u"TO_DATE('2024/03/01 10.20', 'YYYY-MM-DD HH24:MI')"_s << u"2024-03-01 10:20:00"_s;
    QTest::newRow("TO_DATE of NULL") << u"TO_DATE(NULL, 'DD.MM.YYYY')"_s << u"NULL"_s;
    // The mask takes 31 for the month, so the error concerns the month although the text would be
    // a valid date in another order.
    QTest::newRow("TO_DATE of a month that is not")
        << u"TO_DATE('31.12.1999', 'mm/dd/yyyy')"_s << u"ERROR: ORA-01843: not a valid month"_s;
    // Day 30 is possible in general but not in this month; day 32 in the next row is never
    // possible and has an error of its own.
    QTest::newRow("TO_DATE of 30 February")
        << u"TO_DATE('2024-02-30', 'YYYY-MM-DD')"_s
        << u"ERROR: ORA-01839: date not valid for month specified"_s;
    QTest::newRow("TO_DATE of day 32")
        << u"TO_DATE('2024-01-32', 'YYYY-MM-DD')"_s
        << u"ERROR: ORA-01847: day of month must be between 1 and last day of month"_s;
    QTest::newRow("TO_DATE of letters for a number")
        << u"TO_DATE('x1.01.2024', 'DD.MM.YYYY')"_s
        << u"ERROR: ORA-01858: a non-numeric character was found where a numeric was expected"_s;
    // There is no mask here, so the range check also covers text that is taken to be in the stored
    // form.
    QTest::newRow("TO_DATE of hour 25") << u"TO_DATE('2024-01-01 25:00:00')"_s
                                        << u"ERROR: ORA-01850: hour must be between 0 and 23"_s;
    QTest::newRow("TO_DATE of hour 13 on a twelve-hour clock")
        << u"TO_DATE('13:00', 'HH:MI')"_s << u"ERROR: ORA-01849: hour must be between 1 and 12"_s;
    // Text that remains after the last mask element is an error, so a value is not cut off
    // unnoticed.
    QTest::newRow("TO_DATE with text left over")
        << u"TO_DATE('2024-01-01 x', 'YYYY-MM-DD')"_s
        << u"ERROR: ORA-01830: date format picture ends before converting entire input string"_s;
    QTest::newRow("TO_DATE with an unknown mask")
        << u"TO_DATE('01', 'QQ')"_s << u"ERROR: ORA-01821: date format not recognized"_s;
    QTest::newRow("TO_DATE with an unmatched literal")
        << u"TO_DATE('At 2024', '\"On\" YYYY')"_s
        << u"ERROR: ORA-01861: literal does not match format string"_s;

    QTest::newRow("TRUNC of a date and time")
        << u"TRUNC('1999-12-31 14:05:09')"_s << u"1999-12-31 00:00:00"_s;
    QTest::newRow("TRUNC to the month")
        << u"TRUNC('1999-12-31 14:05:09', 'MM')"_s << u"1999-12-01 00:00:00"_s;
    QTest::newRow("TRUNC to the year")
        << u"TRUNC('1999-12-31', 'year')"_s << u"1999-01-01 00:00:00"_s;
    QTest::newRow("TRUNC of a date to an unknown unit")
        << u"TRUNC('1999-12-31', 'XX')"_s << u"ERROR: ORA-01821: date format not recognized"_s;
    // TYPEOF is joined to the value to show that the result is an integer and not -12.0. The cut
    // goes towards zero, so -12.789 gives -12 and not -13.
    QTest::newRow("TRUNC of a number is an integer")
        << u"TYPEOF(TRUNC(-12.789))||TRUNC(-12.789)"_s << u"integer-12"_s;
    QTest::newRow("TRUNC to decimals") << u"TRUNC(-12.789, 1)"_s << u"-12.7"_s;
    // 1.15 has no exact binary form: multiplied by 100 it comes out slightly below 115, and simply
    // cutting that would give 1.14.
    QTest::newRow("TRUNC of a decimal fraction") << u"TRUNC(1.15, 2)"_s << u"1.15"_s;
    // Negative places cut to the left of the decimal point, again towards zero: -1234 becomes
    // -1200.
    QTest::newRow("TRUNC to hundreds") << u"TRUNC(-1234, -2)"_s << u"-1200"_s;
    QTest::newRow("TRUNC of a numeric text") << u"TRUNC('12.7')"_s << u"12"_s;
    QTest::newRow("TRUNC of a text") << u"TRUNC('abc')"_s << u"ERROR: ORA-01722: invalid number"_s;
    QTest::newRow("TRUNC of NULL") << u"TRUNC(NULL)"_s << u"NULL"_s;
}

// Runs the expression directly, without the rewrite, so the result depends only on the functions
// registered in init().
void TestSqlDialect::oracleFunctions() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);

    QSqlQuery query(db_);
    // Stays empty if the query gives no row, which matches none of the expected texts and so fails
    // the row.
    QString outcome;
    if (!query.exec(u"SELECT "_s + expression))
        outcome = u"ERROR: "_s + query.lastError().databaseText();
    else if (query.next())
        outcome = rendered(query.value(0));
    QCOMPARE(outcome, expected);
}

void TestSqlDialect::sysdateIsLocalTimeOfDay() {
    // SYSDATE has whole seconds, so it may lie up to a second before the moment it was read: at
    // 12:00:05.900 it gives 12:00:05. Setting the lower bound back by 1000 ms keeps that from
    // failing.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    // Drops the header line with the column name D and keeps the value. If the query failed, there
    // is no second line, so the text is empty and the isValid() check below catches it.
    const QString sysdate = run(u"SELECT SYSDATE D FROM DUAL"_s).section(u'\n', 1);
    const QDateTime after = QDateTime::currentDateTime();
    // The text carries no time zone, so it is read as local time. A SYSDATE in UTC would therefore
    // miss the interval wherever the local time differs from UTC.
    const QDateTime read = QDateTime::fromString(sysdate, u"yyyy-MM-dd HH:mm:ss"_s);
    QVERIFY2(read.isValid(), qPrintable(sysdate));
    QVERIFY2(before <= read && read <= after, qPrintable(sysdate));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included after it because a class with Q_OBJECT is declared in this source file, not in a
// header.
QTEST_GUILESS_MAIN(TestSqlDialect)
#include "tst_sqldialect.moc"
