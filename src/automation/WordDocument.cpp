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
    WordBookmarks(m_document).Item(m_name);
    m_document.m_selection.select(m_document, m_name);
}

bool WordBookmarks::Exists(const QString& name) {
    return m_document.content().hasBookmark(name);
}

WordBookmark WordBookmarks::Item(const QString& name) {
    if (!Exists(name))
        throw AutomationError(m_document.FullName(),
                              QStringLiteral("no bookmark named %1").arg(name));
    return WordBookmark(m_document, name);
}

WordDocument::WordDocument(const QString& path, std::unique_ptr<DocumentEngine> content,
                           WordSelection& selection)
    : m_path(path), m_format(content->format()), m_content(std::move(content)),
      m_selection(selection) {}

WordDocument::~WordDocument() = default;

DocumentEngine& WordDocument::content() {
    if (!m_content)
        m_content = DocumentLoader::load(m_path);
    return *m_content;
}

void WordDocument::insertAtBookmark(const QString& name, QStringView text) {
    if (!content().insertAtBookmark(name, text))
        throw AutomationError(m_path, QStringLiteral("cannot insert at bookmark %1").arg(name));
}

void WordDocument::SaveAs(const QString& path) {
    const QString target = QFileInfo(path).absoluteFilePath();
    if (target.endsWith(QLatin1StringView(".pdf"), Qt::CaseInsensitive)) {
        saveAsPdf(target);
    } else {
        content().save(target);
        m_content.reset();
    }
    m_path = target;
}

void WordDocument::Save() {
    // Without content in memory the file already holds the document.
    if (m_content)
        SaveAs(m_path);
}

void WordDocument::saveAsPdf(const QString& path) {
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/sorvi-pdf-XXXXXX"));
    if (!folder.isValid())
        throw AutomationError(path, QStringLiteral("cannot save: %1").arg(folder.errorString()));
    const QString native =
        folder.filePath(QFileInfo(path).completeBaseName() +
                        (m_format == DocumentFormat::OfficeOpenXml ? QStringLiteral(".docx")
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
        OfficeConverter::print(m_path);
    else
        ExternalCommand::runCommandOnFile(command, m_path);
}

void WordDocument::Show() {
    m_shown = true;
    ExternalCommand::runCommandOnFile(AutomationSettings::showCommand(), m_path);
}
