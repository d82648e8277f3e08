#include "SqlTokenizer.h"

#include "SqlDialect.h"

namespace SqlDialect {
namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isWordStart(QChar c) {
    return isWordCharacter(c) && !c.isNumber() && !c.isMark();
}

class Scanner {
public:
    explicit Scanner(QStringView sql) : m_sql(sql) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        tokens.reserve(m_sql.size() / 3 + 4);
        while (m_pos < m_sql.size()) {
            const qsizetype start = m_pos;
            const TokenType type = scanOne();
            tokens.push_back({type, m_sql.sliced(start, m_pos - start), start});
        }
        return tokens;
    }

private:
    QChar at(qsizetype pos) const { return pos < m_sql.size() ? m_sql[pos] : QChar(); }

    TokenType scanOne() {
        const QChar c = m_sql[m_pos];
        const QChar next = at(m_pos + 1);
        if (c.isSpace()) {
            while (m_pos < m_sql.size() && m_sql[m_pos].isSpace())
                ++m_pos;
            return TokenType::Whitespace;
        }
        if (c == u'-' && next == u'-') {
            while (m_pos < m_sql.size() && m_sql[m_pos] != u'\n' && m_sql[m_pos] != u'\r')
                ++m_pos;
            return TokenType::LineComment;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = m_sql.indexOf(u"*/", m_pos + 2);
            if (end < 0)
                fail("unclosed comment");
            m_pos = end + 2;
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
            ++m_pos;
            skipWord();
            return TokenType::BindVariable;
        }
        m_pos += isTwoCharOperator(c, next) ? 2 : 1;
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

    void skipQuoted(char16_t quote, const char* unclosed) {
        qsizetype pos = m_pos + 1;
        for (;;) {
            pos = m_sql.indexOf(QChar(quote), pos);
            if (pos < 0)
                fail(unclosed);
            if (at(pos + 1) != quote)
                break;
            pos += 2;
        }
        m_pos = pos + 1;
    }

    void skipDigits() {
        while (isDigit(at(m_pos)))
            ++m_pos;
    }

    void skipNumber() {
        skipDigits();
        if (at(m_pos) == u'.' && at(m_pos + 1) != u'.') {
            ++m_pos;
            skipDigits();
        }
        if (at(m_pos) == u'e' || at(m_pos) == u'E') {
            const qsizetype sign = (at(m_pos + 1) == u'+' || at(m_pos + 1) == u'-') ? 1 : 0;
            if (isDigit(at(m_pos + 1 + sign))) {
                m_pos += 1 + sign;
                skipDigits();
            }
        }
    }

    void skipWord() {
        while (m_pos < m_sql.size() && isWordCharacter(m_sql[m_pos]))
            ++m_pos;
    }

    [[noreturn]] void fail(const char* what) const {
        throw Error(QStringLiteral("%1 starting at offset %2")
                        .arg(QLatin1StringView(what))
                        .arg(m_pos)
                        .toStdString());
    }

    QStringView m_sql;
    qsizetype m_pos = 0;
};

} // namespace

std::vector<Token> tokenize(QStringView sql) {
    return Scanner(sql).run();
}

} // namespace SqlDialect
