#pragma once

#include "DocumentEngine.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A template read and parsed once, from which any number of documents are filled: they share
// what was read and parsed. It never changes after open(): several threads may create documents
// from one template at once, each document being filled and saved on one thread.
class DocumentTemplate {
public:
    // Reads the template at path (recognised by content, a legacy file converted by LibreOffice)
    // and checks that it opens; throws AutomationError naming path when it cannot be opened. The
    // template opened last is kept: opening the same path again while its package has the same
    // bytes returns it instead of parsing them again.
    static std::shared_ptr<const DocumentTemplate> open(const QString& path);

    // The file the template was read from.
    const QString& path() const { return path_; }

    // The format its documents are edited and saved in.
    DocumentFormat format() const { return loaded_->format(); }

    // A new document with the template's content, independent of every other document.
    std::unique_ptr<DocumentEngine> createDocument() const;

private:
    DocumentTemplate(const QString& path, const QByteArray& package,
                     std::unique_ptr<const DocumentEngine> loaded);

    QString path_;
    // The package the template was parsed from, as read.
    QByteArray package_;
    // The template as loaded, never filled: documents are copies of it.
    std::unique_ptr<const DocumentEngine> loaded_;
};
