/*
 * Runs statements in Oracle's SQL dialect and compares the first column of each result, as printed
 * text, with the expected values. Data tables supply single expressions, statements that must be
 * refused, and queries that limit or generate rows; printed() runs them all. The remaining tests
 * create tables of their own for NULL texts, outer joins, sequences and BLOB lengths. All tests
 * share one session and database for the whole run, so what one creates stays for the next: table
 * names must not collide, and N has to keep its IDs 1 to 5.
 */
#include "OracleDataSet.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "TestDatabase.h"
#include "TextHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Oracle's expressions in template statements, with the results Oracle documents, as a
// template prints them: floating-point values as amounts, everything else as text.
class tst_OracleExpressions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void expression_data();
    void expression();
    void unsupported_data();
    void unsupported();
    void emptyStringIsNull();
    void rownumLimitsRows_data();
    void rownumLimitsRows();
    void outerJoinOfSeveralConditions();
    void sequences();
    void lengthOfABlobIsBytes();

private:
    // The values of the statement's first column, as a template prints them.
    QStringList printed(const QString& sql);

    // The session is declared after the database, so it is also destroyed before it if
    // cleanupTestCase() has not run.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

// One database for all rows (a database per row would be a hundred on PostgreSQL), with the
// rows the ROWNUM cases count.
void tst_OracleExpressions::initTestCase() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    run(*session_, u"CREATE TABLE N (ID INTEGER)"_s);
    // The rows go in as 5 down to 1, so an ascending result cannot come from the order of
    // insertion alone.
    for (int id = 5; id >= 1; --id)
        run(*session_, u"INSERT INTO N (ID) VALUES (%1)"_s.arg(id));
    session_->Commit();
}

void tst_OracleExpressions::cleanupTestCase() {
    // The session is closed while its database still exists.
    session_.reset();
    database_.reset();
}

// Collects one text per row, so a statement without rows gives an empty list. Errors from Open
// pass through to the caller, which the tests of refused statements rely on.
QStringList tst_OracleExpressions::printed(const QString& sql) {
    TOracleDataSet query;
    query.SetSession(session_.get());
    query.SQL() << sql;
    query.Open();
    QStringList values;
    for (query.First(); !query.Eof(); query.Next()) {
        TField& field = query.Fields(0);
        // A Float is shown as an amount: 3 becomes 3,00, while 3.5 stays 3,5 and 1234.57 becomes
        // 1.234,57. An Integer column prints plainly, such as 10, so the expected texts also check
        // the kind of the field.
        values << (field.DataType() == TFieldKind::Float ? FormatAmount(field.AsString())
                                                         : field.AsString());
    }
    return values;
}

