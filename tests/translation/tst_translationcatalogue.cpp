/*
 * Composes the translation store's statements from a set of values and compares them with the
 * expected SQL, character for character. One table pairs a StoreStatement and its StatementValues
 * with the text ComposeStatement must give; a second feeds it ids that are not plain decimal
 * integers and expects an EIdError. Both tables rest on the values of form3(), so a change there
 * shifts the expected texts as well. The statements are composed but not run, so no database is
 * needed.
 */
#include "TranslationStatements.h"

#include <QTest>

using namespace Qt::StringLiterals;

// addColumn() and QFETCH pass table cells through Qt's metatype system, so a type used as a column
// has to be known there.
Q_DECLARE_METATYPE(StoreStatement)
Q_DECLARE_METATYPE(StatementValues)

// The statements of the translation store, word for word.
class tst_TranslationCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: statementText_data() runs first, then
    // statementText() once for each row. Renaming one without the other leaves the test without
    // its data.
    void statementText_data();
    void statementText();
    void idsThatAreNoIntegers_data();
    void idsThatAreNoIntegers();
};

namespace {

// The ids 7, 12 and 58 differ so that a mix-up shows in the text. I3 uses all three: 7 for the
// unit, 12 for the source text and 58 for the new row.
StatementValues form3() {
    StatementValues values;
    values.formName = u"Form3"_s;
    values.programName = u"SORVI"_s;
    values.entryName = u"lblIme"_s;
    values.constantName = u"sNapaka"_s;
    values.settingName = u"OZADJECOLOR"_s;
    values.language = u"SLO"_s;
    values.sourceText = u"Ime in priimek"_s;
    values.unitId = u"7"_s;
    values.sourceTextId = u"12"_s;
    values.newId = u"58"_s;
    return values;
}

// Changes texts only; the ids and settingName stay as form3() sets them. The source text also
// carries double quotes and letters outside ASCII, which must reach the statement unaltered while
// the apostrophe is doubled.
StatementValues withApostrophes() {
    StatementValues values = form3();
    values.formName = u"Form'3"_s;
    values.programName = u"SOR'VI"_s;
    values.entryName = u"lbl'Ime"_s;
    values.constantName = u"s'Napaka"_s;
    values.language = u"S'O"_s;
    values.sourceText = u"Don't \"stop\" čšž"_s;
    return values;
}

} // namespace

