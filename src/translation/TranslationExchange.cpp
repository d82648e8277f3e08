/*
 * Moves translations between the database tables and an in-memory catalogue, in both directions.
 * ReadCatalogue joins source rows with the rows of one language into sorted entries.
 * ImportCatalogue refuses duplicate entries, then lets apply work in two passes: the first matches
 * each entry with the existing rows and counts the ids needed, the second inserts, updates or
 * keeps rows and stamps the units it changed. The commit or rollback lies in ImportCatalogue
 * alone, so apply must not be used without it. LanguageForFile settles which language code a file
 * belongs to.
 */
#include "TranslationExchange.h"

#include "KeyCounter.h"
#include "OracleSession.h"
#include "ProgramRows.h"
#include "TranslationStatements.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

QString entryLabel(const ExchangeEntry& entry) {
    return entry.formName + u'|' + entry.name;
}

// The ISO code a file names, and that code without its country ("en_US" gives "en").
QStringList isoCandidates(const QString& iso) {
    // Lower case matches what IsoLanguage returns: " pt_BR " gives "pt_br" and then "pt". The full
    // code stands first so that it wins over the shorter one. A separator at position 0 adds no
    // candidate, which would be empty.
    const QString code = iso.trimmed().toLower();
    QStringList candidates{code};
    const qsizetype country = code.indexOf(QRegularExpression(u"[_-]"_s));
    if (country > 0)
        candidates << code.left(country);
    return candidates;
}

// Remembers the line at which each label was first met, so the error can name both places. apply
// relies on this check: its first pass looks only at rows that were there before, so a repeated
// entry would be inserted twice.
void checkDuplicates(const std::vector<ExchangeEntry>& entries) {
    QHash<QString, int> lines;
    for (const ExchangeEntry& entry : entries) {
        const QString label = entryLabel(entry);
        const auto found = lines.constFind(label);
        if (found != lines.cend())
            throw EExchangeError(
                entry.line,
                u"the entry %1 is there twice (also at line %2)"_s.arg(label).arg(*found));
        lines.insert(label, entry.line);
    }
}

// Ids drawn from one counter, handed out in order.
class KeyRange {
public:
    // Draws the whole range at once, and nothing for a count of 0, so an import without new rows
    // leaves the counter alone. take does not check the end of the range: it must be called at
    // most count times.
    KeyRange(TOracleSession& session, const QString& counter, qint64 count)
        : next_(count > 0 ? DrawKeyRange(session, counter, count) : 0) {}
    qint64 take() { return next_++; }

private:
    qint64 next_;
};

// Rows of one table inserted twenty at a time (PostgreSQL plans larger unions slowly), each
// batch in one statement: INSERT ... SELECT the values FROM DUAL UNION ALL SELECT .... The values
// are literals (texts quoted, apostrophes doubled; an empty text is null, as Oracle stores it):
// binding the variables of such a statement costs more than composing its text.
class BatchInsert {
public:
    BatchInsert(TOracleSession& session, const QString& table, const QStringList& columns)
        : session_(session),
          head_("INSERT INTO "_L1 + table + " ("_L1 + columns.join(", "_L1) + ") "_L1) {}

    // The values must come in the order of the columns given to the constructor. Only a QString is
    // quoted; any other type is written as a whole number, so pass nothing but texts and integers.
    void add(std::initializer_list<QVariant> values) {
        QStringList literals;
        for (const QVariant& value : values)
            literals << (value.typeId() == QMetaType::QString
                             ? (value.toString().isEmpty() ? u"NULL"_s
                                                           : QuotedLiteral(value.toString()))
                             : QString::number(value.toLongLong()));
        selects_ << "SELECT "_L1 + literals.join(", "_L1) + " FROM DUAL"_L1;
        // A full batch goes out by itself, a partial one waits for flush: of 45 rows, 20 and 20
        // are sent here and the last 5 only by the caller's flush.
        if (selects_.size() == batchSize)
            flush();
    }

    void flush() {
        if (selects_.isEmpty())
            return;
        session_.Execute(head_ + selects_.join(" UNION ALL "_L1));
        selects_.clear();
    }

private:
    static constexpr int batchSize = 20;

