/*
 * Fills blanks from a template row and runs the template's statements into the bookmark table.
 * Pairs are numbered on across all statements of one run. BookmarkCount is set only when a pair is
 * stored or the table is full, so the caller must zero it first. After a failure the pairs
 * collected so far remain.
 */
#include "TemplateQuery.h"

#include "LastError.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "uDM.h"

#include <exception>

namespace {

constexpr int rowsPerColumn = 50;

} // namespace

void TakeTemplateRowDefaults(TOracleDataSet& templateRow, QString& templateFile,
                             QString& documentFile, QString& parameterList) {
    if (IsBlank(templateFile))
        templateFile = templateRow.FieldByName(u"VZOREC").AsString();
    if (IsBlank(documentFile))
        documentFile = templateRow.FieldByName(u"DOKUMENT").AsString();
    // Needs the template file settled above: "A.DOT" gives "A.DOT-DOKUMENT.DOC".
    if (IsBlank(documentFile))
        documentFile = templateFile + QStringLiteral("-DOKUMENT.DOC");
    if (IsBlank(parameterList))
        parameterList = templateRow.FieldByName(u"PARAMETRI").AsString();
}

bool RunTemplateQuery(const std::vector<TemplateStatement>& statements) {
    TOracleDataSet& q1 = *DM->Q1;
    int pair = 0;
    for (const TemplateStatement& statement : statements) {
        try {
            InstallStatement(q1, statement.text);
            // Variables belong to the installed statement, so they are set after it and before
            // Open runs it.
            for (auto variable = statement.variables.cbegin();
                 variable != statement.variables.cend(); ++variable)
                q1.SetVariable(variable.key(), variable.value());
            q1.Open();
            for (int column = 0; column < q1.FieldCount(); ++column) {
                TField& field = q1.Fields(column);
                const bool amount = field.DataType() == TFieldKind::Float;
                // Each column is a new pass from the first row, so pairs are grouped by column:
                // two columns of three rows give pairs 1 to 3 and 4 to 6.
                q1.First();
                for (int row = 0; !q1.Eof() && row < rowsPerColumn; ++row, q1.Next()) {
                    // A full table is not a failure: the remaining rows, columns and statements
                    // are left out, and slot 2000 is not written.
                    if (++pair == BookmarkTableSize) {
                        BookmarkCount = BookmarkTableSize;
                        return true;
                    }
                    BookmarkNames[pair] = field.FieldName();
                    BookmarkValues[pair] =
                        amount ? FormatAmount(field.AsString()) : field.AsString();
                    BookmarkCount = pair;
                }
            }
        } catch (const std::exception& error) {
            ShowMessage(MessageTexts[15] + QStringLiteral("\r\r\r") + statement.text);
            ReportFailureReason(QString::fromUtf8(error.what()));
            q1.Close();
            return false;
        }
    }
    return true;
}
