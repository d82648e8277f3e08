#include "SqlDialect.h"

#include "DateFormat.h"
#include "NumberFormat.h"
#include "PostgresFormat.h"
#include "SqlTokenizer.h"

#include <QStringBuilder>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <tuple>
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
        : sql_(sql), tokens_(tokenize(sql)), closing_(tokens_.size(), -1) {
        std::vector<int> open;
        for (int i = 0; i < size(); ++i) {
            if (tokens_[i].isPunctuation(u'(')) {
                open.push_back(i);
            } else if (tokens_[i].isPunctuation(u')')) {
                if (open.empty())
                    fail(u"unbalanced parentheses: ')' at offset %1 closes nothing"_s.arg(
                        tokens_[i].offset));
                closing_[open.back()] = i;
                open.pop_back();
            }
        }
        if (!open.empty())
            fail(u"unbalanced parentheses: '(' at offset %1 is not closed"_s.arg(
                tokens_[open.back()].offset));
    }

    int size() const { return int(tokens_.size()); }
    qsizetype sourceSize() const { return sql_.size(); }
    // Whether the text is a slice of the source.
    bool isSource(QStringView text) const {
        return std::less_equal<>()(sql_.begin(), text.begin()) &&
               std::less_equal<>()(text.end(), sql_.end());
    }
    const Token& operator[](int i) const { return tokens_[i]; }

    // The next token after i that is not whitespace or a comment; size() when none.
    int next(int i) const {
        do
            ++i;
        while (i < size() && tokens_[i].isTrivia());
        return i;
    }
    // The previous such token before i; -1 when none.
    int previous(int i) const {
        do
            --i;
        while (i >= 0 && tokens_[i].isTrivia());
        return i;
    }
    // The first such token in the range; range.end when none.
    int firstIn(Range range) const {
        while (range.begin < range.end && tokens_[range.begin].isTrivia())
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
        while (range.begin < range.end && tokens_[range.begin].type == TokenType::Whitespace)
            ++range.begin;
        while (range.end > range.begin && tokens_[range.end - 1].type == TokenType::Whitespace)
            --range.end;
        return range;
    }
    // The source text of the range.
    QStringView text(Range range) const {
        if (range.begin >= range.end)
            return {};
        const qsizetype begin = tokens_[range.begin].offset;
        const Token& last = tokens_[range.end - 1];
        return sql_.sliced(begin, last.offset + last.text.size() - begin);
    }

    // Whether a parenthesised group opens at i.
    bool opensGroup(int i) const { return i >= 0 && i < size() && closing_[i] >= 0; }
    int closing(int open) const { return closing_[open]; }
    // The token after i, or after the whole group when i opens one.
    int after(int i) const { return opensGroup(i) ? closing_[i] + 1 : i + 1; }

    bool isWord(int i, QLatin1StringView word) const { return isAnyWord(i, {word}); }
    bool isAnyWord(int i, std::initializer_list<QLatin1StringView> words) const {
        if (i < 0 || i >= size() || tokens_[i].type != TokenType::Word)
            return false;
        for (const QLatin1StringView word : words)
            if (isKeyword(tokens_[i].text, word))
                return true;
        return false;
    }
    bool isPunctuation(int i, char16_t punctuation) const {
        return i >= 0 && i < size() && tokens_[i].isPunctuation(punctuation);
    }
    bool isIdentifier(int i) const {
        return i >= 0 && i < size() &&
               (tokens_[i].type == TokenType::Word ||
                tokens_[i].type == TokenType::QuotedIdentifier);
    }
    // Whether i opens Oracle's outer-join marker "(+)".
    bool isOuterJoinMarker(int i) const {
        if (!opensGroup(i))
            return false;
        const int plus = next(i);
        return isPunctuation(plus, u'+') && next(plus) == closing_[i];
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
            i = isOuterJoinMarker(i) || isSubquery(i) ? closing_[i] + 1 : i + 1;
        }
    }

private:
    QStringView sql_;
    std::vector<Token> tokens_;
    std::vector<int> closing_; // for each '(' the index of its ')', else -1
};

QString escaped(const QString& text, QChar quote);

class Emitter;
struct TableDefinition;
using TableRule = std::vector<Statement> (*)(const TableDefinition&, Emitter&);
// Writes a call whose arguments are the group opened at the token `open`.
using CallRule = void (*)(int open, Emitter&);

// Writes CREATE or DROP SEQUENCE of the sequence named, its first value and its step.
using SequenceRule = std::vector<Statement> (*)(const Token& name, qint64 start, qint64 step);

// A function that a backend writes by a rule of its own.
struct FunctionRule {
    QLatin1StringView name;
    CallRule rule;
};

// An Oracle function and the backend's function of the same meaning.
struct Rename {
    QLatin1StringView name;
    QStringView backendName;
};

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
    QStringView add;              // a + b as a function of two arguments
    QStringView subtract;         // a - b
    QStringView concat;           // a || b
    QStringView divide;           // a / b as a function; empty for the operator
    QStringView nullSafeEquals;   // the comparison of DECODE, under which NULL matches NULL
    QStringView dateLiteral;      // DATE 'yyyy-mm-dd': what comes before the literal, and after
    QStringView dateLiteralEnd;
    std::span<const FunctionRule> functions; // calls written by a rule of the backend
    std::span<const Rename> renames;         // functions the backend knows by another name
    bool subqueryNeedsAlias;                 // a subquery in FROM must have a name
    QStringView nextValue;                   // the function of sequence.NEXTVAL, of its name
    QStringView currentValue;                // the function of sequence.CURRVAL
    SequenceRule createSequence;             // CREATE SEQUENCE s [START WITH n] [INCREMENT BY m]
    SequenceRule dropSequence;               // DROP SEQUENCE s
    bool upperCaseWords;                     // unquoted words are written in upper case
    TableRule createTable;                   // CREATE TABLE t (...)
    TableRule addColumns;                    // ALTER TABLE t ADD (...)
    TableRule modifyColumns;                 // ALTER TABLE t MODIFY (...)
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
    Emitter(const TokenStream& tokens, const Rules& rules, bool expressions)
        : tokens_(tokens), rules_(rules), expressions_(expressions) {}

    const TokenStream& tokens() const { return tokens_; }
    const Rules& rules() const { return rules_; }

    // Writes tokens [begin, end), which must not cut a parenthesised group.
    void emitRange(int begin, int end) {
        for (int i = begin; i < end;) {
            const Token& token = tokens_[i];
            if (token.type == TokenType::Word && isKeyword(token.text, "SELECT"_L1))
                i = emitQueryBlock(i, end);
            else if (token.type == TokenType::Word && isKeyword(token.text, "RETURNING"_L1))
                i = emitReturning(i, end);
            else if (const int chainEnd = expressions_ ? emitOperatorChain(i, end) : -1;
                     chainEnd >= 0)
                i = chainEnd;
            else
                i = emitToken(i);
        }
    }
    void emitRange(Range range) { emitRange(range.begin, range.end); }
    // Writes text of the rewriter's own.
    void append(QStringView text) { write(text); }
    void append(const QString& text) { write(text); }
    // The statement written so far; the next one starts empty.
    Statement take() {
        flush();
        lineCommentOpen_ = false;
        return {std::exchange(text_, {}), std::exchange(binds_, {})};
    }