    TOracleSession& session_;
    QString head_;
    QStringList selects_;
};

// The rows an entry needs and has: its unit, source row and row in the language.
struct EntryRows {
    qint64 unit = 0;
    bool newUnit = false;
    qint64 source = 0;
    bool newSource = false;
    // Both pointers lead into the ProgramRows that apply holds; null means there is no such row
    // yet. They are valid only as long as that object lives unchanged.
    const SourceRow* sourceRow = nullptr;
    const DataRow* dataRow = nullptr;
};

ImportReport apply(TOracleSession& session, const QString& program,
                   const ExchangeCatalogue& catalogue) {
    // The tables are read once, before any change. Rows created later in this run do not appear
    // here, which is why createdUnits keeps track of new units separately.
    const ProgramRows rows = ReadProgramRows(session, program, QString(), catalogue.language);
    const QHash<EntryKey, DataRow> noData;
    const auto data = rows.data.constFind(catalogue.language);
    const QHash<EntryKey, DataRow>& languageRows = data == rows.data.cend() ? noData : *data;

    // What each entry finds, and how many ids the new rows need.
    std::vector<EntryRows> found(catalogue.entries.size());
    // Used as a set, its values mean nothing. Three entries of one missing unit count as one new
    // unit but as three new source rows and three new language rows.
    QHash<QString, qsizetype> newUnits;
    qint64 newSources = 0;
    qint64 newData = 0;
    for (size_t i = 0; i < catalogue.entries.size(); ++i) {
        const ExchangeEntry& entry = catalogue.entries[i];
        EntryRows& entryRows = found[i];
        const auto unit = rows.unitIds.constFind(entry.formName);
        if (unit == rows.unitIds.cend()) {
            entryRows.newUnit = true;
            newUnits.insert(entry.formName, 0);
        } else {
            entryRows.unit = *unit;
            const EntryKey key{*unit, entry.name};
            if (const auto source = rows.sourceIndex.constFind(key);
                source != rows.sourceIndex.cend())
                entryRows.sourceRow = &rows.sources[size_t(*source)];
            if (const auto row = languageRows.constFind(key); row != languageRows.cend())
                entryRows.dataRow = &*row;
        }
        entryRows.newSource = !entryRows.sourceRow;
        newSources += entryRows.newSource ? 1 : 0;
        newData += entryRows.dataRow ? 0 : 1;
    }
    // The counts of the first pass must match the take calls of the second exactly. Whoever
    // changes a condition for inserting in one loop has to change it in the other.
    KeyRange unitKeys(session, u"Prevod_forme"_s, newUnits.size());
    KeyRange sourceKeys(session, u"Prevod_org"_s, newSources);
    KeyRange dataKeys(session, u"Prevod_data"_s, newData);

    ImportReport report;
    BatchInsert unitRows(session, u"PREVOD_FORME"_s,
                         {u"ID_PREVODA"_s, u"FORMNAME"_s, u"PROGRAMNAME"_s});
    BatchInsert sourceRows(session, u"PREVOD_ORG"_s,
                           {u"ID_PREVODA"_s, u"ID_PREVOD_ORG"_s, u"NAME"_s, u"ORGTEXT"_s});
    BatchInsert dataRows(session, u"PREVOD_DATA"_s,
                         {u"ID_PREVODA"_s, u"ID_PREVOD_ORG"_s, u"ID_PREVOD_DATA"_s, u"NAME"_s,
                          u"TRANSLTEXT"_s, u"TRANSLATED"_s, u"KODA_JEZIKA"_s});
    QHash<QString, qint64> createdUnits;
    QSet<qint64> changed;
    for (size_t i = 0; i < catalogue.entries.size(); ++i) {
        const ExchangeEntry& entry = catalogue.entries[i];
        EntryRows& entryRows = found[i];
        if (entryRows.newUnit) {
            // The first entry of a missing unit creates it; the later ones find its id here, so
            // one unit row serves them all.
            auto created = createdUnits.constFind(entry.formName);
            if (created == createdUnits.cend()) {
                const qint64 id = unitKeys.take();
                unitRows.add({id, entry.formName, program});
                created = createdUnits.insert(entry.formName, id);
                ++report.unitsCreated;
            }
            entryRows.unit = *created;
            changed.insert(entryRows.unit);
        }
        if (entryRows.newSource) {
            entryRows.source = sourceKeys.take();
            sourceRows.add({entryRows.unit, entryRows.source, entry.name, entry.source});
            ++report.sourcesCreated;
            changed.insert(entryRows.unit);
        } else {
            // An existing source row keeps its text even if the file has another one; the entry is
            // only reported, and its translation is still imported below.
            entryRows.source = entryRows.sourceRow->id;
            if (entryRows.sourceRow->text != entry.source)
                report.sourcesKept << entryLabel(entry);
        }
        const DataRow* row = entryRows.dataRow;
        if (!row) {
            // An unfinished entry without a text gets the source as its placeholder: for the
            // source "Save" the row holds "Save" with 'N'. A finished entry takes its translation
            // as it is.
            const QString text =
                entry.finished || !entry.translation.isEmpty() ? entry.translation : entry.source;
            dataRows.add({entryRows.unit, entryRows.source, dataKeys.take(), entry.name, text,
                          entry.finished ? u"Y"_s : u"N"_s, catalogue.language});
            ++(entry.finished ? report.translationsInserted : report.placeholdersInserted);
            changed.insert(entryRows.unit);
        } else if (!entry.finished) {
            // An unfinished entry never alters a row that is already there. A differing
            // placeholder text in the file is not written either, and the entry counts as
            // unchanged.
            if (row->finished)
                report.finishedKept << entryLabel(entry);
            else
                ++report.unchanged;
        } else if (row->finished && row->text == entry.translation) {
            ++report.unchanged;
        } else {
            session.Execute(u"UPDATE PREVOD_DATA SET TRANSLTEXT=:TEXT, TRANSLATED='Y' WHERE "
                            "ID_PREVOD_DATA=:ID"_s,
                            {{u"TEXT"_s, entry.translation}, {u"ID"_s, row->id}});
            ++report.translationsUpdated;
            changed.insert(entryRows.unit);
        }
    }
    // Sends the rows still waiting in batches of fewer than twenty. It has to happen before apply
    // returns, because the caller commits right after that.
    unitRows.flush();
    sourceRows.flush();
    dataRows.flush();
    // A QSet has no fixed order; sorting the ids makes the units be stamped in ascending order on
    // every run. An entry that was only kept or unchanged does not bring its unit in here.
    QList<qint64> stamped(changed.begin(), changed.end());
    std::sort(stamped.begin(), stamped.end());
    for (const qint64 unit : stamped)
        session.Execute(u"UPDATE PREVOD_FORME SET DT_CHANGE=SYSDATE WHERE ID_PREVODA=:ID"_s,
                        {{u"ID"_s, unit}});
    report.unitsStamped = int(stamped.size());
    return report;
}

} // namespace

