#pragma once

#include <QStringView>

#include <vector>

// Lexical analysis of Oracle SQL text.
namespace SqlDialect {

// The lexical class of a token.
enum class TokenType {
    Whitespace,
    LineComment,      // "-- ..." up to, not including, the line break
    BlockComment,     // "/* ... */"
    String,           // '...' with '' for a quote
    QuotedIdentifier, // "..." with "" for a double quote
    Number,           // 12, 1.5, .5, 1e3
    Word,             // keyword or unquoted identifier
    BindVariable,     // :NAME
    Punctuation       // operators, parentheses, separators
};

// One token: a slice of the source text and where it starts there.
struct Token {
    TokenType type;
    QStringView text;
    qsizetype offset;

    // Whitespace and comments, which carry no meaning.
    [[nodiscard]] bool isTrivia() const { return type <= TokenType::BlockComment; }
    // The punctuation token `punctuation`.
    [[nodiscard]] bool isPunctuation(char16_t punctuation) const {
        return type == TokenType::Punctuation && text.size() == 1 && text.front() == punctuation;
    }
};

// Whether c can continue an unquoted word: a letter, digit, '_', '$' or '#'.
[[nodiscard]] inline bool isWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return unsigned((u | 0x20) - u'a') < 26u || unsigned(u - u'0') < 10u || u == u'_' ||
               u == u'$' || u == u'#';
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

// Splits the text into tokens that cover it completely, in order.
// Throws SqlDialect::Error for an unclosed literal, quoted identifier or block comment.
[[nodiscard]] std::vector<Token> tokenize(QStringView sql);

} // namespace SqlDialect
