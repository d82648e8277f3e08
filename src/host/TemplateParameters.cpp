/*
 * Turns a template's SQL text and its parameter list into statements with bound values. The
 * placeholders are counted against the values first, which keeps every later index into the list
 * in range. One ParameterBinder then handles the statements in turn and keeps its position, so the
 * second statement goes on with the value after the first one's last. The kind of token around a
 * placeholder decides how its value is placed.
 */
#include "TemplateParameters.h"

#include "SqlDialect.h"
#include "SqlTokenizer.h"
#include "TextHelpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using SqlDialect::TokenType;

// The list's fields as written, then the one empty value that ends every list.
QStringList parameterValues(const QString& list) {
    // Empty fields are kept: "5;;x" gives 5, an empty value and x, and with the closing empty
    // value four in all.
    QStringList values = IsBlank(list) ? QStringList() : list.split(QLatin1Char(';'));
    values << QString();
    return values;
}

bool isPlaceholder(QChar c) {
    return c == QLatin1Char(':') || c == QLatin1Char('?');
}

bool isNameCharacter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

qsizetype countPlaceholders(QStringView text) {
    return text.count(QLatin1Char(':')) + text.count(QLatin1Char('?'));
}

// A value as the statement receives it: a number when it reads as one, otherwise its text.
QVariant boundValue(const QString& value) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = value.trimmed();
    // Text that is not a number keeps its outer spaces, while " 12 " becomes the number 12. A
    // decimal comma does not match, so "12,5" stays text.
    if (!number.match(trimmed).hasMatch())
        return value;
    bool integer = false;
    const qlonglong whole = trimmed.toLongLong(&integer);
    // 12 goes as an integer; 12.5, 1e3 and whole numbers beyond 64 bits fail the integer
    // conversion and go as a double.
    return integer ? QVariant(whole) : QVariant(trimmed.toDouble());
}

QString quotesDoubled(QString value, QChar quote) {
    return value.replace(quote, QString(2, quote));
}

// Gives the values, in order, to the placeholders of one statement after the other.
class ParameterBinder {
public:
    explicit ParameterBinder(const QStringList& values) : values_(values) {}

    TemplateStatement bind(const QString& statement) {
        std::vector<SqlDialect::Token> tokens;
        try {
            tokens = SqlDialect::tokenize(statement);
        } catch (const SqlDialect::Error&) {
            // An unclosed literal or comment: the session refuses the statement as it stands.
            next_ += countPlaceholders(statement);
            // The position has moved past this statement's placeholders, so the statements after
            // it still get their own values.
            return {statement, {}};
        }
        TemplateStatement bound;
        for (const SqlDialect::Token& token : tokens) {
            const QStringView text = token.text;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (!isPlaceholder(text[i])) {
                    bound.text += text[i];
                    continue;
                }
                // The name after a colon is dropped with it, since values go by order only. This
                // holds inside literals too: in 'HH24:MI' the part ":MI" takes a value.
                if (text[i] == QLatin1Char(':'))
                    while (i + 1 < text.size() && isNameCharacter(text[i + 1]))
                        ++i;
                // The position is raised before place() runs, so the first value is number 1
                // there. Values placed in literals or comments use up a number as well, so the
                // names may run P1, P3.
                place(token.type, values_[next_++], bound);
            }
        }
        return bound;
    }

private:
    void place(TokenType context, const QString& value, TemplateStatement& bound) const {
        switch (context) {
        case TokenType::String:
            bound.text += quotesDoubled(value, QLatin1Char('\''));
            break;
        case TokenType::QuotedIdentifier:
            bound.text += quotesDoubled(value, QLatin1Char('"'));
            break;
        case TokenType::LineComment:
        case TokenType::BlockComment:
            break;
        default: {
            const QString name = QStringLiteral("P%1").arg(next_);
            // The trailing space keeps the name apart from what follows: "?AND" becomes ":P1 AND".
            bound.text += QLatin1Char(':') + name + QLatin1Char(' ');
            bound.variables.insert(name, boundValue(value));
        }
        }
    }

    // Only a reference, so the list must outlive the binder.
    const QStringList& values_;
    qsizetype next_ = 0;
};

} // namespace

std::vector<TemplateStatement> SubstituteParameters(const QString& sql,
                                                    const QString& parameterList) {
    const QStringList values = parameterValues(parameterList);
    // With the list "7" the values are 7 and an empty one: two placeholders are served, a third
    // gives no statement. Surplus values are ignored.
    if (countPlaceholders(sql) > values.size())
        return {};
    ParameterBinder binder(values);
    std::vector<TemplateStatement> statements;
    for (int k = 1;; ++k) {
        const QString statement = GetListField(k, sql);
        if (statement.isEmpty())
            return statements;
        statements.push_back(binder.bind(statement));
    }
}
