#include "SqlDialect.h"

#include "SqlTokenizer.h"

#include <QStringBuilder>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <utility>

namespace SqlDialect {
namespace {

using namespace Qt::StringLiterals;

[[noreturn]] void fail(const QString& message) {
    throw Error(message.toStdString());
}

// Token positions [begin, end).
struct Range {
    int begin;
    int end;
};

QStringView bareIdentifier(const Token& token) {
    return token.type == TokenType::QuotedIdentifier ? token.text.sliced(1, token.text.size() - 2)
                                                     : token.text;
}

// The name the database knows an identifier by: unquoted words fold to upper case.
QString storedName(const Token& token) {
    if (token.type == TokenType::QuotedIdentifier)
        return bareIdentifier(token).toString().replace(u"\"\""_s, u"\""_s);
    return token.text.toString().toUpper();
}

// ASCII case folding: words hold no control characters that it could confuse.
bool sameLetterIgnoringCase(QChar a, char b) {
    return (a.unicode() | 0x20) == (uchar(b) | 0x20);
}

bool sameLettersIgnoringCase(QStringView word, QLatin1StringView keyword) {
    for (qsizetype k = 0; k < word.size(); ++k)
        if (!sameLetterIgnoringCase(word[k], keyword[k].toLatin1()))
            return false;
    return true;
}

// Whether an unquoted word is the keyword, in any case. Most words differ in size or first letter.
inline bool isKeyword(QStringView word, QLatin1StringView keyword) {
    return word.size() == keyword.size() &&
           sameLetterIgnoringCase(word[0], keyword[0].toLatin1()) &&
           sameLettersIgnoringCase(word, keyword);
}

bool sameIdentifier(const Token& a, const Token& b) {
    return bareIdentifier(a).compare(bareIdentifier(b), Qt::CaseInsensitive) == 0;
}

// The tokens of one statement with their parentheses matched.
class TokenStream {
public:
    explicit TokenStream(QStringView sql)
        : m_sql(sql), m_tokens(tokenize(sql)), m_closing(m_tokens.size(), -1) {
        std::vector<int> open;
        for (int i = 0; i < size(); ++i) {
            if (m_tokens[i].isPunctuation(u'(')) {
                open.push_back(i);
            } else if (m_tokens[i].isPunctuation(u')')) {
                if (open.empty())
                    fail(u"unbalanced parentheses: ')' at offset %1 closes nothing"_s.arg(
                        m_tokens[i].offset));
                m_closing[open.back()] = i;
                open.pop_back();
            }
        }
        if (!open.empty())
            fail(u"unbalanced parentheses: '(' at offset %1 is not closed"_s.arg(
                m_tokens[open.back()].offset));
    }

    int size() const { return int(m_tokens.size()); }
    qsizetype sourceSize() const { return m_sql.size(); }
    // Whether the text is a slice of the source.
    bool isSource(QStringView text) const {
        return std::less_equal<>()(m_sql.begin(), text.begin()) &&
               std::less_equal<>()(text.end(), m_sql.end());
    }
    const Token& operator[](int i) const { return m_tokens[i]; }

    // The next token after i that is not whitespace or a comment; size() when none.
    int next(int i) const {
        do
            ++i;
        while (i < size() && m_tokens[i].isTrivia());
        return i;
    }
    // The previous such token before i; -1 when none.
    int previous(int i) const {
        do
            --i;
        while (i >= 0 && m_tokens[i].isTrivia());
        return i;
    }
    // The first such token in the range; range.end when none.
    int firstIn(Range range) const {
        while (range.begin < range.end && m_tokens[range.begin].isTrivia())
            ++range.begin;
        return range.begin;
    }
    // The last such token in the range; range.begin - 1 when none.
    int lastIn(Range range) const {
        const int last = previous(range.end);
        return last >= range.begin ? last : range.begin - 1;
    }
    // The range without whitespace at either end (comments stay).
    Range trimmed(Range range) const {
        while (range.begin < range.end && m_tokens[range.begin].type == TokenType::Whitespace)
            ++range.begin;
        while (range.end > range.begin && m_tokens[range.end - 1].type == TokenType::Whitespace)
            --range.end;
        return range;
    }
    // The source text of the range.
    QStringView text(Range range) const {
        if (range.begin >= range.end)
            return {};
        const qsizetype begin = m_tokens[range.begin].offset;
        const Token& last = m_tokens[range.end - 1];
        return m_sql.sliced(begin, last.offset + last.text.size() - begin);
    }

    // Whether a parenthesised group opens at i.
    bool opensGroup(int i) const { return i >= 0 && i < size() && m_closing[i] >= 0; }
    int closing(int open) const { return m_closing[open]; }
    // The token after i, or after the whole group when i opens one.
    int after(int i) const { return opensGroup(i) ? m_closing[i] + 1 : i + 1; }

