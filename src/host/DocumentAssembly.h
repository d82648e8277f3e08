#pragma once

#include "WordApplication.h"

#include <QString>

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
