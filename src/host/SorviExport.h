#pragma once

#include "CallLifecycle.h"
#include "DocumentAssembly.h"

#include <QString>

#include <optional>
#include <vector>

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

// An export made ready for the fill, as a batch runs it: SorviExport's steps up to the fill.
struct PreparedExport {
    std::optional<int> ended; // SorviExport's result when it ends before the fill
    QString templateFile;
    QString documentFile; // the full path
    std::vector<BookmarkWrite> writes;
};

// SorviExport's steps before the fill, for a run of documents on one session: the template row
// and the template query (its message shown when it fails), every document in the one data
// module the run keeps while it lasts. Errors are thrown.
class ExportPreparation {
public:
    explicit ExportPreparation(TOracleSession* session);
    ExportPreparation(const ExportPreparation&) = delete;
    ExportPreparation& operator=(const ExportPreparation&) = delete;

    PreparedExport prepare(int templateId, const QString& queryText, QString parameterList,
                           QString templateFile, QString documentFile);

private:
    CallScope call_;
};