    bool isWord(int i, QLatin1StringView word) const { return isAnyWord(i, {word}); }
    bool isAnyWord(int i, std::initializer_list<QLatin1StringView> words) const {
        if (i < 0 || i >= size() || m_tokens[i].type != TokenType::Word)
            return false;
        for (const QLatin1StringView word : words)
            if (isKeyword(m_tokens[i].text, word))
                return true;
        return false;
    }
    bool isPunctuation(int i, char16_t punctuation) const {
        return i >= 0 && i < size() && m_tokens[i].isPunctuation(punctuation);
    }
    bool isIdentifier(int i) const {
        return i >= 0 && i < size() &&
               (m_tokens[i].type == TokenType::Word ||
                m_tokens[i].type == TokenType::QuotedIdentifier);
    }
    // Whether i opens Oracle's outer-join marker "(+)".
    bool isOuterJoinMarker(int i) const {
        if (!opensGroup(i))
            return false;
        const int plus = next(i);
        return isPunctuation(plus, u'+') && next(plus) == m_closing[i];
    }
    // Whether i opens a parenthesised query.
    bool isSubquery(int i) const {
        return opensGroup(i) && (isWord(next(i), "SELECT"_L1) || isWord(next(i), "WITH"_L1));
    }

    // The items of a comma-separated list, split at the commas outside parentheses.
    std::vector<Range> splitList(Range list) const {
        std::vector<Range> items;
        int begin = list.begin;
        for (int i = list.begin; i < list.end; i = after(i)) {
            if (isPunctuation(i, u',')) {
                items.push_back({begin, i});
                begin = i + 1;
            }
        }
        items.push_back({begin, list.end});
        return items;
    }

    // Calls visit(i) for the tokens of a condition, skipping the insides of subqueries and of
    // outer-join markers.
    template <typename Visit> void visitCondition(Range condition, Visit&& visit) const {
        for (int i = condition.begin; i < condition.end;) {
            visit(i);
            i = isOuterJoinMarker(i) || isSubquery(i) ? m_closing[i] + 1 : i + 1;
        }
    }

private:
    QStringView m_sql;
    std::vector<Token> m_tokens;
    std::vector<int> m_closing; // for each '(' the index of its ')', else -1
};

class Emitter;
struct TableDefinition;
using TableRule = std::vector<Statement> (*)(const TableDefinition&, Emitter&);
// Writes a call whose arguments are the group opened at the token `open`.
using CallRule = void (*)(int open, Emitter&);

// What one backend makes of the Oracle constructs the rewriter recognises.
struct Rules {
    QStringView placeholder;      // a bind variable
    QStringView rowidPlaceholder; // a bind variable compared with ROWID
    QStringView sysdate;          // SYSDATE in an expression
    QStringView sysdateDefault;   // SYSDATE right after DEFAULT
    QStringView dualTable;        // the table DUAL; its alias follows
    QStringView rowid;            // the pseudo-column ROWID
    QStringView trunc;            // the function TRUNC
    CallRule toDate;              // TO_DATE(...); null keeps the call as it is
    bool upperCaseWords;          // unquoted words are written in upper case
    TableRule createTable;        // CREATE TABLE t (...)
    TableRule addColumns;         // ALTER TABLE t ADD (...)
    TableRule modifyColumns;      // ALTER TABLE t MODIFY (...)
};

// A FROM item of a query that outer-joins with (+).
struct JoinedTable {
    Range tokens;          // without surrounding whitespace
    int qualifier;         // the token its columns are qualified with; -1 for an unnamed subquery
    std::vector<Range> on; // the conditions that outer-join it
};

// Writes the backend text of token ranges: the expression rules and the query-block rewrites.
class Emitter {
public:
    Emitter(const TokenStream& tokens, const Rules& rules) : m_tokens(tokens), m_rules(rules) {}

    const TokenStream& tokens() const { return m_tokens; }

    // Writes tokens [begin, end), which must not cut a parenthesised group.
    void emitRange(int begin, int end) {
        for (int i = begin; i < end;) {
            const Token& token = m_tokens[i];
            if (token.type == TokenType::Word && isKeyword(token.text, "SELECT"_L1))
                i = emitQueryBlock(i, end);
            else if (token.type == TokenType::Word && isKeyword(token.text, "RETURNING"_L1))
                i = emitReturning(i, end);
            else
                i = emitToken(i);
        }
    }
    void emitRange(Range range) { emitRange(range.begin, range.end); }
    // Writes text of the rewriter's own.
    void append(QStringView text) { write(text); }
    // The statement written so far; the next one starts empty.
    Statement take() {
        flush();
        m_lineCommentOpen = false;
        return {std::exchange(m_text, {}), std::exchange(m_binds, {})};
    }

private:
    int emitToken(int i) {
        const Token& token = m_tokens[i];
        switch (token.type) {
        case TokenType::Word:
            return emitWord(i);
        case TokenType::BindVariable:
            write(isComparedWithRowid(i) ? m_rules.rowidPlaceholder : m_rules.placeholder);
            m_binds.append(token.text.sliced(1).toString().toUpper());
            break;
        case TokenType::Whitespace:
            if (!(m_dropMarkers && m_tokens.isOuterJoinMarker(i + 1)))
                write(token.text);
            break;
        case TokenType::LineComment:
            write(token.text);
            m_lineCommentOpen = true;
            break;
        default:
            if (m_tokens.opensGroup(i))
                return emitGroup(i);
            write(token.text);
        }
        return i + 1;
    }

