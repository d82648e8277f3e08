#pragma once

#include <QString>

class TOracleSession;

// Draws the next key of a named counter of S_KLJUCI (matched right-trimmed, ignoring case): its
// prefix, number and suffix. A missing counter is created and hands out "1". With increment the
// counter advances. The counter stays locked until the session's transaction ends; nothing is
// committed here.
QString GetNextKey(TOracleSession& session, const QString& counterName, bool increment);
