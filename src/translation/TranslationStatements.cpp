/*
 * Composes the SQL of each StoreStatement from a set of values, without running anything.
 * ComposeStatement uses the enum value as an index into the catalogue and calls the builder found
 * there. The builders share a few helpers: lookup and select for one-column queries, deletes for
 * the three tables, plain for statements that are text alone. Texts from the values pass through
 * QuotedLiteral and ids through checkedId, and a new builder has to do the same. Where table,
 * column and condition are filled in, they must describe the same statement as the text.
 */
#include "TranslationStatements.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using Values = StatementValues;
using Statements = std::vector<CatalogueStatement>;

// An id written unquoted: empty, or decimal digits only.
QString checkedId(const QString& id, const char* what) {
    // Ids are joined into the SQL without quotes, so only digits may pass: "12" does, "-1" and
    // "12a" throw. An empty id is let through unchanged.
    if (!id.isEmpty() && !IsPlainInteger(id))
        throw EIdError(QStringLiteral("The %1 '%2' is not a plain decimal integer.")
                           .arg(QLatin1String(what), id));
    return id;
}

QString unitId(const Values& v) {
    return checkedId(v.unitId, "unit id");
}

// The fields and the text are built from the same three arguments, so the store operation and the
// composed text cannot drift apart.
CatalogueStatement select(StatementKind kind, const QString& table, const QString& column,
                          const QString& condition) {
    CatalogueStatement statement;
    statement.kind = kind;
    statement.table = table;
    statement.column = column;
    statement.condition = condition;
    statement.text = QStringList{QLatin1String("Select ") + column + QLatin1String(" from ") +
                                 table + QLatin1String(" where ") + condition};
    return statement;
}

Statements lookup(const QString& table, const QString& column, const QString& condition) {
    return {select(StatementKind::Lookup, table, column, condition)};
}

// Table, column and condition stay empty here; an insert or execute is described by its lines
// alone.
Statements plain(StatementKind kind, QStringList text) {
    CatalogueStatement statement;
    statement.kind = kind;
    statement.text = std::move(text);
    return {statement};
}

// The three deletes of a unit's rows, or of every row for an empty condition.
Statements deletes(const QString& condition) {
    Statements statements;
    // The rows that carry the ids of the others go first: prevod_data refers to both other tables,
    // prevod_org to prevod_forme. This is the reverse of the order in which a script inserts them.
    for (const char* table : {"prevod_data", "prevod_org", "prevod_forme"}) {
        CatalogueStatement statement;
        statement.kind = StatementKind::Delete;
        statement.table = QLatin1String(table);
        statement.condition = condition;
        statement.text = QStringList{QLatin1String("Delete from ") + statement.table};
        // Without a condition there is no Where line and the whole table is emptied. unitRows
        // never gets there: even an empty unit id leaves the condition "id_prevoda=", which is not
        // empty.
        if (!condition.isEmpty())
            statement.text << QLatin1String("Where (") + condition + QLatin1Char(')');
        statements.push_back(statement);
    }
    return statements;
}

// The program name is joined in without escaping, so it must be a fixed name; both callers pass a
// literal. The constant does go through QuotedLiteral. The inner join makes the unit count only
// when it already has a source text of that name, so a ResourceString unit lacking the constant is
// not found.
QString constantsUnit(const QString& program, const QString& constant) {
    return QLatin1String("PROGRAMNAME='") + program +
           QLatin1String("' AND FORMNAME='ResourceString' AND ID_PREVODA IN (select p.id_prevoda "
                         "from prevod_forme P, prevod_ORG d where p.id_prevoda = d.id_prevoda and "
                         "p.programname='") +
           program + QLatin1String("' AND p.formname='ResourceString' and d.name=") +
           QuotedLiteral(constant) + QLatin1Char(')');
}

// Compares both names exactly, case and trailing blanks included as the database compares them,
// unlike unitToDelete.
Statements findUnit(const Values& v) {
    return lookup(u"Prevod_forme"_s, u"id_prevoda"_s,
                  QLatin1String("Formname=") + QuotedLiteral(v.formName) +
                      QLatin1String(" and ProgramName=") + QuotedLiteral(v.programName));
}

// The program is fixed here, so programName in the values has no effect.
Statements findDllUnit(const Values& v) {
    return lookup(u"Prevod_forme"_s, u"id_prevoda"_s,
                  QLatin1String("Formname=") + QuotedLiteral(v.formName) +
                      QLatin1String(" and ProgramName='VELMORDLL'"));
}

