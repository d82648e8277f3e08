/*
 * Turns one Oracle statement into the statements of a backend. The text is split into tokens, its
 * first keyword gives the kind, and the backend's rule table supplies the replacements. Table and
 * sequence definitions are parsed and handed to a rule of the backend, which may return several
 * statements; everything else passes through the Emitter and yields exactly one. No state is kept
 * between calls, and unsupported or malformed input ends in an Error.
 */
#include "SqlDialect.h"

#include "SqlRules.h"
#include "SqlTableDefinitions.h"

#include <tuple>

namespace SqlDialect {
namespace {

using namespace detail;

// The name, first value and step of CREATE SEQUENCE s [START WITH n] [INCREMENT BY m]
// [NOCACHE | CACHE n] [NOCYCLE] [NOORDER | ORDER].
std::vector<Statement> sequenceStatement(const TokenStream& ts, int name, int end,
                                         SequenceRule rule, bool create) {
    // Oracle's defaults, also handed to the rule for DROP SEQUENCE, where the loop below does not
    // run.
    qint64 start = 1;
    qint64 step = 1;
    // Reads a whole number with an optional minus sign and returns it with the position of its
    // token, from which the loop moves on. "START WITH 100 INCREMENT BY -5" gives start 100 and
    // step -5. A fraction or a number beyond 64 bits is refused.
    const auto number = [&](int at) {
        bool negative = false;
        if (ts.isPunctuation(at, u'-')) {
            negative = true;
            at = ts.next(at);
        }
        bool ok = at < end && ts[at].type == TokenType::Number;
        const qint64 value = ok ? ts[at].text.toLongLong(&ok) : 0;
        // The position is clamped to the last token because the number may be missing at the very
        // end of the text.
        if (!ok)
            fail(u"CREATE SEQUENCE: a whole number expected, position %1"_s.arg(
                ts[std::min(at, ts.size() - 1)].offset + 1));
        return std::pair{negative ? -value : value, at};
    };
    for (int i = ts.next(name); create && i < end; i = ts.next(i)) {
        if (ts.isWord(i, "START"_L1) && ts.isWord(ts.next(i), "WITH"_L1)) {
            std::tie(start, i) = number(ts.next(ts.next(i)));
        } else if (ts.isWord(i, "INCREMENT"_L1) && ts.isWord(ts.next(i), "BY"_L1)) {
            std::tie(step, i) = number(ts.next(ts.next(i)));
        } else if (ts.isWord(i, "CACHE"_L1)) {
            // The cache size must be a valid number but is otherwise dropped.
            i = number(ts.next(i)).second;
        } else if (!ts.isAnyWord(i, {"NOCACHE"_L1, "NOCYCLE"_L1, "NOORDER"_L1, "ORDER"_L1})) {
            fail(u"CREATE SEQUENCE: '%1' is not supported, position %2"_s.arg(ts[i].text)
                     .arg(ts[i].offset + 1));
        }
    }
    if (step == 0)
        fail(u"CREATE SEQUENCE: INCREMENT BY 0 is not allowed"_s);
    return rule(ts[name], start, step);
}

const Rules& rulesFor(Backend backend) {
    return backend == Backend::Postgres ? postgresRules : sqliteRules;
}

StatementKind kindOf(const TokenStream& ts) {
    // Opening parentheses are skipped, so "(SELECT ...) UNION (SELECT ...)" counts as a query.
    // Text without tokens gives Other here and is refused later by statementEnd().
    int first = ts.firstIn({0, ts.size()});
    while (ts.isPunctuation(first, u'('))
        first = ts.next(first);
    static constexpr struct {
        QLatin1StringView word;
        StatementKind kind;
    } kinds[] = {
        {"SELECT"_L1, StatementKind::Query}, {"WITH"_L1, StatementKind::Query},
        {"INSERT"_L1, StatementKind::Dml},   {"UPDATE"_L1, StatementKind::Dml},
        {"DELETE"_L1, StatementKind::Dml},   {"MERGE"_L1, StatementKind::Dml},
        {"CREATE"_L1, StatementKind::Ddl},   {"ALTER"_L1, StatementKind::Ddl},
        {"DROP"_L1, StatementKind::Ddl},     {"TRUNCATE"_L1, StatementKind::Ddl},
        {"RENAME"_L1, StatementKind::Ddl},   {"COMMENT"_L1, StatementKind::Ddl},
    };
    for (const auto& kind : kinds)
        if (ts.isWord(first, kind.word))
            return kind.kind;
    return StatementKind::Other;
}

// The index of the statement's closing ';', or ts.size() when it has none.
int statementEnd(const TokenStream& ts) {
    const int last = ts.lastIn({0, ts.size()});
    if (last < 0)
        fail(u"empty statement"_s);
    // Looks for a ';' before the last token, stepping over parenthesised groups: "SELECT 1; SELECT
    // 2" fails with offset 8, while a single closing ';' passes.
    for (int i = 0; i < last; i = ts.after(i))
        if (ts.isPunctuation(i, u';'))
            fail(u"only one statement at a time: ';' at offset %1"_s.arg(ts[i].offset));
    return ts.isPunctuation(last, u';') ? last : ts.size();
}

// The column list after ADD or MODIFY: inside parentheses, or the rest of the statement.
Range columnList(const TokenStream& ts, int action, int end) {
    const int open = ts.next(action);
    // The parentheses count as the list's own only when nothing follows them. "ADD (a NUMBER, b
    // DATE)" gives what is inside, "ADD a NUMBER(5)" everything after ADD.
    if (ts.opensGroup(open) && ts.next(ts.closing(open)) >= end)
        return {open + 1, ts.closing(open)};
    return {action + 1, end};
}

std::vector<Statement> rewriteStatement(const TokenStream& ts, const Rules& rules,
                                        StatementKind kind) {
    const int end = statementEnd(ts);
    // These positions mean something only once the keywords below match, and may lie past the end
    // in a short statement; the token checks answer false there.
    const int first = ts.firstIn({0, end});
    const int second = ts.next(first);
    const int table = ts.next(second);
    const int action = ts.next(table);
    // Data definition keeps its expressions (defaults, checks) as written.
    Emitter emitter(ts, rules, kind == StatementKind::Query || kind == StatementKind::Dml);
    // Without a column list in parentheses, as in CREATE TABLE t AS SELECT, the statement goes to
    // the emitter below.
    if (ts.isWord(first, "CREATE"_L1) && ts.isWord(second, "TABLE"_L1) && ts.isIdentifier(table) &&
        ts.opensGroup(action))
        return rules.createTable(tableDefinition(ts, table, {action + 1, ts.closing(action)}),
                                 emitter);
    if (ts.isAnyWord(first, {"CREATE"_L1, "DROP"_L1}) && ts.isWord(second, "SEQUENCE"_L1) &&
        ts.isIdentifier(table))
        return sequenceStatement(ts, table, end,
                                 ts.isWord(first, "CREATE"_L1) ? rules.createSequence
                                                               : rules.dropSequence,
                                 ts.isWord(first, "CREATE"_L1));
    // Other actions, such as RENAME, also fall through to the emitter.
    if (ts.isWord(first, "ALTER"_L1) && ts.isWord(second, "TABLE"_L1) && ts.isIdentifier(table)) {
        if (ts.isWord(action, "ADD"_L1))
            return rules.addColumns(tableDefinition(ts, table, columnList(ts, action, end)),
                                    emitter);
        if (ts.isWord(action, "MODIFY"_L1))
            return rules.modifyColumns(tableDefinition(ts, table, columnList(ts, action, end)),
                                       emitter);
    }
    // The closing ';' is written separately so that it does not count as part of the last clause:
    // in "WHERE ROWNUM <= 5;" it would make the row limit unrecognisable, and LIMIT 5 has to come
    // before it.
    emitter.emitRange(0, end);
    emitter.emitRange(end, ts.size());
    return {emitter.take()};
}

} // namespace

Rewrite rewrite(QStringView oracleSql, Backend backend) {
    const Rules& rules = rulesFor(backend);
    const TokenStream tokens(oracleSql);
    const StatementKind kind = kindOf(tokens);
    return {kind, rewriteStatement(tokens, rules, kind)};
}

} // namespace SqlDialect