void tst_TranslationCatalogue::statementText_data() {
    QTest::addColumn<StoreStatement>("statement");
    QTest::addColumn<StatementValues>("values");
    QTest::addColumn<QString>("text");
    const StatementValues v = form3();
    const StatementValues q = withApostrophes();
    // A copy, so that v keeps its unit id for the rows that follow.
    StatementValues noUnit = v;
    noUnit.unitId.clear();
    QTest::newRow("L1") << StoreStatement::L1 << v
                        << u"Select id_prevoda from Prevod_forme where Formname='Form3' and "
                           "ProgramName='SORVI'"_s;
    // An apostrophe inside a value is doubled, as SQL asks within a quoted literal: Form'3 becomes
    // 'Form''3'. Left single, it would end the literal early.
    QTest::newRow("L1, apostrophes") << StoreStatement::L1 << q
                                     << u"Select id_prevoda from Prevod_forme where "
                                        "Formname='Form''3' and ProgramName='SOR''VI'"_s;
    // Unlike L1, the program is fixed in the statement: VELMORDLL appears although the values name
    // SORVI.
    QTest::newRow("L2") << StoreStatement::L2 << v
                        << u"Select id_prevoda from Prevod_forme where Formname='Form3' and "
                           "ProgramName='VELMORDLL'"_s;
    QTest::newRow("L3") << StoreStatement::L3 << v
                        << u"Select id_prevod_org from Prevod_org where id_prevoda=7 and "
                           "name='lblIme'"_s;
    // An empty id is let through and leaves a gap after the equals sign; it does not raise the
    // EIdError that malformed ids do.
    QTest::newRow("L3, empty unit id")
        << StoreStatement::L3 << noUnit
        << u"Select id_prevod_org from Prevod_org where id_prevoda= and name='lblIme'"_s;
    // L4 fetches the text of finished rows alone, by translated='Y'. L5 looks for the same row
    // without that condition, because there the flag is the answer sought.
    QTest::newRow("L4") << StoreStatement::L4 << v
                        << u"Select TranslText from Prevod_data where id_prevoda=7 and "
                           "name='lblIme' and koda_jezika='SLO' and translated='Y'"_s;
    QTest::newRow("L4, apostrophes")
        << StoreStatement::L4 << q
        << u"Select TranslText from Prevod_data where id_prevoda=7 and name='lbl''Ime' and "
           "koda_jezika='S''O' and translated='Y'"_s;
    QTest::newRow("L5") << StoreStatement::L5 << v
                        << u"Select translated from prevod_data where id_prevoda=7 and "
                           "Name='lblIme' and koda_jezika='SLO'"_s;
    QTest::newRow("L6") << StoreStatement::L6 << v
                        << u"Select opis from prevod_jeziki where koda_jezika='SLO'"_s;
    // Of the three conditions just NAZIV comes from the values; FILTER and SEKCIJA are part of the
    // statement.
    QTest::newRow("L7") << StoreStatement::L7 << v
                        << u"Select VREDNOST from S_NASTAVITVE where FILTER='VELMOR' AND "
                           "SEKCIJA='BARVE' AND NAZIV='OZADJECOLOR'"_s;
    // The unit is found through the constant's name in prevod_ORG. The program is fixed here too,
    // VELMOR in L8 and VELMORDLL in L9, and stands both in the outer query and in the subquery.
    QTest::newRow("L8") << StoreStatement::L8 << v
                        << u"Select ID_PREVODA from PREVOD_FORME where PROGRAMNAME='VELMOR' AND "
                           "FORMNAME='ResourceString' AND ID_PREVODA IN (select p.id_prevoda from "
                           "prevod_forme P, prevod_ORG d where p.id_prevoda = d.id_prevoda and "
                           "p.programname='VELMOR' AND p.formname='ResourceString' and "
                           "d.name='sNapaka')"_s;
    QTest::newRow("L9, apostrophes")
        << StoreStatement::L9 << q
        << u"Select ID_PREVODA from PREVOD_FORME where PROGRAMNAME='VELMORDLL' AND "
           "FORMNAME='ResourceString' AND ID_PREVODA IN (select p.id_prevoda from prevod_forme P, "
           "prevod_ORG d where p.id_prevoda = d.id_prevoda and p.programname='VELMORDLL' AND "
           "p.formname='ResourceString' and d.name='s''Napaka')"_s;
    // The columns are compared in upper case, so the value has to be raised as well: Form3 goes in
    // as 'FORM3'. With its own case kept it could not match.
    QTest::newRow("L10")
        << StoreStatement::L10 << v
        << u"Select id_prevoda from prevod_forme where "
           "RTrim(Upper(Programname))='SORVI' and RTrim(Upper(formname))='FORM3'"_s;
    QTest::newRow("D1") << StoreStatement::D1 << v
                        << u"Select dt_change from prevod_forme where id_prevoda=7"_s;
    QTest::newRow("U1") << StoreStatement::U1 << v
                        << u"update prevod_forme set dt_change=SYSDATE where id_prevoda=7"_s;
    // The new id 58 lands in a different column by statement: id_prevoda in I1, id_prevod_org in
    // I2 and id_prevod_data in I3.
    QTest::newRow("I1") << StoreStatement::I1 << v
                        << u"insert into prevod_forme (id_prevoda, Formname, ProgramName) values "
                           "(58, 'Form3', 'SORVI')"_s;
    QTest::newRow("I2, apostrophes")
        << StoreStatement::I2 << q
        << u"insert into prevod_org (id_prevoda, id_prevod_org, name, orgtext) values (7, 58, "
           "'lbl''Ime', 'Don''t \"stop\" čšž')"_s;
    // The new data row starts as a placeholder: TranslText takes the source text and Translated is
    // 'N'.
    QTest::newRow("I3") << StoreStatement::I3 << v
                        << u"insert into prevod_data (id_prevoda, id_prevod_org, id_prevod_data, "
                           "name, TranslText, Translated, koda_jezika) values (7, 12, 58, "
                           "'lblIme', 'Ime in priimek', 'N', 'SLO')"_s;
    // The order is part of what is checked: prevod_data is emptied first, then prevod_org, and
    // prevod_forme last, so the unit goes after the rows that carry its id.
    QTest::newRow("X1") << StoreStatement::X1 << v
                        << u"Delete from prevod_data\nWhere (id_prevoda=7)\n"
                           "Delete from prevod_org\nWhere (id_prevoda=7)\n"
                           "Delete from prevod_forme\nWhere (id_prevoda=7)"_s;
    QTest::newRow("X2") << StoreStatement::X2 << v
                        << u"Delete from prevod_data\nDelete from prevod_org\n"
                           "Delete from prevod_forme"_s;
    // The unit is looked up by program and form name, so the unit id 7 has no place in this text.
    // The deletion is limited to the entry named Title.
    QTest::newRow("X3, apostrophes")
        << StoreStatement::X3 << q
        << u"delete from PREVOD_DATA\nWHERE ID_PREVODA=(SELECT ID_PREVODA FROM PREVOD_FORME "
           "WHERE PROGRAMNAME='SOR''VI' AND FORMNAME='Form''3') AND NAME='Title'"_s;
    QTest::newRow("S1") << StoreStatement::S1 << v
                        << u"Select *\nFrom PREVOD_ORG\nWhere (ID_PREVODA=7)"_s;
}

