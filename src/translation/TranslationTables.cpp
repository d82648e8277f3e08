/*
 * Keeps the translation tables and their indexes as two fixed lists and brings a database in line
 * with them. CreateTranslationTables runs the lists on an empty database and stops at the first
 * error. AddMissingTranslationIndexes works on existing tables: it probes whether a key is already
 * enforced, looks for duplicate rows, and only then tries to create each index. Both build the
 * index SQL with CreateIndexStatement, so a change to a list reaches both paths.
 */
#include "TranslationTables.h"

#include "OracleSession.h"

#include <exception>

using namespace Qt::StringLiterals;

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<TranslationTable>& TranslationTables() {
    static const std::vector<TranslationTable> tables{
        {u"PREVOD_FORME"_s,
         u"CREATE TABLE PREVOD_FORME (ID_PREVODA INTEGER NOT NULL, FORMNAME VARCHAR2(100) NOT "
         "NULL, PROGRAMNAME VARCHAR2(50) NOT NULL, DT_CHANGE DATE, PRIMARY KEY (ID_PREVODA))"_s},
        {u"PREVOD_ORG"_s,
         u"CREATE TABLE PREVOD_ORG (ID_PREVODA INTEGER NOT NULL, ID_PREVOD_ORG INTEGER NOT NULL, "
         "NAME VARCHAR2(200) NOT NULL, ORGTEXT VARCHAR2(2000), PRIMARY KEY (ID_PREVOD_ORG))"_s},
        {u"PREVOD_DATA"_s,
         u"CREATE TABLE PREVOD_DATA (ID_PREVODA INTEGER NOT NULL, ID_PREVOD_ORG INTEGER NOT NULL, "
         "ID_PREVOD_DATA INTEGER NOT NULL, NAME VARCHAR2(200) NOT NULL, TRANSLTEXT "
         "VARCHAR2(2000), TRANSLATED VARCHAR2(1), KODA_JEZIKA VARCHAR2(5) NOT NULL, "
         "PRIMARY KEY (ID_PREVOD_DATA))"_s},
        {u"PREVOD_JEZIKI"_s,
         u"CREATE TABLE PREVOD_JEZIKI (KODA_JEZIKA VARCHAR2(5) NOT NULL, OPIS VARCHAR2(50), "
         "PRIMARY KEY (KODA_JEZIKA))"_s},
        {u"S_NASTAVITVE"_s,
         u"CREATE TABLE S_NASTAVITVE (FILTER VARCHAR2(50) NOT NULL, SEKCIJA VARCHAR2(50) NOT "
         "NULL, NAZIV VARCHAR2(50) NOT NULL, VREDNOST VARCHAR2(255), "
         "PRIMARY KEY (FILTER, SEKCIJA, NAZIV))"_s},
        {u"S_KLJUCI"_s,
         u"CREATE TABLE S_KLJUCI (IDKLJUC VARCHAR2(50) NOT NULL, STEVEC INTEGER, PREDPONA "
         "VARCHAR2(20), PRIPONA VARCHAR2(20), TIP VARCHAR2(1), VIDEN INTEGER, "
         "PRIMARY KEY (IDKLJUC))"_s},
    };
    return tables;
}

// The two trailing flags are unique and inPlaceOfKey, false when left out. The last entry repeats
// the primary key columns of S_NASTAVITVE for tables made without that key.
const std::vector<TranslationIndex>& TranslationIndexes() {
    static const std::vector<TranslationIndex> indexes{
        {u"PREVOD_FORME_UNIT"_s, u"PREVOD_FORME"_s, {u"FORMNAME"_s, u"PROGRAMNAME"_s}, true},
        {u"PREVOD_ORG_ENTRY"_s, u"PREVOD_ORG"_s, {u"ID_PREVODA"_s, u"NAME"_s}, true},
        {u"PREVOD_DATA_ENTRY"_s,
         u"PREVOD_DATA"_s,
         {u"ID_PREVODA"_s, u"NAME"_s, u"KODA_JEZIKA"_s},
         true},
        {u"PREVOD_ORG_ORGTEXT"_s, u"PREVOD_ORG"_s, {u"ORGTEXT"_s}},
        {u"PREVOD_DATA_ORG"_s, u"PREVOD_DATA"_s, {u"ID_PREVOD_ORG"_s}},
        {u"S_NASTAVITVE_SETTING"_s,
         u"S_NASTAVITVE"_s,
         {u"FILTER"_s, u"SEKCIJA"_s, u"NAZIV"_s},
         true,
         true},
    };
    return indexes;
}

