/*
 * Manages one document whose content may leave memory after a save; content() then loads it again
 * from path_. Edits arrive through the selection: Select stores the bookmark there, and the
 * selection calls back into insertAtBookmark. Printing and showing hand over the file at path_, so
 * edits appear there only after a save.
 */
#include "WordDocument.h"

#include "AtomicFile.h"
#include "AutomationError.h"
#include "AutomationSettings.h"
#include "DocumentLoader.h"
#include "ExternalCommand.h"
#include "OfficeConverter.h"
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

void WordBookmark::Select() {
    // Called for its exception alone: an unknown name throws before the selection moves.
    WordBookmarks(document_).Item(name_);
    document_.selection_.select(document_, name_);
}

bool WordBookmarks::Exists(const QString& name) {
    return document_.content().hasBookmark(name);
}

WordBookmark WordBookmarks::Item(const QString& name) {
    if (!Exists(name))
        throw AutomationError(document_.FullName(),
                              QStringLiteral("no bookmark named %1").arg(name));
    return WordBookmark(document_, name);
}

// format_ is declared before content_, so the format is read before the pointer is moved from.
WordDocument::WordDocument(const QString& path, std::unique_ptr<DocumentEngine> content,
                           WordSelection& selection)
    : path_(path), format_(content->format()), content_(std::move(content)), selection_(selection) {
}

WordDocument::~WordDocument() = default;

DocumentEngine& WordDocument::content() {
    if (!content_)
        content_ = DocumentLoader::load(path_);
    return *content_;
}

void WordDocument::insertAtBookmark(const QString& name, QStringView text) {
    if (!content().insertAtBookmark(name, text))
        throw AutomationError(path_, QStringLiteral("cannot insert at bookmark %1").arg(name));
}

void WordDocument::SaveAs(const QString& path) {
    const QString target = QFileInfo(path).absoluteFilePath();
    // A PDF export keeps content_ in memory, because path_ then names the PDF and not a file in
    // the document's own format. A later Save exports to that PDF again.
    if (target.endsWith(QLatin1StringView(".pdf"), Qt::CaseInsensitive)) {
        saveAsPdf(target);
    } else {
        // If saving throws, content_ and path_ stay as they were, so the edits are not lost.
        content().save(target);
        content_.reset();
    }
    path_ = target;
}

void WordDocument::Save() {
    // Without content in memory the file already holds the document.
    if (content_)
        SaveAs(path_);
}

void WordDocument::saveAsPdf(const QString& path) {
    // The folder and its files are deleted on return, so the PDF is read into memory before that.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/sorvi-pdf-XXXXXX"));
    if (!folder.isValid())
        throw AutomationError(path, QStringLiteral("cannot save: %1").arg(folder.errorString()));
    // Only the last suffix is replaced: "report.v2.pdf" gives "report.v2.docx" or "report.v2.odt".
    const QString native =
        folder.filePath(QFileInfo(path).completeBaseName() +
                        (format_ == DocumentFormat::OfficeOpenXml ? QStringLiteral(".docx")
                                                                  : QStringLiteral(".odt")));
    content().save(native);
    const QString pdf = OfficeConverter::convert(native, QStringLiteral("pdf"), folder.path());
    QFile produced(pdf);
    if (!produced.open(QIODevice::ReadOnly))
        throw AutomationError(path, QStringLiteral("cannot save: %1").arg(produced.errorString()));
    AtomicFile::write(path, produced.readAll());
}

void WordDocument::PrintOut() {
    const QString command = AutomationSettings::printCommand();
    if (command.isEmpty())
        OfficeConverter::print(path_);
    else
        ExternalCommand::runCommandOnFile(command, path_);
}

void WordDocument::Show() {
    // Set before the command runs, so a document whose command fails is not tried again when the
    // last handle goes.
    shown_ = true;
    ExternalCommand::runCommandOnFile(AutomationSettings::showCommand(), path_);
}
