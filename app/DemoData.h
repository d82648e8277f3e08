#pragma once

#include <QStringList>

class TOracleSession;

// Fills empty host tables with a small demo office: customers, letter types, languages and a
// few letters. Tables that hold rows already are left alone. Returns one line per table filled.
QStringList AddDemoData(TOracleSession& session);