// PREVOD_ORG_ENTRY becomes "CREATE UNIQUE INDEX PREVOD_ORG_ENTRY ON PREVOD_ORG (ID_PREVODA,
// NAME)".
QString CreateIndexStatement(const TranslationIndex& index) {
    return (index.unique ? "CREATE UNIQUE INDEX "_L1 : "CREATE INDEX "_L1) + index.name +
           " ON "_L1 + index.table + " ("_L1 + index.columns.join(", "_L1) + u')';
}

namespace {

// Runs a statement whose failure is ignored; the session undoes a failed statement on its own.
bool guarded(TOracleSession& session, const QString& sql) {
    try {
        session.Execute(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The values that occur more than once in the index's columns, a line each.
QStringList duplicates(TOracleSession& session, const TranslationIndex& index) {
    const QString columns = index.columns.join(", "_L1);
    // The count comes last in the select, which is why row.back() reads it below. Two rows for one
    // entry give a line such as "ID_PREVODA=7, NAME=Title (2 rows)".
    const ResultSet rows =
        session.Execute("SELECT "_L1 + columns + ", COUNT(*) FROM "_L1 + index.table +
                        " GROUP BY "_L1 + columns + " HAVING COUNT(*) > 1 ORDER BY "_L1 + columns);
    QStringList lines;
    for (const ResultRow& row : rows.rows) {
        QStringList values;
        for (qsizetype c = 0; c < index.columns.size(); ++c)
            values << index.columns[c] + u'=' +
                          (row[size_t(c)].isNull() ? u"NULL"_s : row[size_t(c)].toString());
        lines << values.join(", "_L1) + " ("_L1 + row.back().toString() + " rows)"_L1;
    }
    return lines;
}

// True when the table's key columns refuse NULL, as a table made with its primary key does.
bool keyColumnsRefuseNull(TOracleSession& session, const TranslationIndex& index) {
    QStringList nulls;
    for (qsizetype c = 0; c < index.columns.size(); ++c)
        nulls << u"NULL"_s;
    // Sets every key column to NULL and names no other column, so a primary key on them must
    // reject the row.
    const QString probe = "INSERT INTO "_L1 + index.table + " ("_L1 + index.columns.join(", "_L1) +
                          ") VALUES ("_L1 + nulls.join(", "_L1) + u')';
    const QString savepoint = u"SORVI_KEY_PROBE"_s;
    // Confines the probe, so work the caller has pending in the transaction survives the rollback.
    session.Savepoint(savepoint);
    bool refused = false;
    try {
        session.Execute(probe);
    } catch (const std::exception&) {
        // Any failure of the insert counts as a refusal, whatever its cause.
        refused = true;
    }
    // Runs in both cases: where NULL is accepted, the probe row was really inserted and has to
    // disappear again.
    session.RollbackToSavepoint(savepoint);
    session.ReleaseSavepoint(savepoint);
    return refused;
}

} // namespace

IndexReport AddMissingTranslationIndexes(TOracleSession& session) {
    IndexReport report;
    for (const TranslationIndex& index : TranslationIndexes()) {
        // A key already in force makes this index superfluous; it is passed over without appearing
        // in either list of the report.
        if (index.inPlaceOfKey && keyColumnsRefuseNull(session, index))
            continue;
        if (index.unique) {
            // Asked before creating, because the report needs the offending values. This select is
            // not guarded, so its failure ends the whole run with an exception.
            const QStringList found = duplicates(session, index);
            if (!found.isEmpty()) {
                report.prevented << index.name + ": "_L1 + found.join("; "_L1);
                continue;
            }
        }
        // Existing indexes are not looked up: creating one that is already there fails, and it is
        // then simply not listed as added.
        if (guarded(session, CreateIndexStatement(index)))
            report.added << index.name;
    }
    return report;
}

void CreateTranslationTables(TOracleSession& session) {
    for (const TranslationTable& table : TranslationTables())
        session.Execute(table.createStatement);
    // Comes after all tables, since an index needs its table. Entries in place of a key are
    // skipped because the create statements already declare that primary key.
    for (const TranslationIndex& index : TranslationIndexes())
        if (!index.inPlaceOfKey)
            session.Execute(CreateIndexStatement(index));
}
