#pragma once

#include <QString>

// Puts the values of a ";"-separated parameter list, in order, where the SQL text has ":name"
// placeholders (every ":" counts, and every "?"). The list always ends in one blank value;
// more placeholders than values give the empty text. Any number of values.
QString SubstituteParameters(const QString& sql, const QString& parameterList);

class TOracleDataSet;

// What a template row of SORVI gives a document whose caller left things blank: the template
// file (VZOREC), the output file (DOKUMENT, else the template path + "-DOKUMENT.DOC") and the
// parameter list (PARAMETRI).
void TakeTemplateRowDefaults(TOracleDataSet& templateRow, QString& templateFile,
                             QString& documentFile, QString& parameterList);

// Runs the ";"-separated statements through DM->Q1 and collects every column's values (at most
// 50 rows each, 1999 pairs in all) into the bookmark table, floating-point values as amounts.
// A failing statement shows MessageTexts[15] and the statement, and returns false.
bool RunTemplateQuery(const QString& text);
