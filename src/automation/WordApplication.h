#pragma once

#include "WordDocument.h"

#include <QString>

#include <memory>
#include <vector>

class WordApplication;

// A handle to the application, copied and counted like an automation interface pointer. When the
// last handle to a visible application goes, its documents not yet shown are shown.
using WordApplicationRef = std::shared_ptr<WordApplication>;

// Where text goes: the bookmark selected last.
class WordSelection {
public:
    // Inserts text at the selected bookmark, in front of text inserted there before; CR, LF and
    // CR LF start new paragraphs. Throws AutomationError when nothing is selected.
    void InsertAfter(const QString& text);

private:
    friend class WordBookmark;
    friend class WordApplication;

    void select(WordDocument& document, const QString& bookmark);
    void clear();

    WordDocument* document_ = nullptr;
    QString bookmark_;
};

// The application's options.
class WordOptions {
public:
    // Whether printing runs in the background; PrintOut waits for the printer either way.
    void SetPrintBackground(bool background) { printBackground_ = background; }
    // The print-in-background option.
    bool PrintBackground() const { return printBackground_; }

private:
    bool printBackground_ = true;
};

// The open documents of the application; they stay open until the application quits.
class WordDocuments {
public:
    explicit WordDocuments(WordSelection& selection) : selection_(selection) {}

    // Opens the document at path (recognised by content), which becomes the active document; a
    // file opened before with the same content is not parsed again (DocumentTemplate::open).
    // Throws AutomationError naming path when it cannot be opened.
    WordDocument& Open(const QString& path);

    // The number of open documents.
    int Count() const { return int(documents_.size()); }

    // The document opened last; nullptr when none is open.
    WordDocument* active() const { return active_; }

    // Calls visit(document) for each open document, in the order they were opened.
    template <typename Visit> void forEach(Visit visit) const {
        for (const auto& document : documents_)
            visit(*document);
    }

    // Forgets every document.
    void clear();

private:
    WordSelection& selection_;
    std::vector<std::unique_ptr<WordDocument>> documents_;
    WordDocument* active_ = nullptr;
};

// The word processor that document assembly drives: one process-wide running instance, which
// callers attach to or create, with its documents, selection and options.
class WordApplication {
public:
    // A handle to the running instance, or an empty handle when none runs.
    static WordApplicationRef GetActiveObject();

    // Starts a new hidden instance, which becomes the running one.
    static WordApplicationRef Create();

    ~WordApplication();
    WordApplication(const WordApplication&) = delete;
    WordApplication& operator=(const WordApplication&) = delete;

    // The open documents.
    WordDocuments& Documents();

    // The document opened last; throws AutomationError when none is open.
    WordDocument& ActiveDocument();

    // The current selection.
    WordSelection& Selection();

    // The application's options.
    WordOptions& Options();

    // Shows or hides the application.
    void SetVisible(bool visible);

    // True when the application is shown.
    bool Visible() const;

    // Ends the instance and forgets its documents; every later call on it throws.
    void Quit();

private:
    WordApplication();
    static WordApplicationRef handleTo(const std::shared_ptr<WordApplication>& instance);
    void lastHandleReleased();
    void requireRunning() const;

    WordSelection selection_;
    WordDocuments documents_{selection_};
    WordOptions options_;
    bool visible_ = false;
    bool quit_ = false;
    std::weak_ptr<WordApplication> handles_;
};
