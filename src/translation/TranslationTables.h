#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TOracleSession;

// The tables of the translation engine, shared by the family's programs. The engine itself
// never creates them; `sorvi init` and the tests do, from these statements.

// One table: its name and the statement that creates it with its key and NOT NULL columns.
struct TranslationTable {
    QString name;
    QString createStatement;
};

// PREVOD_FORME, PREVOD_ORG, PREVOD_DATA, PREVOD_JEZIKI, S_NASTAVITVE and S_KLJUCI.
const std::vector<TranslationTable>& TranslationTables();

// One index of the translation tables.
struct TranslationIndex {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    // Only for a table made before it had its primary key on these columns.
    bool inPlaceOfKey = false;
};

// The unique indexes behind the "at most one" rules, which are also the lookups' indexes, and
// the indexes of the manager's suggestion query.
const std::vector<TranslationIndex>& TranslationIndexes();
// CREATE [UNIQUE] INDEX name ON table (columns).
QString CreateIndexStatement(const TranslationIndex& index);

// What adding the indexes did: the indexes added, and for each unique index that duplicate
// rows prevent, its name and the duplicates.
struct IndexReport {
    QStringList added;
    QStringList prevented;
};

// Adds every missing index, each in a guarded statement; an index that duplicate rows prevent
// is left out and reported. Nothing is committed.
IndexReport AddMissingTranslationIndexes(TOracleSession& session);
// Creates the six tables and their indexes on a database that has none of them.
void CreateTranslationTables(TOracleSession& session);
