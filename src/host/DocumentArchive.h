#pragma once

#include <QString>

class TOracleSession;

// Files a produced document in DOKUMENTI_ARHIV with its template number and user, through a
// data module of its own: the row and the file's bytes in one commit. When the number cannot be
// drawn, the file cannot be read or the row cannot be stored, nothing is stored and the error is
// thrown (the row query's text shown for the last two).
void ArchiveDocument(TOracleSession& session, int templateId, const QString& filePath,
                     const QString& userName);

// Files a reminder letter's document under its letter, customer and vessel, on DM.
void ArchiveLetterDocument(int templateId, qint64 letterId, int customerId, int vesselId,
                           const QString& userName, const QString& filePath);

// Writes the latest archived document of a letter to temp_arhiv_<tag>.doc in the program folder
// and shows it in the word processor; "Ovaj ispis nije bio pohranjen!" when there is none.
// Works on DM; errors show the query's text and are thrown.
void ShowArchivedDocument(qint64 letterId, const QString& fileTag);