    int emitGroup(int open) {
        const int close = m_tokens.closing(open);
        if (!m_tokens.isOuterJoinMarker(open)) {
            write(m_tokens[open].text);
            emitRange(open + 1, close);
            write(m_tokens[close].text);
        } else if (!m_dropMarkers) {
            fail(u"(+) is supported only in the WHERE clause of a query"_s);
        }
        return close + 1;
    }

    int emitWord(int i) {
        const int previous = m_tokens.previous(i);
        const int next = m_tokens.next(i);
        const bool qualifier = m_tokens.isPunctuation(next, u'.');
        const auto unqualified = [&] {
            return !qualifier && !m_tokens.isPunctuation(previous, u'.');
        };
        const auto call = [&] { return unqualified() && m_tokens.opensGroup(next); };
        const QStringView word = m_tokens[i].text;
        if (isKeyword(word, "SYSDATE"_L1) && unqualified()) {
            write(m_tokens.isWord(previous, "DEFAULT"_L1) ? m_rules.sysdateDefault
                                                          : m_rules.sysdate);
        } else if (isKeyword(word, "NVL"_L1) && call()) {
            write(u"COALESCE");
        } else if (isKeyword(word, "TRUNC"_L1) && call()) {
            write(m_rules.trunc);
        } else if (m_rules.toDate && isKeyword(word, "TO_DATE"_L1) && call()) {
            m_rules.toDate(next, *this);
            return m_tokens.closing(next) + 1;
        } else if (isKeyword(word, "MINUS"_L1) && unqualified()) {
            write(u"EXCEPT");
        } else if (isKeyword(word, "ROWID"_L1) && !qualifier) {
            write(m_rules.rowid);
        } else if (m_rules.upperCaseWords) {
            writeUpper(word);
        } else {
            write(word);
        }
        return i + 1;
    }

    // Whether the bind variable at i is compared with ROWID: "ROWID = :X" or ":X = ROWID".
    bool isComparedWithRowid(int bind) const {
        const auto isRowid = [&](int i) {
            return m_tokens.isWord(i, "ROWID"_L1) &&
                   !m_tokens.isPunctuation(m_tokens.next(i), u'.');
        };
        const int before = m_tokens.previous(bind);
        const int after = m_tokens.next(bind);
        return (isComparison(before) && isRowid(m_tokens.previous(before))) ||
               (isComparison(after) && isRowid(m_tokens.next(after)));
    }

    bool isComparison(int i) const {
        if (i < 0 || i >= m_tokens.size() || m_tokens[i].type != TokenType::Punctuation)
            return false;
        const QStringView text = m_tokens[i].text;
        return text == u"=" || text == u"<>" || text == u"!=" || text == u"<" || text == u">" ||
               text == u"<=" || text == u">=";
    }

    // One SELECT ... [FROM ...] [WHERE ...] [...] up to the end or a set operator.
    int emitQueryBlock(int select, int end) {
        int from = -1, where = -1, tail = -1, blockEnd = end;
        for (int i = select + 1; i < end; i = m_tokens.after(i)) {
            if (m_tokens[i].type != TokenType::Word)
                continue;
            if (isSetOperator(i)) {
                blockEnd = i;
                break;
            }
            if (from < 0) {
                if (m_tokens.isWord(i, "FROM"_L1))
                    from = i;
            } else if (tail < 0) {
                if (where < 0 && m_tokens.isWord(i, "WHERE"_L1))
                    where = i;
                else if (endsWhereClause(i))
                    tail = i;
            }
        }
        const bool outerDropMarkers = std::exchange(m_dropMarkers, false);
        emitToken(select);
        emitColumnList({select + 1, from >= 0 ? from : blockEnd});
        if (from >= 0) {
            const int whereEnd = tail >= 0 ? tail : blockEnd;
            const int fromEnd = where >= 0 ? where : whereEnd;
            emitToken(from);
            if (where >= 0 && hasOuterJoin({where + 1, whereEnd})) {
                emitOuterJoins({from + 1, where}, {where + 1, whereEnd});
            } else {
                emitFromList({from + 1, fromEnd});
                emitRange(fromEnd, whereEnd);
            }
            emitRange(whereEnd, blockEnd);
        }
        m_dropMarkers = outerDropMarkers;
        return blockEnd;
    }

    bool isSetOperator(int i) const {
        return m_tokens.isAnyWord(i, {"UNION"_L1, "INTERSECT"_L1, "MINUS"_L1, "EXCEPT"_L1});
    }