void tst_TranslationCatalogue::statementText() {
    QFETCH(StoreStatement, statement);
    QFETCH(StatementValues, values);
    QFETCH(QString, text);
    // One StoreStatement may yield several statements, whose texts are joined by a newline in the
    // order returned. A newline in an expected text can therefore stand between statements or
    // inside one.
    QStringList lines;
    for (const CatalogueStatement& composed : ComposeStatement(statement, values))
        lines << composed.text;
    QCOMPARE(lines.join(u'\n'), text);
}

// A row spoils one id and leaves the other valid, so the message has to name the right one, unit
// id or new id, and quote it as given.
void tst_TranslationCatalogue::idsThatAreNoIntegers_data() {
    QTest::addColumn<StoreStatement>("statement");
    QTest::addColumn<QString>("unitId");
    QTest::addColumn<QString>("newId");
    QTest::addColumn<QString>("error");
    // Ids stand in the text without quotes, so this one would add a condition of its own to L3.
    // Starting with a valid number is not enough to be accepted.
    QTest::newRow("L3, a condition in the unit id")
        << StoreStatement::L3 << u"7 or 1=1"_s << u"58"_s
        << u"The unit id '7 or 1=1' is not a plain decimal integer."_s;
    QTest::newRow("X1, a negative id") << StoreStatement::X1 << u"-7"_s << u"58"_s
                                       << u"The unit id '-7' is not a plain decimal integer."_s;
    QTest::newRow("I1, a prefixed new id")
        << StoreStatement::I1 << u"7"_s << u"R-58"_s
        << u"The new id 'R-58' is not a plain decimal integer."_s;
    QTest::newRow("I3, a suffixed new id")
        << StoreStatement::I3 << u"7"_s << u"58/24"_s
        << u"The new id '58/24' is not a plain decimal integer."_s;
    // Blanks are not trimmed away: ' 7' is refused, and the message keeps the blank.
    QTest::newRow("U1, blanks") << StoreStatement::U1 << u" 7"_s << u"58"_s
                                << u"The unit id ' 7' is not a plain decimal integer."_s;
}

void tst_TranslationCatalogue::idsThatAreNoIntegers() {
    QFETCH(StoreStatement, statement);
    QFETCH(QString, unitId);
    QFETCH(QString, newId);
    QFETCH(QString, error);
    // Starting from valid values leaves the ids set below as the one possible cause of an error.
    StatementValues values = form3();
    values.unitId = unitId;
    values.newId = newId;
    try {
        ComposeStatement(statement, values);
        // Reached when ComposeStatement returned normally. Without this line an accepted id would
        // pass the test unnoticed.
        QFAIL("composed");
    } catch (const EIdError& refused) {
        QCOMPARE(refused.message(), error);
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file is included
// below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(tst_TranslationCatalogue)
#include "tst_translationcatalogue.moc"
