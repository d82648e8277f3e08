/*
 * Checks the SQL that TDoaLangQuery composes, line by line, and what running it leaves in a real
 * database. A typical test sets tables, clauses, conditions or fields on query_, calls one of the
 * Exec methods, compares SQL() with the expected lines and reads the table back through column().
 * Each run starts from the tables and rows that init() makes, and the data functions supply the
 * inputs with the expected text. Regional settings and the program folder are shared by the whole
 * process, so init() sets both again before each run. Some tests also read Log/LastQuery.sql below
 * the program folder, where statements are logged.
 */
#include "ConvertError.h"
#include "DoaLangQuery.h"
#include "OracleError.h"
#include "ProgramFolder.h"
#include "RegionalSettings.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// Items given to the dataset as rows of texts: conditions {prefix, column, kind, value}, fields
// {name, value, kind}, joins {table, kind, condition}.
using Rows = QList<QStringList>;

// One value for each Exec method, so that a data row can name the call perform() makes. Statement
// runs the text already in SQL(); the other four compose it first.
enum class Operation { Select, Insert, Update, Delete, Statement };

// Qt Test calls init() and cleanup() around each data row, not once per test function, so a row
// may change or delete seeded data without affecting the next one.
class tst_DoaLangQuery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oracleDateLiteral_data();
    void oracleDateLiteral();
    void dateFieldLiteral_data();
    void dateFieldLiteral();
    void invalidDatesRaiseConversionError_data();
    void invalidDatesRaiseConversionError();
    void conditionKinds_data();
    void conditionKinds();

    void whereParts_data();
    void whereParts();
    void insertedValues_data();
    void insertedValues();
    void updateLines_data();
    void updateLines();
    void dateConditionFindsTheDay_data();
    void dateConditionFindsTheDay();
    void standardSelect_data();
    void standardSelect();
    void msSql7Select_data();
    void msSql7Select();
    void informixSelect_data();
    void informixSelect();

    void missingTableRaisesBeforeAnything_data();
    void missingTableRaisesBeforeAnything();
    void eventsFireBeforeComposing_data();
    void eventsFireBeforeComposing();
    void clearConditionsAlsoForgetsWhereClause();
    void lastQueryFileHoldsTheLastLoggedStatement();
    void lastQueryFileFailureIsIgnored();
    void lostConnectionIsRestored_data();
    void lostConnectionIsRestored();
    void statementErrorsPassUnchanged();

private:
    void addConditions(const Rows& conditions);
    void addFields(const Rows& fields);
    void addJoins(const Rows& joins);
    void perform(Operation operation);
    QStringList column(const QString& sql);
    QString lastQueryPath() const;
    QString lastQueryFile() const;

    // Declared in the order of dependence: the session belongs to the database and the query uses
    // the session. Members are destroyed in reverse, the same order cleanup() follows explicitly.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    std::unique_ptr<TDoaLangQuery> query_;
};

namespace {

// What follows the date text: the closing quote, the Oracle format mask and the bracket. The mask
// puts the month before the day, whatever the regional settings say.
const QString literalPattern = u"','mm/dd/yyyy hh24:mi:ss')"_s;

// Builds the expected text apart from OracleDateLiteral(), so that the function is not compared
// with itself. For 5 March 2024 the argument is "03/05/2024 00:00:00".
QString literal(const QString& dateTime) {
    return "TO_DATE('"_L1 + dateTime + literalPattern;
}

// Settings that differ only in the order of the date parts and their separator; the other values
// are the same for every test.
RegionalSettings shortDateSettings(const QString& format, QChar separator) {
    RegionalSettings settings;
    settings.shortDateFormat = format;
    settings.dateSeparator = separator;
    // With a decimal comma set, the F condition that keeps "1.5" shows that numbers go into the
    // SQL as given, not in the regional form.
    settings.decimalSeparator = u',';
    // The last year that a two-digit year can mean: 74 becomes 2074, while 99 would lie past the
    // end and becomes 1999.
    settings.twoDigitYearMax = 2074;
    return settings;
}

} // namespace

// Builds the state each data row starts from: two tables, four committed keys and a query joined
// to the session. DOGODKI starts empty, so tests that need rows there insert their own.
void tst_DoaLangQuery::init() {
    // Set again for each row because dateFieldLiteral() replaces these settings with its own.
    SetRegionalSettings(shortDateSettings(u"d.M.yyyy"_s, u'.'));
    database_ = std::make_unique<TestDatabase>();
    const QString program = database_->folder() + u"/program"_s;
    QVERIFY(QDir().mkpath(program));
    // Log/LastQuery.sql is looked up below this folder. Tests that expect "<missing>" depend on
    // the folder having no such file yet.
    SetProgramFolder(program);
    session_ = database_->connect();
    // IDKLJUC is the primary key; statementErrorsPassUnchanged() relies on it to have a second
    // 'Racun' refused.
    run(*session_, u"CREATE TABLE S_KLJUCI (IDKLJUC VARCHAR2(50), STEVEC INTEGER, PREDPONA "
                   "VARCHAR2(20), PRIPONA VARCHAR2(20), TIP VARCHAR2(1), VIDEN INTEGER, PRIMARY "
                   "KEY (IDKLJUC))"_s);
    run(*session_, u"CREATE TABLE DOGODKI (OPIS VARCHAR2(50), DATUM DATE, STEVILO INTEGER)"_s);
    // The keys differ in letter case and one ends in two blanks, so that a condition of kind S has
    // something to even out. STEVEC is unique (10, 20, 30, 40) and serves to sort and pick rows;
    // TIP and VIDEN each split the four rows into two pairs.
    for (const char* row :
         {"'Prevod_forme', 10, NULL, NULL, '1', 0", "'Prevod_org  ', 20, NULL, NULL, '1', 0",
          "'prevod_data', 30, NULL, NULL, '2', 1", "'Racun', 40, 'R-', '/24', '2', 1"})
        run(*session_, "INSERT INTO S_KLJUCI VALUES ("_L1 + QLatin1String(row) + u')');
    // Committed so that the rows are in no open transaction when lostConnectionIsRestored() logs
    // the session off and expects to find them after the reconnection.
    session_->Commit();
    query_ = std::make_unique<TDoaLangQuery>();
    query_->SetSession(session_.get());
}

// Releases the objects from the user to the used: the query, then the session it points to, then
// the database the session is connected to.
void tst_DoaLangQuery::cleanup() {
    query_.reset();
    // session_ is null if init() stopped before connecting, and a test may leave the session
    // logged off. Only a live session has changes to roll back.
    if (session_ && session_->Connected())
        session_->Rollback();
    session_.reset();
    database_.reset();
    // The folder is a process-wide setting, so it is emptied rather than left naming the folder of
    // a finished run.
    SetProgramFolder(QString());
}