    bool endsWhereClause(int i) const {
        return m_tokens.isAnyWord(i, {"GROUP"_L1, "HAVING"_L1, "ORDER"_L1, "CONNECT"_L1, "START"_L1,
                                      "FOR"_L1, "MODEL"_L1, "WINDOW"_L1, "FETCH"_L1, "OFFSET"_L1});
    }

    // RETURNING and its column list, up to INTO or the end.
    int emitReturning(int returning, int end) {
        int listEnd = returning + 1;
        while (listEnd < end && !m_tokens.isWord(listEnd, "INTO"_L1))
            listEnd = m_tokens.after(listEnd);
        emitToken(returning);
        emitColumnList({returning + 1, listEnd});
        return listEnd;
    }

    // A select list or a RETURNING list: a ROWID item gets the name ROWID.
    void emitColumnList(Range list) {
        for (const Range item : m_tokens.splitList(list)) {
            const int last = m_tokens.lastIn(item);
            if (isRowidItem(item, last)) {
                emitRange(item.begin, last + 1);
                write(u" AS ROWID");
                emitRange(last + 1, item.end);
            } else {
                emitRange(item);
            }
            if (item.end < list.end)
                emitToken(item.end);
        }
    }

    // "ROWID" or "qualifier.ROWID" without an alias.
    bool isRowidItem(Range item, int last) const {
        if (!m_tokens.isWord(last, "ROWID"_L1))
            return false;
        const int first = m_tokens.firstIn(item);
        const int dot = m_tokens.previous(last);
        return first == last || (m_tokens.isPunctuation(dot, u'.') &&
                                 m_tokens.isIdentifier(first) && m_tokens.previous(dot) == first);
    }

    void emitFromList(Range list) {
        for (const Range item : m_tokens.splitList(list)) {
            emitFromItem(item);
            if (item.end < list.end)
                emitToken(item.end);
        }
    }

    void emitFromItem(Range item) {
        const int first = m_tokens.firstIn(item);
        if (!m_tokens.isWord(first, "DUAL"_L1) ||
            m_tokens.isPunctuation(m_tokens.next(first), u'.'))
            return emitRange(item.begin, item.end);
        emitRange(item.begin, first);
        write(m_rules.dualTable);
        if (m_tokens.lastIn(item) == first)
            write(u" DUAL");
        emitRange(first + 1, item.end);
    }

    bool hasOuterJoin(Range condition) const {
        bool found = false;
        m_tokens.visitCondition(condition,
                                [&](int i) { found = found || m_tokens.isOuterJoinMarker(i); });
        return found;
    }

    // FROM a, b WHERE c1 AND c2 with (+) in c2 becomes FROM a LEFT JOIN b ON c2 WHERE c1.
    void emitOuterJoins(Range fromList, Range whereBody) {
        std::vector<JoinedTable> tables;
        for (const Range item : m_tokens.splitList(fromList)) {
            const Range tokens = m_tokens.trimmed(item);
            tables.push_back({tokens, tableQualifier(tokens), {}});
        }
        std::vector<Range> remaining;
        for (const Range condition : conjuncts(whereBody)) {
            const Range tokens = m_tokens.trimmed(condition);
            const int table = outerJoinedTable(tokens, tables);
            (table < 0 ? remaining : tables[table].on).push_back(tokens);
        }
        emitRange(fromList.begin, tables.front().tokens.begin);
        int innerTables = 0;
        for (const JoinedTable& table : tables) {
            if (!table.on.empty())
                continue;
            if (innerTables++ > 0)
                write(u" CROSS JOIN ");
            emitFromItem(table.tokens);
        }
        if (innerTables == 0)
            fail(u"(+) marks every table of the FROM list as optional"_s);
        for (const JoinedTable& table : tables) {
            if (table.on.empty())
                continue;
            write(u" LEFT JOIN ");
            emitFromItem(table.tokens);
            write(u" ON ");
            m_dropMarkers = true;
            emitJoined(table.on, u" AND ");
            m_dropMarkers = false;
        }
        const Range body = m_tokens.trimmed(whereBody);
        if (remaining.empty())
            return emitRange(body.end, whereBody.end);
        emitRange(tables.back().tokens.end, fromList.end);
        emitToken(whereBody.begin - 1);
        emitRange(whereBody.begin, body.begin);
        emitJoined(remaining, u" AND ");
        emitRange(body.end, whereBody.end);
    }

