#pragma once

#include <QString>

class TOracleSession;

// Draws the next key of a named counter of S_KLJUCI (matched right-trimmed, ignoring case): its
// prefix, number and suffix. A missing counter is created and hands out "1". With increment the
// counter advances. The counter stays locked until the session's transaction ends; nothing is
// committed here.
QString GetNextKey(TOracleSession& session, const QString& counterName, bool increment);
// Raises a counter so that the next number it hands out is at least next; a counter that hands
// out more already is left alone, a missing one is created as GetNextKey creates it. Locked like
// GetNextKey; nothing is committed here.
void RaiseKeyCounter(TOracleSession& session, const QString& counterName, qint64 next);
// Draws count consecutive keys of a counter at once, as count draws of GetNextKey would, and
// returns the first. Throws EIdError when the counter has a prefix or a suffix, drawing nothing:
// its keys are no plain integers.
qint64 DrawKeyRange(TOracleSession& session, const QString& counterName, qint64 count);
