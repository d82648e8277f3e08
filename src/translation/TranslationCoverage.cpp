/*
 * Measures how far a program's translations have come by merging, per unit and entry name, the
 * source rows of the database with the texts of the windows just walked. ReadCoverage gathers both
 * into one sorted map and then puts each entry, once per language, into one of three classes:
 * finished, placeholder or missing. CoverageTotal only adds up rows already made, so it needs no
 * session and can sum a part of a report as well.
 */
#include "TranslationCoverage.h"

#include "ProgramRows.h"
#include "TranslationExchange.h"

#include <QSet>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// One entry of a unit: its source row's text, and the window's text when walked.
struct UnitEntry {
    bool recorded = false;
    QString recordedText;
    bool walked = false;
    QString walkedText;
};

} // namespace

std::vector<CoverageRow> ReadCoverage(TOracleSession& session, const QString& program,
                                      const QStringList& languages,
                                      const std::vector<WalkedUnit>& walked) {
    // Only a single language is handed to the read as a filter. For none or several the filter is
    // empty, and the loop over codes below picks the languages.
    const ProgramRows rows =
        ReadProgramRows(session, program, QString(), languages.size() == 1 ? languages[0] : "");
    QStringList codes = languages;
    if (codes.isEmpty()) {
        // The codes found in the rows are joined with the known ones, so a language that only one
        // of the two has still gets its rows in the report.
        QSet<QString> all(rows.data.keyBegin(), rows.data.keyEnd());
        for (const QString& code : KnownLanguages(session))
            all.insert(code);
        codes = QStringList(all.begin(), all.end());
    }
    codes.sort();

    // Every unit's entries by name, sorted.
    std::map<QString, std::map<QString, UnitEntry>> units;
    // Indexing creates the unit with no entries. Without this a unit that has no source rows would
    // drop out of the report instead of showing 0 entries and 100 percent.
    for (auto unit = rows.unitIds.cbegin(); unit != rows.unitIds.cend(); ++unit)
        units[unit.key()];
    for (const SourceRow& source : rows.sources) {
        UnitEntry& entry = units[rows.unitNames.value(source.unit)][source.name];
        entry.recorded = true;
        entry.recordedText = source.text;
    }
    for (const WalkedUnit& unit : walked)
        for (const auto& [name, text] : unit.entries) {
            if (text.isEmpty())
                continue; // never recorded: the walk looks nothing up for an empty text
            UnitEntry& entry = units[unit.formName][name];
            entry.walked = true;
            entry.walkedText = text;
        }

    const QHash<EntryKey, DataRow> none;
    std::vector<CoverageRow> report;
    for (const auto& [unit, entries] : units) {
        // A unit known only from a walked window has no id. The -1 is never looked up, because its
        // entries are not recorded and go straight to missing.
        const qint64 id = rows.unitIds.value(unit, -1);
        for (const QString& language : codes) {
            const auto data = rows.data.constFind(language);
            const QHash<EntryKey, DataRow>& languageRows = data == rows.data.cend() ? none : *data;
            CoverageRow& row = report.emplace_back();
            row.unit = unit;
            row.language = language;
            for (const auto& [name, entry] : entries) {
                // Each entry adds one here and one to exactly one class below, so entries equals
                // finished + placeholders + missing.
                ++row.entries;
                // Needs both sides: an entry seen only in the window or only in the tables has
                // nothing to compare. The name goes into the row of every language, as the source
                // text is common to them.
                if (entry.walked && entry.recorded && entry.walkedText != entry.recordedText)
                    row.changed << name;
                const auto found =
                    entry.recorded ? languageRows.constFind({id, name}) : languageRows.cend();
                if (found == languageRows.cend()) {
                    ++row.missing;
                    row.unfinished.emplace_back(name, u"missing"_s);
                } else if (found->finished && !found->text.isEmpty()) {
                    ++row.finished;
                } else {
                    // A finished row without a text translates nothing either.
                    ++row.placeholders;
                    row.unfinished.emplace_back(name, found->finished ? u"empty translation"_s
                                                                      : u"placeholder"_s);
                }
            }
        }
    }
    return report;
}

CoverageRow CoverageTotal(const std::vector<CoverageRow>& rows) {
    CoverageRow total;
    total.unit = u"Total"_s;
    QSet<QString> languages;
    for (const CoverageRow& row : rows) {
        total.entries += row.entries;
        total.finished += row.finished;
        total.placeholders += row.placeholders;
        total.missing += row.missing;
        for (const QString& name : row.changed)
            total.changed << row.unit + u'|' + name;
        languages.insert(row.language);
    }
    // With rows of several languages, or no rows, the total's language stays empty.
    if (languages.size() == 1)
        total.language = *languages.begin();
    return total;
}