    void emitJoined(const std::vector<Range>& parts, QStringView separator) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0)
                write(separator);
            emitRange(parts[i]);
        }
    }

    // The conditions joined by AND at the top level of a WHERE clause.
    std::vector<Range> conjuncts(Range condition) const {
        std::vector<Range> result;
        int begin = condition.begin, openBetweens = 0, openCases = 0;
        for (int i = condition.begin; i < condition.end; i = m_tokens.after(i)) {
            if (m_tokens.isWord(i, "CASE"_L1)) {
                ++openCases;
            } else if (openCases > 0) {
                if (m_tokens.isWord(i, "END"_L1))
                    --openCases;
            } else if (m_tokens.isWord(i, "BETWEEN"_L1)) {
                ++openBetweens;
            } else if (m_tokens.isWord(i, "OR"_L1)) {
                failOuterJoinWithOr();
            } else if (m_tokens.isWord(i, "AND"_L1)) {
                if (openBetweens > 0) {
                    --openBetweens;
                } else {
                    result.push_back({begin, i});
                    begin = i + 1;
                }
            }
        }
        result.push_back({begin, condition.end});
        return result;
    }

    [[noreturn]] static void failOuterJoinWithOr() {
        fail(u"(+) cannot be used in a WHERE clause combined with OR"_s);
    }

    // The index of the table a condition outer-joins with (+), -1 when it has no (+).
    int outerJoinedTable(Range condition, const std::vector<JoinedTable>& tables) const {
        int table = -1;
        bool hasOr = false;
        m_tokens.visitCondition(condition, [&](int i) {
            if (m_tokens.isWord(i, "OR"_L1)) {
                hasOr = true;
            } else if (m_tokens.isOuterJoinMarker(i)) {
                const int marked = tableMarkedAt(i, tables);
                if (table >= 0 && marked != table)
                    fail(u"a condition can outer-join only one table with (+)"_s);
                table = marked;
            }
        });
        if (table >= 0 && hasOr)
            failOuterJoinWithOr();
        return table;
    }

    int tableMarkedAt(int marker, const std::vector<JoinedTable>& tables) const {
        const int column = m_tokens.previous(marker);
        const int dot = m_tokens.previous(column);
        const int qualifier = m_tokens.previous(dot);
        if (!m_tokens.isIdentifier(column) || !m_tokens.isPunctuation(dot, u'.') ||
            !m_tokens.isIdentifier(qualifier))
            fail(u"(+) at offset %1 must follow a qualified column (table.column)"_s.arg(
                m_tokens[marker].offset));
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (tables[i].qualifier >= 0 &&
                sameIdentifier(m_tokens[tables[i].qualifier], m_tokens[qualifier]))
                return int(i);
        fail(u"(+) refers to %1, which is not in the FROM list"_s.arg(
            storedName(m_tokens[qualifier])));
    }

    // The alias of a FROM item, or its table name when it has none.
    int tableQualifier(Range item) const {
        const auto unsupported = [&] {
            fail(u"(+) cannot be combined with \"%1\" in the FROM list"_s.arg(m_tokens.text(item)));
        };
        const int first = m_tokens.firstIn(item);
        int name = -1;
        int last = first;
        if (m_tokens.opensGroup(first)) {
            last = m_tokens.closing(first);
        } else if (m_tokens.isIdentifier(first)) {
            name = first;
            while (m_tokens.isPunctuation(m_tokens.next(last), u'.')) {
                last = m_tokens.next(m_tokens.next(last));
                if (last >= item.end || !m_tokens.isIdentifier(last))
                    unsupported();
                name = last;
            }
        } else {
            unsupported();
        }
        const int alias = m_tokens.next(last);
        if (alias >= item.end)
            return name;
        if (!m_tokens.isIdentifier(alias) || m_tokens.next(alias) < item.end)
            unsupported();
        return alias;
    }

    // Writes text; keeps a line comment from swallowing it and words from running together.
    // Consecutive slices of the source are copied in one piece.
    void write(QStringView text) {
        if (text.isEmpty())
            return;
        const QChar first = text.front();
        if (m_lineCommentOpen) {
            m_lineCommentOpen = false;
            if (first != u'\n' && first != u'\r')
                writeSeparator(u'\n');
        } else if (isWordCharacter(first) && isWordCharacter(lastWritten())) {
            writeSeparator(u' ');
        }
        if (!m_pending.isEmpty() && m_pending.end() == text.begin()) {
            m_pending = QStringView(m_pending.begin(), text.end());
            return;
        }
        flush();
        if (m_tokens.isSource(text))
            m_pending = text;
        else
            m_text += text;
    }

    void writeSeparator(QChar separator) {
        flush();
        m_text += separator;
    }

    QChar lastWritten() const {
        if (!m_pending.isEmpty())
            return m_pending.back();
        return m_text.isEmpty() ? QChar() : m_text.back();
    }

    void flush() {
        if (m_text.capacity() == 0)
            m_text.reserve(m_tokens.sourceSize() + 64);
        m_text += m_pending;
        m_pending = {};
    }

    void writeUpper(QStringView word) {
        char16_t upper[64];
        if (word.size() > qsizetype(std::size(upper)))
            return write(word.toString().toUpper());
        bool changed = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t c = word[i].unicode();
            if (c >= 0x80)
                return write(word.toString().toUpper());
            upper[i] = c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
            changed = changed || upper[i] != c;
        }
        write(changed ? QStringView(upper, word.size()) : word);
    }

    const TokenStream& m_tokens;
    const Rules& m_rules;
    QString m_text;
    QStringView m_pending; // source text written after m_text
    QStringList m_binds;
    bool m_lineCommentOpen = false; // the text ends in a "--" comment
    bool m_dropMarkers = false;     // writing an ON condition made of a (+) condition
};

