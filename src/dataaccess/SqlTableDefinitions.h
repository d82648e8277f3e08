#pragma once

// CREATE TABLE and ALTER TABLE ADD|MODIFY read into their elements, and what the backends
// write of them in common.
#include "SqlRewriter.h"

namespace SqlDialect::detail {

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

inline CharacterSize characterSize(const TokenStream& ts, int type, int open) {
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

inline bool hasWordPair(const TokenStream& ts, Range range, QLatin1StringView a,
                        QLatin1StringView b) {
    for (int i = range.begin; i < range.end; i = ts.after(i))
        if (ts.isWord(i, a) && ts.isWord(ts.next(i), b))
            return true;
    return false;
}

// Whether a word after a column name starts a default or a constraint rather than a type.
inline bool startsColumnAttribute(const TokenStream& ts, int i) {
    return ts.isAnyWord(i, {"DEFAULT"_L1, "CONSTRAINT"_L1, "NOT"_L1, "NULL"_L1, "PRIMARY"_L1,
                            "UNIQUE"_L1, "CHECK"_L1, "REFERENCES"_L1});
}

// The token after a column type of words and parenthesised sizes, as "LONG RAW" or "NUMBER(5)".
inline int columnTypeEnd(const TokenStream& ts, int type, int last) {
    int end = type + 1;
    for (int i = ts.next(type); i <= last; i = ts.next(end - 1)) {
        const bool typeWord = ts[i].type == TokenType::Word && !startsColumnAttribute(ts, i);
        if (!typeWord && !ts.opensGroup(i))
            break;
        end = ts.after(i);
    }
    return end;
}

inline TableElement tableElement(const TokenStream& ts, Range tokens) {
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
inline void markPrimaryKey(const TokenStream& ts, const TableElement& constraint,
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

inline TableDefinition tableDefinition(const TokenStream& ts, int table, Range list) {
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
inline bool isColumnType(const TokenStream& ts, const TableElement& element,
                         const ColumnType& type) {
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
inline void emitColumnType(const TableElement& element, std::span<const ColumnType> types,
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
inline void emitTableElement(const TableElement& element, std::span<const ColumnType> types,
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
inline Statement createTableStatement(const TableDefinition& definition, Emitter& emitter,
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

inline void emitAlterTable(const TableDefinition& definition, Emitter& emitter) {
    emitter.append(u"ALTER TABLE ");
    emitter.emitRange(definition.table, definition.table + 1);
}

[[noreturn]] inline void failModify(const TokenStream& ts, const TableDefinition& definition,
                                    const TableElement& element, QStringView reason) {
    fail(u"ALTER TABLE %1 MODIFY (%2) is not supported on %3"_s.arg(
        storedName(ts[definition.table]), ts.text(element.tokens), reason));
}

// The text with each `quote` doubled, as inside a quoted identifier or a string literal.
inline QString escaped(const QString& text, QChar quote) {
    return text.contains(quote) ? QString(text).replace(quote, QString(2, quote)) : text;
}

// The names of the triggers that limit the length of a column, on INSERT and on UPDATE, up to
// their last letter (I or U) and closing quote; of names escaped for double quotes.
inline QString lengthTriggerPrefix(const QString& table, const QString& column) {
    return u"\"" % table % u'$' % column % u"$LEN_";
}

} // namespace SqlDialect::detail
