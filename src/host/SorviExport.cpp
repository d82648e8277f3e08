/*
 * Produces a document from a template, either completely or only up to the fill for a batch. Both
 * ways go through readTemplateAndQuery, which leaves the query's values in the shared bookmark
 * table. SorviExport then fills the document, frees the data module and archives the result, while
 * ExportPreparation returns the collected writes to its caller. Both hold a CallScope around their
 * use of DM.
 */
#include "SorviExport.h"

#include "CallLifecycle.h"
#include "DocumentArchive.h"
#include "DocumentAssembly.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "OraclePrevod.h"
#include "TemplateQuery.h"
#include "TextTrim.h"
#include "uDM.h"

#include <QFileInfo>

#include <optional>

namespace {
QString& lastDocument() {
    static QString path;
    return path;
}
} // namespace

QString LastProducedDocument() {
    return lastDocument();
}

namespace {

// The export's steps up to the fill, in the call's data module: the template row's defaults and
// the template query into the bookmark table. The export's result when it ends here.
std::optional<int> readTemplateAndQuery(int templateId, const QString& queryText,
                                        QString& parameterList, QString& templateFile,
                                        QString& documentFile) {
    // The tables outlive a call, so the count must go back to 0: a query without rows would
    // otherwise leave the previous document's pairs in force.
    ResetMessageTexts();
    BookmarkCount = 0;
    // A blank parameter list alone does not cause the row to be read; its default is taken only
    // when one of these three is blank too.
    const bool rowNeeded = IsBlank(queryText) || IsBlank(templateFile) || IsBlank(documentFile);
    const QString rowQuery =
        QStringLiteral("SELECT * FROM SORVI WHERE ID=") + QString::number(templateId);
    TOracleDataSet& q1 = *DM->Q1;
    // The row goes to the server with the translation settings.
    if (rowNeeded)
        q1.Session()->Prefetch(rowQuery);
    DM->OraclePrevod1->InitTranslationData();
    QString sql = queryText;
    if (rowNeeded) {
        OpenStatement(q1, rowQuery);
        if (!q1.IsEmpty()) {
            TakeTemplateRowDefaults(q1, templateFile, documentFile, parameterList);
            if (!QFileInfo(templateFile).isFile())
                return 1;
            if (IsBlank(sql))
                sql = q1.FieldByName(u"VPRASANJE").AsString();
        }
    }
    // RunTemplateQuery has already shown the message, so a failed query ends the export with 0; 1
    // is kept for template file trouble.
    if (!RunTemplateQuery(SubstituteParameters(sql, parameterList)))
        return 0;
    return std::nullopt;
}

} // namespace

int SorviExport(TOracleSession* session, int templateId, const QString& queryText,
                QString parameterList, QString templateFile, QString documentFile,
                const QString& userName, int mode) {
    // Cleared before any step can fail, so an export that ends early does not leave the previous
    // document's path behind.
    lastDocument().clear();
    CallScope call(session);
    if (const std::optional<int> ended =
            readTemplateAndQuery(templateId, queryText, parameterList, templateFile, documentFile))
        return *ended;
    // Only the low byte of the mode counts: 256 acts as 0 and 257 as 1.
    if (FillWordDocument(templateFile, documentFile, mode & 0xFF, AssemblyVariant::Export) == 1)
        return 1;
    FreeDataModule();
    // The archive holds the produced document itself, under its full path.
    const QString produced = QFileInfo(documentFile).absoluteFilePath();
    ArchiveDocument(*session, templateId, produced, userName);
    // Set last, so the path stays empty when archiving throws.
    lastDocument() = produced;
    return 0;
}

ExportPreparation::ExportPreparation(TOracleSession* session) : call_(session) {}

PreparedExport ExportPreparation::prepare(int templateId, const QString& queryText,
                                          QString parameterList, QString templateFile,
                                          QString documentFile) {
    PreparedExport prepared;
    prepared.ended =
        readTemplateAndQuery(templateId, queryText, parameterList, templateFile, documentFile);
    // The pairs are taken out now because the next prepare() resets the count and overwrites the
    // shared table. When the export has ended early, writes stays empty.
    if (!prepared.ended)
        prepared.writes = BookmarkWrites();
    prepared.templateFile = templateFile;
    prepared.documentFile = QFileInfo(documentFile).absoluteFilePath();
    return prepared;
}
