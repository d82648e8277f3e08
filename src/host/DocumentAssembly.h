#pragma once

#include "AtomicFile.h"
#include "DocumentTemplate.h"
#include "WordApplication.h"

#include <QString>

#include <optional>
#include <vector>

// Who assembles a document: the export reports an unopenable template, the letter saves first.
enum class AssemblyVariant { Export, Letter };

// The running word processor, started when none runs.
WordApplicationRef ObtainWord();

// Opens the template in the word processor, writes the bookmark table's values into the
// bookmarks of their names (last pair first, rows of one column joined by paragraph breaks) and
// saves the result as documentFile. Mode 0 prints and quits, 1 shows, other values only save.
// Returns 1 when the template cannot be opened, else 0; later errors are thrown, and a
// documentFile that is the template file itself is refused before anything is written.
int FillWordDocument(const QString& templateFile, const QString& documentFile, int mode,
                     AssemblyVariant variant);

// One value for a bookmark, as the fill writes it.
struct BookmarkWrite {
    QString name;
    QString text;
};

// The bookmark table's values in the order the fill writes them: last pair first, a further row
// of a column after a carriage return.
std::vector<BookmarkWrite> BookmarkWrites();

// What FillWordDocument shows when the export's template cannot be opened, with its reason.
void ReportUnopenableTemplate(const QString& templateFile, const QString& reason);

// A document filled by the engine itself, not the running word processor, from a template read
// once, as a batch fills its documents on worker threads (any thread; each document on one):
// written unnamed in the output's folder, its bytes kept for the archive. Errors are thrown, and
// a documentFile that is the template file itself is refused.
struct EngineDocument {
    std::optional<AtomicFile::Pending> file;
    QByteArray bytes;
};
EngineDocument FillOnEngine(const DocumentTemplate& source, const QString& documentFile,
                            const std::vector<BookmarkWrite>& writes);