// The size of VARCHAR2(n), VARCHAR(n), NVARCHAR2(n), CHAR(n) or NCHAR(n), also "n CHAR", "n BYTE".
struct CharacterSize {
    int length = -1; // n; -1 for other types
    int unit = -1;   // the token CHAR or BYTE after n, -1 when there is none
};

// A column or a table constraint in the column list of CREATE TABLE or ALTER TABLE.
struct TableElement {
    Range tokens;            // between the commas, without surrounding whitespace
    int last = -1;           // the last token that is not a comment
    bool constraint = false; // CONSTRAINT, PRIMARY KEY, UNIQUE, CHECK or FOREIGN KEY
    int name = -1;           // the column name
    int type = -1;           // the first word of the column type; -1 when there is none
    int typeEnd = -1;        // the token after the last word or parenthesised size of the type
    CharacterSize size;      // of a length-limited character type
    bool primaryKey = false;
    bool notNull = false;
};

// CREATE TABLE t (...) or ALTER TABLE t ADD|MODIFY (...): the table and its column list.
struct TableDefinition {
    int table;  // the token of the table name
    Range list; // the column list, inside its parentheses when it has them
    std::vector<TableElement> elements;
};

CharacterSize characterSize(const TokenStream& ts, int type, int open) {
    const bool characterType =
        ts.isAnyWord(type, {"VARCHAR2"_L1, "VARCHAR"_L1, "NVARCHAR2"_L1, "CHAR"_L1, "NCHAR"_L1});
    const int size = ts.next(open);
    int close = ts.next(size);
    CharacterSize result;
    if (ts.isWord(close, "CHAR"_L1) || ts.isWord(close, "BYTE"_L1)) {
        result.unit = close;
        close = ts.next(close);
    }
    if (!characterType || ts[size].type != TokenType::Number || close != ts.closing(open))
        return {};
    bool ok = false;
    result.length = ts[size].text.toInt(&ok);
    return ok ? result : CharacterSize{};
}

bool hasWordPair(const TokenStream& ts, Range range, QLatin1StringView a, QLatin1StringView b) {
    for (int i = range.begin; i < range.end; i = ts.after(i))
        if (ts.isWord(i, a) && ts.isWord(ts.next(i), b))
            return true;
    return false;
}

// Whether a word after a column name starts a default or a constraint rather than a type.
bool startsColumnAttribute(const TokenStream& ts, int i) {
    return ts.isAnyWord(i, {"DEFAULT"_L1, "CONSTRAINT"_L1, "NOT"_L1, "NULL"_L1, "PRIMARY"_L1,
                            "UNIQUE"_L1, "CHECK"_L1, "REFERENCES"_L1});
}

// The token after a column type of words and parenthesised sizes, as "LONG RAW" or "NUMBER(5)".
int columnTypeEnd(const TokenStream& ts, int type, int last) {
    int end = type + 1;
    for (int i = ts.next(type); i <= last; i = ts.next(end - 1)) {
        const bool typeWord = ts[i].type == TokenType::Word && !startsColumnAttribute(ts, i);
        if (!typeWord && !ts.opensGroup(i))
            break;
        end = ts.after(i);
    }
    return end;
}

TableElement tableElement(const TokenStream& ts, Range tokens) {
    TableElement element;
    element.tokens = tokens;
    const int first = ts.firstIn(tokens);
    element.last = ts.lastIn(tokens);
    if (first >= tokens.end)
        fail(u"empty item in a column list"_s);
    element.constraint =
        ts.isAnyWord(first, {"CONSTRAINT"_L1, "PRIMARY"_L1, "UNIQUE"_L1, "CHECK"_L1, "FOREIGN"_L1});
    if (element.constraint)
        return element;
    if (!ts.isIdentifier(first))
        fail(u"a column name expected at offset %1"_s.arg(ts[first].offset));
    element.name = first;
    const int type = ts.next(first);
    if (type <= element.last && ts[type].type == TokenType::Word &&
        !startsColumnAttribute(ts, type)) {
        element.type = type;
        element.typeEnd = columnTypeEnd(ts, type, element.last);
        const int open = ts.next(type);
        if (open < element.typeEnd && ts.opensGroup(open))
            element.size = characterSize(ts, type, open);
    }
    const Range rest{first, element.last + 1};
    element.primaryKey = hasWordPair(ts, rest, "PRIMARY"_L1, "KEY"_L1);
    element.notNull = hasWordPair(ts, rest, "NOT"_L1, "NULL"_L1);
    return element;
}

