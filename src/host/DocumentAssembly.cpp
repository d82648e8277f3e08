#include "DocumentAssembly.h"

#include "AutomationError.h"
#include "LastError.h"
#include "ModuleTables.h"
#include "UserInteraction.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// True when both names lead to one existing file (the same name, a link, a hard link).
bool sameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

WordApplicationRef ObtainWord() {
    WordApplicationRef word = WordApplication::GetActiveObject();
    return word ? word : WordApplication::Create();
}

int FillWordDocument(const QString& templateFile, const QString& documentFile, int mode,
                     AssemblyVariant variant) {
    if (sameFile(templateFile, documentFile))
        throw AutomationError(documentFile,
                              QStringLiteral("cannot save: the document would replace its "
                                             "template %1")
                                  .arg(templateFile));
    WordApplicationRef word = ObtainWord();
    try {
        word->Documents().Open(templateFile);
    } catch (const AutomationError& error) {
        word->Quit();
        if (variant == AssemblyVariant::Export) {
            ShowMessage(MessageTexts[16] + templateFile);
            ReportFailureReason(error.reason());
        }
        return 1;
    }
    WordDocument& document = word->ActiveDocument();
    if (variant == AssemblyVariant::Letter)
        document.SaveAs(documentFile);
    if (mode == 1)
        word->SetVisible(true);
    for (int i = BookmarkCount; i >= 1; --i) {
        if (!document.Bookmarks().Exists(BookmarkNames[i]))
            continue;
        document.Bookmarks().Item(BookmarkNames[i]).Select();
        const bool nextRow = i > 1 && BookmarkNames[i] == BookmarkNames[i - 1];
        word->Selection().InsertAfter(nextRow ? QLatin1Char('\r') + BookmarkValues[i]
                                              : BookmarkValues[i]);
    }
    document.SaveAs(documentFile);
    if (mode == 0) {
        word->Options().SetPrintBackground(false);
        document.PrintOut();
        document.Save();
        word->Quit();
    }
    return 0;
}
