/*
 * Takes a letter from its template row to an archived document: row, file names, template query,
 * fill, archive. Each step needs the one before, and archiving comes last, so a letter that could
 * not be produced leaves no entry. It works on DM and Form3, so both must exist.
 */
#include "LetterPrinting.h"

#include "DocumentArchive.h"
#include "DocumentAssembly.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "TemplateQuery.h"
#include "Unit3.h"
#include "UserInteraction.h"
#include "uDM.h"

#include <QFileInfo>

#include <stdexcept>

int PrintLetter(int templateId, QString parameterList, QString templateFile, QString documentFile,
                const QString& userName, int mode) {
    TOracleDataSet& q1 = *DM->Q1;
    OpenStatement(q1,
                  QStringLiteral("SELECT * FROM SORVI WHERE ID=") + QString::number(templateId));
    // Reset before anything can fail, so values of the previous letter cannot reach this document.
    BookmarkCount = 0;
    // Without its template row nothing could be produced: the clerk is told, the window stays.
    if (q1.IsEmpty())
        throw std::runtime_error(
            (templateId == 0 ? QStringLiteral("Dopis št. %1 nima vzorca, zato ga ni mogoče "
                                              "izpisati.")
                                   .arg(Form3->PrintLetterId)
                             : QStringLiteral("Vzorca št. %1 za dopis št. %2 ni več v tabeli "
                                              "SORVI, zato dopisa ni mogoče izpisati.")
                                   .arg(templateId)
                                   .arg(Form3->PrintLetterId))
                .toStdString());
    // The letters window passes both file names empty, so the check and the fill below depend on
    // what this call puts into them.
    TakeTemplateRowDefaults(q1, templateFile, documentFile, parameterList);
    if (!QFileInfo(templateFile).isFile()) {
        ShowMessage(MessageTexts[17] + templateFile);
        return 1;
    }
    // No document is made or archived here, yet the result is 0, as after a success.
    if (!RunTemplateQuery(
            SubstituteParameters(q1.FieldByName(u"VPRASANJE").AsString(), parameterList)))
        return 0;
    // Only the low byte of the mode counts: 257 acts as 1 and shows the document.
    if (FillWordDocument(templateFile, documentFile, mode & 0xFF, AssemblyVariant::Letter) == 1)
        return 1;
    // The archive holds the produced document itself, under its full path.
    ArchiveLetterDocument(Form3->PrintTemplateId, Form3->PrintLetterId, Form3->CustomerId,
                          Form3->VesselId, userName, QFileInfo(documentFile).absoluteFilePath());
    return 0;
}