// Each row is an expression and its printed result. Numbers computed by an expression have no
// declared type and count as Float, which is why even whole results such as MOD end in ,00.
void tst_OracleExpressions::expression_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QString& expression, const QString& expected) {
        QTest::newRow(name) << expression << expected;
    };
    // An SQL fragment, pasted into many rows below, for Thursday, 5 March 2026, 14:07:09.
    const QString d = u"TO_DATE('05.03.2026 14:07:09', 'DD.MM.YYYY HH24:MI:SS')"_s;
    // Numbers
    row("integers divide exactly", u"7/2"_s, u"3,5"_s);
    // With whole-number division 10/4 would be 2 and the sum 3.
    row("division in a sum", u"1 + 10/4"_s, u"3,5"_s);
    // Worked from the left: 12 / 4 is 3, times 3 is 9, divided by 2 is 4,5.
    row("divisions and products from the left", u"12 / 4 * 3 / 2"_s, u"4,5"_s);
    row("division of a negative term", u"-7 / 2 - 1"_s, u"-4,5"_s);
    row("MOD", u"MOD(7, 3)"_s, u"1,00"_s);
    // The result takes the sign of the dividend: -7 is -2 times 3, with -1 left over.
    row("MOD of a negative number", u"MOD(-7, 3)"_s, u"-1,00"_s);
    // A zero divisor returns the dividend instead of raising an error.
    row("MOD by zero", u"MOD(7, 0)"_s, u"7,00"_s);
    // REMAINDER uses the nearest multiple, not the one below: 11/4 is 2.75, so 11 - 3 * 4 gives
    // -1, where MOD would give 3.
    row("REMAINDER", u"REMAINDER(11, 4)"_s, u"-1,00"_s);
    row("ROUND with a scale", u"ROUND(1234.5678, 2)"_s, u"1.234,57"_s);
    // A negative scale rounds left of the decimal point, here to hundreds: 1250.5 lies just above
    // the middle and goes up to 1300.
    row("ROUND with a negative scale", u"ROUND(1250.5, -2)"_s, u"1.300,00"_s);
    // Rounding halves to the even neighbour would give -2.
    row("ROUND half away from zero", u"ROUND(-2.5)"_s, u"-3,00"_s);
    row("TRUNC with a negative scale", u"TRUNC(1299.9, -2)"_s, u"1.200,00"_s);
    row("CEIL", u"CEIL(2.1)"_s, u"3,00"_s);
    row("FLOOR", u"FLOOR(-2.1)"_s, u"-3,00"_s);
    row("ABS", u"ABS(-5)"_s, u"5,00"_s);
    row("SIGN", u"SIGN(-3)"_s, u"-1,00"_s);
    row("POWER", u"POWER(2, 10)"_s, u"1.024,00"_s);
    row("SQRT", u"SQRT(16)"_s, u"4,00"_s);
    // Date arithmetic
    row("date minus date is days",
        u"TO_DATE('05.03.2026','DD.MM.YYYY') - TO_DATE('01.03.2026','DD.MM.YYYY')"_s, u"4,00"_s);
    // The difference is in days, so 18 hours are 18/24.
    row("date minus date with hours",
        u"TO_DATE('05.03.2026 18:00','DD.MM.YYYY HH24:MI') - TO_DATE('05.03.2026','DD.MM.YYYY')"_s,
        u"0,75"_s);
    // One day leads to 6 March 14:07, and the half day to 7 March 02:07.
    row("date plus days and hours", u"TO_CHAR("_s + d + u" + 1.5, 'DD.MM.YYYY HH24:MI')"_s,
        u"07.03.2026 02:07"_s);
    row("date minus days", u"TO_CHAR("_s + d + u" - 5, 'DD.MM.YYYY')"_s, u"28.02.2026"_s);
    row("date literal plus a day", u"TO_CHAR(DATE '2026-03-05' + 1, 'DD.MM.YYYY')"_s,
        u"06.03.2026"_s);
    row("date literals subtracted", u"DATE '2026-03-05' - DATE '2026-03-01'"_s, u"4,00"_s);
    // Both calls have to return the same moment within one statement, or the difference would not
    // be exactly zero.
    row("SYSDATE minus itself", u"SYSDATE - SYSDATE"_s, u"0,00"_s);
    // February 2026 has no 31st, so the day is cut to the 28th.
    row("ADD_MONTHS to a shorter month",
        u"TO_CHAR(ADD_MONTHS(TO_DATE('31.01.2026','DD.MM.YYYY'), 1), 'DD.MM.YYYY')"_s,
        u"28.02.2026"_s);
    // 30 April is the last day of its month, so the result is the last day of May, not 30 May.
    row("ADD_MONTHS keeps the end of a month",
        u"TO_CHAR(ADD_MONTHS(TO_DATE('30.04.2026','DD.MM.YYYY'), 1), 'DD.MM.YYYY')"_s,
        u"31.05.2026"_s);
    // Going back past January changes the year and keeps the time of day.
    row("ADD_MONTHS back", u"TO_CHAR(ADD_MONTHS("_s + d + u", -3), 'DD.MM.YYYY HH24:MI')"_s,
        u"05.12.2025 14:07"_s);
    row("LAST_DAY of a leap February",
        u"TO_CHAR(LAST_DAY(TO_DATE('10.02.2024','DD.MM.YYYY')), 'DD.MM.YYYY')"_s, u"29.02.2024"_s);
    // Two last days of a month are whole months apart, although 31 and 28 differ.
    row("MONTHS_BETWEEN of last days",
        u"MONTHS_BETWEEN(TO_DATE('31.03.2026','DD.MM.YYYY'), TO_DATE('28.02.2026','DD.MM.YYYY'))"_s,
        u"1,00"_s);
    // From 1 February to 1 March is one month; the other 14 days count as 14/31, or 0,4516.
    row("MONTHS_BETWEEN with a fraction",
        u"ROUND(MONTHS_BETWEEN(TO_DATE('15.03.2026','DD.MM.YYYY'), TO_DATE('01.02.2026','DD.MM.YYYY')), 4)"_s,
        u"1,4516"_s);
    // The result is the first such weekday after the date: from Thursday the 5th, Monday is the
    // 9th. Day names are accepted in Slovenian and, in the next row, in English.
    row("NEXT_DAY in Slovenian", u"TO_CHAR(NEXT_DAY("_s + d + u", 'PONEDELJEK'), 'DD.MM.YYYY')"_s,
        u"09.03.2026"_s);
    row("NEXT_DAY in English", u"TO_CHAR(NEXT_DAY("_s + d + u", 'Friday'), 'DD.MM.YYYY')"_s,
        u"06.03.2026"_s);
    // An ISO week begins on Monday, here 2 March, and the time is cut to midnight.
    row("TRUNC to the ISO week", u"TO_CHAR(TRUNC("_s + d + u", 'IW'), 'DD.MM.YYYY HH24:MI')"_s,
        u"02.03.2026 00:00"_s);
    row("TRUNC to the quarter", u"TO_CHAR(TRUNC("_s + d + u", 'Q'), 'DD.MM.YYYY')"_s,
        u"01.01.2026"_s);
    row("TRUNC to the year", u"TO_CHAR(TRUNC("_s + d + u", 'YYYY'), 'DD.MM.YYYY')"_s,
        u"01.01.2026"_s);
    // 14:07 is past noon, so the date moves on to the 6th.
    row("ROUND to the day after noon", u"TO_CHAR(ROUND("_s + d + u", 'DD'), 'DD.MM.YYYY')"_s,
        u"06.03.2026"_s);
    row("ROUND to the month before the 16th", u"TO_CHAR(ROUND("_s + d + u", 'MM'), 'DD.MM.YYYY')"_s,
        u"01.03.2026"_s);
    // The 16th is the first day that rounds up to the next month; the 5th in the row above rounds
    // down.
    row("ROUND to the month from the 16th",
        u"TO_CHAR(ROUND(TO_DATE('16.03.2026','DD.MM.YYYY'), 'MM'), 'DD.MM.YYYY')"_s,
        u"01.04.2026"_s);
    row("ROUND to the year from July",
        u"TO_CHAR(ROUND(TO_DATE('01.07.2026','DD.MM.YYYY'), 'YYYY'), 'DD.MM.YYYY')"_s,
        u"01.01.2027"_s);
    row("EXTRACT", u"EXTRACT(MONTH FROM "_s + d + u")"_s, u"3,00"_s);
    // TO_DATE
    row("TO_DATE of RR in this century",
        u"TO_CHAR(TO_DATE('05.03.26', 'DD.MM.RR'), 'DD.MM.YYYY')"_s, u"05.03.2026"_s);
    // RR reads 50 to 99 as the previous century while the current year ends in 00 to 49.
    row("TO_DATE of RR in the last century", u"TO_CHAR(TO_DATE('05.03.87', 'DD.MM.RR'), 'YYYY')"_s,
        u"1987"_s);
    // YY would take the current century and give 2065.
    row("TO_DATE of RR where YY differs", u"TO_CHAR(TO_DATE('01.01.65', 'DD.MM.RR'), 'YYYY')"_s,
        u"1965"_s);
    // The name is matched in lower case although the mask has capitals, and DD accepts a single
    // digit.
    row("TO_DATE of a Slovenian month",
        u"TO_CHAR(TO_DATE('5. marec 2026', 'DD. MONTH YYYY'), 'DD.MM.YYYY')"_s, u"05.03.2026"_s);
    row("TO_DATE of an English month",
        u"TO_CHAR(TO_DATE('05-MAR-2026', 'DD-MON-YYYY'), 'DD.MM.YYYY')"_s, u"05.03.2026"_s);
    row("TO_DATE with PM",
        u"TO_CHAR(TO_DATE('05.03.2026 02-07 PM', 'DD.MM.YYYY HH-MI PM'), 'HH24.MI')"_s, u"14.07"_s);
    // TO_CHAR of dates
    row("TO_CHAR date", u"TO_CHAR("_s + d + u", 'DD.MM.YYYY')"_s, u"05.03.2026"_s);
    row("TO_CHAR time", u"TO_CHAR("_s + d + u", 'HH24:MI')"_s, u"14:07"_s);
    row("TO_CHAR twelve-hour clock", u"TO_CHAR("_s + d + u", 'HH:MI:SS PM')"_s, u"02:07:09 PM"_s);
    // FM removes the leading zero of the day and the padding of the month. The capitals of MONTH
    // in the mask decide those of the name.
    row("TO_CHAR month in capitals", u"TO_CHAR("_s + d + u", 'FMDD. MONTH YYYY')"_s,
        u"5. MAREC 2026"_s);
    row("TO_CHAR month capitalised", u"TO_CHAR("_s + d + u", 'FMMonth')"_s, u"Marec"_s);
    // Without FM the name is filled with blanks to nine characters; the bar makes the four blanks
    // after Marec visible.
    row("TO_CHAR month padded", u"TO_CHAR("_s + d + u", 'Month') || '|'"_s, u"Marec    |"_s);
    row("TO_CHAR abbreviations", u"TO_CHAR("_s + d + u", 'DY, MON')"_s, u"ČET, MAR"_s);
    row("TO_CHAR day name", u"TO_CHAR("_s + d + u", 'FMDay, DD.MM.')"_s, u"Četrtek, 5.3."_s);
    // A second FM switches the first one off, so the day loses its zero while the month keeps it.
    row("TO_CHAR FM toggles", u"TO_CHAR("_s + d + u", 'FMDD.FMMM.YYYY')"_s, u"5.03.2026"_s);
    // 5 March is day 64 of the year, and WW counts sevens from 1 January: 63/7 + 1 is 10. D is 4
    // because the week is counted from Monday.
    row("TO_CHAR weeks and quarter", u"TO_CHAR("_s + d + u", 'Q WW IW D')"_s, u"1 10 10 4"_s);
    row("TO_CHAR quoted text", u"TO_CHAR("_s + d + u", '\"Ljubljana, \"DD.MM.YY')"_s,
        u"Ljubljana, 05.03.26"_s);
    row("TO_CHAR two-digit year of RR", u"TO_CHAR("_s + d + u", 'RR')"_s, u"26"_s);
    // The third argument changes the language of the names for this call only; the rows above
    // expect Slovenian.
    row("TO_CHAR in English",
        u"TO_CHAR("_s + d + u", 'FMDay, DD Month YYYY', 'NLS_DATE_LANGUAGE = ENGLISH')"_s,
        u"Thursday, 5 March 2026"_s);
    // TO_CHAR of numbers
    row("TO_CHAR groups and decimals", u"TO_CHAR(1234.5, '9G999D99')"_s, u" 1.234,50"_s);
    // FM drops both the blank kept for the sign and the trailing zero that D99 would print.
    row("TO_CHAR FM", u"TO_CHAR(1234.5, 'FM9G999D99')"_s, u"1.234,5"_s);
    row("TO_CHAR leading zero", u"TO_CHAR(0.5, '0D00')"_s, u" 0,50"_s);
    // A 9 before the point leaves a blank instead of a zero, after the blank for the sign. The
    // period in a mask is printed as it stands, while D gives the decimal comma.
    row("TO_CHAR without leading zero", u"TO_CHAR(0.5, '9.99')"_s, u"  .50"_s);
    // The third decimal is rounded, .567 to .57, and the minus takes the place of the sign blank.
    row("TO_CHAR comma and period", u"TO_CHAR(-1234.567, '9,999.99')"_s, u"-1,234.57"_s);
    // A number too wide for its mask becomes hash signs over the full width: three digits and the
    // sign.
    row("TO_CHAR overflow", u"TO_CHAR(12345, '999')"_s, u"####"_s);
    // The sign stands directly before the first digit, after the padding.
    row("TO_CHAR sign S", u"TO_CHAR(-5, 'S999')"_s, u"  -5"_s);
    // MI moves the minus behind the number, so no place for a sign is kept in front.
    row("TO_CHAR sign MI", u"TO_CHAR(-5, '999MI')"_s, u"  5-"_s);
    row("TO_CHAR EEEE", u"TO_CHAR(1234, '9.9EEEE')"_s, u" 1.2E+03"_s);
    row("TO_CHAR currency", u"TO_CHAR(1234.5, 'FML9G999D00')"_s, u"€1.234,50"_s);
    row("TO_CHAR without a model", u"TO_CHAR(3.5)"_s, u"3,5"_s);
    // Without a mask a fraction below one has no zero before the comma.
    row("TO_CHAR of a fraction without a model", u"TO_CHAR(0.25)"_s, u",25"_s);
    row("TO_NUMBER with a model", u"TO_NUMBER('1.234,50', '9G999D99')"_s, u"1.234,5"_s);
    row("TO_NUMBER with a decimal comma", u"TO_NUMBER('12,5')"_s, u"12,5"_s);
    // The text becomes a number before the addition: 42 + 1.
    row("TO_NUMBER of an integer", u"TO_NUMBER('42') + 1"_s, u"43,00"_s);
    // Conditions
    row("DECODE", u"DECODE(2, 1, 'ena', 2, 'dve', 'več')"_s, u"dve"_s);
    row("DECODE default", u"DECODE(7, 1, 'ena', 2, 'dve', 'več')"_s, u"več"_s);
    // DECODE treats two NULLs as equal, unlike the = operator.
    row("DECODE matches NULL", u"DECODE(NULL, NULL, 'prazno', 'polno')"_s, u"prazno"_s);
    // No match and no default gives NULL, which NVL turns into a visible text.
    row("DECODE without default", u"NVL(DECODE(5, 1, 'ena'), '-')"_s, u"-"_s);
    row("NVL2 of NULL", u"NVL2(NULL, 'a', 'b')"_s, u"b"_s);
    row("NVL2 of a value", u"NVL2(1, 'a', 'b')"_s, u"a"_s);
    // Equal arguments give NULL, hence the 0 from NVL.
    row("NULLIF", u"NVL(NULLIF(1, 1), 0)"_s, u"0,00"_s);
    row("COALESCE", u"COALESCE(NULL, NULL, 'c')"_s, u"c"_s);
    row("simple CASE", u"CASE 2 WHEN 1 THEN 'a' WHEN 2 THEN 'b' END"_s, u"b"_s);
    // This also depends on exact division: with 7/2 cut to 3 the condition would be false and the
    // result 'manj'.
    row("searched CASE", u"CASE WHEN 7/2 > 3 THEN 'več' ELSE 'manj' END"_s, u"več"_s);
    row("GREATEST", u"GREATEST(1, 5, 3)"_s, u"5,00"_s);
    row("LEAST of texts", u"LEAST('b', 'a', 'c')"_s, u"a"_s);
    // One NULL argument makes the whole result NULL; PostgreSQL's own GREATEST would skip it and
    // return 1.
    row("GREATEST with NULL", u"NVL(GREATEST(1, NULL), -1)"_s, u"-1,00"_s);
    // Strings, by characters
    row("SUBSTR from the end", u"SUBSTR('abcdef', -2)"_s, u"ef"_s);
    row("SUBSTR with a length", u"SUBSTR('abcdef', 2, 3)"_s, u"bcd"_s);
    // Position 0 is treated as 1.
    row("SUBSTR from position 0", u"SUBSTR('abcdef', 0, 2)"_s, u"ab"_s);
    // Positions count characters: by bytes, position 2 would fall inside the first letter in
    // UTF-8.
    row("SUBSTR of Slovenian letters", u"SUBSTR('čšžabc', 2, 2)"_s, u"šž"_s);
    // OR stands at 2, 5 and 14. Searching from 3, the second match is the one at 14, and positions
    // are counted from the start of the text.
    row("INSTR occurrence", u"INSTR('CORPORATE FLOOR', 'OR', 3, 2)"_s, u"14,00"_s);
    // The search starts at the third character from the end, position 13, and runs backwards: it
    // meets 5 first, then 2.
    row("INSTR backwards", u"INSTR('CORPORATE FLOOR', 'OR', -3, 2)"_s, u"2,00"_s);
    row("INSTR not found", u"INSTR('abc', 'x')"_s, u"0,00"_s);
    row("LENGTH of letters", u"LENGTH('čšž')"_s, u"3,00"_s);
    // The number is turned into text first: 12,5 has four characters.
    row("LENGTH of a number", u"LENGTH(12.5)"_s, u"4,00"_s);
    row("SUBSTR of a number", u"SUBSTR(2026, 3)"_s, u"26"_s);
    row("LPAD", u"LPAD('7', 3, '0')"_s, u"007"_s);
    // A text longer than the given length is cut, keeping its left part.
    row("LPAD cuts", u"LPAD('abcdef', 3)"_s, u"abc"_s);
    row("RPAD", u"RPAD('ab', 5, '*')"_s, u"ab***"_s);
    row("LTRIM of a set", u"LTRIM('xxab', 'x')"_s, u"ab"_s);
    row("RTRIM of blanks", u"RTRIM('ab   ') || '|'"_s, u"ab|"_s);
    row("TRIM LEADING", u"TRIM(LEADING '0' FROM '0012')"_s, u"12"_s);
    row("TRIM BOTH", u"TRIM(BOTH 'x' FROM 'xabx')"_s, u"ab"_s);
    row("TRIM of blanks", u"'|' || TRIM('  a  ') || '|'"_s, u"|a|"_s);
    row("UPPER", u"UPPER('čšž')"_s, u"ČŠŽ"_s);
    row("LOWER", u"LOWER('ČŠŽ')"_s, u"čšž"_s);
    // A capital follows any character that is not a letter, such as the hyphen, and the other
    // letters become small.
    row("INITCAP", u"INITCAP('janez novak-KRANJC')"_s, u"Janez Novak-Kranjc"_s);
    row("INITCAP of a Slovenian letter", u"INITCAP('čebela')"_s, u"Čebela"_s);
    row("REPLACE", u"REPLACE('abcabc', 'b', 'x')"_s, u"axcaxc"_s);
    // Without a third argument the matches are removed.
    row("REPLACE removes", u"REPLACE('abc', 'b')"_s, u"ac"_s);
    // a becomes x; b has no partner in the shorter list and is dropped; c is not listed and stays.
    row("TRANSLATE", u"TRANSLATE('abc', 'ab', 'x')"_s, u"xc"_s);
    row("CONCAT", u"CONCAT('a', 'b')"_s, u"ab"_s);
    row("concatenation with a number", u"'Znesek: ' || 3.5"_s, u"Znesek: 3,5"_s);
    row("CHR", u"CHR(65)"_s, u"A"_s);
    row("ASCII", u"ASCII('A')"_s, u"65,00"_s);
    row("REGEXP_SUBSTR", u"REGEXP_SUBSTR('abc123def', '[0-9]+')"_s, u"123"_s);
    // All matches are replaced; PostgreSQL's own function replaces just the first unless told
    // otherwise.
    row("REGEXP_REPLACE every match", u"REGEXP_REPLACE('a1b2', '[0-9]', '#')"_s, u"a#b#"_s);
    row("REGEXP_LIKE", u"CASE WHEN REGEXP_LIKE('abc', '^a') THEN 'da' ELSE 'ne' END"_s, u"da"_s);
    row("scalar subquery", u"(SELECT 6/4 FROM DUAL)"_s, u"1,5"_s);
}

