// The rules of the rewrite for PostgreSQL.
#include "PostgresFormat.h"
#include "SqlCallRules.h"
#include "SqlRules.h"
#include "SqlTableDefinitions.h"

namespace SqlDialect::detail {
namespace {

// The name as written, so that PostgreSQL folds it as it folds the name in nextval('name').
std::vector<Statement> postgresCreateSequence(const Token& name, qint64 start, qint64 step) {
    // A start of 10 and a step of 5 for the name s give CREATE SEQUENCE s START WITH 10 INCREMENT
    // BY 5.
    return {
        {u"CREATE SEQUENCE %1 START WITH %2 INCREMENT BY %3"_s.arg(name.text).arg(start).arg(step),
         {}}};
}

// Takes the same parameters as postgresCreateSequence, but the start and step play no part in a
// drop.
std::vector<Statement> postgresDropSequence(const Token& name, qint64, qint64) {
    return {{u"DROP SEQUENCE "_s + name.text.toString(), {}}};
}

// Oracle's types as PostgreSQL declares them. Oracle's INTEGER is NUMBER(38), too large for
// PostgreSQL's 32-bit INTEGER.
constexpr ColumnType postgresTypes[] = {
    {"VARCHAR2"_L1, {}, u"VARCHAR", true},
    {"NVARCHAR2"_L1, {}, u"VARCHAR", true},
    {"NUMBER"_L1, {}, u"NUMERIC", true},
    {"INTEGER"_L1, {}, u"BIGINT", false},
    {"INT"_L1, {}, u"BIGINT", false},
    {"SMALLINT"_L1, {}, u"BIGINT", false},
    {"FLOAT"_L1, {}, u"DOUBLE PRECISION", false},
    {"BINARY_DOUBLE"_L1, {}, u"DOUBLE PRECISION", false},
    {"DATE"_L1, {}, u"TIMESTAMP(0)", false},
    {"BLOB"_L1, {}, u"BYTEA", false},
    {"RAW"_L1, {}, u"BYTEA", false},
    {"LONG"_L1, "RAW"_L1, u"BYTEA", false},
    {"CLOB"_L1, {}, u"TEXT", false},
    {"LONG"_L1, {}, u"TEXT", false},
};

// CREATE TABLE and ADD COLUMN both write their elements through here, so a column gets the same
// PostgreSQL type whichever statement declares it.
void emitPostgresElement(const TableElement& element, Emitter& emitter) {
    emitTableElement(element, postgresTypes, {}, emitter);
}

// TO_DATE(a, mask) is TO_TIMESTAMP(a, mask), TO_DATE(a) a cast, both to whole seconds.
void postgresToDate(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const Range arguments{open + 1, ts.closing(open)};
    const std::size_t count = ts.splitList(arguments).size();
    const std::vector<Range> items = callArguments(ts, open);
    // Only a literal mask can be translated here, since its text must be known while the statement
    // is rewritten. Having two arguments also guarantees that items[1] exists.
    if (count == 2 && isLiteral(ts, items[1])) {
        // PostgreSQL knows no RR and no Slovenian month names: RR is read as YY and moved to
        // Oracle's century, the names are read in English.
        checkDateModel(ts, open, items[1]);
        QString mask = literalText(ts[ts.firstIn(items[1])]);
        // RR needs the century moved, RRRR is simply a four-digit year: 'DD.MM.RR' becomes
        // 'DD.MM.YY' inside rr_year, 'DD.MM.RRRR' becomes 'DD.MM.YYYY' without it.
        const bool roundYear = mask.contains(u"RR"_s, Qt::CaseInsensitive) &&
                               !mask.contains(u"RRRR"_s, Qt::CaseInsensitive);
        mask.replace(u"RRRR"_s, u"YYYY"_s, Qt::CaseInsensitive)
            .replace(u"RR"_s, u"YY"_s, Qt::CaseInsensitive);
        // MON is also found within MONTH, so one test covers short and full month names.
        const bool names = mask.contains(u"MON"_s, Qt::CaseInsensitive);
        // The two flags choose the opening and closing texts in pairs, which keeps the parentheses
        // balanced. With the mask 'DD-MON-RR' the call becomes
        // pg_temp.rr_year(CAST(TO_TIMESTAMP(pg_temp.english_months(x), 'DD-MON-YY') AS
        // TIMESTAMP(0))).
        emitter.append(roundYear ? u"pg_temp.rr_year(CAST(TO_TIMESTAMP(" : u"CAST(TO_TIMESTAMP(");
        emitter.append(names ? u"pg_temp.english_months(" : u"");
        emitter.emitRange(items[0]);
        emitter.append(names ? u"), '" : u", '");
        // literalText made doubled quotes single, so they are doubled again for the new literal.
        emitter.append(QString(mask).replace(u"'"_s, u"''"_s));
        emitter.append(roundYear ? u"') AS TIMESTAMP(0)))" : u"') AS TIMESTAMP(0))");
        return;
    }
    // A mask computed at run time is passed on as written: the range includes both parentheses of
    // the call, and the common ending below closes the CAST.
    if (count == 2) {
        emitter.append(u"CAST(TO_TIMESTAMP");
        emitter.emitRange(open, arguments.end + 1);
    } else if (count == 1 && ts.firstIn(arguments) < arguments.end) {
        // The count alone does not prove there is an argument, so the condition also looks for a
        // token between the parentheses; TO_DATE() ends in the failure below.
        emitter.append(u"CAST(");
        emitter.emitRange(ts.trimmed(arguments));
    } else {
        fail(u"TO_DATE at offset %1 needs one or two arguments on PostgreSQL"_s.arg(
            ts[open].offset));
    }
    emitter.append(u" AS TIMESTAMP(0))");
}

std::vector<Statement> postgresCreateTable(const TableDefinition& definition, Emitter& emitter) {
    return {createTableStatement(definition, emitter, emitPostgresElement)};
}

// One ALTER TABLE that adds all columns and constraints at once.
std::vector<Statement> postgresAddColumns(const TableDefinition& definition, Emitter& emitter) {
    emitAlterTable(definition, emitter);
    QStringView separator = u" ";
    for (const TableElement& element : definition.elements) {
        emitter.append(separator);
        // PostgreSQL wants ADD repeated for each element, as in ALTER TABLE t ADD COLUMN a BIGINT,
        // ADD COLUMN b TEXT. The separator is a blank after the table and a comma from the second
        // element on.
        emitter.append(element.constraint ? u"ADD " : u"ADD COLUMN ");
        emitPostgresElement(element, emitter);
        separator = u", ";
    }
    return {emitter.take()};
}

// What NOT NULL or NULL after a column's type in MODIFY asks for.
enum class NullChange { None, SetNotNull, DropNotNull, Unsupported };

// Reads the tokens from begin to last, both included, and accepts them only when they are exactly
// NULL or NOT NULL. No tokens mean no change; anything further, such as a DEFAULT before or after,
// makes the whole element unsupported.
NullChange nullChange(const TokenStream& ts, int begin, int last) {
    const int first = ts.firstIn({begin, last + 1});
    if (first > last)
        return NullChange::None;
    const int second = ts.next(first);
    if (ts.isWord(first, "NULL"_L1) && second > last)
        return NullChange::DropNotNull;
    if (ts.isWord(first, "NOT"_L1) && ts.isWord(second, "NULL"_L1) && ts.next(second) > last)
        return NullChange::SetNotNull;
    return NullChange::Unsupported;
}

// One ALTER TABLE with an ALTER COLUMN for each new type and each NULL or NOT NULL.
std::vector<Statement> postgresModifyColumns(const TableDefinition& definition, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    emitAlterTable(definition, emitter);
    QStringView separator = u" ";
    // Starts one action of the ALTER TABLE. It runs twice for a column that changes both type and
    // nullability, because PostgreSQL takes these as separate actions.
    const auto alterColumn = [&](const TableElement& element) {
        emitter.append(separator);
        emitter.append(u"ALTER COLUMN ");
        emitter.emitRange(element.name, element.name + 1);
        separator = u", ";
    };
    for (const TableElement& element : definition.elements) {
        // The search for NULL starts after the type, or right after the name when the element has
        // no type (a negative index).
        const NullChange change =
            element.constraint
                ? NullChange::Unsupported
                : nullChange(ts, element.type >= 0 ? element.typeEnd : element.name + 1,
                             element.last);
        // An element with neither a type nor a NULL change would add no action, so it is refused
        // along with constraints and other clauses.
        if (change == NullChange::Unsupported || (element.type < 0 && change == NullChange::None))
            failModify(ts, definition, element,
                       u"PostgreSQL: only the type and NULL or NOT NULL of a column can change");
        // For a INTEGER NOT NULL the two steps give ALTER COLUMN a TYPE BIGINT, ALTER COLUMN a SET
        // NOT NULL.
        if (element.type >= 0) {
            alterColumn(element);
            emitter.append(u" TYPE ");
            emitColumnType(element, postgresTypes, emitter);
        }
        if (change != NullChange::None) {
            alterColumn(element);
            emitter.append(change == NullChange::SetNotNull ? u" SET NOT NULL" : u" DROP NOT NULL");
        }
    }
    return {emitter.take()};
}

// A literal of PostgreSQL's.
QString sqlLiteral(const QString& text) {
    return u'\'' + QString(text).replace(u"'"_s, u"''"_s) + u'\'';
}

// TO_CHAR of a date is written piece by piece: PostgreSQL's to_char for the numbers, the
// session's month and day names by index; of a number, PostgreSQL's to_char with Oracle's '#'
// for a number too large and the session's D and G. Without a model: by the argument's type.
void postgresToChar(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const std::vector<Range> arguments = argumentsBetween(ts, open, 1, 3);
    // Read before the model, so an unsupported third argument fails for number models too. With
    // fewer than three arguments the language is Slovenian.
    const DateFormat::Language language = dateLanguage(ts, open, arguments);
    const Range value = arguments[0];
    if (arguments.size() == 1) {
        emitter.append(u"pg_temp.to_char(");
        emitter.emitRange(value);
        emitter.append(u")");
        return;
    }
    // The model decides which SQL is written, so it has to be known during the rewrite.
    if (!isLiteral(ts, arguments[1]))
        failCall(ts, open, u"a format model that is not a text literal is not supported"_s,
                 ts[arguments[1].begin].offset);
    const FormatModel model = formatModel(ts, open, arguments[1]);
    if (model.date) {
        // The outer parentheses keep the joined pieces one operand in the surrounding expression.
        // The value's text is repeated in every piece.
        emitter.append(u"(");
        QStringView separator;
        for (const PostgresFormat::DatePiece& piece :
             PostgresFormat::datePieces(model.dateItems, language)) {
            emitter.append(separator);
            separator = u" || ";
            // A piece with a pattern goes to to_char; one without is a month or day name chosen
            // from a list.
            if (!piece.pattern.isEmpty()) {
                emitter.append(u"to_char(");
                emitter.emitRange(value);
                emitter.append(u", " % sqlLiteral(piece.pattern) % u")");
                continue;
            }
            QStringList names;
            for (const QString& name : piece.names)
                names << sqlLiteral(name);
            if (piece.width > 0)
                emitter.append(u"rpad(");
            // PostgreSQL arrays count from 1, as do MONTH (January is 1) and ISODOW (Monday is 1),
            // so the names must come in that order: a date in March takes the third. The cast to
            // int is needed because EXTRACT does not give an integer, which a subscript must be.
            emitter.append(u"(ARRAY[" % names.join(u',') % u"])[EXTRACT(" %
                           (piece.byMonth ? u"MONTH" : u"ISODOW") % u" FROM ");
            emitter.emitRange(value);
            emitter.append(u")::int]");
            if (piece.width > 0)
                emitter.append(u", " % QString::number(piece.width) % u")");
        }
        emitter.append(u")");
        return;
    }
    PostgresFormat::NumberPattern pattern;
    try {
        pattern = PostgresFormat::numberPattern(model.number);
    } catch (const NumberFormat::Error& error) {
        // The model was parsed successfully but has an element that cannot be written as a
        // PostgreSQL pattern. The position reported is that of the model argument, not of the
        // element within it.
        failCall(ts, open,
                 u"format element '%1' is not supported on PostgreSQL"_s.arg(error.element()),
                 ts[arguments[1].begin].offset);
    }
    // The cast makes PostgreSQL choose the numeric form of to_char whatever the argument's type.
    // The width and the two flags follow as further arguments of ora_number_text, the flags as SQL
    // booleans.
    emitter.append(u"pg_temp.ora_number_text(to_char(CAST(");
    emitter.emitRange(value);
    emitter.append(u" AS numeric), " % sqlLiteral(pattern.pattern) % u"), " %
                   QString::number(NumberFormat::overflowWidth(model.number)) %
                   (pattern.swapSeparators ? u", true" : u", false") %
                   (pattern.upperCase ? u", true)" : u", false)"));
}

// EXTRACT as written, of the fields Oracle extracts from a date.
void postgresExtract(int open, Emitter& emitter) {
    // The field comes back in upper case from a fixed list of words, so it can be inserted as a
    // keyword without quoting.
    const auto [field, value] = extractArguments(emitter.tokens(), open);
    emitter.append(u"EXTRACT(" % field % u" FROM ");
    emitter.emitRange(value);
    emitter.append(u")");
}

// A literal model is checked during the rewrite; a computed one is passed to the session's
// function as it stands.
void postgresToNumber(int open, Emitter& emitter) {
    toNumberCall(open, emitter, u"pg_temp.to_number");
}

// GREATEST and LEAST are NULL when an argument is; PostgreSQL's skip NULL.
void postgresExtremum(int open, Emitter& emitter, QStringView function) {
    // GREATEST(a, b) becomes (CASE WHEN (a) IS NULL OR (b) IS NULL THEN NULL ELSE GREATEST(a, b)
    // END), so each argument is written twice.
    const std::vector<Range> arguments = argumentsBetween(emitter.tokens(), open, 1, 255);
    emitter.append(u"(CASE WHEN ");
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        if (k > 0)
            emitter.append(u" OR ");
        // The parentheses make IS NULL apply to the whole argument, whatever operators it
        // contains.
        emitParenthesized(emitter, arguments[k]);
        emitter.append(u" IS NULL");
    }
    emitter.append(u" THEN NULL ELSE ");
    emitter.append(function);
    emitter.append(u"(");
    emitArguments(emitter, arguments);
    emitter.append(u") END)");
}

// The rule table calls its functions with just a position and an emitter, so this wrapper and the
// next supply the name.
void postgresGreatest(int open, Emitter& emitter) {
    postgresExtremum(open, emitter, u"GREATEST");
}

void postgresLeast(int open, Emitter& emitter) {
    postgresExtremum(open, emitter, u"LEAST");
}

// TRIM as written; an empty result is NULL.
void postgresTrim(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    emitter.append(u"NULLIF(TRIM(");
    // PostgreSQL accepts the same LEADING, TRAILING, BOTH and FROM inside TRIM, so the contents
    // need no parsing.
    emitter.emitRange(open + 1, ts.closing(open));
    emitter.append(u"), '')");
}

// Calls whose arguments or shape must change are listed here; those that only need another name
// belong in postgresRenames.
constexpr FunctionRule postgresFunctions[] = {
    {"DECODE"_L1, decodeCall},       {"NVL2"_L1, nvl2Call},
    {"TO_CHAR"_L1, postgresToChar},  {"GREATEST"_L1, postgresGreatest},
    {"LEAST"_L1, postgresLeast},     {"TRIM"_L1, postgresTrim},
    {"EXTRACT"_L1, postgresExtract}, {"TO_NUMBER"_L1, postgresToNumber},
};

// Functions of the session's (pg_temp) that have Oracle's meaning, NULL for an empty result.
constexpr Rename postgresRenames[] = {
    {"SUBSTR"_L1, u"pg_temp.substr"},
    {"INSTR"_L1, u"pg_temp.instr"},
    {"LPAD"_L1, u"pg_temp.lpad"},
    {"RPAD"_L1, u"pg_temp.rpad"},
    {"LTRIM"_L1, u"pg_temp.ltrim"},
    {"RTRIM"_L1, u"pg_temp.rtrim"},
    {"REPLACE"_L1, u"pg_temp.replace"},
    {"TRANSLATE"_L1, u"pg_temp.translate"},
    {"REGEXP_REPLACE"_L1, u"pg_temp.regexp_replace"},
    {"CONCAT"_L1, u"pg_temp.ora_concat"},
    {"ADD_MONTHS"_L1, u"pg_temp.add_months"},
    {"LAST_DAY"_L1, u"pg_temp.last_day"},
    {"MONTHS_BETWEEN"_L1, u"pg_temp.months_between"},
    {"NEXT_DAY"_L1, u"pg_temp.next_day"},
    {"ROUND"_L1, u"pg_temp.round"},
    {"MOD"_L1, u"pg_temp.mod"},
    {"REMAINDER"_L1, u"pg_temp.remainder"},
    {"LENGTH"_L1, u"pg_temp.length"},
};

} // namespace

