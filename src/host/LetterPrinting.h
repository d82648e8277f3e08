#pragma once

#include <QString>

// Produces the document of the letters window's current letter through its template, with the
// window's data module, and archives it under the letter. 1 when the template file is missing
// (with MessageTexts[17] and the path) or cannot be opened, else 0; later errors are thrown.
int PrintLetter(int templateId, QString parameterList, QString templateFile, QString documentFile,
                const QString& userName, int mode);