private:
    int emitToken(int i) {
        const Token& token = tokens_[i];
        switch (token.type) {
        case TokenType::Word:
            return emitWord(i);
        case TokenType::BindVariable:
            write(isComparedWithRowid(i) ? rules_.rowidPlaceholder : rules_.placeholder);
            binds_.append(token.text.sliced(1).toString().toUpper());
            break;
        case TokenType::Whitespace:
            if (!(dropMarkers_ && tokens_.isOuterJoinMarker(i + 1)))
                write(token.text);
            break;
        case TokenType::LineComment:
            write(token.text);
            lineCommentOpen_ = true;
            break;
        case TokenType::String:
            // Oracle's empty string is NULL.
            write(expressions_ && token.text.size() == 2 ? u"NULL" : token.text);
            break;
        default:
            if (tokens_.opensGroup(i))
                return emitGroup(i);
            // Oracle divides numbers exactly, also integers.
            write(expressions_ && token.isPunctuation(u'/') ? u"* 1.0 /" : token.text);
        }
        return i + 1;
    }

    int emitGroup(int open) {
        const int close = tokens_.closing(open);
        if (!tokens_.isOuterJoinMarker(open)) {
            write(tokens_[open].text);
            emitRange(open + 1, close);
            write(tokens_[close].text);
        } else if (!dropMarkers_) {
            fail(u"(+) is supported only in the WHERE clause of a query"_s);
        }
        return close + 1;
    }

    int emitWord(int i) {
        const int previous = tokens_.previous(i);
        const int next = tokens_.next(i);
        const bool qualifier = tokens_.isPunctuation(next, u'.');
        const auto unqualified = [&] {
            return !qualifier && !tokens_.isPunctuation(previous, u'.');
        };
        const auto call = [&] { return unqualified() && tokens_.opensGroup(next); };
        const QStringView word = tokens_[i].text;
        if (isKeyword(word, "SYSDATE"_L1) && unqualified()) {
            write(tokens_.isWord(previous, "DEFAULT"_L1) ? rules_.sysdateDefault : rules_.sysdate);
        } else if (isKeyword(word, "NVL"_L1) && call()) {
            write(u"COALESCE");
        } else if (isKeyword(word, "TRUNC"_L1) && call()) {
            write(rules_.trunc);
        } else if (rules_.toDate && isKeyword(word, "TO_DATE"_L1) && call()) {
            rules_.toDate(next, *this);
            return tokens_.closing(next) + 1;
        } else if (const CallRule rule = expressions_ && call() ? functionRule(word) : nullptr) {
            rule(next, *this);
            return tokens_.closing(next) + 1;
        } else if (const QStringView renamed =
                       expressions_ && call() ? renamedFunction(word) : QStringView();
                   !renamed.isEmpty()) {
            write(renamed);
        } else if (const int value = tokens_.next(next);
                   expressions_ && qualifier && !tokens_.isPunctuation(previous, u'.') &&
                   tokens_.isAnyWord(value, {"NEXTVAL"_L1, "CURRVAL"_L1})) {
            // sequence.NEXTVAL is a call of the backend's function with the sequence's name.
            write(tokens_.isWord(value, "NEXTVAL"_L1) ? rules_.nextValue : rules_.currentValue);
            write(QString(u"('"_s + escaped(tokens_[i].text.toString(), u'\'') + u"')"_s));
            return value + 1;
        } else if (expressions_ && isDateLiteral(i)) {
            write(rules_.dateLiteral);
            write(tokens_[next].text);
            write(rules_.dateLiteralEnd);
            return next + 1;
        } else if (expressions_ && isKeyword(word, "ROWNUM"_L1) && unqualified()) {
            write(u"ROW_NUMBER() OVER ()");
        } else if (isKeyword(word, "MINUS"_L1) && unqualified()) {
            write(u"EXCEPT");
        } else if (isKeyword(word, "ROWID"_L1) && !qualifier) {
            write(rules_.rowid);
        } else if (rules_.upperCaseWords) {
            writeUpper(word);
        } else {
            write(word);
        }
        return i + 1;
    }

    // Whether the word at i starts an ANSI date literal, DATE 'yyyy-mm-dd'.
    bool isDateLiteral(int i) const {
        const int literal = tokens_.next(i);
        return tokens_.isWord(i, "DATE"_L1) && literal < tokens_.size() &&
               tokens_[literal].type == TokenType::String &&
               !tokens_.isPunctuation(tokens_.previous(i), u'.');
    }

    QStringView renamedFunction(QStringView word) const {
        for (const Rename& rename : rules_.renames)
            if (isKeyword(word, rename.name))
                return rename.backendName;
        return {};
    }

    CallRule functionRule(QStringView word) const {
        for (const FunctionRule& function : rules_.functions)
            if (isKeyword(word, function.name))
                return function.rule;
        return nullptr;
    }

    // Words that cannot begin or end an operand of an arithmetic operator.
    bool isOperatorKeyword(int i) const {
        return tokens_.isAnyWord(
            i,
            {"SELECT"_L1,  "FROM"_L1,      "WHERE"_L1,  "AND"_L1,       "OR"_L1,     "NOT"_L1,
             "AS"_L1,      "ON"_L1,        "IN"_L1,     "IS"_L1,        "LIKE"_L1,   "BETWEEN"_L1,
             "WHEN"_L1,    "THEN"_L1,      "ELSE"_L1,   "END"_L1,       "BY"_L1,     "GROUP"_L1,
             "ORDER"_L1,   "HAVING"_L1,    "UNION"_L1,  "INTERSECT"_L1, "MINUS"_L1,  "EXCEPT"_L1,
             "ALL"_L1,     "DISTINCT"_L1,  "INTO"_L1,   "VALUES"_L1,    "SET"_L1,    "JOIN"_L1,
             "LEFT"_L1,    "RIGHT"_L1,     "INNER"_L1,  "OUTER"_L1,     "FULL"_L1,   "CROSS"_L1,
             "CONNECT"_L1, "START"_L1,     "PRIOR"_L1,  "ESCAPE"_L1,    "ASC"_L1,    "DESC"_L1,
             "NULLS"_L1,   "FOR"_L1,       "WITH"_L1,   "EXISTS"_L1,    "ANY"_L1,    "SOME"_L1,
             "DEFAULT"_L1, "RETURNING"_L1, "UPDATE"_L1, "DELETE"_L1,    "INSERT"_L1, "UNIQUE"_L1});
    }

    // Whether the token ends an operand, so that a '+' or '-' after it is binary.
    bool endsOperand(int i) const {
        if (i < 0)
            return false;
        switch (tokens_[i].type) {
        case TokenType::Number:
        case TokenType::String:
        case TokenType::BindVariable:
        case TokenType::QuotedIdentifier:
            return true;
        case TokenType::Word:
            return !isOperatorKeyword(i) || tokens_.isWord(i, "END"_L1);
        default:
            return tokens_.isPunctuation(i, u')');
        }
    }

    // The token after the factor at i (signs, then a literal, a name, a call, a group or a
    // CASE expression); -1 when no factor starts there.
    int factorEnd(int i, int end) const {
        while (i < end && (tokens_.isPunctuation(i, u'+') || tokens_.isPunctuation(i, u'-')))
            i = tokens_.next(i);
        if (i >= end)
            return -1;
        switch (tokens_[i].type) {
        case TokenType::Number:
        case TokenType::String:
        case TokenType::BindVariable:
            return i + 1;
        case TokenType::Word:
            if (tokens_.isWord(i, "CASE"_L1))
                return caseEnd(i, end);
            if (isDateLiteral(i))
                return tokens_.next(i) < end ? tokens_.next(i) + 1 : -1;
            if (isOperatorKeyword(i))
                return -1;
            [[fallthrough]];
        case TokenType::QuotedIdentifier: {
            int last = i;
            for (int dot = tokens_.next(last);
                 tokens_.isPunctuation(dot, u'.') && tokens_.isIdentifier(tokens_.next(dot)) &&
                 tokens_.next(dot) < end;
                 dot = tokens_.next(last))
                last = tokens_.next(dot);
            const int call = tokens_.next(last);
            return call < end && tokens_.opensGroup(call) ? tokens_.closing(call) + 1 : last + 1;
        }
        default:
            return tokens_.opensGroup(i) && tokens_.closing(i) < end ? tokens_.closing(i) + 1 : -1;
        }
    }

    // The token after the END of the CASE at i; -1 when it has none before `end`.
    int caseEnd(int i, int end) const {
        int depth = 0;
        for (; i < end; i = tokens_.after(i)) {
            if (tokens_.isWord(i, "CASE"_L1))
                ++depth;
            else if (tokens_.isWord(i, "END"_L1) && --depth == 0)
                return i + 1;
        }
        return -1;
    }

    // The token after the term at i: factors joined by '*' and '/'; -1 when none starts there.
    int termEnd(int i, int end) const {
        int after = factorEnd(i, end);
        while (after >= 0) {
            const int op = tokens_.next(after - 1);
            if (op >= end || !(tokens_.isPunctuation(op, u'*') || tokens_.isPunctuation(op, u'/')))
                break;
            const int factor = factorEnd(tokens_.next(op), end);
            if (factor < 0)
                break;
            after = factor;
        }
        return after;
    }

    QStringView additiveFunction(int i) const {
        if (tokens_.isPunctuation(i, u'+'))
            return rules_.add;
        if (tokens_.isPunctuation(i, u'-'))
            return rules_.subtract;
        if (tokens_[i].type == TokenType::Punctuation && tokens_[i].text == u"||")
            return rules_.concat;
        return {};
    }

    // Terms joined by '+', '-' and '||' (one precedence in Oracle, left to right) become calls
    // of the backend's functions, which know dates and Oracle's NULL: a - b || c is
    // CONCAT(SUB(a, b), c). Returns the token after the chain; -1 when there is none at i.
    int emitOperatorChain(int first, int end) {
        const Token& token = tokens_[first];
        if (token.isTrivia() || endsOperand(tokens_.previous(first)))
            return -1;
        int after = termEnd(first, end);
        if (after < 0)
            return -1;
        std::vector<Range> operands{{first, after}};
        std::vector<QStringView> functions;
        for (;;) {
            const int op = tokens_.next(after - 1);
            if (op >= end)
                break;
            const QStringView function = additiveFunction(op);
            const int operand = tokens_.next(op);
            const int operandEnd = function.isEmpty() ? -1 : termEnd(operand, end);
            if (operandEnd < 0)
                break;
            functions.push_back(function);
            operands.push_back({operand, operandEnd});
            after = operandEnd;
        }
        if (functions.empty() && divisions(operands.front()).empty())
            return -1;
        for (auto function = functions.rbegin(); function != functions.rend(); ++function) {
            write(*function);
            write(u"(");
        }
        emitTerm(operands.front());
        for (std::size_t k = 1; k < operands.size(); ++k) {
            write(u", ");
            emitTerm(operands[k]);
            write(u")");
        }
        return after;
    }

    // The '/' between the factors of a term, when the backend divides by a function.
    std::vector<int> divisions(Range term) const {
        std::vector<int> found;
        if (rules_.divide.isEmpty())
            return found;
        for (int after = factorEnd(term.begin, term.end); after >= 0 && after < term.end;) {
            const int op = tokens_.next(after - 1);
            if (op >= term.end)
                break;
            if (tokens_.isPunctuation(op, u'/'))
                found.push_back(op);
            after = factorEnd(tokens_.next(op), term.end);
        }
        return found;
    }

    // A term; with a division function a * b / c is DIV(a * b, c), which refuses a zero divisor
    // as Oracle does.
    void emitTerm(Range term) {
        const std::vector<int> slashes = divisions(term);
        if (slashes.empty())
            return emitRange(term);
        for (std::size_t k = 0; k < slashes.size(); ++k) {
            write(rules_.divide);
            write(u"(");
        }
        int begin = term.begin;
        for (const int slash : slashes) {
            emitRange(tokens_.trimmed({begin, slash}));
            write(u", ");
            begin = slash + 1;
            const int divisorEnd = factorEnd(tokens_.next(slash), term.end);
            emitRange(tokens_.trimmed({begin, divisorEnd}));
            write(u")");
            begin = divisorEnd;
        }
        emitRange(begin, term.end);
    }

    // Whether the bind variable at i is compared with ROWID: "ROWID = :X" or ":X = ROWID".
    bool isComparedWithRowid(int bind) const {
        const auto isRowid = [&](int i) {
            return tokens_.isWord(i, "ROWID"_L1) && !tokens_.isPunctuation(tokens_.next(i), u'.');
        };
        const int before = tokens_.previous(bind);
        const int after = tokens_.next(bind);
        return (isComparison(before) && isRowid(tokens_.previous(before))) ||
               (isComparison(after) && isRowid(tokens_.next(after)));
    }

    bool isComparison(int i) const {
        if (i < 0 || i >= tokens_.size() || tokens_[i].type != TokenType::Punctuation)
            return false;
        const QStringView text = tokens_[i].text;
        return text == u"=" || text == u"<>" || text == u"!=" || text == u"<" || text == u">" ||
               text == u"<=" || text == u">=";
    }

    // One SELECT ... [FROM ...] [WHERE ...] [...] up to the end or a set operator.
    int emitQueryBlock(int select, int end) {
        int from = -1, where = -1, tail = -1, blockEnd = end;
        for (int i = select + 1; i < end; i = tokens_.after(i)) {
            if (tokens_[i].type != TokenType::Word)
                continue;
            if (isSetOperator(i)) {
                blockEnd = i;
                break;
            }
            if (from < 0) {
                if (tokens_.isWord(i, "FROM"_L1))
                    from = i;
            } else if (tail < 0) {
                if (where < 0 && tokens_.isWord(i, "WHERE"_L1))
                    where = i;
                else if (endsWhereClause(i))
                    tail = i;
            }
        }
        const bool outerDropMarkers = std::exchange(dropMarkers_, false);
        emitToken(select);
        emitColumnList({select + 1, from >= 0 ? from : blockEnd});
        if (from >= 0) {
            const int whereEnd = tail >= 0 ? tail : blockEnd;
            const int fromEnd = where >= 0 ? where : whereEnd;
            emitToken(from);
            if (expressions_ && where >= 0 && hasRownum({where + 1, whereEnd})) {
                emitRowLimit(select, {from + 1, where}, {where + 1, whereEnd}, tail, blockEnd);
            } else if (expressions_ && tokens_.isWord(tail, "CONNECT"_L1)) {
                emitLevelRows({from + 1, fromEnd}, where, tail, blockEnd);
            } else {
                if (where >= 0 && hasOuterJoin({where + 1, whereEnd})) {
                    emitOuterJoins({from + 1, where}, {where + 1, whereEnd});
                } else {
                    emitFromList({from + 1, fromEnd});
                    emitRange(fromEnd, whereEnd);
                }
                emitRange(whereEnd, blockEnd);
            }
        }
        dropMarkers_ = outerDropMarkers;
        return blockEnd;
    }

    // FROM DUAL [WHERE c] CONNECT BY LEVEL <= n, which offices use to make n rows: a recursive
    // query of the levels 1 to n stands for DUAL, LEVEL one of its columns.
    void emitLevelRows(Range fromList, int where, int connect, int blockEnd) {
        const int by = tokens_.next(connect);
        const int level = tokens_.next(by);
        const int op = tokens_.next(level);
        int clauseEnd = blockEnd;
        for (int i = tokens_.next(op); i < blockEnd; i = tokens_.after(i)) {
            if (tokens_.isAnyWord(i, {"ORDER"_L1, "GROUP"_L1, "HAVING"_L1})) {
                clauseEnd = i;
                break;
            }
        }
        const int table = tokens_.firstIn(fromList);
        const bool fromDual = tokens_.isWord(table, "DUAL"_L1) && tokens_.lastIn(fromList) == table;
        const bool comparison = op < blockEnd && tokens_[op].type == TokenType::Punctuation &&
                                (tokens_[op].text == u"<=" || tokens_[op].text == u"<");
        if (!tokens_.isWord(by, "BY"_L1) || !tokens_.isWord(level, "LEVEL"_L1) || !comparison ||
            !fromDual || tokens_.next(op) >= clauseEnd)
            fail(u"CONNECT BY: only SELECT ... FROM DUAL CONNECT BY LEVEL <= n is supported, "
                 "position %1"_s.arg(tokens_[connect].offset + 1));
        write(u" (WITH RECURSIVE ora_levels(LEVEL) AS (SELECT 1 UNION ALL SELECT LEVEL + 1 FROM "
              "ora_levels WHERE LEVEL + 1 ");
        write(tokens_[op].text);
        write(u" (");
        emitRange(tokens_.trimmed({tokens_.next(op), clauseEnd}));
        write(u")) SELECT LEVEL, 'X' AS DUMMY FROM ora_levels) DUAL ");
        if (where >= 0)
            emitRange(where, connect);
        emitRange(clauseEnd, blockEnd);
    }

    bool isSetOperator(int i) const {
        return tokens_.isAnyWord(i, {"UNION"_L1, "INTERSECT"_L1, "MINUS"_L1, "EXCEPT"_L1});
    }

    bool endsWhereClause(int i) const {
        return tokens_.isAnyWord(i, {"GROUP"_L1, "HAVING"_L1, "ORDER"_L1, "CONNECT"_L1, "START"_L1,
                                     "FOR"_L1, "MODEL"_L1, "WINDOW"_L1, "FETCH"_L1, "OFFSET"_L1});
    }

    // RETURNING and its column list, up to INTO or the end.
    int emitReturning(int returning, int end) {
        int listEnd = returning + 1;
        while (listEnd < end && !tokens_.isWord(listEnd, "INTO"_L1))
            listEnd = tokens_.after(listEnd);
        emitToken(returning);
        emitColumnList({returning + 1, listEnd});
        return listEnd;
    }

    // A select list or a RETURNING list: a ROWID item gets the name ROWID.
    void emitColumnList(Range list) {
        for (const Range item : tokens_.splitList(list)) {
            const int last = tokens_.lastIn(item);
            if (isRowidItem(item, last)) {
                emitRange(item.begin, last + 1);
                write(u" AS ROWID");
                emitRange(last + 1, item.end);
            } else if (expressions_ && !hasAlias(item) && isRewrittenExpression(item)) {
                // The column keeps the name Oracle gives it: the expression as written.
                const Range expression = tokens_.trimmed(item);
                emitRange(item.begin, expression.end);
                // Oracle's names have at most 30 characters.
                const QString name =
                    tokens_.text(expression)
                        .first(std::min<qsizetype>(30, tokens_.text(expression).size()))
                        .toString();
                write(QString(u" AS \"" % escaped(name, u'"') % u'"'));
                emitRange(expression.end, item.end);
            } else {
                emitRange(item);
            }
            if (item.end < list.end)
                emitToken(item.end);
        }
    }

    // Whether a select item ends in an alias: "expression alias" or "expression AS alias".
    bool hasAlias(Range item) const {
        const int last = tokens_.lastIn(item);
        const int before = tokens_.previous(last);
        if (before < item.begin || !tokens_.isIdentifier(last) || isOperatorKeyword(last))
            return false;
        return tokens_.isWord(before, "AS"_L1) || endsOperand(before);
    }

    // Whether the rewrite changes the text of an expression beyond the case of its words.
    bool isRewrittenExpression(Range item) const {
        for (int i = item.begin; i < item.end; ++i) {
            const Token& token = tokens_[i];
            if ((token.type == TokenType::String && token.text.size() == 2) ||
                token.isPunctuation(u'/') || token.isPunctuation(u'+') ||
                token.isPunctuation(u'-') || token.text == u"||")
                return true;
            if (token.type == TokenType::Word &&
                (isKeyword(token.text, "ROWNUM"_L1) || isKeyword(token.text, "NEXTVAL"_L1) ||
                 isKeyword(token.text, "CURRVAL"_L1) || functionRule(token.text) ||
                 !renamedFunction(token.text).isEmpty()))
                return true;
        }
        return false;
    }

    // "ROWID" or "qualifier.ROWID" without an alias.
    bool isRowidItem(Range item, int last) const {
        if (!tokens_.isWord(last, "ROWID"_L1))
            return false;
        const int first = tokens_.firstIn(item);
        const int dot = tokens_.previous(last);
        return first == last || (tokens_.isPunctuation(dot, u'.') && tokens_.isIdentifier(first) &&
                                 tokens_.previous(dot) == first);
    }

    void emitFromList(Range list) {
        for (const Range item : tokens_.splitList(list)) {
            emitFromItem(item);
            if (item.end < list.end)
                emitToken(item.end);
        }
    }

    void emitFromItem(Range item) {
        const int first = tokens_.firstIn(item);
        if (rules_.subqueryNeedsAlias && tokens_.isSubquery(first) &&
            tokens_.lastIn(item) == tokens_.closing(first)) {
            // Oracle names a subquery of the FROM list only when it is referred to.
            emitRange(item.begin, tokens_.closing(first) + 1);
            write(QString(u" AS ora_subquery_"_s + QString::number(++subqueries_)));
            return emitRange(tokens_.closing(first) + 1, item.end);
        }
        if (!tokens_.isWord(first, "DUAL"_L1) || tokens_.isPunctuation(tokens_.next(first), u'.'))
            return emitRange(item.begin, item.end);
        emitRange(item.begin, first);
        write(rules_.dualTable);
        if (tokens_.lastIn(item) == first)
            write(u" DUAL");
        emitRange(first + 1, item.end);
    }

    bool hasRownum(Range condition) const {
        bool found = false;
        tokens_.visitCondition(condition, [&](int i) {
            found = found || (tokens_.isWord(i, "ROWNUM"_L1) &&
                              !tokens_.isPunctuation(tokens_.previous(i), u'.'));
        });
        return found;
    }

    [[noreturn]] void failRownum(int at, QStringView reason) const {
        fail(u"ROWNUM: %1, position %2"_s.arg(reason).arg(tokens_[at].offset + 1));
    }

    // FROM ... WHERE c AND ROWNUM <= n [ORDER BY ...] becomes FROM ... WHERE c [ORDER BY ...]
    // LIMIT n: any n rows, which is what Oracle gives, sorted afterwards.
    void emitRowLimit(int select, Range fromList, Range whereBody, int tail, int blockEnd) {
        int rownum = -1;
        tokens_.visitCondition(whereBody, [&](int i) {
            if (rownum < 0 && tokens_.isWord(i, "ROWNUM"_L1))
                rownum = i;
        });
        bool hasOr = false;
        std::vector<Range> remaining;
        int limit = -1;
        for (const Range part : topLevelConjuncts(whereBody, &hasOr)) {
            const Range tokens = tokens_.trimmed(part);
            if (hasRownum(tokens)) {
                if (limit >= 0)
                    failRownum(tokens.begin, u"only one ROWNUM condition is supported");
                limit = rownumLimit(tokens);
            } else {
                remaining.push_back(tokens);
            }
        }
        if (hasOr)
            failRownum(rownum, u"a WHERE clause with OR is not supported");
        const int distinct = tokens_.next(select);
        if (tokens_.isAnyWord(distinct, {"DISTINCT"_L1, "UNIQUE"_L1}) ||
            tokens_.isWord(tail, "GROUP"_L1) || hasAggregate({select + 1, fromList.begin - 1}))
            failRownum(rownum, u"not supported with DISTINCT, GROUP BY or an aggregate");
        if (isSetOperator(tokens_.previous(select)) ||
            tokens_.isWord(tokens_.previous(select), "ALL"_L1) ||
            (blockEnd < tokens_.size() && isSetOperator(blockEnd)))
            failRownum(rownum, u"not supported in a UNION, INTERSECT or MINUS");
        if (hasOuterJoin(whereBody))
            failRownum(rownum, u"not supported together with (+)");
        const int whereEnd = whereBody.end;
        if (remaining.empty()) {
            emitFromList({fromList.begin, fromList.end});
            write(u" ");
        } else {
            emitFromList(fromList);
            emitToken(whereBody.begin - 1);
            write(u" ");
            emitJoined(remaining, u" AND ");
            write(u" ");
        }
        emitRange(whereEnd, blockEnd);
        write(u" LIMIT ");
        const int op = tokens_.next(limit);
        const int value = tokens_.next(op);
        const QStringView comparison = tokens_[op].text;
        if (comparison == u"=") {
            write(tokens_[value].text == u"1" ? u"1" : u"0");
        } else {
            emitToken(value);
            if (comparison == u"<")
                write(u" - 1");
        }
    }

    // The ROWNUM of "ROWNUM <= n", "ROWNUM < n" or "ROWNUM = 1" (n a number or a bind variable).
    int rownumLimit(Range condition) const {
        const int rownum = tokens_.firstIn(condition);
        const int op = tokens_.next(rownum);
        const int value = tokens_.next(op);
        const bool isLimit =
            op < condition.end && tokens_[op].type == TokenType::Punctuation &&
            (tokens_[op].text == u"<=" || tokens_[op].text == u"<" || tokens_[op].text == u"=");
        const bool isValue =
            isLimit && value < condition.end &&
            (tokens_[value].type == TokenType::Number ||
             (tokens_[value].type == TokenType::BindVariable && tokens_[op].text != u"="));
        if (!tokens_.isWord(rownum, "ROWNUM"_L1) || !isLimit || !isValue ||
            tokens_.next(value) < condition.end)
            failRownum(tokens_.firstIn(condition),
                       u"only ROWNUM <= n, ROWNUM < n and ROWNUM = 1 are supported in WHERE");
        return rownum;
    }

    bool hasAggregate(Range list) const {
        for (int i = list.begin; i < list.end; i = tokens_.after(i))
            if (tokens_.isAnyWord(i, {"COUNT"_L1, "SUM"_L1, "AVG"_L1, "MIN"_L1, "MAX"_L1}) &&
                tokens_.opensGroup(tokens_.next(i)))
                return true;
        return false;
    }

    bool hasOuterJoin(Range condition) const {
        bool found = false;
        tokens_.visitCondition(condition,
                               [&](int i) { found = found || tokens_.isOuterJoinMarker(i); });
        return found;
    }

    // FROM a, b WHERE c1 AND c2 with (+) in c2 becomes FROM a LEFT JOIN b ON c2 WHERE c1.
    void emitOuterJoins(Range fromList, Range whereBody) {
        std::vector<JoinedTable> tables;
        for (const Range item : tokens_.splitList(fromList)) {
            const Range tokens = tokens_.trimmed(item);
            tables.push_back({tokens, tableQualifier(tokens), {}});
        }
        std::vector<Range> remaining;
        for (const Range condition : conjuncts(whereBody)) {
            const Range tokens = tokens_.trimmed(condition);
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
            dropMarkers_ = true;
            emitJoined(table.on, u" AND ");
            dropMarkers_ = false;
        }
        const Range body = tokens_.trimmed(whereBody);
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
        bool hasOr = false;
        std::vector<Range> result = topLevelConjuncts(condition, &hasOr);
        if (hasOr)
            failOuterJoinWithOr();
        return result;
    }

    // The conditions joined by AND at the top level; *hasOr tells whether an OR is there too.
    std::vector<Range> topLevelConjuncts(Range condition, bool* hasOr) const {
        std::vector<Range> result;
        int begin = condition.begin, openBetweens = 0, openCases = 0;
        for (int i = condition.begin; i < condition.end; i = tokens_.after(i)) {
            if (tokens_.isWord(i, "CASE"_L1)) {
                ++openCases;
            } else if (openCases > 0) {
                if (tokens_.isWord(i, "END"_L1))
                    --openCases;
            } else if (tokens_.isWord(i, "BETWEEN"_L1)) {
                ++openBetweens;
            } else if (tokens_.isWord(i, "OR"_L1)) {
                *hasOr = true;
            } else if (tokens_.isWord(i, "AND"_L1)) {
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
        tokens_.visitCondition(condition, [&](int i) {
            if (tokens_.isWord(i, "OR"_L1)) {
                hasOr = true;
            } else if (tokens_.isOuterJoinMarker(i)) {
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
        const int column = tokens_.previous(marker);
        const int dot = tokens_.previous(column);
        const int qualifier = tokens_.previous(dot);
        if (!tokens_.isIdentifier(column) || !tokens_.isPunctuation(dot, u'.') ||
            !tokens_.isIdentifier(qualifier))
            fail(u"(+) at offset %1 must follow a qualified column (table.column)"_s.arg(
                tokens_[marker].offset));
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (tables[i].qualifier >= 0 &&
                sameIdentifier(tokens_[tables[i].qualifier], tokens_[qualifier]))
                return int(i);
        fail(u"(+) refers to %1, which is not in the FROM list"_s.arg(
            storedName(tokens_[qualifier])));
    }

    // The alias of a FROM item, or its table name when it has none.
    int tableQualifier(Range item) const {
        const auto unsupported = [&] {
            fail(u"(+) cannot be combined with \"%1\" in the FROM list"_s.arg(tokens_.text(item)));
        };
        const int first = tokens_.firstIn(item);
        int name = -1;
        int last = first;
        if (tokens_.opensGroup(first)) {
            last = tokens_.closing(first);
        } else if (tokens_.isIdentifier(first)) {
            name = first;
            while (tokens_.isPunctuation(tokens_.next(last), u'.')) {
                last = tokens_.next(tokens_.next(last));
                if (last >= item.end || !tokens_.isIdentifier(last))
                    unsupported();
                name = last;
            }
        } else {
            unsupported();
        }
        const int alias = tokens_.next(last);
        if (alias >= item.end)
            return name;
        if (!tokens_.isIdentifier(alias) || tokens_.next(alias) < item.end)
            unsupported();
        return alias;
    }

    // Writes text; keeps a line comment from swallowing it and words from running together.
    // Consecutive slices of the source are copied in one piece.
    void write(QStringView text) {
        if (text.isEmpty())
            return;
        const QChar first = text.front();
        if (lineCommentOpen_) {
            lineCommentOpen_ = false;
            if (first != u'\n' && first != u'\r')
                writeSeparator(u'\n');
        } else if (isWordCharacter(first) && isWordCharacter(lastWritten())) {
            writeSeparator(u' ');
        }
        if (!pending_.isEmpty() && pending_.end() == text.begin()) {
            pending_ = QStringView(pending_.begin(), text.end());
            return;
        }
        flush();
        if (tokens_.isSource(text))
            pending_ = text;
        else
            text_ += text;
    }

    void writeSeparator(QChar separator) {
        flush();
        text_ += separator;
    }

    QChar lastWritten() const {
        if (!pending_.isEmpty())
            return pending_.back();
        return text_.isEmpty() ? QChar() : text_.back();
    }

    void flush() {
        if (text_.capacity() == 0)
            text_.reserve(tokens_.sourceSize() + 64);
        text_ += pending_;
        pending_ = {};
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

    const TokenStream& tokens_;
    const Rules& rules_;
    QString text_;
    QStringView pending_; // source text written after text_
    QStringList binds_;
    bool lineCommentOpen_ = false; // the text ends in a "--" comment
    bool dropMarkers_ = false;     // writing an ON condition made of a (+) condition
    const bool expressions_;       // Oracle's expression semantics apply (queries and DML)
    int subqueries_ = 0;           // subqueries of FROM lists given a name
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

// The Oracle functions that need more than a name of the backend: the arguments of a call,
// and the message for a call outside the supported subset.
std::vector<Range> callArguments(const TokenStream& ts, int open) {
    const Range arguments{open + 1, ts.closing(open)};
    if (ts.firstIn(arguments) >= arguments.end)
        return {};
    std::vector<Range> items = ts.splitList(arguments);
    for (Range& item : items)
        item = ts.trimmed(item);
    return items;
}

[[noreturn]] void failCall(const TokenStream& ts, int open, const QString& reason,
                           qsizetype offset = -1) {
    const Token& name = ts[ts.previous(open)];
    fail(u"%1: %2, position %3"_s.arg(name.text.toString().toUpper(), reason)
             .arg((offset >= 0 ? offset : name.offset) + 1));
}

std::vector<Range> argumentsBetween(const TokenStream& ts, int open, std::size_t least,
                                    std::size_t most) {
    std::vector<Range> arguments = callArguments(ts, open);
    if (arguments.size() < least || arguments.size() > most)
        failCall(ts, open,
                 least == most ? u"needs %1 arguments"_s.arg(least)
                               : u"needs %1 to %2 arguments"_s.arg(least).arg(most));
    return arguments;
}

void emitParenthesized(Emitter& emitter, Range range) {
    emitter.append(u"(");
    emitter.emitRange(range);
    emitter.append(u")");
}

// DECODE(e, s1, r1, ..., default) compares as Oracle does, NULL matching NULL.
void decodeCall(int open, Emitter& emitter) {
    const TokenStream& ts = emitter.tokens();
    const std::vector<Range> arguments = callArguments(ts, open);
    if (arguments.size() < 3)
        failCall(ts, open, u"needs at least three arguments"_s);
    emitter.append(u"(CASE");
    std::size_t k = 1;
    for (; k + 1 < arguments.size(); k += 2) {
        emitter.append(u" WHEN ");
        emitParenthesized(emitter, arguments[0]);
        emitter.append(emitter.rules().nullSafeEquals);
        emitParenthesized(emitter, arguments[k]);
        emitter.append(u" THEN ");
        emitter.emitRange(arguments[k + 1]);
    }
    if (k < arguments.size()) {
        emitter.append(u" ELSE ");
        emitter.emitRange(arguments[k]);
    }
    emitter.append(u" END)");
}

// NVL2(a, b, c): b when a is not NULL, else c.
void nvl2Call(int open, Emitter& emitter) {
    const std::vector<Range> arguments = argumentsBetween(emitter.tokens(), open, 3, 3);
    emitter.append(u"(CASE WHEN ");
    emitParenthesized(emitter, arguments[0]);
    emitter.append(u" IS NOT NULL THEN ");
    emitter.emitRange(arguments[1]);
    emitter.append(u" ELSE ");
    emitter.emitRange(arguments[2]);
    emitter.append(u" END)");
}

void emitArguments(Emitter& emitter, const std::vector<Range>& arguments) {
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        if (k > 0)
            emitter.append(u", ");
        emitter.emitRange(arguments[k]);
    }
}

// The string literal's text, its doubled quotes single.
QString literalText(const Token& token) {
    return token.text.sliced(1, token.text.size() - 2).toString().replace(u"''"_s, u"'"_s);
}

// Whether the range is a single string literal (a format model as offices write them).
bool isLiteral(const TokenStream& ts, Range range) {
    const int first = ts.firstIn(range);
    return first < range.end && ts[first].type == TokenType::String && ts.next(first) >= range.end;
}

// The format model of TO_CHAR(x, 'model'), checked: dates when it has date elements, else
// numbers. Position of an unsupported element in the statement.
struct FormatModel {
    bool date = false;
    std::vector<DateFormat::Item> dateItems;
    NumberFormat::Model number;
};

FormatModel formatModel(const TokenStream& ts, int open, Range argument) {
    const Token& literal = ts[ts.firstIn(argument)];
    const QString model = literalText(literal);
    FormatModel result;
    result.date = DateFormat::looksLikeDateModel(model);
    // The offset in the model maps to the statement as long as the model has no doubled quote.
    const auto position = [&](qsizetype offset) { return literal.offset + 1 + offset; };
    try {
        if (result.date)
            result.dateItems = DateFormat::parse(model);
        else
            result.number = NumberFormat::parse(model);
    } catch (const DateFormat::Error& error) {
        failCall(ts, open, u"format element '%1' is not supported"_s.arg(error.element()),
                 position(error.offset()));
    } catch (const NumberFormat::Error& error) {
        failCall(ts, open, u"format element '%1' is not supported"_s.arg(error.element()),
                 position(error.offset()));
    }
    return result;
}

// TO_CHAR with a literal model is checked here, so that an unsupported element fails before
// the statement runs; SQLite's TO_CHAR formats.
// The language of TO_CHAR's third argument, a literal 'NLS_DATE_LANGUAGE = ...'.
DateFormat::Language dateLanguage(const TokenStream& ts, int open,
                                  const std::vector<Range>& arguments) {
    if (arguments.size() < 3)
        return DateFormat::Language::Slovenian;
    const std::optional<DateFormat::Language> language =
        isLiteral(ts, arguments[2])
            ? DateFormat::languageOf(literalText(ts[ts.firstIn(arguments[2])]))
            : std::nullopt;
    if (!language)
        failCall(ts, open,
                 u"only 'NLS_DATE_LANGUAGE = SLOVENIAN|ENGLISH|AMERICAN' is supported as the third "
                 "argument"_s,
                 ts[arguments[2].begin].offset);
    return *language;
}

// Checks the literal date model of TO_DATE(text, 'model'), naming an unsupported element.
void checkDateModel(const TokenStream& ts, int open, Range argument) {
    if (!isLiteral(ts, argument))
        return;
    const Token& literal = ts[ts.firstIn(argument)];
    try {
        (void)DateFormat::parse(literalText(literal));
    } catch (const DateFormat::Error& error) {
        failCall(ts, open, u"format element '%1' is not supported"_s.arg(error.element()),
                 literal.offset + 1 + error.offset());
    }
}

// TO_NUMBER(text, 'model') with its literal model checked, then written as `function`.
void toNumberCall(int open, Emitter& emitter, QStringView function) {
    const TokenStream& ts = emitter.tokens();
    const std::vector<Range> arguments = argumentsBetween(ts, open, 1, 2);
    if (arguments.size() == 2 && isLiteral(ts, arguments[1])) {
        const Token& literal = ts[ts.firstIn(arguments[1])];
        try {
            (void)NumberFormat::parse(literalText(literal));
        } catch (const NumberFormat::Error& error) {
            failCall(ts, open, u"format element '%1' is not supported"_s.arg(error.element()),
                     literal.offset + 1 + error.offset());
        }
    }
    emitter.append(function);
    emitter.append(u"(");
    emitArguments(emitter, arguments);
    emitter.append(u")");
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

// EXTRACT(field FROM value): the field and the range of the value.
std::pair<QString, Range> extractArguments(const TokenStream& ts, int open) {
    const Range inside{open + 1, ts.closing(open)};
    const int field = ts.firstIn(inside);
    const int from = ts.next(field);
    if (!ts.isAnyWord(field,
                      {"YEAR"_L1, "MONTH"_L1, "DAY"_L1, "HOUR"_L1, "MINUTE"_L1, "SECOND"_L1}) ||
        !ts.isWord(from, "FROM"_L1) || ts.next(from) >= inside.end)
        failCall(ts, open,
                 u"only EXTRACT(YEAR|MONTH|DAY|HOUR|MINUTE|SECOND FROM value) is supported"_s);
    return {ts[field].text.toString().toUpper(), ts.trimmed({from + 1, inside.end})};
}

void sqliteExtract(int open, Emitter& emitter) {
    const auto [field, value] = extractArguments(emitter.tokens(), open);
    emitter.append(u"ORA_EXTRACT('" % field % u"', ");
    emitter.emitRange(value);
    emitter.append(u")");
}

// TRIM([LEADING|TRAILING|BOTH] [c] FROM s) or TRIM(s): the function of the side, the
// characters (empty range for blanks) and the text.
struct TrimArguments {
    QStringView function;
    Range characters;
    Range text;
};

TrimArguments trimArguments(const TokenStream& ts, int open) {
    const Range inside{open + 1, ts.closing(open)};
    int from = -1;
    for (int i = inside.begin; i < inside.end; i = ts.after(i))
        if (ts.isWord(i, "FROM"_L1))
            from = i;
    if (from < 0)
        return {u"TRIM", {}, ts.trimmed(inside)};
    int first = ts.firstIn({inside.begin, from});
    QStringView function = u"TRIM";
    if (ts.isAnyWord(first, {"LEADING"_L1, "TRAILING"_L1, "BOTH"_L1})) {
        function = ts.isWord(first, "LEADING"_L1)    ? u"LTRIM"
                   : ts.isWord(first, "TRAILING"_L1) ? u"RTRIM"
                                                     : u"TRIM";
        first = ts.next(first);
    }
    return {function, ts.trimmed({first, from}), ts.trimmed({from + 1, inside.end})};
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

// The name, first value and step of CREATE SEQUENCE s [START WITH n] [INCREMENT BY m]
// [NOCACHE | CACHE n] [NOCYCLE] [NOORDER | ORDER].
std::vector<Statement> sequenceStatement(const TokenStream& ts, int name, int end,
                                         SequenceRule rule, bool create) {
    qint64 start = 1;
    qint64 step = 1;
    const auto number = [&](int at) {
        bool negative = false;
        if (ts.isPunctuation(at, u'-')) {
            negative = true;
            at = ts.next(at);
        }
        bool ok = at < end && ts[at].type == TokenType::Number;
        const qint64 value = ok ? ts[at].text.toLongLong(&ok) : 0;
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

// The name as written, so that PostgreSQL folds it as it folds the name in nextval('name').
std::vector<Statement> postgresCreateSequence(const Token& name, qint64 start, qint64 step) {
    return {
        {u"CREATE SEQUENCE %1 START WITH %2 INCREMENT BY %3"_s.arg(name.text).arg(start).arg(step),
         {}}};
}

std::vector<Statement> postgresDropSequence(const Token& name, qint64, qint64) {
    return {{u"DROP SEQUENCE "_s + name.text.toString(), {}}};
}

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
    const std::vector<Range> items = callArguments(ts, open);
    if (count == 2 && isLiteral(ts, items[1])) {
        // PostgreSQL knows no RR and no Slovenian month names: RR is read as YY and moved to
        // Oracle's century, the names are read in English.
        checkDateModel(ts, open, items[1]);
        QString mask = literalText(ts[ts.firstIn(items[1])]);
        const bool roundYear = mask.contains(u"RR"_s, Qt::CaseInsensitive) &&
                               !mask.contains(u"RRRR"_s, Qt::CaseInsensitive);
        mask.replace(u"RRRR"_s, u"YYYY"_s, Qt::CaseInsensitive)
            .replace(u"RR"_s, u"YY"_s, Qt::CaseInsensitive);
        const bool names = mask.contains(u"MON"_s, Qt::CaseInsensitive);
        emitter.append(roundYear ? u"pg_temp.rr_year(CAST(TO_TIMESTAMP(" : u"CAST(TO_TIMESTAMP(");
        emitter.append(names ? u"pg_temp.english_months(" : u"");
        emitter.emitRange(items[0]);
        emitter.append(names ? u"), '" : u", '");
        emitter.append(QString(mask).replace(u"'"_s, u"''"_s));
        emitter.append(roundYear ? u"') AS TIMESTAMP(0)))" : u"') AS TIMESTAMP(0))");
        return;
    }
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
    const DateFormat::Language language = dateLanguage(ts, open, arguments);
    const Range value = arguments[0];
    if (arguments.size() == 1) {
        emitter.append(u"pg_temp.to_char(");
        emitter.emitRange(value);
        emitter.append(u")");
        return;
    }
    if (!isLiteral(ts, arguments[1]))
        failCall(ts, open, u"a format model that is not a text literal is not supported"_s,
                 ts[arguments[1].begin].offset);
    const FormatModel model = formatModel(ts, open, arguments[1]);
    if (model.date) {
        emitter.append(u"(");
        QStringView separator;
        for (const PostgresFormat::DatePiece& piece :
             PostgresFormat::datePieces(model.dateItems, language)) {
            emitter.append(separator);
            separator = u" || ";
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
        failCall(ts, open,
                 u"format element '%1' is not supported on PostgreSQL"_s.arg(error.element()),
                 ts[arguments[1].begin].offset);
    }
    emitter.append(u"pg_temp.ora_number_text(to_char(CAST(");
    emitter.emitRange(value);
    emitter.append(u" AS numeric), " % sqlLiteral(pattern.pattern) % u"), " %
                   QString::number(NumberFormat::overflowWidth(model.number)) %
                   (pattern.swapSeparators ? u", true" : u", false") %
                   (pattern.upperCase ? u", true)" : u", false)"));
}

// EXTRACT as written, of the fields Oracle extracts from a date.
void postgresExtract(int open, Emitter& emitter) {
    const auto [field, value] = extractArguments(emitter.tokens(), open);
    emitter.append(u"EXTRACT(" % field % u" FROM ");
    emitter.emitRange(value);
    emitter.append(u")");
}

void postgresToNumber(int open, Emitter& emitter) {
    toNumberCall(open, emitter, u"pg_temp.to_number");
}

// GREATEST and LEAST are NULL when an argument is; PostgreSQL's skip NULL.
void postgresExtremum(int open, Emitter& emitter, QStringView function) {
    const std::vector<Range> arguments = argumentsBetween(emitter.tokens(), open, 1, 255);
    emitter.append(u"(CASE WHEN ");
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        if (k > 0)
            emitter.append(u" OR ");
        emitParenthesized(emitter, arguments[k]);
        emitter.append(u" IS NULL");
    }
    emitter.append(u" THEN NULL ELSE ");
    emitter.append(function);
    emitter.append(u"(");
    emitArguments(emitter, arguments);
    emitter.append(u") END)");
}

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
    emitter.emitRange(open + 1, ts.closing(open));
    emitter.append(u"), '')");
}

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

std::vector<Statement> rewriteStatement(const TokenStream& ts, const Rules& rules,
                                        StatementKind kind) {
    const int end = statementEnd(ts);
    const int first = ts.firstIn({0, end});
    const int second = ts.next(first);
    const int table = ts.next(second);
    const int action = ts.next(table);
    // Data definition keeps its expressions (defaults, checks) as written.
    Emitter emitter(ts, rules, kind == StatementKind::Query || kind == StatementKind::Dml);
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
    const StatementKind kind = kindOf(tokens);
    return {kind, rewriteStatement(tokens, rules, kind)};
}

} // namespace SqlDialect
