/*
 * Cuts SQL text into tokens in one pass from left to right. tokenize() gives the text to a
 * Scanner, whose run() calls scanOne() until pos_ reaches the end. Each call moves pos_ past one
 * token and returns its type, and run() slices out the text between the old and new positions.
 * Tokens are views into the caller's text, which must outlive them.
 */
#include "SqlTokenizer.h"

#include "SqlDialect.h"

namespace SqlDialect {
namespace {

// ASCII digits only, unlike QChar::isDigit(), which accepts the digits of other scripts too.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isWordStart(QChar c) {
    return isWordCharacter(c) && !c.isNumber() && !c.isMark();
}

class Scanner {
public:
    explicit Scanner(QStringView sql) : sql_(sql) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        tokens.reserve(sql_.size() / 3 + 4);
        while (pos_ < sql_.size()) {
            const qsizetype start = pos_;
            const TokenType type = scanOne();
            tokens.push_back({type, sql_.sliced(start, pos_ - start), start});
        }
        return tokens;
    }

private:
    // Past the end this gives a null character, which matches none of the tests, so looking ahead
    // needs no bounds check.
    QChar at(qsizetype pos) const { return pos < sql_.size() ? sql_[pos] : QChar(); }

    // Each branch consumes at least one character, which is what ends the loop in run(). Comments
    // and numbers such as .5 are tested before the punctuation fallback, which would otherwise
    // split them.
    TokenType scanOne() {
        const QChar c = sql_[pos_];
        const QChar next = at(pos_ + 1);
        if (c.isSpace()) {
            while (pos_ < sql_.size() && sql_[pos_].isSpace())
                ++pos_;
            return TokenType::Whitespace;
        }
        if (c == u'-' && next == u'-') {
            while (pos_ < sql_.size() && sql_[pos_] != u'\n' && sql_[pos_] != u'\r')
                ++pos_;
            return TokenType::LineComment;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = sql_.indexOf(u"*/", pos_ + 2);
            if (end < 0)
                fail("unclosed comment");
            pos_ = end + 2;
            return TokenType::BlockComment;
        }
        if (c == u'\'') {
            skipQuoted(u'\'', "unclosed string literal");
            return TokenType::String;
        }
        if (c == u'"') {
            skipQuoted(u'"', "unclosed quoted identifier");
            return TokenType::QuotedIdentifier;
        }
        if (isDigit(c) || (c == u'.' && isDigit(next))) {
            skipNumber();
            return TokenType::Number;
        }
        if (isWordStart(c)) {
            skipWord();
            return TokenType::Word;
        }
        if (c == u':' && isWordCharacter(next)) {
            ++pos_;
            skipWord();
            return TokenType::BindVariable;
        }
        pos_ += isTwoCharOperator(c, next) ? 2 : 1;
        return TokenType::Punctuation;
    }

    static bool isTwoCharOperator(QChar c, QChar next) {
        switch (c.unicode()) {
        case u'|':
            return next == u'|';
        case u'<':
            return next == u'>' || next == u'=';
        case u'>':
        case u'!':
        case u'^':
            return next == u'=';
        case u'=':
            return next == u'>';
        default:
            return false;
        }
    }

    // Moves pos_ only on success, so fail() reports the opening quote. In 'a''b' the quote at 2 is
    // followed by another, the search resumes at 4, and the quote at 5 ends the token with pos_ at
    // 6.
    void skipQuoted(char16_t quote, const char* unclosed) {
        qsizetype pos = pos_ + 1;
        for (;;) {
            pos = sql_.indexOf(QChar(quote), pos);
            if (pos < 0)
                fail(unclosed);
            if (at(pos + 1) != quote)
                break;
            pos += 2;
        }
        pos_ = pos + 1;
    }

    void skipDigits() {
        while (isDigit(at(pos_)))
            ++pos_;
    }

    void skipNumber() {
        skipDigits();
        // A dot followed by another dot stays out of the number: "1..n" gives 1, two dots and n.
        if (at(pos_) == u'.' && at(pos_ + 1) != u'.') {
            ++pos_;
            skipDigits();
        }
        if (at(pos_) == u'e' || at(pos_) == u'E') {
            const qsizetype sign = (at(pos_ + 1) == u'+' || at(pos_ + 1) == u'-') ? 1 : 0;
            // Without a digit after it, the e is left for the next token: "2e" becomes the number
            // 2 and the word e.
            if (isDigit(at(pos_ + 1 + sign))) {
                pos_ += 1 + sign;
                skipDigits();
            }
        }
    }

    void skipWord() {
        while (pos_ < sql_.size() && isWordCharacter(sql_[pos_]))
            ++pos_;
    }

    [[noreturn]] void fail(const char* what) const {
        throw Error(QStringLiteral("%1 starting at offset %2")
                        .arg(QLatin1StringView(what))
                        .arg(pos_)
                        .toStdString());
    }

    QStringView sql_;
    qsizetype pos_ = 0;
};

} // namespace

std::vector<Token> tokenize(QStringView sql) {
    return Scanner(sql).run();
}

} // namespace SqlDialect
