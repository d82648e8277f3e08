#pragma once

// The machinery of the Oracle rewrite that every backend's rules use: the statement's tokens,
// the rules a backend gives, and the emitter that writes the backend's text by them.
#include "SqlDialect.h"

#include "SqlTokenizer.h"

#include <QStringBuilder>

#include <initializer_list>
#include <span>
#include <utility>

namespace SqlDialect::detail {

using namespace Qt::StringLiterals;

[[noreturn]] inline void fail(const QString& message) {
    throw Error(message.toStdString());
}

// Token positions [begin, end).
struct Range {
    int begin;
    int end;
};

inline QStringView bareIdentifier(const Token& token) {
    return token.type == TokenType::QuotedIdentifier ? token.text.sliced(1, token.text.size() - 2)
                                                     : token.text;
}

// The name the database knows an identifier by: unquoted words fold to upper case.
inline QString storedName(const Token& token) {
    if (token.type == TokenType::QuotedIdentifier)
        return bareIdentifier(token).toString().replace(u"\"\""_s, u"\""_s);
    return token.text.toString().toUpper();
}

// ASCII case folding: words hold no control characters that it could confuse.
inline bool sameLetterIgnoringCase(QChar a, char b) {
    return (a.unicode() | 0x20) == (uchar(b) | 0x20);
}

inline bool sameLettersIgnoringCase(QStringView word, QLatin1StringView keyword) {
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

inline bool sameIdentifier(const Token& a, const Token& b) {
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

} // namespace SqlDialect::detail
