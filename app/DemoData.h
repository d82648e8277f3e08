#pragma once

#include <QStringList>

class TOracleSession;

// Fills empty host tables with a small demo office: customers, letter types, languages, a few
// letters and the windows' translations. Tables that hold rows already are left alone. Returns one line per table filled.
QStringList AddDemoData(TOracleSession& session);