// Adds the conditions in list order, which is also their order in the Where lines. The kind must
// hold at least one character, because front() has no valid result on an empty string.
void tst_DoaLangQuery::addConditions(const Rows& conditions) {
    for (const QStringList& c : conditions)
        query_->AddCondition(c[0], c[1], c[2].front(), c[3]);
}

// The kind is kept as text in Rows and converted here; toInt() gives 0, the plain unquoted kind,
// for text that is not a number.
void tst_DoaLangQuery::addFields(const Rows& fields) {
    for (const QStringList& f : fields)
        query_->AddField(f[0], f[1], f[2].toInt());
}

// Puts joins straight into FieldList(), the list that AddField() also fills. Joins and fields
// therefore share one list, and ClearFields() removes both.
void tst_DoaLangQuery::addJoins(const Rows& joins) {
    for (const QStringList& j : joins) {
        TFd join;
        join.JoinTable = j[0];
        join.JoinKind = j[1].toInt();
        join.JoinCondition = j[2];
        query_->FieldList().push_back(join);
    }
}

// No default branch, so that a compiler can warn when a new Operation has no case here.
void tst_DoaLangQuery::perform(Operation operation) {
    switch (operation) {
    case Operation::Select:
        query_->ExecSelect();
        break;
    case Operation::Insert:
        query_->ExecInsert();
        break;
    case Operation::Update:
        query_->ExecUpdate();
        break;
    case Operation::Delete:
        query_->ExecDelete();
        break;
    case Operation::Statement:
        query_->ExecStatement();
        break;
    }
}

// Returns the first column of every row of the result. It reads through the session the query
// uses, so it sees changes that are not committed yet. NULL becomes "<null>" to keep it apart from
// ordinary text.
QStringList tst_DoaLangQuery::column(const QString& sql) {
    QStringList values;
    for (auto rows = run(*session_, sql); !rows->Eof(); rows->Next())
        values << (rows->FieldIsNull(0) ? u"<null>"_s : rows->FieldAsString(0));
    return values;
}

QString tst_DoaLangQuery::lastQueryPath() const {
    return ProgramFolder() + u"/Log/LastQuery.sql"_s;
}

// Returns a marker when the file cannot be opened, so that a file never written differs from an
// empty one. The bytes are read as UTF-8, which matters for statements with letters such as Č.
QString tst_DoaLangQuery::lastQueryFile() const {
    QFile file(lastQueryPath());
    if (!file.open(QIODevice::ReadOnly))
        return u"<missing>"_s;
    return QString::fromUtf8(file.readAll());
}

void tst_DoaLangQuery::oracleDateLiteral_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))
                               << literal(u"03/05/2024 14:07:09"_s);
    QTest::newRow("midnight") << QDateTime(QDate(1999, 12, 31), QTime(0, 0))
                              << literal(u"12/31/1999 00:00:00"_s);
    // The year 987 has to be filled up to four digits, 0987, to match the yyyy of the mask.
    QTest::newRow("last second of a day")
        << QDateTime(QDate(987, 1, 1), QTime(23, 59, 59)) << literal(u"01/01/0987 23:59:59"_s);
    QTest::newRow("last day of year 9999")
        << QDateTime(QDate(9999, 12, 31), QTime(8, 5, 0)) << literal(u"12/31/9999 08:05:00"_s);
    // An invalid date-time raises nothing here: the literal keeps its usual form with no date text
    // between the quotes.
    QTest::newRow("invalid") << QDateTime() << literal(QString());
}

void tst_DoaLangQuery::oracleDateLiteral() {
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);
    QCOMPARE(OracleDateLiteral(value), expected);
}

// The same text can mean different days, so each row carries its own format and separator. The
// rows that expect march5 show several spellings arriving at one literal, with midnight as the
// time.
void tst_DoaLangQuery::dateFieldLiteral_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString march5 = literal(u"03/05/2024 00:00:00"_s);
    // An empty text is a missing date, not a wrong one: it gives the bare word Null without
    // TO_DATE.
    QTest::newRow("empty") << u"d.M.yyyy"_s << QChar(u'.') << QString() << u"Null"_s;
    QTest::newRow("day month year") << u"d.M.yyyy"_s << QChar(u'.') << u"5.3.2024"_s << march5;
    QTest::newRow("leading zeros") << u"d.M.yyyy"_s << QChar(u'.') << u"05.03.2024"_s << march5;
    QTest::newRow("blanks around numbers")
        << u"d.M.yyyy"_s << QChar(u'.') << u" 5. 3 .2024 "_s << march5;
    // This row and the next lie on both sides of the two-digit year limit of 2074: 99 falls back
    // to 1999, 74 is still 2074.
    QTest::newRow("two-digit year in the last century")
        << u"d.M.yyyy"_s << QChar(u'.') << u"31.12.99"_s << literal(u"12/31/1999 00:00:00"_s);
    QTest::newRow("two-digit year at the window's end")
        << u"d.M.yyyy"_s << QChar(u'.') << u"1.1.74"_s << literal(u"01/01/2074 00:00:00"_s);
    // Only years of one or two digits could be moved to a century; 987 is taken literally and
    // padded to 0987.
    QTest::newRow("three-digit year as written")
        << u"d.M.yyyy"_s << QChar(u'.') << u"1.1.987"_s << literal(u"01/01/0987 00:00:00"_s);
    QTest::newRow("leap day") << u"d.M.yyyy"_s << QChar(u'.') << u"29.2.2024"_s
                              << literal(u"02/29/2024 00:00:00"_s);
    // A date without a year takes the current one, so the expected text is built from today's
    // date.
    QTest::newRow("day and month of this year")
        << u"d.M.yyyy"_s << QChar(u'.') << u"5.3"_s
        << literal(u"03/05/%1 00:00:00"_s.arg(QDate::currentDate().year()));
    // The order of the parts comes from the format: "3/5/2024" read month first is the same day as
    // "5.3.2024" read day first.
    QTest::newRow("month first") << u"M/d/yyyy"_s << QChar(u'/') << u"3/5/2024"_s << march5;
    QTest::newRow("year first") << u"yyyy-MM-dd"_s << QChar(u'-') << u"2024-03-05"_s << march5;
}

void tst_DoaLangQuery::dateFieldLiteral() {
    QFETCH(QString, format);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Replaces the settings from init() before the call, since DateFieldLiteral() is static and
    // has only the process-wide settings to tell it how to read the text.
    SetRegionalSettings(shortDateSettings(format, separator));
    QCOMPARE(TDoaLangQuery::DateFieldLiteral(text), expected);
}

