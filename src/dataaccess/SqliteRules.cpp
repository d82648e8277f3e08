// The rules of the rewrite for SQLite.
#include "SqlCallRules.h"
#include "SqlRules.h"
#include "SqlTableDefinitions.h"

namespace SqlDialect::detail {
namespace {

// SQLite ignores the length of VARCHAR2(n); two triggers refuse longer values as Oracle does.
void appendLengthTriggers(std::vector<Statement>& statements, const QString& table,
                          const QString& column, int maxLength) {
    const QString n = QString::number(maxLength);
    const QString t = escaped(table, u'"');
    const QString c = escaped(column, u'"');
    const QString name = lengthTriggerPrefix(t, c);
    const QString body = u" FOR EACH ROW WHEN LENGTH(NEW.\"" % c % u"\") > " % n %
                         u" BEGIN SELECT RAISE(ABORT, 'ORA-12899: value too large for column \"" %
                         escaped(t, u'\'') % u"\".\"" % escaped(c, u'\'') % u"\" (maximum: " % n %
                         u")'); END";
    statements.push_back(
        {u"CREATE TRIGGER " % name % u"I\" BEFORE INSERT ON \"" % t % u'"' % body, {}});
    statements.push_back(
        {u"CREATE TRIGGER " % name % u"U\" BEFORE UPDATE OF \"" % c % u"\" ON \"" % t % u'"' % body,
         {}});
}

void appendAllLengthTriggers(std::vector<Statement>& statements, const TableDefinition& definition,
                             const TokenStream& ts) {
    const QString table = storedName(ts[definition.table]);
    for (const TableElement& element : definition.elements)
        if (!element.constraint && element.size.length >= 0)
            appendLengthTriggers(statements, table, storedName(ts[element.name]),
                                 element.size.length);
}

// INTEGER(38), so that SQLite does not take an INTEGER key for the rowid and invent missing keys.
constexpr ColumnType sqliteKeyTypes[] = {{"INTEGER"_L1, {}, u"INTEGER(38)", false}};

// A column as SQLite takes it: a primary-key column NOT NULL and not the rowid.
void emitSqliteElement(const TableElement& element, Emitter& emitter) {
    emitTableElement(element,
                     element.primaryKey ? std::span<const ColumnType>(sqliteKeyTypes)
                                        : std::span<const ColumnType>(),
                     element.primaryKey && !element.notNull ? u" NOT NULL" : u"", emitter);
}

std::vector<Statement> sqliteCreateTable(const TableDefinition& definition, Emitter& emitter) {
    std::vector<Statement> statements{createTableStatement(definition, emitter, emitSqliteElement)};
    appendAllLengthTriggers(statements, definition, emitter.tokens());
    return statements;
}

// SQLite adds one column per ALTER TABLE.
std::vector<Statement> sqliteAddColumns(const TableDefinition& definition, Emitter& emitter) {
    std::vector<Statement> statements;
    statements.reserve(3 * definition.elements.size());
    for (const TableElement& element : definition.elements) {
        if (element.constraint)
            fail(u"ALTER TABLE ... ADD of a constraint is not supported on SQLite"_s);
        emitAlterTable(definition, emitter);
        emitter.append(u" ADD COLUMN ");
        emitSqliteElement(element, emitter);
        statements.push_back(emitter.take());
    }
    appendAllLengthTriggers(statements, definition, emitter.tokens());
    return statements;
}

// SQLite cannot change a declared type; a new length of a character column is a new pair of
// length triggers.
std::vector<Statement> sqliteModifyColumns(const TableDefinition& definition, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const QString table = storedName(ts[definition.table]);
    std::vector<Statement> statements;
    for (const TableElement& element : definition.elements) {
        if (element.constraint || element.size.length < 0 || element.last >= element.typeEnd)
            failModify(ts, definition, element,
                       u"SQLite: only the length of a character column can change");
        const QString column = storedName(ts[element.name]);
        const QString t = escaped(table, u'"');
        const QString c = escaped(column, u'"');
        // Qualified, so that SQLite cannot take a missing column for a string literal.
        statements.push_back(
            {u"SELECT \"" % t % u"\".\"" % c % u"\" FROM \"" % t % u"\" WHERE 0", {}});
        const QString name = lengthTriggerPrefix(t, c);
        for (const char16_t* event : {u"I\"", u"U\""})
            statements.push_back({u"DROP TRIGGER IF EXISTS " % name % event, {}});
        appendLengthTriggers(statements, table, column, element.size.length);
    }
    return statements;
}

void sqliteToNumber(int open, Emitter& emitter) {
    toNumberCall(open, emitter, u"TO_NUMBER");
}

// SQLite's TO_DATE reads the model; a literal one is checked before the statement runs.
void sqliteToDate(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const std::vector<Range> arguments = argumentsBetween(ts, open, 1, 2);
    if (arguments.size() == 2)
        checkDateModel(ts, open, arguments[1]);
    emitter.append(u"TO_DATE(");
    emitArguments(emitter, arguments);
    emitter.append(u")");
}

// TO_CHAR with a literal model is checked here, so that an unsupported element fails before
// the statement runs; SQLite's TO_CHAR formats.
void sqliteToChar(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const std::vector<Range> arguments = argumentsBetween(ts, open, 1, 3);
    (void)dateLanguage(ts, open, arguments);
    if (arguments.size() >= 2 && isLiteral(ts, arguments[1]))
        (void)formatModel(ts, open, arguments[1]);
    emitter.append(u"TO_CHAR(");
    emitArguments(emitter, arguments);
    emitter.append(u")");
}

// GREATEST and LEAST are NULL when an argument is; SQLite's MAX and MIN of several are too.
void sqliteExtremum(int open, Emitter& emitter, QStringView function) {
    const std::vector<Range> arguments = argumentsBetween(emitter.tokens(), open, 1, 255);
    if (arguments.size() == 1)
        return emitParenthesized(emitter, arguments[0]);
    emitter.append(function);
    emitter.append(u"(");
    emitArguments(emitter, arguments);
    emitter.append(u")");
}

void sqliteGreatest(int open, Emitter& emitter) {
    sqliteExtremum(open, emitter, u"MAX");
}

void sqliteLeast(int open, Emitter& emitter) {
    sqliteExtremum(open, emitter, u"MIN");
}

void sqliteExtract(int open, Emitter& emitter) {
    const auto [field, value] = extractArguments(emitter.tokens(), open);
    emitter.append(u"ORA_EXTRACT('" % field % u"', ");
    emitter.emitRange(value);
    emitter.append(u")");
}

void sqliteTrim(int open, Emitter& emitter) {
    const TrimArguments arguments = trimArguments(emitter.tokens(), open);
    emitter.append(arguments.function);
    emitter.append(u"(");
    emitter.emitRange(arguments.text);
    if (arguments.characters.begin < arguments.characters.end) {
        emitter.append(u", ");
        emitter.emitRange(arguments.characters);
    }
    emitter.append(u")");
}

constexpr FunctionRule sqliteFunctions[] = {
    {"DECODE"_L1, decodeCall},    {"NVL2"_L1, nvl2Call},
    {"TO_CHAR"_L1, sqliteToChar}, {"GREATEST"_L1, sqliteGreatest},
    {"LEAST"_L1, sqliteLeast},    {"EXTRACT"_L1, sqliteExtract},
    {"TRIM"_L1, sqliteTrim},      {"TO_NUMBER"_L1, sqliteToNumber},
};

// SQLite has no sequences: a table of one row holds the next value and the step.
QString sequenceTable(const QString& name) {
    return u"\"ORA$SEQ$"_s + escaped(name, u'"') + u'"';
}

std::vector<Statement> sqliteCreateSequence(const Token& token, qint64 start, qint64 step) {
    const QString name = storedName(token);
    return {
        {u"CREATE TABLE "_s + sequenceTable(name) +
             u" (NEXT_VALUE INTEGER NOT NULL, STEP INTEGER NOT NULL)"_s,
         {}},
        {u"INSERT INTO %1 VALUES (%2, %3)"_s.arg(sequenceTable(name)).arg(start).arg(step), {}}};
}

std::vector<Statement> sqliteDropSequence(const Token& name, qint64, qint64) {
    return {{u"DROP TABLE "_s + sequenceTable(storedName(name)), {}}};
}

} // namespace

const Rules sqliteRules{
    .placeholder = u"?",
    .rowidPlaceholder = u"?",
    .sysdate = u"STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime')",
    .sysdateDefault = u"(STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime'))",
    .dualTable = u"(SELECT 'X' AS DUMMY)",
    .rowid = u"ROWID",
    .trunc = u"TRUNC",
    .toDate = sqliteToDate,
    .add = u"ORA_ADD",
    .subtract = u"ORA_SUB",
    .concat = u"CONCAT",
    .divide = u"ORA_DIV",
    .nullSafeEquals = u" IS ",
    .dateLiteral = u"TO_DATE(",
    .dateLiteralEnd = u", 'YYYY-MM-DD')",
    .functions = sqliteFunctions,
    .renames = {},
    .subqueryNeedsAlias = false,
    .nextValue = u"ORA_NEXTVAL",
    .currentValue = u"ORA_CURRVAL",
    .createSequence = sqliteCreateSequence,
    .dropSequence = sqliteDropSequence,
    .upperCaseWords = true,
    .createTable = sqliteCreateTable,
    .addColumns = sqliteAddColumns,
    .modifyColumns = sqliteModifyColumns,
};

} // namespace SqlDialect::detail
