/*
 * Fills a template's bookmarks along two paths: FillWordDocument drives the word processor from
 * the shared bookmark table, while FillOnEngine works on a document of its own with writes handed
 * to it. Both first refuse an output that is the template itself. The order of the writes matters
 * on both paths, because the rows of one column share a bookmark.
 */
#include "DocumentAssembly.h"

#include "AutomationError.h"
#include "LastError.h"
#include "ModuleTables.h"
#include "UserInteraction.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

// True when both names lead to one existing file (the same name, a link, a hard link).
bool sameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    // A name that leads to no file makes stat fail and the answer false, so an output that does
    // not exist yet passes. Device and inode are compared instead of the names, which catches
    // links and different spellings of one path.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Has to run before the first save, since the letter variant saves right after opening.
void refuseTemplateAsOutput(const QString& templateFile, const QString& documentFile) {
    if (sameFile(templateFile, documentFile))
        throw AutomationError(documentFile,
                              QStringLiteral("cannot save: the document would replace its "
                                             "template %1")
                                  .arg(templateFile));
}

} // namespace

WordApplicationRef ObtainWord() {
    WordApplicationRef word = WordApplication::GetActiveObject();
    return word ? word : WordApplication::Create();
}

int FillWordDocument(const QString& templateFile, const QString& documentFile, int mode,
                     AssemblyVariant variant) {
    refuseTemplateAsOutput(templateFile, documentFile);
    WordApplicationRef word = ObtainWord();
    try {
        word->Documents().Open(templateFile);
    } catch (const AutomationError& error) {
        // Quitting comes first, so the word processor is not left running behind the message. The
        // letter variant gets only the result 1, without a message.
        word->Quit();
        if (variant == AssemblyVariant::Export)
            ReportUnopenableTemplate(templateFile, error.reason());
        return 1;
    }
    WordDocument& document = word->ActiveDocument();
    // Saving under the new name at once ties the open document to documentFile, so the bookmark
    // texts never go into the template.
    if (variant == AssemblyVariant::Letter)
        document.SaveAs(documentFile);
    if (mode == 1)
        word->SetVisible(true);
    // A bookmark that the template lacks is skipped, so a query may return more columns than the
    // template uses.
    for (const BookmarkWrite& write : BookmarkWrites()) {
        if (!document.Bookmarks().Exists(write.name))
            continue;
        document.Bookmarks().Item(write.name).Select();
        word->Selection().InsertAfter(write.text);
    }
    document.SaveAs(documentFile);
    if (mode == 0) {
        // With background printing on, PrintOut would return while the job is still being
        // prepared, and the Quit below could cut it off.
        word->Options().SetPrintBackground(false);
        document.PrintOut();
        document.Save();
        word->Quit();
    }
    return 0;
}

std::vector<BookmarkWrite> BookmarkWrites() {
    std::vector<BookmarkWrite> writes;
    // The max keeps a negative count from turning into a huge size_t.
    writes.reserve(size_t(std::max(BookmarkCount, 0)));
    // The table counts from 1. With names X, X and values A, B the list is X with a carriage
    // return and B, then X with A. Each text goes in at the bookmark, ahead of the one written
    // before, so the document reads A, paragraph break, B.
    for (int i = BookmarkCount; i >= 1; --i) {
        // Only neighbouring pairs are compared, so the rows of a column must stand together in the
        // table; i > 1 keeps entry 0 out of the comparison.
        const bool nextRow = i > 1 && BookmarkNames[i] == BookmarkNames[i - 1];
        writes.push_back({BookmarkNames[i],
                          nextRow ? QLatin1Char('\r') + BookmarkValues[i] : BookmarkValues[i]});
    }
    return writes;
}

void ReportUnopenableTemplate(const QString& templateFile, const QString& reason) {
    ShowMessage(MessageTexts[16] + templateFile);
    ReportFailureReason(reason);
}

EngineDocument FillOnEngine(const DocumentTemplate& source, const QString& documentFile,
                            const std::vector<BookmarkWrite>& writes) {
    refuseTemplateAsOutput(source.path(), documentFile);
    const std::unique_ptr<DocumentEngine> document = source.createDocument();
    for (const BookmarkWrite& write : writes) {
        // A missing bookmark is passed over, but a failed insertion at an existing one ends the
        // fill before anything is saved.
        if (document->hasBookmark(write.name) &&
            !document->insertAtBookmark(write.name, write.text))
            throw AutomationError(source.path(),
                                  QStringLiteral("cannot insert at bookmark %1").arg(write.name));
    }
    EngineDocument filled;
    const QString target = QFileInfo(documentFile).absoluteFilePath();
    // The bytes are read back from the pending file, so the archive gets what was written to disk.
    // Giving the file its final name is left to the caller.
    filled.file.emplace(document->prepareSave(target));
    filled.bytes = filled.file->read();
    return filled;
}