Statements findSourceText(const Values& v) {
    return lookup(u"Prevod_org"_s, u"id_prevod_org"_s,
                  QLatin1String("id_prevoda=") + unitId(v) + QLatin1String(" and name=") +
                      QuotedLiteral(v.entryName));
}

// Only rows marked 'Y' count, so a placeholder written by newPlaceholder is not taken for a
// translation.
Statements findTranslation(const Values& v) {
    return lookup(u"Prevod_data"_s, u"TranslText"_s,
                  QLatin1String("id_prevoda=") + unitId(v) + QLatin1String(" and name=") +
                      QuotedLiteral(v.entryName) + QLatin1String(" and koda_jezika=") +
                      QuotedLiteral(v.language) + QLatin1String(" and translated='Y'"));
}

// The same search without the 'Y' test: it also finds placeholders, which tells an entry that
// still waits for translation from one that has no row in the language.
Statements findAnyRow(const Values& v) {
    return lookup(u"prevod_data"_s, u"translated"_s,
                  QLatin1String("id_prevoda=") + unitId(v) + QLatin1String(" and Name=") +
                      QuotedLiteral(v.entryName) + QLatin1String(" and koda_jezika=") +
                      QuotedLiteral(v.language));
}

Statements languageDescription(const Values& v) {
    return lookup(u"prevod_jeziki"_s, u"opis"_s,
                  QLatin1String("koda_jezika=") + QuotedLiteral(v.language));
}

Statements colour(const Values& v) {
    return lookup(u"S_NASTAVITVE"_s, u"VREDNOST"_s,
                  QLatin1String("FILTER='VELMOR' AND SEKCIJA='BARVE' AND NAZIV=") +
                      QuotedLiteral(v.settingName));
}

Statements velmorConstants(const Values& v) {
    return lookup(u"PREVOD_FORME"_s, u"ID_PREVODA"_s, constantsUnit(u"VELMOR"_s, v.constantName));
}

Statements velmorDllConstants(const Values& v) {
    return lookup(u"PREVOD_FORME"_s, u"ID_PREVODA"_s,
                  constantsUnit(u"VELMORDLL"_s, v.constantName));
}

// Both sides are put in upper case, but only the columns lose their trailing blanks. The caller
// has to strip the values: "Main " would be compared as 'MAIN ' and the stored name as 'MAIN'.
Statements unitToDelete(const Values& v) {
    return lookup(
        u"prevod_forme"_s, u"id_prevoda"_s,
        QLatin1String("RTrim(Upper(Programname))=") + QuotedLiteral(v.programName.toUpper()) +
            QLatin1String(" and RTrim(Upper(formname))=") + QuotedLiteral(v.formName.toUpper()));
}

// Reads the column that stamp writes, under the same condition, but as a DateRead so that the
// value comes back as a date.
Statements changeTime(const Values& v) {
    return {select(StatementKind::DateRead, u"prevod_forme"_s, u"dt_change"_s,
                   QLatin1String("id_prevoda=") + unitId(v))};
}

Statements stamp(const Values& v) {
    CatalogueStatement statement;
    statement.kind = StatementKind::Update;
    statement.table = u"prevod_forme"_s;
    statement.column = u"dt_change"_s;
    statement.condition = QLatin1String("id_prevoda=") + unitId(v);
    // quoted stays false, so SYSDATE reaches the database as an expression and the time is the
    // server's, not this machine's.
    statement.value = u"SYSDATE"_s;
    statement.text = QStringList{QLatin1String("update prevod_forme set dt_change=SYSDATE where ") +
                                 statement.condition};
    return {statement};
}

// The new id has to be drawn before composing. Id 7, form Main and program VELMOR end in "values
// (7, 'Main', 'VELMOR')". The change time is not set here; stamp does that.
Statements newUnit(const Values& v) {
    return plain(StatementKind::Insert,
                 {QLatin1String("insert into prevod_forme (id_prevoda, Formname, ProgramName) "
                                "values (") +
                  checkedId(v.newId, "new id") + QLatin1String(", ") + QuotedLiteral(v.formName) +
                  QLatin1String(", ") + QuotedLiteral(v.programName) + QLatin1Char(')')});
}

