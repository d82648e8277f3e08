#pragma once

#include "AtomicFile.h"

#include <QString>
#include <QStringView>

#include <memory>

// The file formats a document can be edited in.
enum class DocumentFormat {
    OfficeOpenXml,   // .docx, .docm, .dotx, .dotm
    OpenDocumentText // .odt, .ott
};

// A loaded document: its bookmarks, text insertion and saving.
class DocumentEngine {
public:
    virtual ~DocumentEngine() = default;

    // The format the document was opened in, which it is saved in.
    virtual DocumentFormat format() const = 0;

    // True when a bookmark of that name exists, letter case aside.
    virtual bool hasBookmark(const QString& name) const = 0;

    // Inserts text at the bookmark's anchor, in front of text inserted there before; line breaks
    // start new paragraphs. Returns false when the bookmark does not exist.
    virtual bool insertAtBookmark(const QString& name, QStringView text) = 0;

    // Writes the document to path atomically, a template as the matching document type.
    virtual void save(const QString& path) = 0;

    // Writes the document as save(path) does, beside path under no name: publishing the result
    // gives it path's name.
    virtual AtomicFile::Pending prepareSave(const QString& path) = 0;

    // A new document with the content this one was loaded with and none of its insertions. It
    // shares what loading read and parsed, which neither changes: the two may be used on two
    // threads at once.
    virtual std::unique_ptr<DocumentEngine> copyAsLoaded() const = 0;
};
