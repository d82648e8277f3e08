#pragma once

#include <QString>

class TOracleSession;

// The reminder letters window of one customer, shown modally. With a vessel (the second export)
// the vessel is recorded in new letters, and only the exact name "GLAVNIUREDNIK" is privileged.
void LettersWindow(TOracleSession* session, int customerId, const QString& userName);
void LettersWindow(TOracleSession* session, int customerId, int vesselId, const QString& userName);
