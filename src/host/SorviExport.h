#pragma once

#include <QString>

class TOracleSession;

// One document from a template: the template row of SORVI fills what the caller left blank, the
// query's values go into the template's bookmarks, the document is saved (printed in mode 0,
// shown in mode 1) and archived. 1 when the template file is missing or cannot be opened, else
// 0; other errors are thrown.
int SorviExport(TOracleSession* session, int templateId, const QString& queryText,
                QString parameterList, QString templateFile, QString documentFile,
                const QString& userName, int mode);

// The path of the document the last successful export produced.
QString LastProducedDocument();
