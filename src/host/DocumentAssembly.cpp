#include "DocumentAssembly.h"

#include "AutomationError.h"
#include "LastError.h"
#include "ModuleTables.h"
#include "UserInteraction.h"

WordApplicationRef ObtainWord() {
    WordApplicationRef word = WordApplication::GetActiveObject();
    return word ? word : WordApplication::Create();
}

int FillWordDocument(const QString& templateFile, const QString& documentFile, int mode,
                     AssemblyVariant variant) {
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
