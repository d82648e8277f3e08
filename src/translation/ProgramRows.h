#pragma once

#include <QHash>
#include <QString>

#include <vector>

class TOracleSession;

// A program's translation rows, read in three selects: its units, their source rows and their
// rows in a language (or in every language).

// An entry of a unit: the unit's id and the entry's name.
struct EntryKey {
    qint64 unit = 0;
    QString name;

    friend bool operator==(const EntryKey&, const EntryKey&) = default;
};
size_t qHash(const EntryKey& key, size_t seed = 0) noexcept;

// A row of PREVOD_ORG.
struct SourceRow {
    qint64 unit = 0;
    qint64 id = 0;
    QString name;
    QString text;
};

// A row of PREVOD_DATA.
struct DataRow {
    qint64 id = 0;
    QString text;
    // TRANSLATED is 'Y'.
    bool finished = false;
};

// The rows of a program's units.
struct ProgramRows {
    // FORMNAME to ID_PREVODA, and back.
    QHash<QString, qint64> unitIds;
    QHash<qint64, QString> unitNames;
    // The source rows, and where each entry's is.
    std::vector<SourceRow> sources;
    QHash<EntryKey, qsizetype> sourceIndex;
    // The rows of each language (KODA_JEZIKA as stored) by entry.
    QHash<QString, QHash<EntryKey, DataRow>> data;
};

// Reads the rows of a program's units, of one unit when form is not empty, with the rows of
// one language, or of every language when language is empty. Throws EOracleError.
ProgramRows ReadProgramRows(TOracleSession& session, const QString& program, const QString& form,
                            const QString& language);