// The unit's id comes first and the row's own id second, matching the column list; both are plain
// numbers, so the database would not notice a swap.
Statements newSourceText(const Values& v) {
    return plain(StatementKind::Insert,
                 {QLatin1String("insert into prevod_org (id_prevoda, id_prevod_org, name, orgtext) "
                                "values (") +
                  unitId(v) + QLatin1String(", ") + checkedId(v.newId, "new id") +
                  QLatin1String(", ") + QuotedLiteral(v.entryName) + QLatin1String(", ") +
                  QuotedLiteral(v.sourceText) + QLatin1Char(')')});
}

// The source text stands in as the translation and the row is marked 'N'. Three ids are needed, in
// column order: the unit, its source text and the new row.
Statements newPlaceholder(const Values& v) {
    return plain(StatementKind::Insert,
                 {QLatin1String("insert into prevod_data (id_prevoda, id_prevod_org, "
                                "id_prevod_data, name, TranslText, Translated, koda_jezika) "
                                "values (") +
                  unitId(v) + QLatin1String(", ") + checkedId(v.sourceTextId, "source-text id") +
                  QLatin1String(", ") + checkedId(v.newId, "new id") + QLatin1String(", ") +
                  QuotedLiteral(v.entryName) + QLatin1String(", ") + QuotedLiteral(v.sourceText) +
                  QLatin1String(", 'N', ") + QuotedLiteral(v.language) + QLatin1Char(')')});
}

Statements unitRows(const Values& v) {
    return deletes(QLatin1String("id_prevoda=") + unitId(v));
}

// Takes the values only to fit the Builder signature.
Statements everyRow(const Values&) {
    return deletes(QString());
}

// No language is named, so the titles go in every language, while the source text in prevod_org
// stays. The subquery stands after "=", so Oracle raises an error if two units share the program
// and form name.
Statements titleTranslations(const Values& v) {
    return plain(StatementKind::Execute,
                 {u"delete from PREVOD_DATA"_s,
                  QLatin1String("WHERE ID_PREVODA=(SELECT ID_PREVODA FROM PREVOD_FORME WHERE "
                                "PROGRAMNAME=") +
                      QuotedLiteral(v.programName) + QLatin1String(" AND FORMNAME=") +
                      QuotedLiteral(v.formName) + QLatin1String(") AND NAME='Title'")});
}

Statements sourceTexts(const Values& v) {
    CatalogueStatement statement;
    statement.kind = StatementKind::Select;
    statement.table = u"PREVOD_ORG"_s;
    statement.column = u"*"_s;
    // The condition is kept bare in its field; the parentheses belong to the text only.
    statement.condition = QLatin1String("ID_PREVODA=") + unitId(v);
    statement.text = QStringList{u"Select *"_s, u"From PREVOD_ORG"_s,
                                 QLatin1String("Where (") + statement.condition + QLatin1Char(')')};
    return {statement};
}

using Builder = Statements (*)(const Values&);

// The catalogue, in the order of StoreStatement.
constexpr std::array<Builder, 19> catalogue{findUnit,        findDllUnit,     findSourceText,
                                            findTranslation, findAnyRow,      languageDescription,
                                            colour,          velmorConstants, velmorDllConstants,
                                            unitToDelete,    changeTime,      stamp,
                                            newUnit,         newSourceText,   newPlaceholder,
                                            unitRows,        everyRow,        titleTranslations,
                                            sourceTexts};
// Stops the build when the enum and the table differ in length, provided S1 stays the last
// enumerator. It cannot see two builders in the wrong order, so a new entry must go to the same
// position in both.
static_assert(catalogue.size() == size_t(StoreStatement::S1) + 1);

} // namespace

std::vector<CatalogueStatement> ComposeStatement(StoreStatement statement,
                                                 const StatementValues& values) {
    // The index is not checked at run time; the enum's values start at 0, so L3 is 2 and calls
    // findSourceText.
    return catalogue[size_t(statement)](values);
}

// Compares with the characters 0 to 9, so signs, blanks and digits of other scripts are refused.
// Length and leading zeros are not limited: "007" passes.
bool IsPlainInteger(const QString& id) {
    if (id.isEmpty())
        return false;
    for (QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The apostrophes are doubled before the outer pair is added, so that pair stays single: it's
// becomes 'it''s', and an empty text becomes ''.
QString QuotedLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
