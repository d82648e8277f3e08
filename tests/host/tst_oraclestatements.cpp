/*
 * Runs SQL statements against a test database and compares what they return, or what they leave
 * behind, with expected text. Each data row carries setup statements, the statement under test, an
 * optional probe query and the expected rows. statements() executes them in that order on one
 * session, and rows() flattens a result into text so that a plain string comparison is enough.
 * Every data row gets its own database object, so its setup has to create the tables it uses.
 */
#include "HostSchema.h"
#include "OracleError.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "TranslationTables.h"

#include <QTest>

// The system's own statements, word for word, through a session: the same results on every
// database.
class tst_OracleStatements : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name and calls statements() once for each row added here.
    void statements_data();
    void statements();
};

namespace {

// These strings are built before main runs, so the functions that make them must not depend on
// globals that another source file sets up at run time.
const QString kupci = CreateHostTableStatement("KUPCI");
const QString opomini = CreateHostTableStatement("OPOMINI");
// Selects ROWID as well, which rows() drops, and looks for ID 1, the number that the setup of "the
// archive row" inserts.
const QString archiveRow = QStringLiteral(
    "SELECT S.ID , S.STEVILKA_VZORCA STEVILKA_VZORCA , S.DOKUMENT DOKUMENT , S.DATOTEKA DATOTEKA , "
    "S.USER_KREIRANJA USER_KREIRANJA , S.DATUM_KREIRANJA DATUM_KREIRANJA , S.USER_SPREMEMBE "
    "USER_SPREMEMBE , S.DATUM_SPREMEMBE DATUM_SPREMEMBE , S.ROWID FROM DOKUMENTI_ARHIV S WHERE "
    "S.ID=1");
// The six translation tables with their keys and indexes, and a few rows.
QStringList translations() {
    // Order matters: tables first, then indexes, then the rows that fill them.
    QStringList statements;
    for (const TranslationTable& table : TranslationTables())
        statements << table.createStatement;
    for (const TranslationIndex& index : TranslationIndexes())
        if (!index.inPlaceOfKey)
            statements << CreateIndexStatement(index);
    // The inserts name no columns, so their values must follow the column order of the create
    // statements. Several expected counts rest on these rows: 4 units, 4 source texts, 3
    // translations and 1 counter. Adding or removing one here means adjusting the N= values below.
    // Unit 7 is stored as 'Form3 ' with a trailing space and 'Sorvi' in mixed case for the lookup
    // that trims and ignores case.
    return statements +
           QStringList{
               QStringLiteral("INSERT INTO PREVOD_FORME VALUES (7, 'Form3 ', 'Sorvi', NULL)"),
               QStringLiteral(
                   "INSERT INTO PREVOD_FORME VALUES (8, 'ResourceString', 'VELMOR', NULL)"),
               QStringLiteral(
                   "INSERT INTO PREVOD_FORME VALUES (9, 'ResourceString', 'VELMORDLL', NULL)"),
               QStringLiteral("INSERT INTO PREVOD_FORME VALUES (10, 'Form2', 'SORVI', "
                              "TO_DATE('03/05/2024 14:07:09','mm/dd/yyyy hh24:mi:ss'))"),
               QStringLiteral("INSERT INTO PREVOD_ORG VALUES (1, 2, 'lbl', 'Label')"),
               QStringLiteral("INSERT INTO PREVOD_ORG VALUES (8, 3, 'X', 'Iks')"),
               QStringLiteral("INSERT INTO PREVOD_ORG VALUES (9, 12, 'Y', 'Ipsilon')"),
               QStringLiteral("INSERT INTO PREVOD_ORG VALUES (10, 11, 'Title', 'Okno')"),
               QStringLiteral(
                   "INSERT INTO PREVOD_DATA VALUES (1, 2, 5, 'lbl', 'Oznaka', 'Y', 'SLO')"),
               QStringLiteral(
                   "INSERT INTO PREVOD_DATA VALUES (1, 2, 6, 'lbl', 'Label', 'N', 'ENG')"),
               QStringLiteral(
                   "INSERT INTO PREVOD_DATA VALUES (10, 11, 8, 'Title', 'Okno', 'Y', 'SLO')"),
               QStringLiteral("INSERT INTO PREVOD_JEZIKI VALUES ('SLO', 'Slovenščina')"),
               QStringLiteral("INSERT INTO S_NASTAVITVE VALUES ('VELMOR', 'BARVE', 'OZADJECOLOR', "
                              "'12632256')"),
               QStringLiteral(
                   "INSERT INTO S_KLJUCI VALUES ('Prevod_data', 57, NULL, NULL, '1', 0)"),
           };
}

// The rows of a query, a line each: NAME=value pairs, ROWID left out (it differs by database).
QString rows(TOracleQuery& query) {
    QStringList lines;
    // Reads on from the query's current row, so a query that was already advanced would lose its
    // first lines. A result without rows gives an empty string.
    for (; !query.Eof(); query.Next()) {
        QStringList values;
        // A null shows as the name with nothing after the equals sign, for example PARAMETRI=, and
        // so looks the same as an empty text.
        for (int i = 0; i < query.FieldCount(); ++i)
            if (query.FieldName(i) != QLatin1String("ROWID"))
                values << query.FieldName(i) + QLatin1Char('=') + query.FieldAsString(i);
        lines << values.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void tst_OracleStatements::statements_data() {
    // The values streamed into each row below must come in this order, and QFETCH finds them by
    // these names.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Columns left out of the insert stay null and appear empty in the expected text.
    const QStringList sorvi{CreateSorviStatement(),
                            "INSERT INTO SORVI (ID, OPIS, VZOREC) VALUES (7, 'Opomin', 'o.docx')"};
    // Letter 2 points to template 9, which has no row in SORVI; the outer join needs such a
    // letter. The alterations have to precede the inserts.
    const QStringList letters{
        kupci,
        opomini,
        CreateSorviStatement(),
        OpominiAlterations()[0],
        OpominiAlterations()[1],
        "INSERT INTO SORVI (ID, OPIS) VALUES (1, 'Opomin')",
        "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST, ID_VZORCA, PRIIMEK) VALUES "
        "(1, 5, 'Prvi', 1, 'Novak')",
        "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST, ID_VZORCA) VALUES (2, 5, "
        "'Brez vzorca', 9)"};
    QTest::newRow("SORVI with its ROWID")
        << sorvi << "SELECT SORVI.*,SORVI.ROWID FROM SORVI " << QString()
        << "ID=7|OPIS=Opomin|PARAMETRI=|VPRASANJE=|VZOREC=o.docx|DOKUMENT=";
    QTest::newRow("the template lookup")
        << sorvi << "SELECT ID, OPIS FROM SORVI \nORDER BY OPIS" << QString() << "ID=7|OPIS=Opomin";
    QTest::newRow("the template row")
        << sorvi << "SELECT * FROM SORVI WHERE ID=7" << QString()
        << "ID=7|OPIS=Opomin|PARAMETRI=|VPRASANJE=|VZOREC=o.docx|DOKUMENT=";
    // OPOMINI has no rows here, so N=0 shows that the alteration is accepted and that TEKST can
    // still be queried.
    QTest::newRow("widening TEKST") << QStringList{opomini} << OpominiAlterations()[2]
                                    << "SELECT COUNT(*) N FROM OPOMINI WHERE LENGTH(TEKST) > 255"
                                    << "N=0";
    // The (+) keeps letters without a matching template: letter 2 comes back with an empty VZOREC,
    // where an inner join would drop it. Descending order puts it before letter 1.
    QTest::newRow("the letters list with its outer join")
        << letters
        << "SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.TEKST, OPOMINI.ROWID, SORVI.OPIS VZOREC  FROM "
           "OPOMINI, SORVI WHERE OPOMINI.ID_KUPCA=5 AND OPOMINI.ID_VZORCA=SORVI.ID (+) ORDER BY "
           "OPOMINI.ID DESC "
        << QString()
        << "ID_OPOMINA=2|TEKST=Brez vzorca|VZOREC=\nID_OPOMINA=1|TEKST=Prvi|VZOREC=Opomin";
    // Sorts by the alias VZOREC, and OPOMINI.* brings ID in a second time. With a probe given, the
    // sorted list itself is not compared: the statement has to run, and the probe counts the 2
    // letters.
    QTest::newRow("the letters list sorted by a column")
        << letters
        << "SELECT OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID, SORVI.OPIS VZOREC  FROM "
           "OPOMINI, "
           "SORVI WHERE OPOMINI.ID_KUPCA=5 AND OPOMINI.ID_VZORCA=SORVI.ID (+) ORDER BY VZOREC  ASC "
           ", "
           "OPOMINI.ID  ASC "
        << "SELECT COUNT(*) N FROM OPOMINI"
        << "N=2";
    QTest::newRow("the highest letter number")
        << letters << "SELECT MAX(ID) ID FROM OPOMINI " << QString() << "ID=2";
    // MAX over an empty table still returns one row holding null, hence "M=" and not an empty
    // string. Code that derives the next number from it must allow for that.
    QTest::newRow("the archive, empty")
        << QStringList{CreateArchiveStatement()} << "SELECT MAX(ID) M FROM DOKUMENTI_ARHIV "
        << QString() << "M=";
    // The literal is month first, so 03/05/2024 is 5 March and prints as 5.3.2024. At midnight no
    // time is printed; "D1 the change time" covers a value with one.
    QTest::newRow("the archive row")
        << QStringList{CreateArchiveStatement(),
                       "INSERT INTO DOKUMENTI_ARHIV (ID, STEVILKA_VZORCA, DOKUMENT, "
                       "USER_KREIRANJA, "
                       "DATUM_KREIRANJA) VALUES (1, 7, 'o.docx', 'ANA', TO_DATE('03/05/2024', "
                       "'mm/dd/yyyy'))"}
        << archiveRow << QString()
        << "ID=1|STEVILKA_VZORCA=7|DOKUMENT=o.docx|DATOTEKA=|USER_KREIRANJA=ANA|"
           "DATUM_KREIRANJA=5.3.2024|USER_SPREMEMBE=|DATUM_SPREMEMBE=";
    // The name begins with a non-ASCII letter, which must survive both the insert and the read.
    QTest::newRow("a customer") << QStringList{kupci,
                                               "INSERT INTO KUPCI (ID, IME) VALUES (5, 'Žiga')"}
                                << "SELECT * FROM KUPCI  WHERE ID=5" << QString()
                                << "ID=5|IME=Žiga|PRIIMEK=|NASLOV=|MESTO=|POSTA=|NDRZAVA=";
    // SYSDATE differs on every run, so the probe asks just whether DT_CHANGE is filled; the setup
    // leaves it null for unit 7.
    QTest::newRow("stamping a unit")
        << translations() << "update prevod_forme set dt_change=SYSDATE where id_prevoda=7"
        << "SELECT COUNT(*) N FROM PREVOD_FORME WHERE ID_PREVODA=7 AND DT_CHANGE IS NOT NULL"
        << "N=1";
    // Upper and RTrim turn the stored 'Form3 ' into 'FORM3' and 'Sorvi' into 'SORVI'. Unit 10 has
    // the same program but another form, so 7 is the single hit.
    QTest::newRow("a unit to delete")
        << translations()
        << "Select id_prevoda from prevod_forme where RTrim(Upper(Programname))='SORVI' and "
           "RTrim(Upper(formname))='FORM3'"
        << QString() << "ID_PREVODA=7";
    QTest::newRow("a counter")
        << translations()
        << "Select \n* \nFrom s_kljuci\nWhere \nRTrim(Upper(idkljuc))='PREVOD_DATA'" << QString()
        << "IDKLJUC=Prevod_data|STEVEC=57|PREDPONA=|PRIPONA=|TIP=1|VIDEN=0";
    QTest::newRow("advancing a counter")
        << translations()
        << "Update s_kljuci \nSet \n    stevec=58 \nWhere \nRTrim(Upper(idkljuc))='PREVOD_DATA'"
        << "SELECT STEVEC FROM S_KLJUCI"
        << "STEVEC=58";
    QTest::newRow("a new counter") << translations()
                                   << "Insert into s_kljuci \n   (idKljuc, stevec, Tip, "
                                      "Viden)\nvalues \n('Prevod_org', 2, '1', 0) "
                                   << "SELECT COUNT(*) N FROM S_KLJUCI"
                                   << "N=2";
    // Trunc cuts 14:05:09 back to midnight, which makes the stored time equal to the literal for
    // that day. Without it the comparison would find nothing.
    QTest::newRow("a day by its date literal")
        << translations() + QStringList{"update prevod_forme set dt_change=TO_DATE('12/31/1999 "
                                        "14:05:09','mm/dd/yyyy hh24:mi:ss') where id_prevoda=7"}
        << "Select id_prevoda from prevod_forme where Trunc(dt_change)=TO_DATE('12/31/1999 "
           "00:00:00','mm/dd/yyyy hh24:mi:ss')"
        << QString() << "ID_PREVODA=7";
    // The doubled apostrophe in the literal is stored as a single one.
    QTest::newRow("a source text with an apostrophe")
        << translations()
        << "insert into prevod_org (id_prevoda, id_prevod_org, name, orgtext) values (1, 4, "
           "'lbl2', 'Don''t')"
        << "SELECT ORGTEXT FROM PREVOD_ORG WHERE ID_PREVOD_ORG=4"
        << "ORGTEXT=Don't";
    // KODA_JEZIKA can stand without an alias because PREVOD_ORG has no such column. It selects the
    // SLO row; the ENG row of the same entry has the same keys otherwise.
    QTest::newRow("a translation")
        << translations()
        << "select b.OrgText, a.TranslText, b.id_prevod_org from Prevod_data a, Prevod_org b  "
           "where "
           "a.id_prevod_org=b.id_prevod_org and a.id_prevoda=1 and a.Name='lbl' and "
           "koda_jezika='SLO'"
        << QString() << "ORGTEXT=Label|TRANSLTEXT=Oznaka|ID_PREVOD_ORG=2";
    // The subquery finds units owning a source text named X, which is unit 8. The program name
    // keeps out unit 9, whose form name is also ResourceString.
    QTest::newRow("a constant of the family")
        << translations()
        << "Select ID_PREVODA from PREVOD_FORME where PROGRAMNAME='VELMOR' AND "
           "FORMNAME='ResourceString' "
           "AND ID_PREVODA IN (select p.id_prevoda from prevod_forme P, prevod_ORG d where "
           "p.id_prevoda "
           "= d.id_prevoda and p.programname='VELMOR' AND p.formname='ResourceString' and "
           "d.name='X')"
        << QString() << "ID_PREVODA=8";
    // Compares without Upper or RTrim, so the stored names must match exactly in case and spacing.
    QTest::newRow("L1 a unit")
        << translations()
        << "Select id_prevoda from Prevod_forme where Formname='Form2' and ProgramName='SORVI'"
        << QString() << "ID_PREVODA=10";
    QTest::newRow("L2 a unit under VELMORDLL")
        << translations()
        << "Select id_prevoda from Prevod_forme where Formname='ResourceString' and "
           "ProgramName='VELMORDLL'"
        << QString() << "ID_PREVODA=9";
    QTest::newRow("L3 a source text")
        << translations()
        << "Select id_prevod_org from Prevod_org where id_prevoda=1 and name='lbl'" << QString()
        << "ID_PREVOD_ORG=2";
    QTest::newRow("L4 a finished translation")
        << translations()
        << "Select TranslText from Prevod_data where id_prevoda=1 and name='lbl' and "
           "koda_jezika='SLO' and translated='Y'"
        << QString() << "TRANSLTEXT=Oznaka";
    // Does not filter on TRANSLATED, so an unfinished entry answers N while a missing one would
    // give no row. The L4 query cannot tell these two apart.
    QTest::newRow("L5 any row of the entry")
        << translations()
        << "Select translated from prevod_data where id_prevoda=1 and Name='lbl' and "
           "koda_jezika='ENG'"
        << QString() << "TRANSLATED=N";
    QTest::newRow("L6 the language")
        << translations() << "Select opis from prevod_jeziki where koda_jezika='SLO'" << QString()
        << "OPIS=Slovenščina";
    QTest::newRow("L7 a colour") << translations()
                                 << "Select VREDNOST from S_NASTAVITVE where FILTER='VELMOR' AND "
                                    "SEKCIJA='BARVE' AND NAZIV='OZADJECOLOR'"
                                 << QString() << "VREDNOST=12632256";
    QTest::newRow("L9 a constant under VELMORDLL")
        << translations()
        << "Select ID_PREVODA from PREVOD_FORME where PROGRAMNAME='VELMORDLL' AND "
           "FORMNAME='ResourceString' AND ID_PREVODA IN (select p.id_prevoda from prevod_forme P, "
           "prevod_ORG d where p.id_prevoda = d.id_prevoda and p.programname='VELMORDLL' AND "
           "p.formname='ResourceString' and d.name='Y')"
        << QString() << "ID_PREVODA=9";
    QTest::newRow("D1 the change time")
        << translations() << "Select dt_change from prevod_forme where id_prevoda=10" << QString()
        << "DT_CHANGE=5.3.2024 14:07:09";
    QTest::newRow("I1 a new unit")
        << translations()
        << "insert into prevod_forme (id_prevoda, Formname, ProgramName) values (11, 'Form''s', "
           "'SORVI')"
        << "SELECT FORMNAME, PROGRAMNAME FROM PREVOD_FORME WHERE ID_PREVODA=11"
        << "FORMNAME=Form's|PROGRAMNAME=SORVI";
    // Number 7 is free, as the setup uses 5, 6 and 8 for its translations.
    QTest::newRow("I3 a new placeholder")
        << translations()
        << "insert into prevod_data (id_prevoda, id_prevod_org, id_prevod_data, name, TranslText, "
           "Translated, koda_jezika) values (1, 2, 7, 'lbl', 'Don''t', 'N', 'CRO')"
        << "SELECT TRANSLTEXT, TRANSLATED FROM PREVOD_DATA WHERE ID_PREVOD_DATA=7"
        << "TRANSLTEXT=Don't|TRANSLATED=N";
    // Two of the 3 translations belong to unit 1, so the one of unit 10 remains.
    QTest::newRow("X1 a unit's translations")
        << translations() << "Delete from prevod_data\nWhere (id_prevoda=1)"
        << "SELECT COUNT(*) N FROM PREVOD_DATA"
        << "N=1";
    QTest::newRow("X1 a unit's source texts")
        << translations() << "Delete from prevod_org\nWhere (id_prevoda=1)"
        << "SELECT COUNT(*) N FROM PREVOD_ORG"
        << "N=3";
    QTest::newRow("X1 the unit") << translations()
                                 << "Delete from prevod_forme\nWhere (id_prevoda=7)"
                                 << "SELECT COUNT(*) N FROM PREVOD_FORME"
                                 << "N=3";
    QTest::newRow("X2 every row") << translations() << "Delete from prevod_data"
                                  << "SELECT COUNT(*) N FROM PREVOD_DATA"
                                  << "N=0";
    // The equals sign before the subquery requires it to yield at most one unit; here it is unit
    // 10, whose single translation is the title.
    QTest::newRow("X3 a unit's title translations")
        << translations()
        << "delete from PREVOD_DATA\nWHERE ID_PREVODA=(SELECT ID_PREVODA FROM PREVOD_FORME WHERE "
           "PROGRAMNAME='SORVI' AND FORMNAME='Form2') AND NAME='Title'"
        << "SELECT COUNT(*) N FROM PREVOD_DATA WHERE ID_PREVODA=10"
        << "N=0";
    QTest::newRow("S1 a unit's source texts")
        << translations() << "Select *\nFrom PREVOD_ORG\nWhere (ID_PREVODA=8)" << QString()
        << "ID_PREVODA=8|ID_PREVOD_ORG=3|NAME=X|ORGTEXT=Iks";
    // Needs no setup, since DUAL has to be there without being created.
    QTest::newRow("DUAL") << QStringList{} << "SELECT 1 X FROM DUAL" << QString() << "X=1";
    // The highest ID is 7, so the result is 8. On an empty table NVL would replace the null with 0
    // and the first number would be 1.
    QTest::newRow("the next template number")
        << sorvi << "Select NVL(MAX(ID),0)+1 N from SORVI" << QString() << "N=8";
}

void tst_OracleStatements::statements() {
    QFETCH(QStringList, setup);
    QFETCH(QString, statement);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    TestDatabase database;
    auto session = database.connect();
    for (const QString& step : setup)
        run(*session, step);
    auto result = run(*session, statement);
    // The probe uses the same session as the statement, so it sees the changes without a commit.
    // With an empty probe the statement's own rows are compared.
    QCOMPARE(probe.isEmpty() ? rows(*result) : rows(*run(*session, probe)), expected);
}

// Creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_OracleStatements)
#include "tst_oraclestatements.moc"
