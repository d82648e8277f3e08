#pragma once

// The calls both backends rewrite alike, or read alike before each writes them its own way.
#include "DateFormat.h"
#include "NumberFormat.h"
#include "SqlRewriter.h"

namespace SqlDialect::detail {

// The Oracle functions that need more than a name of the backend: the arguments of a call,
// and the message for a call outside the supported subset.
inline std::vector<Range> callArguments(const TokenStream& ts, int open) {
    const Range arguments{open + 1, ts.closing(open)};
    if (ts.firstIn(arguments) >= arguments.end)
        return {};
    std::vector<Range> items = ts.splitList(arguments);
    for (Range& item : items)
        item = ts.trimmed(item);
    return items;
}

[[noreturn]] inline void failCall(const TokenStream& ts, int open, const QString& reason,
                                  qsizetype offset = -1) {
    const Token& name = ts[ts.previous(open)];
    fail(u"%1: %2, position %3"_s.arg(name.text.toString().toUpper(), reason)
             .arg((offset >= 0 ? offset : name.offset) + 1));
}

// The message for an unsupported element of the format model in the string literal `model`,
// at the element's position in the statement (exact while the model has no doubled quote).
[[noreturn]] inline void failFormatElement(const TokenStream& ts, int open, const Token& model,
                                           const FormatModelError& error) {
    failCall(ts, open, u"format element '%1' is not supported"_s.arg(error.element()),
             model.offset + 1 + error.offset());
}

inline std::vector<Range> argumentsBetween(const TokenStream& ts, int open, std::size_t least,
                                           std::size_t most) {
    std::vector<Range> arguments = callArguments(ts, open);
    if (arguments.size() < least || arguments.size() > most)
        failCall(ts, open,
                 least == most ? u"needs %1 arguments"_s.arg(least)
                               : u"needs %1 to %2 arguments"_s.arg(least).arg(most));
    return arguments;
}

inline void emitParenthesized(Emitter& emitter, Range range) {
    emitter.append(u"(");
    emitter.emitRange(range);
    emitter.append(u")");
}

// DECODE(e, s1, r1, ..., default) compares as Oracle does, NULL matching NULL.
inline void decodeCall(int open, Emitter& emitter) {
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
inline void nvl2Call(int open, Emitter& emitter) {
    const std::vector<Range> arguments = argumentsBetween(emitter.tokens(), open, 3, 3);
    emitter.append(u"(CASE WHEN ");
    emitParenthesized(emitter, arguments[0]);
    emitter.append(u" IS NOT NULL THEN ");
    emitter.emitRange(arguments[1]);
    emitter.append(u" ELSE ");
    emitter.emitRange(arguments[2]);
    emitter.append(u" END)");
}

inline void emitArguments(Emitter& emitter, const std::vector<Range>& arguments) {
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        if (k > 0)
            emitter.append(u", ");
        emitter.emitRange(arguments[k]);
    }
}

// The string literal's text, its doubled quotes single.
inline QString literalText(const Token& token) {
    return token.text.sliced(1, token.text.size() - 2).toString().replace(u"''"_s, u"'"_s);
}

// Whether the range is a single string literal (a format model as offices write them).
inline bool isLiteral(const TokenStream& ts, Range range) {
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

inline FormatModel formatModel(const TokenStream& ts, int open, Range argument) {
    const Token& literal = ts[ts.firstIn(argument)];
    const QString model = literalText(literal);
    FormatModel result;
    result.date = DateFormat::looksLikeDateModel(model);
    try {
        if (result.date)
            result.dateItems = DateFormat::parse(model);
        else
            result.number = NumberFormat::parse(model);
    } catch (const FormatModelError& error) {
        failFormatElement(ts, open, literal, error);
    }
    return result;
}

// The language of TO_CHAR's third argument, a literal 'NLS_DATE_LANGUAGE = ...'.
inline DateFormat::Language dateLanguage(const TokenStream& ts, int open,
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
inline void checkDateModel(const TokenStream& ts, int open, Range argument) {
    if (!isLiteral(ts, argument))
        return;
    const Token& literal = ts[ts.firstIn(argument)];
    try {
        (void)DateFormat::parse(literalText(literal));
    } catch (const FormatModelError& error) {
        failFormatElement(ts, open, literal, error);
    }
}

// TO_NUMBER(text, 'model') with its literal model checked, then written as `function`.
inline void toNumberCall(int open, Emitter& emitter, QStringView function) {
    const TokenStream& ts = emitter.tokens();
    const std::vector<Range> arguments = argumentsBetween(ts, open, 1, 2);
    if (arguments.size() == 2 && isLiteral(ts, arguments[1])) {
        const Token& literal = ts[ts.firstIn(arguments[1])];
        try {
            (void)NumberFormat::parse(literalText(literal));
        } catch (const FormatModelError& error) {
            failFormatElement(ts, open, literal, error);
        }
    }
    emitter.append(function);
    emitter.append(u"(");
    emitArguments(emitter, arguments);
    emitter.append(u")");
}

// EXTRACT(field FROM value): the field and the range of the value.
inline std::pair<QString, Range> extractArguments(const TokenStream& ts, int open) {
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

// TRIM([LEADING|TRAILING|BOTH] [c] FROM s) or TRIM(s): the function of the side, the
// characters (empty range for blanks) and the text.
struct TrimArguments {
    QStringView function;
    Range characters;
    Range text;
};

inline TrimArguments trimArguments(const TokenStream& ts, int open) {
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

} // namespace SqlDialect::detail