// All texts are read with the settings from init(), d.M.yyyy with a dot. They fail for different
// reasons: no such day in the calendar, too many or too few parts, a part that is empty or not a
// number, a foreign separator, or a year too long.
void tst_DoaLangQuery::invalidDatesRaiseConversionError_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("day out of range") << u"32.1.2024"_s;
    QTest::newRow("no leap day") << u"29.2.2023"_s;
    QTest::newRow("four numbers") << u"5.3.2024.1"_s;
    QTest::newRow("one number") << u"5032024"_s;
    QTest::newRow("letters") << u"a.3.2024"_s;
    QTest::newRow("another separator") << u"5/3/2024"_s;
    QTest::newRow("five-digit year") << u"5.3.12024"_s;
    QTest::newRow("missing field") << u"5..2024"_s;
}

// Follows a bad date along both ways into a statement. AddCondition() converts at once and raises;
// AddField() takes the text as it is, and the error comes only when ExecInsert() composes the
// values.
void tst_DoaLangQuery::invalidDatesRaiseConversionError() {
    QFETCH(QString, text);
    const QString message = u"'%1' is not a valid date"_s.arg(text);
    try {
        query_->AddCondition(QString(), u"DATUM"_s, u'D', text);
        // QFAIL records the failure and leaves the test; it is reached only if no exception came.
        QFAIL("the condition was composed");
    } catch (const EConvertError& error) {
        QCOMPARE(error.message(), message);
    }
    // The failed call must leave nothing behind, or the next statement would carry half a
    // condition.
    QVERIFY(query_->ConditionList().isEmpty());
    query_->SetTables(u"DOGODKI"_s);
    // Outside the try block on purpose of the check: an exception from AddField() itself would
    // fail the test.
    query_->AddField(u"DATUM"_s, text, 2);
    try {
        query_->ExecInsert();
        QFAIL("the insert was composed");
    } catch (const EConvertError& error) {
        QCOMPARE(error.message(), message);
    }
    // The conversion error has to come before the statement reaches the database, so the table is
    // still empty.
    QCOMPARE(column(u"SELECT COUNT(*) FROM DOGODKI"_s), QStringList{u"0"_s});
}

// The kind decides how the column is wrapped and how the value is written. A prefix is put before
// the column with a dot, inside any function call; without a prefix there is no dot.
void tst_DoaLangQuery::conditionKinds_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("columnName");
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("S with prefix and apostrophe")
        << u"p"_s << u"NAZIV"_s << QChar(u'S') << u"o'neil"_s
        << u"RTrim(Upper(p.NAZIV))='O''NEIL'"_s;
    // The value is upper-cased before it goes into the SQL and the column by the database, so
    // letters beyond ASCII, such as č and ž, must change too.
    QTest::newRow("S upper-cases every letter")
        << QString() << u"OPIS"_s << QChar(u'S') << u"čebela žužek"_s
        << u"RTrim(Upper(OPIS))='ČEBELA ŽUŽEK'"_s;
    // T upper-cases the value like S but leaves the column bare, so a match needs the stored text
    // in upper case and without trailing blanks.
    QTest::newRow("T") << u"k"_s << u"KODA_JEZIKA"_s << QChar(u'T') << u"slo"_s
                       << u"k.KODA_JEZIKA='SLO'"_s;
    QTest::newRow("A keeps letter case")
        << QString() << u"NAME"_s << QChar(u'A') << u"Don't"_s << u"RTrim(NAME)='Don''t'"_s;
    // Trunc drops the time of day from the column, while the literal is midnight; the condition
    // thus holds for any time on that day.
    QTest::newRow("D") << u"d"_s << u"DATUM"_s << QChar(u'D') << u"5.3.2024"_s
                       << "Trunc(d.DATUM)="_L1 + literal(u"03/05/2024 00:00:00"_s);
    QTest::newRow("F") << QString() << u"ZNESEK"_s << QChar(u'F') << u"1.5"_s << u"ZNESEK=1.5"_s;
    QTest::newRow("I") << u"p"_s << u"ID_PREVODA"_s << QChar(u'I') << u"42"_s
                       << u"p.ID_PREVODA=42"_s;
    // N adds neither quotes nor any conversion, so the value may be an expression on the right of
    // the equals sign.
    QTest::newRow("N writes the value unchanged")
        << QString() << u"STEVEC"_s << QChar(u'N') << u"STEVEC + 1"_s << u"STEVEC=STEVEC + 1"_s;
    QTest::newRow("another kind is A")
        << QString() << u"NAME"_s << QChar(u'X') << u"Don't"_s << u"RTrim(NAME)='Don''t'"_s;
    // A lower-case s is not S but falls to the handling of A: the value stays 'ab' instead of
    // becoming 'AB'.
    QTest::newRow("kinds are case-sensitive")
        << QString() << u"NAME"_s << QChar(u's') << u"ab"_s << u"RTrim(NAME)='ab'"_s;
}

void tst_DoaLangQuery::conditionKinds() {
    QFETCH(QString, prefix);
    QFETCH(QString, columnName);
    QFETCH(QChar, kind);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // An earlier condition shows that a new one is appended and leaves the first untouched. The
    // list holds bare conditions; the word "and" is added only when a statement is composed.
    query_->AddCondition(u"first"_s, u"A"_s, u'I', u"1"_s);
    query_->AddCondition(prefix, columnName, kind, value);
    QCOMPARE(query_->ConditionList(), (QStringList{u"first.A=1"_s, expected}));
}

// The Where part has two forms. A where clause alone is one line in brackets, "Where (VIDEN=1)".
// With conditions, "Where " is a line of its own, each condition follows on a line, every line but
// the last ends in " and", and the where clause comes last without brackets.
void tst_DoaLangQuery::whereParts_data() {
    QTest::addColumn<Rows>("conditions");
    QTest::addColumn<QString>("whereClause");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("remaining");
    const QString del = u"Delete from S_KLJUCI"_s;
    QTest::newRow("no conditions, no where clause")
        << Rows{} << QString() << QStringList{del} << QStringList{};
    // A where clause of blanks counts as none, so the statement deletes all rows just as in the
    // row above.
    QTest::newRow("no conditions, blank where clause")
        << Rows{} << u"   "_s << QStringList{del} << QStringList{};
    QTest::newRow("no conditions, where clause")
        << Rows{} << u"VIDEN=1"_s << QStringList{del, u"Where (VIDEN=1)"_s}
        << QStringList{u"Prevod_forme"_s, u"Prevod_org  "_s};
    // Finds 'Prevod_org  ' although the value has other letter case and no trailing blanks: Upper
    // and RTrim reduce the stored key to PREVOD_ORG.
    QTest::newRow("one condition")
        << Rows{{QString(), u"IDKLJUC"_s, u"S"_s, u"prevod_org"_s}} << QString()
        << QStringList{del, u"Where "_s, u"RTrim(Upper(IDKLJUC))='PREVOD_ORG'"_s}
        << QStringList{u"Prevod_forme"_s, u"prevod_data"_s, u"Racun"_s};
    QTest::newRow("one condition, blank where clause")
        << Rows{{QString(), u"TIP"_s, u"T"_s, u"2"_s}} << u" "_s
        << QStringList{del, u"Where "_s, u"TIP='2'"_s}
        << QStringList{u"Prevod_forme"_s, u"Prevod_org  "_s};
    // VIDEN=1 alone would also remove Racun; joined by "and" with the other two conditions it
    // removes only prevod_data.
    QTest::newRow("two conditions and a where clause")
        << Rows{{QString(), u"IDKLJUC"_s, u"S"_s, u"Prevod_Data"_s},
                {QString(), u"STEVEC"_s, u"I"_s, u"30"_s}}
        << u"VIDEN=1"_s
        << QStringList{del, u"Where "_s, u"RTrim(Upper(IDKLJUC))='PREVOD_DATA' and"_s,
                       u"STEVEC=30 and"_s, u"VIDEN=1"_s}
        << QStringList{u"Prevod_forme"_s, u"Prevod_org  "_s, u"Racun"_s};
}