void tst_OracleExpressions::expression() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    const QString sql = u"SELECT "_s + expression + u" V FROM DUAL"_s;
    try {
        // A failing expression is reported together with its full statement, which an exception
        // leaving the test would not show.
        QCOMPARE(printed(sql), QStringList{expected});
    } catch (const EOracleError& error) {
        QFAIL(qPrintable(sql + u": "_s + error.message()));
    }
}

// Each row pairs a statement with the exact message expected. Positions count from 1 in the
// statement as written and point at the offending part: in the first row the X of 'DD.XX' is
// character 29. Where a whole call is wrong, as with DECODE, they point at the function's name.
void tst_OracleExpressions::unsupported_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("date format element")
        << u"SELECT TO_CHAR(SYSDATE, 'DD.XX') V FROM DUAL"_s
        << u"TO_CHAR: format element 'XX' is not supported, position 29"_s;
    QTest::newRow("number format element")
        << u"SELECT TO_CHAR(5, '99X') V FROM DUAL"_s
        << u"TO_CHAR: format element 'X' is not supported, position 22"_s;
    // ROWNUM is given only to rows that pass the condition, so the first candidate is always 1 and
    // > 1 could never hold.
    QTest::newRow("ROWNUM greater than")
        << u"SELECT 1 V FROM DUAL WHERE ROWNUM > 1"_s
        << u"ROWNUM: only ROWNUM <= n, ROWNUM < n and ROWNUM = 1 are supported in WHERE, "
           "position 28"_s;
    QTest::newRow("ROWNUM with GROUP BY")
        << u"SELECT COUNT(*) V FROM DUAL WHERE ROWNUM <= 2 GROUP BY DUMMY"_s
        << u"ROWNUM: not supported with DISTINCT, GROUP BY or an aggregate, position 35"_s;
    QTest::newRow("CONNECT BY of a table")
        << u"SELECT 1 FROM DUAL D CONNECT BY PRIOR DUMMY = DUMMY"_s
        << u"CONNECT BY: only SELECT ... FROM DUAL CONNECT BY LEVEL <= n is supported, position "
           "22"_s;
    // Nothing may be created before the refusal, since sequences() later makes a sequence of this
    // same name.
    QTest::newRow("sequence option")
        << u"CREATE SEQUENCE S_OPOMINI MAXVALUE 100"_s
        << u"CREATE SEQUENCE: 'MAXVALUE' is not supported, position 27"_s;
    // DIVISION_BY_ZERO is a marker and not a message; unsupported() looks for it and then accepts
    // either database's wording.
    QTest::newRow("division by zero")
        << u"SELECT 1 / (2 - 2) V FROM DUAL"_s << u"DIVISION_BY_ZERO"_s;
    QTest::newRow("TO_CHAR of another NLS parameter")
        << u"SELECT TO_CHAR(SYSDATE, 'DD', 'NLS_TERRITORY = SLOVENIA') V FROM DUAL"_s
        << u"TO_CHAR: only 'NLS_DATE_LANGUAGE = SLOVENIAN|ENGLISH|AMERICAN' is supported as the "
           "third argument, position 31"_s;
    QTest::newRow("TO_DATE format element")
        << u"SELECT TO_DATE('05.03.2026', 'DD.MM.YYYYX') V FROM DUAL"_s
        << u"TO_DATE: format element 'X' is not supported, position 41"_s;
    QTest::newRow("TO_NUMBER format element")
        << u"SELECT TO_NUMBER('12', '99C') V FROM DUAL"_s
        << u"TO_NUMBER: format element 'C' is not supported, position 27"_s;
    QTest::newRow("DECODE with two arguments")
        << u"SELECT DECODE(1, 2) V FROM DUAL"_s
        << u"DECODE: needs at least three arguments, position 8"_s;
    QTest::newRow("EXTRACT of a week")
        << u"SELECT EXTRACT(WEEK FROM SYSDATE) V FROM DUAL"_s
        << u"EXTRACT: only EXTRACT(YEAR|MONTH|DAY|HOUR|MINUTE|SECOND FROM value) is supported, "
           "position 8"_s;
}

