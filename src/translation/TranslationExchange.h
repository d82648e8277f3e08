#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class TOracleSession;

// The translations of a program's units as translators' tools exchange them (.po and .ts
// files): what an export holds, and the rules by which an import changes the tables.

// One entry of a unit in one language.
struct ExchangeEntry {
    // FORMNAME of the unit.
    QString formName;
    // NAME of the entry.
    QString name;
    // ORGTEXT: the source text.
    QString source;
    // A finished translation; for an unfinished entry a placeholder's text when it differs from
    // the source, else empty.
    QString translation;
    // A finished translation (TRANSLATED 'Y' with a text).
    bool finished = false;
    // Where the entry starts in the file it was read from; 0 when it comes from the tables.
    int line = 0;
};

// The entries of a file or of the tables, in one language.
struct ExchangeCatalogue {
    // Language code of PREVOD_JEZIKI, upper case; for a file read, what its header names.
    QString language;
    // The ISO language a file names (its Language header or language attribute).
    QString isoLanguage;
    // The unit entries, by form name and then by entry name.
    std::vector<ExchangeEntry> entries;
};

// A file that cannot be read or imported: the line and the reason, for "FILE:LINE: reason".
class EExchangeError : public std::runtime_error {
public:
    EExchangeError(int line, const QString& reason)
        : std::runtime_error(reason.toStdString()), line_(line), reason_(reason) {}

    // The line it concerns; 0 for the whole file.
    int line() const { return line_; }
    // The reason, naming the entry or the language.
    const QString& reason() const { return reason_; }

private:
    int line_;
    QString reason_;
};

// The ISO 639-1 code of a language code: SLO sl, CRO hr, ENG en, any other in lower case.
QString IsoLanguage(const QString& code);
// The code of PREVOD_JEZIKI that a file's language names: given, the code itself when it is
// known, else the one known code whose ISO code is iso (or its part before "_" or "-"). Throws
// EExchangeError naming the language when there is none or more than one.
QString LanguageForFile(const QStringList& knownCodes, const QString& given, const QString& iso);
// The codes of PREVOD_JEZIKI, upper case and in order.
QStringList KnownLanguages(TOracleSession& session);

// Every source row of a program's units (or of one unit when form is not empty) with its row
// in the language: finished, a placeholder's differing text, or nothing. Units are ordered by
// name and entries by name. Throws EOracleError, or EExchangeError for a unit whose name holds
// a "|", which the files cannot carry.
ExchangeCatalogue ReadCatalogue(TOracleSession& session, const QString& program,
                                const QString& form, const QString& language);
// Sorts the entries by form name, then entry name, comparing their characters.
void SortEntries(std::vector<ExchangeEntry>& entries);

// What an import changed and what it kept.
struct ImportReport {
    int unitsCreated = 0;
    int sourcesCreated = 0;
    // Rows of the language inserted as translations and as placeholders, and translations
    // updated.
    int translationsInserted = 0;
    int placeholdersInserted = 0;
    int translationsUpdated = 0;
    // Entries that changed nothing: the same translation, or a placeholder already there.
    int unchanged = 0;
    // Finished translations that an unfinished entry of the file left as they were.
    QStringList finishedKept;
    // Source rows whose ORGTEXT differs from the file's source text, kept as they are.
    QStringList sourcesKept;
    // Units whose DT_CHANGE was stamped.
    int unitsStamped = 0;
};

// Imports the entries into a program's units in the catalogue's language, in one transaction:
// creates missing units and source rows (ids drawn from the counters); a finished entry inserts
// or updates its row as 'Y'; an unfinished one inserts a placeholder (its text, else the
// source) where the entry has no row in the language; a finished row and a differing ORGTEXT
// are kept and reported; every changed unit's DT_CHANGE is stamped. Commits; on any failure
// rolls back and throws (EExchangeError for two entries of one name, before any change).
ImportReport ImportCatalogue(TOracleSession& session, const QString& program,
                             const ExchangeCatalogue& catalogue);
