#pragma once

#include "TranslationStatements.h"

#include <QDateTime>
#include <QString>

#include <memory>

class ProfileFile;
class TDoaLangQuery;
class TOracleSession;

// Deletes the rows of a table that meet a condition (all rows for an empty one) through a
// composed delete; false when it failed. Nothing is committed.
bool DeleteRows(TOracleSession& session, const QString& table, const QString& condition);
// A setting's integer text as an integer; an empty text gives the default. Throws
// EConvertError for any other text that is not an integer.
int SettingToInt(const QString& text, int defaultValue);
// Appends a line and a line end to a file, creating it when missing; a file that cannot be
// opened is left alone.
void AppendLineToFile(const QString& path, const QString& line);

// What a single-value lookup found.
enum class LookupOutcome { Row, NoRow, Failure };

// A lookup's outcome, the value of the first row's column as text, and why it failed.
struct LookupResult {
    LookupOutcome outcome = LookupOutcome::Failure;
    QString value;
    QString error;
};

// Whether the local copy of a unit may be read, and the two change times compared.
struct CacheCheck {
    bool CacheValid = false;
    // DT_CHANGE of the unit's section in the copy; invalid when missing or unreadable.
    QDateTime LocalChangeTime;
    // DT_CHANGE of the unit's PREVOD_FORME row; invalid when empty or unreadable.
    QDateTime ServerChangeTime;
};

// The reads and writes of the translation tables and of the local copy of translations, on the
// session of the translation component.
class TranslationStore {
public:
    explicit TranslationStore(TOracleSession& session);

    // The select of table, column and condition with its outcome; never throws. The select is
    // traced in LastQuery.Sql of the program folder first.
    LookupResult Lookup(const QString& table, const QString& column, const QString& condition);
    // Lookup's value: empty when no row came back or anything failed.
    QString LookupValue(const QString& table, const QString& column, const QString& condition);
    // The same select, untraced, read as a date-time; invalid (the system's 0) when no row, an
    // empty value or a failure.
    QDateTime ReadDateValue(const QString& table, const QString& column, const QString& condition);
    // Updates a column through the composing dataset, the value between quotes when quoted,
    // traced in Knjiga.Sql of the temporary folder first. Shows the error and returns false
    // when the update fails. Nothing is committed.
    bool UpdateColumnValue(const QString& table, const QString& column, bool quoted,
                           const QString& condition, const QString& value);
    // Compares the unit's change time on the server (stamped and committed when empty) with
    // the one in its section of the copy. A stale section is emptied, then the server's time is
    // written into it. An empty unit id skips the check: the copy is not valid.
    CacheCheck LocalCacheCheck(ProfileFile& local, const QString& section, const QString& unitId);

    // Runs a lookup of the catalogue (L1 to L10); an id that is not an integer is a failure.
    LookupResult Find(StoreStatement statement, const StatementValues& values);
    // Runs independent lookups as Find does, sent to the database together; one result each.
    std::vector<LookupResult>
    FindEach(const std::vector<std::pair<StoreStatement, StatementValues>>& lookups);
    // Draws a new id from the statement's counter (Prevod_forme for I1, Prevod_org for I2,
    // Prevod_data for I3), runs the insert in a plain query and commits; returns the new id.
    // Throws EIdError, inserting nothing, for an id that is not a plain integer, and the
    // database's error when the insert fails; only the failed statement is undone then.
    QString Insert(StoreStatement statement, StatementValues values);
    // Runs the deletes of X1 or X2; false when one failed. Nothing is committed.
    bool DeleteUnitRows(StoreStatement statement, const StatementValues& values);
    // Runs X3 through a composing dataset's own execute; throws when it fails. Nothing is
    // committed.
    void DeleteTitleTranslations(const StatementValues& values);
    // Runs S1 and returns the open dataset of the unit's source texts; throws when it fails.
    std::unique_ptr<TDoaLangQuery> SourceTexts(const StatementValues& values);

    // An entry of the unit's section of the copy; empty when missing. DT_CHANGE is no entry.
    static QString CachedEntry(const ProfileFile& local, const QString& section,
                               const QString& name);
    // Writes a fetched translation into the unit's section of the copy unless the copy cannot
    // hold it (a line break, blanks at an end, the name DT_CHANGE); false when left out.
    static bool CacheEntry(ProfileFile& local, const QString& section, const QString& name,
                           const QString& text);

private:
    TOracleSession& session_;
};