void tst_OracleExpressions::unsupported() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    try {
        const QStringList values = printed(sql);
        // Getting here means the statement was accepted; the values it returned are put into the
        // failure.
        QFAIL(qPrintable(u"no error, values: "_s + values.join(u'|')));
    } catch (const EOracleError& error) {
        // Each database words its own division by zero.
        if (message == u"DIVISION_BY_ZERO"_s)
            QVERIFY2(error.message().contains(u"ORA-01476"_s) ||
                         error.message().contains(u"division by zero"_s),
                     qPrintable(error.message()));
        else
            QCOMPARE(error.message(), message);
        // The error has to carry the statement exactly as the caller passed it in, since the
        // positions in the messages refer to that text.
        QCOMPARE(error.statement(), sql);
    }
}

// A VARCHAR2 given '' stores NULL, as in Oracle, also through a bind variable.
void tst_OracleExpressions::emptyStringIsNull() {
    run(*session_, u"CREATE TABLE E (ID INTEGER, TEKST VARCHAR2(20))"_s);
    run(*session_, u"INSERT INTO E (ID, TEKST) VALUES (1, '')"_s);
    // A null QString is bound here, the counterpart of the '' literal in the row above.
    run(*session_, u"INSERT INTO E (ID, TEKST) VALUES (2, :T)"_s, {{u"T"_s, QString()}});
    run(*session_, u"INSERT INTO E (ID, TEKST) VALUES (3, 'x')"_s);
    run(*session_, u"UPDATE E SET TEKST = '' WHERE ID = 3"_s);
    // All three rows count: a literal '', a bound value, and a text later updated to ''.
    QCOMPARE(printed(u"SELECT COUNT(*) FROM E WHERE TEKST IS NULL"_s), QStringList{u"3,00"_s});
    // Comparing with '' is comparing with NULL, which holds for no row, not even those whose TEKST
    // is NULL.
    QCOMPARE(printed(u"SELECT COUNT(*) FROM E WHERE TEKST = ''"_s), QStringList{u"0,00"_s});
    QCOMPARE(printed(u"SELECT NVL(TEKST, 'prazno') FROM E WHERE ID = 1"_s),
             QStringList{u"prazno"_s});
    // NULL adds nothing to a concatenation; PostgreSQL's own || would make the whole result NULL.
    QCOMPARE(printed(u"SELECT 'a' || TEKST || 'b' FROM E WHERE ID = 2"_s), QStringList{u"ab"_s});
    // The length of '' is NULL and not 0, so NVL supplies -1.
    QCOMPARE(printed(u"SELECT NVL(LENGTH(''), -1) FROM DUAL"_s), QStringList{u"-1,00"_s});
    // A start behind the end of the text gives NULL as well.
    QCOMPARE(printed(u"SELECT NVL(SUBSTR('abc', 5), 'null') FROM DUAL"_s), QStringList{u"null"_s});
    session_->Commit();
}