// Surrounding spaces and case do not matter: " slo " gives "sl". A code outside the three named
// ones is only lowered, so "DE" gives "de".
QString IsoLanguage(const QString& code) {
    const QString upper = code.trimmed().toUpper();
    if (upper == u"SLO"_s)
        return u"sl"_s;
    if (upper == u"CRO"_s)
        return u"hr"_s;
    if (upper == u"ENG"_s)
        return u"en"_s;
    return upper.toLower();
}

// A given code decides alone, and the file's own language is then not looked at. Otherwise the
// candidates are tried from the full code to the short one: with SLO and ENG known, "en_US" finds
// nothing as "en_us" and then ENG as "en". If EN were known beside ENG, both would map to "en" and
// the call would throw rather than choose.
QString LanguageForFile(const QStringList& knownCodes, const QString& given, const QString& iso) {
    const QString known = knownCodes.join(u", "_s);
    if (!given.isEmpty()) {
        if (!knownCodes.contains(given.trimmed().toUpper()))
            throw EExchangeError(
                0, u"the language %1 is not one of PREVOD_JEZIKI (%2)"_s.arg(given, known));
        return given.trimmed().toUpper();
    }
    if (iso.trimmed().isEmpty())
        throw EExchangeError(0, u"the file names no language; give --language CODE"_s);
    for (const QString& candidate : isoCandidates(iso)) {
        QStringList codes;
        for (const QString& code : knownCodes)
            if (IsoLanguage(code) == candidate)
                codes << code;
        if (codes.size() == 1)
            return codes.front();
        if (codes.size() > 1)
            throw EExchangeError(0, u"the file's language '%1' maps to more than one code (%2); "
                                    "give --language CODE"_s.arg(iso, codes.join(u", "_s)));
    }
    throw EExchangeError(0, u"the file's language '%1' maps to no code of PREVOD_JEZIKI (%2); "
                            "give --language CODE"_s.arg(iso, known));
}

