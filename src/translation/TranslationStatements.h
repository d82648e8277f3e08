#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// The statements the translation store issues against the translation tables.
enum class StoreStatement {
    L1,  // find a unit
    L2,  // find the unit under VELMORDLL
    L3,  // find a source text
    L4,  // find a finished translation
    L5,  // is there any row for the entry in the language
    L6,  // the language's description
    L7,  // a colour setting
    L8,  // the constants unit under VELMOR
    L9,  // the constants unit under VELMORDLL
    L10, // the unit to delete
    D1,  // the unit's change time
    U1,  // stamp the unit with the server time
    I1,  // new unit
    I2,  // new source text
    I3,  // new placeholder
    X1,  // delete one unit's rows
    X2,  // delete every row
    X3,  // delete a unit's title translations
    S1,  // every source text of a unit
};

// The values a statement is composed from; each statement reads the ones it needs.
struct StatementValues {
    QString formName;
    QString programName;
    QString entryName;
    QString constantName;
    // NAZIV of a colour row: OZADJECOLOR, OZADJEFONT or CONTROLFONTCOLOR.
    QString settingName;
    QString language;
    QString sourceText;
    // Ids, each a decimal integer or empty.
    QString unitId;
    QString sourceTextId;
    QString newId;
};

// How a statement runs through the store.
enum class StatementKind {
    Lookup,   // LookupValue of table, column and condition
    DateRead, // ReadDateValue of table, column and condition
    Update,   // UpdateColumnValue of table, column, condition and value
    Insert,   // a plain query, committed right after
    Delete,   // DeleteRows of table and condition
    Execute,  // a composing dataset's own execute of the text
    Select,   // a composing dataset's select of column, table and condition
};

// One statement: the arguments of the store operation that runs it, and the text it runs.
struct CatalogueStatement {
    StatementKind kind = StatementKind::Lookup;
    QString table;
    QString column;
    QString condition;
    // UpdateColumnValue's value, written between quotes when quoted.
    QString value;
    bool quoted = false;
    // The statement's lines as they reach the database.
    QStringList text;
};

// An id that is neither empty nor a plain decimal integer, refused before any SQL is composed.
class EIdError : public std::runtime_error {
public:
    explicit EIdError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    // The error text, naming the id and its value.
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The statements of one catalogue entry (X1 and X2 give three deletes, every other one), with
// every apostrophe of a quoted value doubled. Throws EIdError for an id that is not a plain
// decimal integer; an empty id is composed as it is and matches nothing.
std::vector<CatalogueStatement> ComposeStatement(StoreStatement statement,
                                                 const StatementValues& values);
// True for a text of decimal digits only.
bool IsPlainInteger(const QString& id);
// A text as an SQL literal between apostrophes, each apostrophe in it doubled.
QString QuotedLiteral(const QString& text);