// The initializers must keep the order in which Rules declares its members. dateLiteral and
// dateLiteralEnd are two halves of one expression and must change together. LOCALTIMESTAMP keeps
// the time at which the transaction began, and a ctid identifies a row only until that row is
// updated or moved.
const Rules postgresRules{
    .placeholder = u"?",
    .rowidPlaceholder = u"CAST(? AS tid)",
    .sysdate = u"LOCALTIMESTAMP(0)",
    .sysdateDefault = u"LOCALTIMESTAMP(0)",
    .dualTable = u"(SELECT 'X' AS DUMMY)",
    .rowid = u"ctid",
    .trunc = u"pg_temp.trunc",
    .toDate = postgresToDate,
    .add = u"pg_temp.ora_add",
    .subtract = u"pg_temp.ora_sub",
    .concat = u"pg_temp.ora_concat",
    .divide = {},
    .nullSafeEquals = u" IS NOT DISTINCT FROM ",
    .dateLiteral = u"CAST(TO_TIMESTAMP(",
    .dateLiteralEnd = u", 'YYYY-MM-DD') AS TIMESTAMP(0))",
    .functions = postgresFunctions,
    .renames = postgresRenames,
    .subqueryNeedsAlias = true,
    .nextValue = u"nextval",
    .currentValue = u"currval",
    .createSequence = postgresCreateSequence,
    .dropSequence = postgresDropSequence,
    .upperCaseWords = false,
    .createTable = postgresCreateTable,
    .addColumns = postgresAddColumns,
    .modifyColumns = postgresModifyColumns,
};

} // namespace SqlDialect::detail