QStringList KnownLanguages(TOracleSession& session) {
    QStringList codes;
    // LanguageForFile compares against upper case without spaces, so the codes are brought into
    // that form here.
    for (const ResultRow& row : session.Execute(u"SELECT KODA_JEZIKA FROM PREVOD_JEZIKI"_s).rows)
        codes << row[0].toString().trimmed().toUpper();
    codes.sort();
    return codes;
}

void SortEntries(std::vector<ExchangeEntry>& entries) {
    // Compares character codes, not the rules of a locale, so the order is the same on every
    // machine; "Z" comes before "a". The entry name decides only within one form.
    std::sort(entries.begin(), entries.end(), [](const ExchangeEntry& a, const ExchangeEntry& b) {
        if (const int form = QString::compare(a.formName, b.formName); form != 0)
            return form < 0;
        return QString::compare(a.name, b.name) < 0;
    });
}

ExchangeCatalogue ReadCatalogue(TOracleSession& session, const QString& program,
                                const QString& form, const QString& language) {
    const ProgramRows rows = ReadProgramRows(session, program, form, language);
    // Checked for every unit before any entry is built, so a bad name stops the whole export and
    // not just its own unit.
    for (auto unit = rows.unitIds.cbegin(); unit != rows.unitIds.cend(); ++unit)
        if (unit.key().contains(u'|'))
            throw EExchangeError(0, u"the unit '%1' has a \"|\" in its name, which the file's "
                                    "contexts cannot carry"_s.arg(unit.key()));
    ExchangeCatalogue catalogue;
    catalogue.language = language;
    catalogue.isoLanguage = IsoLanguage(language);
    const QHash<EntryKey, DataRow> languageRows = rows.data.value(language);
    catalogue.entries.reserve(rows.sources.size());
    for (const SourceRow& source : rows.sources) {
        ExchangeEntry& entry = catalogue.entries.emplace_back();
        entry.formName = rows.unitNames.value(source.unit);
        entry.name = source.name;
        entry.source = source.text;
        // The language row is matched by unit and entry name, not by the source row's id. Without
        // one the entry stays unfinished with an empty translation.
        const auto row = languageRows.constFind({source.unit, source.name});
        if (row == languageRows.cend())
            continue;
        // A row marked finished but without a text leaves as unfinished, since it translates
        // nothing.
        entry.finished = row->finished && !row->text.isEmpty();
        // A placeholder that merely repeats the source leaves the translation empty: source "Open"
        // with placeholder "Open" gives "", while placeholder "Opn" is carried along.
        if (entry.finished || row->text != source.text)
            entry.translation = row->text;
    }
    SortEntries(catalogue.entries);
    return catalogue;
}

ImportReport ImportCatalogue(TOracleSession& session, const QString& program,
                             const ExchangeCatalogue& catalogue) {
    // Stands outside the try because nothing has been changed yet that would need a rollback.
    checkDuplicates(catalogue.entries);
    // The commit is inside the try, so a failing commit is rolled back too. Both calls act on the
    // session's whole transaction: changes the caller left uncommitted on this session share the
    // fate of the import.
    try {
        ImportReport report = apply(session, program, catalogue);
        session.Commit();
        return report;
    } catch (const std::exception&) {
        session.Rollback();
        throw;
    }
}