void tst_OracleExpressions::rownumLimitsRows_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    // Oracle numbers the rows before it sorts them: which rows come is not said, only how many.
    QTest::newRow("ROWNUM <= n")
        << u"SELECT COUNT(*) FROM (SELECT ID FROM N WHERE ROWNUM <= 3 ORDER BY ID)"_s
        << QStringList{u"3,00"_s};
    // IDs 3, 4 and 5 pass the first condition, and only the rows that pass are numbered, so two
    // remain.
    QTest::newRow("ROWNUM < n with a condition")
        << u"SELECT COUNT(*) FROM (SELECT ID FROM N WHERE ID > 2 AND ROWNUM < 3)"_s
        << QStringList{u"2,00"_s};
    QTest::newRow("ROWNUM = 1") << u"SELECT COUNT(*) FROM (SELECT ID FROM N WHERE ROWNUM = 1)"_s
                                << QStringList{u"1,00"_s};
    // The first candidate has number 1 and is rejected, so the next one is numbered 1 again and no
    // row ever reaches 2.
    QTest::newRow("ROWNUM = 2 is no row")
        << u"SELECT ID FROM N WHERE ROWNUM = 2"_s << QStringList{};
    // The limit keeps all five rows, so the order is certain whatever order they were numbered in.
    QTest::newRow("sorted after numbering")
        << u"SELECT ID FROM N WHERE ROWNUM <= 5 ORDER BY ID DESC"_s
        << QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    // The subquery sorts first and the numbers follow that order, which makes the choice of rows
    // certain.
    QTest::newRow("top rows of a sorted subquery")
        << u"SELECT ID FROM (SELECT ID FROM N ORDER BY ID DESC) WHERE ROWNUM <= 2"_s
        << QStringList{u"5"_s, u"4"_s};
    QTest::newRow("REGEXP_REPLACE on every row")
        << u"SELECT REGEXP_REPLACE('a' || ID || 'b', '[0-9]', '#') FROM N WHERE ID < 3 ORDER BY ID"_s
        << QStringList{u"a#b"_s, u"a#b"_s};
    QTest::newRow("ROWNUM as a column")
        << u"SELECT ROWNUM FROM N WHERE ID <= 2"_s << QStringList{u"1,00"_s, u"2,00"_s};
    // LEVEL runs 1, 2, 3, and the - 1 makes the first row 1 February itself.
    QTest::newRow("CONNECT BY LEVEL makes rows")
        << u"SELECT TO_CHAR(TO_DATE('01.02.2024', 'DD.MM.YYYY') + LEVEL - 1, 'DD.MM.') FROM DUAL "
           "CONNECT BY LEVEL <= 3"_s
        << QStringList{u"01.02."_s, u"02.02."_s, u"03.02."_s};
    // The limit may be an expression: the last day of February 2024 gives 29 rows.
    QTest::newRow("CONNECT BY LEVEL to the end of a month")
        << u"SELECT COUNT(*) FROM (SELECT LEVEL D FROM DUAL CONNECT BY LEVEL <= "
           "TO_NUMBER(TO_CHAR(LAST_DAY(TO_DATE('10.02.2024', 'DD.MM.YYYY')), 'DD')))"_s
        << QStringList{u"29,00"_s};
    // LEVEL runs from 1 to 5, then WHERE keeps 2 and 4; ORDER BY 1 means the first column.
    QTest::newRow("CONNECT BY LEVEL with a condition and an order")
        << u"SELECT LEVEL FROM DUAL WHERE MOD(LEVEL, 2) = 0 CONNECT BY LEVEL < 6 ORDER BY 1 DESC"_s
        << QStringList{u"4,00"_s, u"2,00"_s};
    // IDs 1 to 5 without 2 to 5 leave 1. TO_CHAR makes the column text, so it prints without ,00.
    QTest::newRow("MINUS")
        << u"SELECT TO_CHAR(ID) FROM N MINUS SELECT TO_CHAR(ID) FROM N WHERE ID > 1"_s
        << QStringList{u"1"_s};
    QTest::newRow("INTERSECT")
        << u"SELECT TO_CHAR(ID) FROM N WHERE ID < 3 INTERSECT SELECT TO_CHAR(ID) FROM N "
           "WHERE ID > 1"_s
        << QStringList{u"2"_s};
}

