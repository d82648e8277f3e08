#pragma once

#include <QString>

class TOracleSession;

// Brings OPOMINI up to date on DM: each alteration runs in its own guard, unless the catalogue
// shows that it would change nothing; then nothing is sent and no lock is taken.
void AlterOpomini();

// The reminder letters window of one customer, shown modally. With a vessel (the second export)
// the vessel is recorded in new letters, and only the exact name "GLAVNIUREDNIK" is privileged.
void LettersWindow(TOracleSession* session, int customerId, const QString& userName);
void LettersWindow(TOracleSession* session, int customerId, int vesselId, const QString& userName);