// Marks the columns a table constraint "PRIMARY KEY (a, b)" names.
void markPrimaryKey(const TokenStream& ts, const TableElement& constraint,
                    std::vector<TableElement>& elements) {
    for (int i = constraint.tokens.begin; i < constraint.tokens.end; i = ts.after(i)) {
        const int open = ts.next(ts.next(i));
        if (!ts.isWord(i, "PRIMARY"_L1) || !ts.isWord(ts.next(i), "KEY"_L1) || !ts.opensGroup(open))
            continue;
        for (const Range part : ts.splitList({open + 1, ts.closing(open)})) {
            const int column = ts.firstIn(part);
            for (TableElement& element : elements)
                if (!element.constraint && ts.isIdentifier(column) &&
                    sameIdentifier(ts[element.name], ts[column]))
                    element.primaryKey = true;
        }
    }
}

TableDefinition tableDefinition(const TokenStream& ts, int table, Range list) {
    TableDefinition definition{table, list, {}};
    const std::vector<Range> items = ts.splitList(list);
    definition.elements.reserve(items.size());
    for (const Range item : items)
        definition.elements.push_back(tableElement(ts, ts.trimmed(item)));
    for (const TableElement& element : definition.elements)
        if (element.constraint)
            markPrimaryKey(ts, element, definition.elements);
    return definition;
}

// An Oracle column type and what a backend declares instead.
struct ColumnType {
    QLatin1StringView word;       // the Oracle type's first word
    QLatin1StringView secondWord; // its second word; empty for a type of one word
    QStringView declared;         // the backend's type
    bool keepsSize;               // the Oracle size, as "(10)", follows the backend's type
};

// Whether the column's type, without its size, is the type's word or words.
bool isColumnType(const TokenStream& ts, const TableElement& element, const ColumnType& type) {
    if (!ts.isWord(element.type, type.word))
        return false;
    const int second = ts.next(element.type);
    const bool hasSecondWord = second < element.typeEnd && ts[second].type == TokenType::Word;
    if (type.secondWord.isEmpty())
        return !hasSecondWord;
    return hasSecondWord && ts.isWord(second, type.secondWord) &&
           ts.next(second) >= element.typeEnd;
}

// Writes a column's type as `types` map it; a character size loses its CHAR or BYTE.
void emitColumnType(const TableElement& element, std::span<const ColumnType> types,
                    Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    int written = element.type;
    for (const ColumnType& type : types) {
        if (isColumnType(ts, element, type)) {
            emitter.append(type.declared);
            written = type.keepsSize ? element.type + 1 : element.typeEnd;
            break;
        }
    }
    if (element.size.unit >= 0 && written <= element.type + 1) {
        emitter.emitRange(written, element.type + 1);
        emitter.append(u"(%1)"_s.arg(element.size.length));
        written = ts.closing(ts.next(element.type)) + 1;
    }
    emitter.emitRange(written, element.typeEnd);
}

// Writes a column with its type as `types` map it and `suffix` after its last token, or a
// table constraint as it is.
void emitTableElement(const TableElement& element, std::span<const ColumnType> types,
                      QStringView suffix, Emitter& emitter) {
    int written = element.tokens.begin;
    if (element.type >= 0) {
        emitter.emitRange(written, element.type);
        emitColumnType(element, types, emitter);
        written = element.typeEnd;
    }
    emitter.emitRange(written, element.last + 1);
    emitter.append(suffix);
    emitter.emitRange(element.last + 1, element.tokens.end);
}

// CREATE TABLE with each element of its column list written by `emitElement`.
Statement createTableStatement(const TableDefinition& definition, Emitter& emitter,
                               void (*emitElement)(const TableElement&, Emitter&)) {
    const TokenStream& ts = emitter.tokens();
    const int open = definition.list.begin - 1;
    emitter.emitRange(0, open);
    emitter.append(ts[open].text);
    int written = definition.list.begin;
    for (const TableElement& element : definition.elements) {
        emitter.emitRange(written, element.tokens.begin);
        emitElement(element, emitter);
        written = element.tokens.end;
    }
    emitter.emitRange(written, ts.size());
    return emitter.take();
}

void emitAlterTable(const TableDefinition& definition, Emitter& emitter) {
    emitter.append(u"ALTER TABLE ");
    emitter.emitRange(definition.table, definition.table + 1);
}

[[noreturn]] void failModify(const TokenStream& ts, const TableDefinition& definition,
                             const TableElement& element, QStringView reason) {
    fail(u"ALTER TABLE %1 MODIFY (%2) is not supported on %3"_s.arg(
        storedName(ts[definition.table]), ts.text(element.tokens), reason));
}

// The text with each `quote` doubled, as inside a quoted identifier or a string literal.
QString escaped(const QString& text, QChar quote) {
    return text.contains(quote) ? QString(text).replace(quote, QString(2, quote)) : text;
}

// The names of the triggers that limit the length of a column, on INSERT and on UPDATE, up to
// their last letter (I or U) and closing quote; of names escaped for double quotes.
QString lengthTriggerPrefix(const QString& table, const QString& column) {
    return u"\"" % table % u'$' % column % u"$LEN_";
}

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