void tst_OracleExpressions::rownumLimitsRows() {
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    try {
        QCOMPARE(printed(sql), expected);
    } catch (const EOracleError& error) {
        QFAIL(qPrintable(sql + u": "_s + error.message()));
    }
}

// Every condition that marks the optional table with (+) joins it; the others filter.
void tst_OracleExpressions::outerJoinOfSeveralConditions() {
    run(*session_, u"CREATE TABLE K (ID INTEGER, IME VARCHAR2(20))"_s);
    run(*session_, u"CREATE TABLE O (ID_KUPCA INTEGER, VRSTA VARCHAR2(1), TEKST VARCHAR2(20))"_s);
    run(*session_, u"INSERT INTO K VALUES (1, 'Ana')"_s);
    run(*session_, u"INSERT INTO K VALUES (2, 'Bor')"_s);
    run(*session_, u"INSERT INTO O VALUES (1, 'A', 'prvi')"_s);
    run(*session_, u"INSERT INTO O VALUES (1, 'B', 'drugi')"_s);
    run(*session_, u"INSERT INTO O VALUES (2, 'B', 'tretji')"_s);
    // Ana's order of kind B is left out of the join. Bor has no order of kind A but stays, with a
    // NULL text shown as a dash; if the condition on VRSTA were an ordinary filter, he would
    // disappear. K.ID > 0 carries no (+) and filters the joined rows.
    QCOMPARE(printed(u"SELECT K.IME || ':' || NVL(O.TEKST, '-') FROM K, O WHERE K.ID = "
                     "O.ID_KUPCA (+) AND O.VRSTA (+) = 'A' AND K.ID > 0 ORDER BY K.ID"_s),
             (QStringList{u"Ana:prvi"_s, u"Bor:-"_s}));
    session_->Commit();
}

