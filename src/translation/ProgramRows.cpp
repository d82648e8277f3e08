/*
 * Collects a program's units, source rows and language rows with three selects and links them in
 * memory by unit id and entry name. The first select finds the units; the other two repeat its
 * condition as a subselect, so the same filter and the same bound variables serve all three. The
 * rows are copied into the result, which needs no session afterwards.
 */
#include "ProgramRows.h"

#include "OracleSession.h"

using namespace Qt::StringLiterals;

size_t qHash(const EntryKey& key, size_t seed) noexcept {
    return qHashMulti(seed, key.unit, key.name);
}

ProgramRows ReadProgramRows(TOracleSession& session, const QString& program, const QString& form,
                            const QString& language) {
    QHash<QString, QVariant> variables{{u"PROGRAM"_s, program}};
    QString units = u" FROM PREVOD_FORME f WHERE f.PROGRAMNAME=:PROGRAM"_s;
    if (!form.isEmpty()) {
        units += u" AND f.FORMNAME=:FORM"_s;
        variables.insert(u"FORM"_s, form);
    }
    ProgramRows rows;
    const ResultSet found =
        session.Execute("SELECT f.ID_PREVODA, f.FORMNAME"_L1 + units, variables);
    for (const ResultRow& row : found.rows) {
        rows.unitIds.insert(row[1].toString(), row[0].toLongLong());
        rows.unitNames.insert(row[0].toLongLong(), row[1].toString());
    }
    // Without a unit the other selects could find nothing, so the caller gets empty tables.
    if (rows.unitIds.isEmpty())
        return rows;
    const QString ofUnits = " WHERE x.ID_PREVODA IN (SELECT f.ID_PREVODA"_L1 + units + u')';
    const ResultSet sources = session.Execute(
        "SELECT x.ID_PREVODA, x.ID_PREVOD_ORG, x.NAME, x.ORGTEXT FROM PREVOD_ORG x"_L1 + ofUnits,
        variables);
    rows.sources.reserve(sources.rows.size());
    for (const ResultRow& row : sources.rows) {
        SourceRow& source = rows.sources.emplace_back();
        source.unit = row[0].toLongLong();
        source.id = row[1].toLongLong();
        source.name = row[2].toString();
        source.text = row[3].toString();
        // If two source rows share unit and name, both stay in sources and the index leads to the
        // later one.
        rows.sourceIndex.insert({source.unit, source.name}, qsizetype(rows.sources.size() - 1));
    }
    QString ofLanguage;
    if (!language.isEmpty()) {
        ofLanguage = u" AND x.KODA_JEZIKA=:LANGUAGE"_s;
        // Bound only now, as the two selects before have no :LANGUAGE placeholder.
        variables.insert(u"LANGUAGE"_s, language);
    }
    const ResultSet data =
        session.Execute("SELECT x.ID_PREVODA, x.ID_PREVOD_DATA, x.NAME, x.TRANSLTEXT, "
                        "x.TRANSLATED, x.KODA_JEZIKA FROM PREVOD_DATA x"_L1 +
                            ofUnits + ofLanguage,
                        variables);
    // A language gets its table with its first row, so one without rows has no key in data.
    for (const ResultRow& row : data.rows)
        rows.data[row[5].toString()].insert(
            {row[0].toLongLong(), row[2].toString()},
            {row[1].toLongLong(), row[3].toString(), row[4].toString() == u"Y"_s});
    return rows;
}
