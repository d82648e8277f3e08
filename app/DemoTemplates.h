#pragma once

#include <QString>
#include <QStringList>

class TOracleSession;

// Writes the demo reminder-letter templates (.docx and .odt) into folder/vzorci and adds their
// SORVI rows (templates 1 and 2) when SORVI has none yet. Returns what it added.
QStringList AddDemoTemplates(TOracleSession& session, const QString& folder);