// Uses ExecDelete() because the rows that remain show exactly which ones the Where part matched.
// Sorting by STEVEC keeps them in the order of init().
void tst_DoaLangQuery::whereParts() {
    QFETCH(Rows, conditions);
    QFETCH(QString, whereClause);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, remaining);
    addConditions(conditions);
    query_->SetWhereClause(whereClause);
    query_->SetTables(u"S_KLJUCI"_s);
    query_->ExecDelete();
    QCOMPARE(query_->SQL(), expected);
    QCOMPARE(column(u"SELECT IDKLJUC FROM S_KLJUCI ORDER BY STEVEC"_s), remaining);
}

// Kind 1 is quoted text, kind 2 a date, and the others go in unquoted. Each row gives both the
// text written into the SQL and the value read back, as either could be wrong alone.
void tst_DoaLangQuery::insertedValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text with an apostrophe")
        << u"OPIS"_s << u"O'Brien"_s << 1 << u"'O''Brien'"_s << u"O'Brien"_s;
    QTest::newRow("text trimmed") << u"OPIS"_s << u"  Ana  "_s << 1 << u"'Ana'"_s << u"Ana"_s;
    // An empty value is written as NULL whether its kind is text or date.
    QTest::newRow("empty text") << u"OPIS"_s << QString() << 1 << u"NULL"_s << u"<null>"_s;
    QTest::newRow("empty date") << u"DATUM"_s << QString() << 2 << u"NULL"_s << u"<null>"_s;
    // Blanks in a date field take the spelling of DateFieldLiteral(), Null, not the NULL of an
    // empty value. SQL treats them alike, but the comparison of lines here is exact.
    QTest::newRow("blank date") << u"DATUM"_s << u"   "_s << 2 << u"Null"_s << u"<null>"_s;
    // Read back as "5.3.2024", in the short date format set by init().
    QTest::newRow("date") << u"DATUM"_s << u"5.3.2024"_s << 2 << literal(u"03/05/2024 00:00:00"_s)
                          << u"5.3.2024"_s;
    QTest::newRow("number") << u"STEVILO"_s << u"42"_s << 0 << u"42"_s << u"42"_s;
    // The surrounding blanks are removed for a kind without its own rule too; beyond that the
    // value is written as given.
    QTest::newRow("other kind unchanged") << u"STEVILO"_s << u" 7 "_s << 5 << u"7"_s << u"7"_s;
}

void tst_DoaLangQuery::insertedValues() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, written);
    QFETCH(QString, stored);
    query_->SetTables(u"DOGODKI"_s);
    query_->AddField(field, value, kind);
    query_->ExecInsert();
    // The blanks at the line ends and before the bracket belong to the expected text.
    QCOMPARE(query_->SQL(), (QStringList{u"Insert into DOGODKI "_s, "   ("_L1 + field + u')',
                                         u"values "_s, u'(' + written + ") "_L1}));
    QCOMPARE(column("SELECT "_L1 + field + " FROM DOGODKI"_L1), QStringList{stored});
}

// The end of a Set line depends on its place and its value. A line with another after it ends in
// ", ". The last line ends in a blank if the value is unquoted, and right after the closing quote
// if it is quoted.
void tst_DoaLangQuery::updateLines_data() {
    QTest::addColumn<Rows>("fields");
    QTest::addColumn<QStringList>("setLines");
    QTest::addColumn<QString>("row");
    QTest::newRow("one plain field") << Rows{{u"STEVEC"_s, u"5"_s, u"0"_s}}
                                     << QStringList{u"    STEVEC=5 "_s} << u"5|R-|/24|1"_s;
    QTest::newRow("plain, then quoted last")
        << Rows{{u"STEVEC"_s, u"41"_s, u"0"_s}, {u"PREDPONA"_s, u"K-"_s, u"1"_s}}
        << QStringList{u"    STEVEC=41, "_s, u"    PREDPONA='K-'"_s} << u"41|K-|/24|1"_s;
    QTest::newRow("quoted, then plain last")
        << Rows{{u"PRIPONA"_s, u"/25"_s, u"1"_s}, {u"VIDEN"_s, u"0"_s, u"0"_s}}
        << QStringList{u"    PRIPONA='/25', "_s, u"    VIDEN=0 "_s} << u"40|R-|/25|0"_s;
    // NULL is written without quotes even for a text kind, so the line gets the ending of an
    // unquoted value.
    QTest::newRow("empty value last")
        << Rows{{u"PREDPONA"_s, QString(), u"1"_s}} << QStringList{u"    PREDPONA=NULL "_s}
        << u"40|<null>|/24|1"_s;
    // The three quotes on each side are one that encloses the text and two that stand for the
    // apostrophe in it.
    QTest::newRow("apostrophe in a quoted value")
        << Rows{{u"PRIPONA"_s, u"'x'"_s, u"1"_s}} << QStringList{u"    PRIPONA='''x'''"_s}
        << u"40|R-|'x'|1"_s;
}

void tst_DoaLangQuery::updateLines() {
    QFETCH(Rows, fields);
    QFETCH(QStringList, setLines);
    QFETCH(QString, row);
    query_->SetTables(u"S_KLJUCI"_s);
    addFields(fields);
    query_->AddCondition(QString(), u"IDKLJUC"_s, u'S', u"racun"_s);
    query_->ExecUpdate();
    const QStringList where{u"Where "_s, u"RTrim(Upper(IDKLJUC))='RACUN'"_s};
    QCOMPARE(query_->SQL(), (QStringList{u"Update S_KLJUCI "_s, u"Set "_s} + setLines + where));
    // Joins the four columns into one text, so that columns the update should leave alone are
    // checked as well. COALESCE makes an emptied PREDPONA visible in it.
    QCOMPARE(column(u"SELECT STEVEC || '|' || COALESCE(PREDPONA, '<null>') || '|' || PRIPONA || "
                    "'|' || VIDEN FROM S_KLJUCI WHERE IDKLJUC = 'Racun'"_s),
             QStringList{row});
    // The other three rows keep their numbers, so the condition held the update to Racun.
    QCOMPARE(column(u"SELECT COUNT(*) FROM S_KLJUCI WHERE STEVEC IN (10, 20, 30)"_s),
             QStringList{u"3"_s});
}

