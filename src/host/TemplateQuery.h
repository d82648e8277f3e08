#pragma once

#include "TemplateParameters.h"

#include <QString>

class TOracleDataSet;

// What a template row of SORVI gives a document whose caller left things blank: the template
// file (VZOREC), the output file (DOKUMENT, else the template path + "-DOKUMENT.DOC") and the
// parameter list (PARAMETRI).
void TakeTemplateRowDefaults(TOracleDataSet& templateRow, QString& templateFile,
                             QString& documentFile, QString& parameterList);

// Runs the statements through DM->Q1 and collects every column's values (at most 50 rows each,
// 1999 pairs in all) into the bookmark table, floating-point values as amounts.
// A failing statement shows MessageTexts[15] and the statement, and returns false.
bool RunTemplateQuery(const std::vector<TemplateStatement>& statements);