const Rules sqliteRules{
    .placeholder = u"?",
    .rowidPlaceholder = u"?",
    .sysdate = u"STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime')",
    .sysdateDefault = u"(STRFTIME('%Y-%m-%d %H:%M:%S','now','localtime'))",
    .dualTable = u"(SELECT 'X' AS DUMMY)",
    .rowid = u"ROWID",
    .trunc = u"TRUNC",
    .toDate = nullptr,
    .upperCaseWords = true,
    .createTable = sqliteCreateTable,
    .addColumns = sqliteAddColumns,
    .modifyColumns = sqliteModifyColumns,
};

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

void emitPostgresElement(const TableElement& element, Emitter& emitter) {
    emitTableElement(element, postgresTypes, {}, emitter);
}

// TO_DATE(a, mask) is TO_TIMESTAMP(a, mask), TO_DATE(a) a cast, both to whole seconds.
void postgresToDate(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const Range arguments{open + 1, ts.closing(open)};
    const std::size_t count = ts.splitList(arguments).size();
    if (count == 2) {
        emitter.append(u"CAST(TO_TIMESTAMP");
        emitter.emitRange(open, arguments.end + 1);
    } else if (count == 1 && ts.firstIn(arguments) < arguments.end) {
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
        emitter.append(element.constraint ? u"ADD " : u"ADD COLUMN ");
        emitPostgresElement(element, emitter);
        separator = u", ";
    }
    return {emitter.take()};
}

// What NOT NULL or NULL after a column's type in MODIFY asks for.
enum class NullChange { None, SetNotNull, DropNotNull, Unsupported };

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
    const auto alterColumn = [&](const TableElement& element) {
        emitter.append(separator);
        emitter.append(u"ALTER COLUMN ");
        emitter.emitRange(element.name, element.name + 1);
        separator = u", ";
    };
    for (const TableElement& element : definition.elements) {
        const NullChange change =
            element.constraint
                ? NullChange::Unsupported
                : nullChange(ts, element.type >= 0 ? element.typeEnd : element.name + 1,
                             element.last);
        if (change == NullChange::Unsupported || (element.type < 0 && change == NullChange::None))
            failModify(ts, definition, element,
                       u"PostgreSQL: only the type and NULL or NOT NULL of a column can change");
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

const Rules postgresRules{
    .placeholder = u"?",
    .rowidPlaceholder = u"CAST(? AS tid)",
    .sysdate = u"LOCALTIMESTAMP(0)",
    .sysdateDefault = u"LOCALTIMESTAMP(0)",
    .dualTable = u"(SELECT 'X' AS DUMMY)",
    .rowid = u"ctid",
    .trunc = u"pg_temp.trunc",
    .toDate = postgresToDate,
    .upperCaseWords = false,
    .createTable = postgresCreateTable,
    .addColumns = postgresAddColumns,
    .modifyColumns = postgresModifyColumns,
};

const Rules& rulesFor(Backend backend) {
    return backend == Backend::Postgres ? postgresRules : sqliteRules;
}

StatementKind kindOf(const TokenStream& ts) {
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
    for (int i = 0; i < last; i = ts.after(i))
        if (ts.isPunctuation(i, u';'))
            fail(u"only one statement at a time: ';' at offset %1"_s.arg(ts[i].offset));
    return ts.isPunctuation(last, u';') ? last : ts.size();
}

// The column list after ADD or MODIFY: inside parentheses, or the rest of the statement.
Range columnList(const TokenStream& ts, int action, int end) {
    const int open = ts.next(action);
    if (ts.opensGroup(open) && ts.next(ts.closing(open)) >= end)
        return {open + 1, ts.closing(open)};
    return {action + 1, end};
}

std::vector<Statement> rewriteStatement(const TokenStream& ts, const Rules& rules) {
    const int end = statementEnd(ts);
    const int first = ts.firstIn({0, end});
    const int second = ts.next(first);
    const int table = ts.next(second);
    const int action = ts.next(table);
    Emitter emitter(ts, rules);
    if (ts.isWord(first, "CREATE"_L1) && ts.isWord(second, "TABLE"_L1) && ts.isIdentifier(table) &&
        ts.opensGroup(action))
        return rules.createTable(tableDefinition(ts, table, {action + 1, ts.closing(action)}),
                                 emitter);
    if (ts.isWord(first, "ALTER"_L1) && ts.isWord(second, "TABLE"_L1) && ts.isIdentifier(table)) {
        if (ts.isWord(action, "ADD"_L1))
            return rules.addColumns(tableDefinition(ts, table, columnList(ts, action, end)),
                                    emitter);
        if (ts.isWord(action, "MODIFY"_L1))
            return rules.modifyColumns(tableDefinition(ts, table, columnList(ts, action, end)),
                                       emitter);
    }
    emitter.emitRange(0, end);
    emitter.emitRange(end, ts.size());
    return {emitter.take()};
}

} // namespace

Rewrite rewrite(QStringView oracleSql, Backend backend) {
    const Rules& rules = rulesFor(backend);
    const TokenStream tokens(oracleSql);
    return {kindOf(tokens), rewriteStatement(tokens, rules)};
}

} // namespace SqlDialect