void tst_DoaLangQuery::dateConditionFindsTheDay_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("the day, with and without a time")
        << u"5.3.2024"_s << QStringList{u"midnight"_s, u"afternoon"_s};
    QTest::newRow("the day after") << u"6.3.2024"_s << QStringList{u"next day"_s};
    QTest::newRow("a day without rows") << u"7.3.2024"_s << QStringList{};
}

// Inserts three rows around one day and searches by date. The first goes through the query, whose
// date field stores midnight; the other two are written directly because one needs a time of day.
// For 5.3.2024, Trunc turns 14:30 into 00:00, so both rows of that day match.
void tst_DoaLangQuery::dateConditionFindsTheDay() {
    QFETCH(QString, day);
    QFETCH(QStringList, found);
    query_->SetTables(u"DOGODKI"_s);
    query_->AddField(u"OPIS"_s, u"midnight"_s, 1);
    query_->AddField(u"DATUM"_s, u"5.3.2024"_s, 2);
    query_->AddField(u"STEVILO"_s, u"1"_s, 0);
    query_->ExecInsert();
    run(*session_, u"INSERT INTO DOGODKI VALUES ('afternoon', TO_DATE('05.03.2024 14:30', "
                   "'DD.MM.YYYY HH24:MI'), 2)"_s);
    run(*session_, u"INSERT INTO DOGODKI VALUES ('next day', TO_DATE('06.03.2024 00:00', "
                   "'DD.MM.YYYY HH24:MI'), 3)"_s);
    // The fields belong to the insert and are dropped before the same query is set up for a
    // select.
    query_->ClearFields();
    query_->SetColumns(u"OPIS"_s);
    query_->SetFromClause(u"DOGODKI"_s);
    // A fixed order makes the list of found rows comparable.
    query_->SetOrderByClause(u"STEVILO"_s);
    query_->AddCondition(QString(), u"DATUM"_s, u'D', day);
    query_->ExecSelect();
    QStringList opisi;
    for (query_->First(); !query_->Eof(); query_->Next())
        opisi << query_->FieldByName(u"OPIS").AsString();
    QCOMPARE(opisi, found);
    QCOMPARE(query_->Empty(), found.isEmpty());
}

// Clauses appear in the fixed order From, Where, Group by, Having, Order By, and a blank one
// leaves no line at all.
void tst_DoaLangQuery::standardSelect_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<Rows>("conditions");
    QTest::addColumn<QString>("whereClause");
    QTest::addColumn<QString>("groupBy");
    QTest::addColumn<QString>("having");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("firstColumn");
    const QString select = u"Select *"_s;
    const QString from = u"From S_KLJUCI"_s;
    // Without an order clause the expected keys are listed as QStringList::sort() puts them, with
    // capitals before small letters; prevod_data is therefore last.
    QTest::newRow("all rows") << u"*"_s << Rows{} << QString() << QString() << QString()
                              << QString() << QStringList{select, from}
                              << QStringList{u"Prevod_forme"_s, u"Prevod_org  "_s, u"Racun"_s,
                                             u"prevod_data"_s};
    QTest::newRow("no row") << u"*"_s << Rows{{QString(), u"IDKLJUC"_s, u"S"_s, u"nobody"_s}}
                            << QString() << QString() << QString() << QString()
                            << QStringList{select, from, u"Where "_s,
                                           u"RTrim(Upper(IDKLJUC))='NOBODY'"_s}
                            << QStringList{};
    // VIDEN=1 leaves the rows with STEVEC 30 and 40, both over 5 and both of TIP 2. They form one
    // group with a count of 2, which passes the Having clause, so a single row with "2" results.
    QTest::newRow("every clause") << u"TIP, COUNT(*) N"_s
                                  << Rows{{QString(), u"VIDEN"_s, u"I"_s, u"1"_s}}
                                  << u"STEVEC > 5"_s << u"TIP"_s << u"COUNT(*) > 1"_s
                                  << u"TIP DESC"_s
                                  << QStringList{u"Select TIP, COUNT(*) N"_s,
                                                 from,
                                                 u"Where "_s,
                                                 u"VIDEN=1 and"_s,
                                                 u"STEVEC > 5"_s,
                                                 u"Group by TIP"_s,
                                                 u"Having COUNT(*) > 1"_s,
                                                 u"Order By TIP DESC"_s}
                                  << QStringList{u"2"_s};
    QTest::newRow("blank clauses left out")
        << u"IDKLJUC"_s << Rows{} << u" "_s << u"  "_s << u" "_s << u"  "_s
        << QStringList{u"Select IDKLJUC"_s, from}
        << QStringList{u"Prevod_forme"_s, u"Prevod_org  "_s, u"Racun"_s, u"prevod_data"_s};
}

void tst_DoaLangQuery::standardSelect() {
    QFETCH(QString, columns);
    QFETCH(Rows, conditions);
    QFETCH(QString, whereClause);
    QFETCH(QString, groupBy);
    QFETCH(QString, having);
    QFETCH(QString, orderBy);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, firstColumn);
    query_->SetColumns(columns);
    query_->SetFromClause(u"S_KLJUCI"_s);
    addConditions(conditions);
    query_->SetWhereClause(whereClause);
    query_->SetGroupByClause(groupBy);
    query_->SetHavingClause(having);
    query_->SetOrderByClause(orderBy);
    query_->ExecSelect();
    QCOMPARE(query_->SQL(), expected);
    QStringList values;
    // Starts without First(), so it also shows that ExecSelect() leaves the query on the first
    // row.
    for (; !query_->Eof(); query_->Next())
        values << query_->Fields(0).AsString();
    // Sorted only when the statement sets no order; with an order clause, the order from the
    // database is itself under test.
    if (orderBy.trimmed().isEmpty())
        values.sort();
    QCOMPARE(values, firstColumn);
    QCOMPARE(query_->Empty(), firstColumn.isEmpty());
}

