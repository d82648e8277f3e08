#pragma once

#include "AutomationError.h"
#include "DocumentEngine.h"

#include <QString>

#include <memory>

class WordDocument;
class WordSelection;

// One bookmark of a document, as Bookmarks().Item(name) returns it.
class WordBookmark {
public:
    WordBookmark(WordDocument& document, const QString& name) : document_(document), name_(name) {}

    // The name the bookmark was asked for by.
    const QString& Name() const { return name_; }

    // Puts the application's selection on the bookmark.
    void Select();

private:
    WordDocument& document_;
    QString name_;
};

// The bookmarks of a document; names match without regard to letter case.
class WordBookmarks {
public:
    explicit WordBookmarks(WordDocument& document) : document_(document) {}

    // True when the document has a bookmark of that name.
    bool Exists(const QString& name);

    // The bookmark of that name; throws AutomationError when there is none.
    WordBookmark Item(const QString& name);

private:
    WordDocument& document_;
};

// An open document. Its content is loaded while needed: once saved and unchanged it keeps only
// its path and format, and loads again from its saved file when a call needs the content.
class WordDocument {
public:
    // A document opened from path with its loaded content; selection is the application's.
    WordDocument(const QString& path, std::unique_ptr<DocumentEngine> content,
                 WordSelection& selection);
    ~WordDocument();

    // The absolute path of the document's file: the one opened or last saved.
    const QString& FullName() const { return path_; }

    // The format the document was opened in and is saved in.
    DocumentFormat Format() const { return format_; }

    // True while the content is held in memory.
    bool HoldsContent() const { return content_ != nullptr; }

    // True once the document has been shown to the user.
    bool Shown() const { return shown_; }

    // The document's bookmarks.
    WordBookmarks Bookmarks() { return WordBookmarks(*this); }

    // Saves in the opened format (a template as its document type) under path, which the
    // document then lives under; a name ending in ".pdf" exports PDF through LibreOffice.
    void SaveAs(const QString& path);

    // Saves again under the current path.
    void Save();

    // Hands the last saved file to the print command and waits for it.
    void PrintOut();

    // Opens the last saved file with the show command and counts the document as shown.
    void Show();

private:
    friend class WordBookmark;
    friend class WordBookmarks;
    friend class WordSelection;

    DocumentEngine& content();
    void insertAtBookmark(const QString& name, QStringView text);
    void saveAsPdf(const QString& path);

    QString path_;
    DocumentFormat format_;
    std::unique_ptr<DocumentEngine> content_;
    WordSelection& selection_;
    bool shown_ = false;
};
