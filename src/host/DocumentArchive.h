#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class TOracleSession;

// The letter, customer and vessel of a reminder letter's entry.
struct ArchiveLetter {
    qint64 letterId;
    int customerId;
    int vesselId;
};

// One entry of DOKUMENTI_ARHIV: a document's bytes with its template number, path and user.
struct ArchiveEntry {
    int templateId = 0;
    QString filePath; // recorded in DOKUMENT, cut to 255 characters
    QString userName;
    QByteArray bytes;
    std::optional<ArchiveLetter> letter;
};

// Whether storing an entry commits the session's transaction.
enum class ArchiveCommit {
    Later,    // the caller commits, possibly several entries at once
    WithEntry // the row and the commit go to the database together
};

// Writes the entry's row with its bytes in one statement in the session's transaction, and
// returns its number. The first entry of a connection creates the table when it is missing; the
// number is drawn under the archive's lock, which the transaction holds until it ends. On
// failure (of the commit too) nothing of the entry is stored, the row query's text is shown and
// the error thrown.
qint64 StoreArchiveEntry(TOracleSession& session, const ArchiveEntry& entry,
                         ArchiveCommit commit = ArchiveCommit::Later);

// Files a produced document in DOKUMENTI_ARHIV with its template number and user, on the
// session: StoreArchiveEntry with the file's bytes, committed with it. When the number cannot be
// drawn, the file cannot be read or the row cannot be stored, nothing is stored and the error is
// thrown (the row query's text shown for the last).
void ArchiveDocument(TOracleSession& session, int templateId, const QString& filePath,
                     const QString& userName);

// Files a reminder letter's document under its letter, customer and vessel, on DM.
void ArchiveLetterDocument(int templateId, qint64 letterId, int customerId, int vesselId,
                           const QString& userName, const QString& filePath);

// Writes the latest archived document of a letter to temp_arhiv_<tag>.doc in the program folder
// and shows it in the word processor; "Ovaj ispis nije bio pohranjen!" when there is none.
// Works on DM; errors show the query's text and are thrown.
void ShowArchivedDocument(qint64 letterId, const QString& fileTag);