// With dtMSSql7, joins become lines of their own after From: kind 1 is JOIN, 2 is LEFT OUTER JOIN
// and 3 is RIGHT OUTER JOIN. The row counts come from the four keys and the three DOGODKI rows
// that the test adds, with STEVILO 40, 10 and 99.
void tst_DoaLangQuery::msSql7Select_data() {
    QTest::addColumn<QString>("fromClause");
    QTest::addColumn<QString>("masterTable");
    QTest::addColumn<Rows>("joins");
    QTest::addColumn<Rows>("conditions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("rows");
    const QString on = u"DOGODKI.STEVILO = S_KLJUCI.STEVEC"_s;
    // Two tables without a join condition give every pairing: 4 keys times 3 rows is 12.
    QTest::newRow("from clause and master table")
        << u"S_KLJUCI"_s << u"DOGODKI"_s << Rows{} << Rows{}
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI, DOGODKI"_s} << 12;
    // Only 40 and 10 have a matching key, so two rows result.
    QTest::newRow("from clause, inner join")
        << u"S_KLJUCI"_s << QString() << Rows{{u"DOGODKI"_s, u"1"_s, on}} << Rows{}
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI"_s, " JOIN DOGODKI ON "_L1 + on} << 2;
    // A blank from clause leaves the master table as the only one after From. TIP 1 keeps the keys
    // 10 and 20; 20 has no match but stays because the join is a left one.
    QTest::newRow("master table, left outer join, condition")
        << u" "_s << u"S_KLJUCI"_s << Rows{{u"DOGODKI"_s, u"2"_s, on}}
        << Rows{{QString(), u"TIP"_s, u"T"_s, u"1"_s}}
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI"_s,
                       " LEFT OUTER JOIN DOGODKI ON "_L1 + on, u"Where "_s, u"TIP='1'"_s}
        << 2;
    // All three DOGODKI rows are kept, including 99, which has no key.
    QTest::newRow("right outer join")
        << u"S_KLJUCI"_s << QString() << Rows{{u"DOGODKI"_s, u"3"_s, on}} << Rows{}
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI"_s,
                       " RIGHT OUTER JOIN DOGODKI ON "_L1 + on}
        << 3;
    // With no table the From line is missing and the database refuses the statement; -1 stands for
    // that expected error.
    QTest::newRow("no table") << QString() << QString() << Rows{} << Rows{}
                              << QStringList{u"Select IDKLJUC"_s} << -1;
}

void tst_DoaLangQuery::msSql7Select() {
    QFETCH(QString, fromClause);
    QFETCH(QString, masterTable);
    QFETCH(Rows, joins);
    QFETCH(Rows, conditions);
    QFETCH(QStringList, expected);
    QFETCH(int, rows);
    for (const char* row : {"'Racun', NULL, 40", "'Drugo', NULL, 10", "'Nic', NULL, 99"})
        run(*session_, "INSERT INTO DOGODKI VALUES ("_L1 + QLatin1String(row) + u')');
    query_->SetDataType(dtMSSql7);
    query_->SetColumns(u"IDKLJUC"_s);
    query_->SetFromClause(fromClause);
    query_->SetMasterTable(masterTable);
    addJoins(joins);
    addConditions(conditions);
    if (rows < 0) {
        QVERIFY_THROWS_EXCEPTION(EOracleError, query_->ExecSelect());
    } else {
        query_->ExecSelect();
        QVERIFY(query_->Active());
        QCOMPARE(query_->RecordCount(), rows);
    }
    // Compared after a failure too: the composed lines stay in SQL() when running them raises.
    QCOMPARE(query_->SQL(), expected);
    // A select of this data type writes no LastQuery.sql, unlike the standard one in
    // lastQueryFileHoldsTheLastLoggedStatement().
    QCOMPARE(lastQueryFile(), u"<missing>"_s);
}

// With dtInformix, only the joined tables go into the From part; their conditions move to the
// where clause. whereAfter is the clause the query holds afterwards, so the change stays visible
// to the caller.
void tst_DoaLangQuery::informixSelect_data() {
    QTest::addColumn<QString>("fromClause");
    QTest::addColumn<QString>("masterTable");
    QTest::addColumn<Rows>("joins");
    QTest::addColumn<Rows>("conditions");
    QTest::addColumn<QString>("whereClause");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("whereAfter");
    QTest::addColumn<bool>("runsHere");
    const QString on = u"DOGODKI.STEVILO = S_KLJUCI.STEVEC"_s;
    QTest::newRow("from clause and master table")
        << u"S_KLJUCI"_s << u"DOGODKI"_s << Rows{} << Rows{} << QString()
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI, DOGODKI"_s} << QString() << true;
    QTest::newRow("master table only")
        << u"  "_s << u"S_KLJUCI"_s << Rows{} << Rows{} << u"VIDEN=1"_s
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI"_s, u"Where (VIDEN=1)"_s}
        << u"VIDEN=1"_s << true;
    // The comma after S_KLJUCI announces the joined table on the next line, and the join condition
    // becomes the whole where clause.
    QTest::newRow("inner join becomes the where clause")
        << u"S_KLJUCI"_s << QString() << Rows{{u"DOGODKI"_s, u"1"_s, on}} << Rows{} << QString()
        << QStringList{u"Select IDKLJUC"_s, u"From S_KLJUCI, "_s, u" DOGODKI"_s,
                       "Where ("_L1 + on + u')'}
        << on << true;
    // Each join puts its condition in front of the clause so far. " B.W=2 " is trimmed, C makes it
    // "C.X = B.X AND B.W=2", and D then goes before that, so the conditions end up in reverse
    // order of the joins. init() creates none of these tables, so the statement is expected to
    // fail.
    QTest::newRow("outer joins put their conditions first")
        << u"A"_s << u"B"_s
        << Rows{{u"C"_s, u"2"_s, u"C.X = B.X"_s}, {u"D"_s, u"3"_s, u"D.Y = B.Y"_s}}
        << Rows{{QString(), u"B.Z"_s, u"I"_s, u"1"_s}} << u" B.W=2 "_s
        << QStringList{u"Select IDKLJUC"_s,
                       u"From A, B"_s,
                       u" OUTER C, "_s,
                       u" RIGHT OUTER D"_s,
                       u"Where "_s,
                       u"B.Z=1 and"_s,
                       u"D.Y = B.Y AND C.X = B.X AND B.W=2"_s}
        << u"D.Y = B.Y AND C.X = B.X AND B.W=2"_s << false;
}