// NEXTVAL draws the sequence's next number, CURRVAL repeats the session's last one.
void tst_OracleExpressions::sequences() {
    run(*session_, u"CREATE SEQUENCE S_OPOMINI START WITH 10 INCREMENT BY 5 NOCACHE"_s);
    run(*session_, u"CREATE TABLE Q (ID INTEGER, TEKST VARCHAR2(20))"_s);
    run(*session_, u"INSERT INTO Q (ID, TEKST) VALUES (S_OPOMINI.NEXTVAL, 'a')"_s);
    run(*session_, u"INSERT INTO Q (ID, TEKST) VALUES (S_OPOMINI.NEXTVAL, 'b')"_s);
    // The first number is the start value, 10, and the second is 10 + 5. The declared INTEGER
    // column prints them without decimals.
    QCOMPARE(printed(u"SELECT ID FROM Q ORDER BY ID"_s), (QStringList{u"10"_s, u"15"_s}));
    QCOMPARE(printed(u"SELECT S_OPOMINI.CURRVAL FROM DUAL"_s), QStringList{u"15,00"_s});
    // CURRVAL above drew nothing, so the next number is 20, and adding 1 gives 21.
    QCOMPARE(printed(u"SELECT S_OPOMINI.NEXTVAL + 1 FROM DUAL"_s), QStringList{u"21,00"_s});
    run(*session_, u"DROP SEQUENCE S_OPOMINI"_s);
    // After the drop the name must be unknown again, with no value remembered by the session.
    QVERIFY_THROWS_EXCEPTION(EOracleError, printed(u"SELECT S_OPOMINI.NEXTVAL FROM DUAL"_s));
    session_->Commit();
}

// LENGTH counts the characters of a text and the bytes of a BLOB (the archive lists file sizes).
void tst_OracleExpressions::lengthOfABlobIsBytes() {
    run(*session_, u"CREATE TABLE F (DATOTEKA BLOB, IME VARCHAR2(20))"_s);
    // The size is passed explicitly because the data holds a zero byte. Its first two bytes are
    // one letter in UTF-8, so counting characters would not give 5.
    run(*session_, u"INSERT INTO F VALUES (:B, 'čšž')"_s,
        {{u"B"_s, QByteArray("\xC4\x8D\x00\x01\xFF", 5)}});
    QCOMPARE(printed(u"SELECT LENGTH(DATOTEKA) FROM F"_s), QStringList{u"5,00"_s});
    // These three letters take six bytes in UTF-8, yet the length of a text is 3.
    QCOMPARE(printed(u"SELECT LENGTH(IME) FROM F"_s), QStringList{u"3,00"_s});
    session_->Commit();
}

// Needs no display, as the tests use no widgets. The moc file below belongs to the Q_OBJECT class
// defined above.
QTEST_GUILESS_MAIN(tst_OracleExpressions)
#include "tst_oracleexpressions.moc"