void tst_DoaLangQuery::informixSelect() {
    QFETCH(QString, fromClause);
    QFETCH(QString, masterTable);
    QFETCH(Rows, joins);
    QFETCH(Rows, conditions);
    QFETCH(QString, whereClause);
    QFETCH(QStringList, expected);
    QFETCH(QString, whereAfter);
    QFETCH(bool, runsHere);
    query_->SetDataType(dtInformix);
    query_->SetColumns(u"IDKLJUC"_s);
    query_->SetFromClause(fromClause);
    query_->SetMasterTable(masterTable);
    query_->SetWhereClause(whereClause);
    addJoins(joins);
    addConditions(conditions);
    if (runsHere) {
        query_->ExecSelect();
        // The statement runs without error, yet the query is not open afterwards and reports no
        // rows, although the tables may hold some.
        QVERIFY(!query_->Active());
        QVERIFY(query_->Empty());
    } else {
        QVERIFY_THROWS_EXCEPTION(EOracleError, query_->ExecSelect());
    }
    QCOMPARE(query_->SQL(), expected);
    // Checked in both branches, because the joins are moved into the where clause before the
    // statement is run.
    QCOMPARE(query_->WhereClause(), whereAfter);
    QCOMPARE(lastQueryFile(), u"<missing>"_s);
}

void tst_DoaLangQuery::missingTableRaisesBeforeAnything_data() {
    QTest::addColumn<Operation>("operation");
    QTest::newRow("insert") << Operation::Insert;
    QTest::newRow("update") << Operation::Update;
    QTest::newRow("delete") << Operation::Delete;
}

// Leaves out SetTables() and checks that the error comes before any effect: no event, no change to
// SQL(), no closing of the open query and no log file.
void tst_DoaLangQuery::missingTableRaisesBeforeAnything() {
    QFETCH(Operation, operation);
    int events = 0;
    // One handler serves all three events, so the count stays 0 only if none of them fires.
    query_->OnInsert = query_->OnUpdate = query_->OnDelete = [&](TDoaLangQuery&) { ++events; };
    query_->AddField(u"STEVEC"_s, u"1"_s, 0);
    // An open query gives the failed call something to disturb; its text and its open state must
    // both survive.
    query_->SQL() = QStringList{u"SELECT IDKLJUC FROM S_KLJUCI"_s};
    query_->Open();
    try {
        perform(operation);
        QFAIL("no error");
    } catch (const ESQLError& error) {
        QCOMPARE(error.message(), u"Table name missing."_s);
    }
    QCOMPARE(events, 0);
    QCOMPARE(query_->SQL(), QStringList{u"SELECT IDKLJUC FROM S_KLJUCI"_s});
    QVERIFY(query_->Active());
    QCOMPARE(lastQueryFile(), u"<missing>"_s);
}

// The statement depends on what the handlers add, so the expected lines can only appear if the
// event fires before composing. The row names matter as well: the test compares them with the name
// of the fired event.
void tst_DoaLangQuery::eventsFireBeforeComposing_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("insert") << Operation::Insert
                            << QStringList{u"Insert into S_KLJUCI "_s, u"   (IDKLJUC)"_s,
                                           u"values "_s, u"('Nov') "_s}
                            << QStringList{u"Nov"_s, u"Prevod_forme"_s, u"Prevod_org  "_s,
                                           u"Racun"_s, u"prevod_data"_s};
    // STEVEC=40 is Racun, which is renamed, so the table still has four keys.
    QTest::newRow("update") << Operation::Update
                            << QStringList{u"Update S_KLJUCI "_s, u"Set "_s, u"    IDKLJUC='Nov'"_s,
                                           u"Where (STEVEC=40)"_s}
                            << QStringList{u"Nov"_s, u"Prevod_forme"_s, u"Prevod_org  "_s,
                                           u"prevod_data"_s};
    QTest::newRow("delete") << Operation::Delete
                            << QStringList{u"Delete from S_KLJUCI"_s, u"Where (STEVEC=40)"_s}
                            << QStringList{u"Prevod_forme"_s, u"Prevod_org  "_s, u"prevod_data"_s};
}

// Nothing but the table is set beforehand; the fields and the where clause come from the handlers.
// These refer to local variables, so no operation may run on query_ after the test function
// returns, and cleanup() only destroys it.
void tst_DoaLangQuery::eventsFireBeforeComposing() {
    QFETCH(Operation, operation);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, keys);
    QStringList fired;
    TDoaLangQuery* senders = nullptr;
    query_->SetTables(u"S_KLJUCI"_s);
    query_->OnInsert = [&](TDoaLangQuery& sender) {
        fired << u"insert"_s;
        senders = &sender;
        sender.AddField(u"IDKLJUC"_s, u"Nov"_s, 1);
    };
    query_->OnUpdate = [&](TDoaLangQuery& sender) {
        fired << u"update"_s;
        senders = &sender;
        sender.AddField(u"IDKLJUC"_s, u"Nov"_s, 1);
        sender.SetWhereClause(u"STEVEC=40"_s);
    };
    query_->OnDelete = [&](TDoaLangQuery& sender) {
        fired << u"delete"_s;
        senders = &sender;
        sender.SetWhereClause(u"STEVEC=40"_s);
    };
    perform(operation);
    // The tag of the data row is the expected text, so renaming a row without its handler's text
    // breaks this check.
    QCOMPARE(fired, QStringList{QString::fromLatin1(QTest::currentDataTag())});
    QCOMPARE(senders, query_.get());
    QCOMPARE(query_->SQL(), expected);
    QStringList stored = column(u"SELECT IDKLJUC FROM S_KLJUCI"_s);
    stored.sort();
    QCOMPARE(stored, keys);
}

void tst_DoaLangQuery::clearConditionsAlsoForgetsWhereClause() {
    query_->SetTables(u"S_KLJUCI"_s);
    query_->AddCondition(QString(), u"TIP"_s, u'T', u"2"_s);
    query_->SetWhereClause(u"VIDEN=1"_s);
    query_->AddField(u"STEVEC"_s, u"1"_s, 0);
    query_->ExecUpdate();
    // Skips the Update and Set lines and starts at the single field.
    QCOMPARE(query_->SQL().mid(2),
             (QStringList{u"    STEVEC=1 "_s, u"Where "_s, u"TIP='2' and"_s, u"VIDEN=1"_s}));
    // A second run without changes gives the same Where part: composing neither uses up the
    // conditions nor adds them twice.
    query_->ExecUpdate();
    QCOMPARE(query_->SQL().mid(3), (QStringList{u"Where "_s, u"TIP='2' and"_s, u"VIDEN=1"_s}));
    query_->ClearConditions();
    query_->ClearFields();
    QVERIFY(query_->WhereClause().isEmpty());
    QVERIFY(query_->FieldList().empty());
    query_->AddField(u"VIDEN"_s, u"7"_s, 0);
    query_->ExecUpdate();
    // With conditions and where clause gone, there is no Where line and the update reaches every
    // row, which the single distinct value below confirms.
    QCOMPARE(query_->SQL(), (QStringList{u"Update S_KLJUCI "_s, u"Set "_s, u"    VIDEN=7 "_s}));
    QCOMPARE(column(u"SELECT DISTINCT VIDEN FROM S_KLJUCI"_s), QStringList{u"7"_s});
}

void tst_DoaLangQuery::lastQueryFileHoldsTheLastLoggedStatement() {
    // The file holds the lines of SQL(), each ended by a line feed, the last one too. It is
    // evaluated anew after each operation, as SQL() changes with it.
    auto logged = [&] { return query_->SQL().join(u'\n') + u'\n'; };
    query_->SetColumns(u"*"_s);
    query_->SetFromClause(u"S_KLJUCI"_s);
    query_->SetTables(u"S_KLJUCI"_s);
    query_->AddCondition(QString(), u"IDKLJUC"_s, u'S', u"Racun"_s);
    query_->ExecSelect();
    QCOMPARE(lastQueryFile(), logged());
    query_->AddField(u"STEVEC"_s, u"41"_s, 0);
    query_->ExecUpdate();
    QCOMPARE(lastQueryFile(), logged());
    query_->ExecDelete();
    QCOMPARE(lastQueryFile(), logged());
    query_->ClearConditions();
    query_->ClearFields();
    // A letter outside ASCII shows that the file is written in UTF-8, the encoding lastQueryFile()
    // reads.
    query_->AddField(u"IDKLJUC"_s, u"Čolni"_s, 1);
    query_->ExecInsert();
    QCOMPARE(lastQueryFile(), logged());
    query_->SQL() = QStringList{u"delete from S_KLJUCI"_s, u"WHERE IDKLJUC='Čolni'"_s};
    query_->ExecStatement();
    QCOMPARE(lastQueryFile(), u"delete from S_KLJUCI\nWHERE IDKLJUC='Čolni'\n"_s);
    // Four rows, less Racun, plus Čolni, less Čolni again: three remain.
    QCOMPARE(column(u"SELECT COUNT(*) FROM S_KLJUCI"_s), QStringList{u"3"_s});
    // The select of dtMSSql7 reads its joins from the same list as the insert fields, so the list
    // is emptied first.
    query_->ClearFields();
    query_->SetDataType(dtMSSql7);
    query_->ExecSelect();
    // Still the text of the statement before, as this select is not logged.
    QCOMPARE(lastQueryFile(), u"delete from S_KLJUCI\nWHERE IDKLJUC='Čolni'\n"_s);
}

// Puts a plain file where the Log folder belongs, so that LastQuery.sql cannot be created below
// it. Both a composed delete and a free statement must still do their work.
void tst_DoaLangQuery::lastQueryFileFailureIsIgnored() {
    QFile blocker(ProgramFolder() + u"/Log"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    query_->SetTables(u"S_KLJUCI"_s);
    query_->SetWhereClause(u"STEVEC=40"_s);
    query_->ExecDelete();
    query_->SQL() = QStringList{u"delete from S_KLJUCI where STEVEC=10"_s};
    query_->ExecStatement();
    // The rows 40 and 10 are gone, so both statements ran in spite of the failed log.
    QCOMPARE(column(u"SELECT STEVEC FROM S_KLJUCI ORDER BY STEVEC"_s),
             (QStringList{u"20"_s, u"30"_s}));
    // The blocking file is still a file; it was not replaced by a folder to make room for the log.
    QVERIFY(QFileInfo(ProgramFolder() + u"/Log"_s).isFile());
}

// Keys are listed by STEVEC. The new or renamed key has 50 and so comes last, after those with 20,
// 30 and 40.
void tst_DoaLangQuery::lostConnectionIsRestored_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("keys");
    const QStringList others{u"Prevod_org  "_s, u"prevod_data"_s, u"Racun"_s};
    QTest::newRow("select") << Operation::Select << QStringList{u"Prevod_forme"_s} + others;
    QTest::newRow("insert") << Operation::Insert
                            << QStringList{u"Prevod_forme"_s} + others + QStringList{u"Nov"_s};
    QTest::newRow("update") << Operation::Update << others + QStringList{u"Nov"_s};
    QTest::newRow("delete") << Operation::Delete << others;
    QTest::newRow("statement") << Operation::Statement << others;
}

// Prepares everything that any of the five operations needs, and each takes its own part. The
// session is logged off only then, so the operation itself has to bring the connection back and
// still do its work exactly once.
void tst_DoaLangQuery::lostConnectionIsRestored() {
    QFETCH(Operation, operation);
    QFETCH(QStringList, keys);
    query_->SetColumns(u"*"_s);
    query_->SetFromClause(u"S_KLJUCI"_s);
    query_->SetTables(u"S_KLJUCI"_s);
    query_->SetWhereClause(u"STEVEC=10"_s);
    query_->AddField(u"IDKLJUC"_s, u"Nov"_s, 1);
    query_->AddField(u"STEVEC"_s, u"50"_s, 0);
    // Used by ExecStatement() alone; the other operations replace this text with what they
    // compose.
    query_->SQL() = QStringList{u"DELETE FROM S_KLJUCI WHERE STEVEC=10"_s};
    session_->LogOff();
    QVERIFY(!session_->Connected());
    perform(operation);
    QVERIFY(session_->Connected());
    if (operation == Operation::Select)
        QCOMPARE(query_->RecordCount(), 1);
    QCOMPARE(column(u"SELECT IDKLJUC FROM S_KLJUCI ORDER BY STEVEC"_s), keys);
}

void tst_DoaLangQuery::statementErrorsPassUnchanged() {
    query_->SetColumns(u"*"_s);
    query_->SetFromClause(u"NO_SUCH_TABLE"_s);
    try {
        query_->ExecSelect();
        QFAIL("no error");
    } catch (const EOracleError& error) {
        // The error carries the statement with its lines joined by line feeds and without one at
        // the end.
        QCOMPARE(error.statement(), u"Select *\nFrom NO_SUCH_TABLE"_s);
    }
    // The failed statement is in the file, so logging does not depend on success. Here the text
    // does end in a line feed.
    QCOMPARE(lastQueryFile(), u"Select *\nFrom NO_SUCH_TABLE\n"_s);
    query_->SetTables(u"S_KLJUCI"_s);
    query_->AddField(u"IDKLJUC"_s, u"Racun"_s, 1);
    // The key Racun is already there, so the primary key refuses the insert. The count below shows
    // that the session still works and that no row was added.
    QVERIFY_THROWS_EXCEPTION(EOracleError, query_->ExecInsert());
    QCOMPARE(column(u"SELECT COUNT(*) FROM S_KLJUCI"_s), QStringList{u"4"_s});
}

// Runs the tests with a QCoreApplication, as none of them needs a window. The .moc file included
// next holds the meta-object code, which a Q_OBJECT class declared in a .cpp file needs in the
// same file.
QTEST_GUILESS_MAIN(tst_DoaLangQuery)
#include "tst_doalangquery.moc"
