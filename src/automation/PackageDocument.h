#pragma once

#include "DocumentEngine.h"
#include "HashIndex.h"
#include "ParagraphTextInserter.h"
#include "XmlPart.h"
#include "ZipPackage.h"

#include <QVarLengthArray>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// What the zip-based formats share: the package, its parsed parts, the bookmark index and saving
// the parts that changed. What loading read and parsed is kept apart from the document's own
// insertions, so that copies of a loaded document share it: single-line insertions are spliced
// into a part's stored text, and a part whose tree must change gets a copy of its own.
class PackageDocument : public DocumentEngine {
public:
    bool hasBookmark(const QString& name) const override;
    bool insertAtBookmark(const QString& name, QStringView text) override;
    void save(const QString& path) override;
    AtomicFile::Pending prepareSave(const QString& path) override;

protected:
    explicit PackageDocument(std::unique_ptr<ZipPackage> package);

    // A document as other was loaded: it shares other's package, parts and bookmarks, which no
    // document changes any more, and has none of other's insertions.
    PackageDocument(const PackageDocument& other);
    PackageDocument& operator=(const PackageDocument&) = delete;

    // The package, while loading.
    ZipPackage& package() { return *content_->package; }

    // Parses a part of the package and keeps it, while loading; the part's index is its position
    // in parts().
    XmlPart& addPart(std::string name);

    // The parsed parts as loaded, in the order they were added.
    const std::vector<std::unique_ptr<XmlPart>>& parts() const { return content_->parts; }

    // The qualified names of a format's bookmark elements; point and alternateContent are empty
    // when the format has none.
    struct BookmarkMarkup {
        const std::string& point;
        const std::string& start;
        const std::string& end;
        const std::string& name;             // attribute of point and start
        const std::string& pairBy;           // attribute that matches an end to its start
        const std::string& alternateContent; // holds the same content more than once
    };

    // Indexes the bookmarks of part partIndex in one pass: a point or an unmatched start anchors
    // where it stands, a range right after its end. A name is one bookmark, the first in document
    // order; later elements of that name are left alone, except its copy in another branch of
    // the same alternateContent (a text box's fallback), which is filled with it.
    void indexBookmarks(size_t partIndex, const BookmarkMarkup& markup);

    // Inserts text right after anchor, a bookmark element of part partIndex.
    virtual bool insertAt(size_t partIndex, pugi::xml_node anchor, QStringView text) = 0;

    // The frame of a line that insertAt would write after anchor, leaving the tree as it is; none
    // when a line cannot go there that way.
    virtual std::optional<LineFrame> lineFrameAt(size_t partIndex, pugi::xml_node anchor) = 0;

    // Appends to markup what insertAt writes for line (no line breaks) in frame, as text.
    virtual void writeInFrame(size_t partIndex, const LineFrame& frame, QStringView line,
                              QByteArray& markup) = 0;

private:
    // An insertion made by splicing, made again on the tree when the tree takes over the part:
    // its text is in PartEdits::splicedText.
    struct Insertion {
        pugi::xml_node anchor;
        qsizetype begin;
        qsizetype size;
    };

    // Where a bookmark takes text. Where a line is spliced into the part as loaded and what it is
    // wrapped in are found while indexing, so that filling touches neither tree nor stored text.
    struct Anchor {
        size_t partIndex;
        pugi::xml_node node;
        qsizetype spliceOffset; // in the stored text
        qsizetype frame;        // position in Content::frames; -1 when a line cannot be spliced
    };

    // One name's bookmark: the elements that name it (the first, then one per copy of the
    // alternateContent around it, nested ones included) and where its copies take text.
    struct Bookmark {
        std::string key; // the folded name
        QVarLengthArray<pugi::xml_node, 1> copies;
        QVarLengthArray<Anchor, 1> anchors;
    };

    // What loading read and parsed.
    struct Content {
        std::unique_ptr<ZipPackage> package;
        std::vector<std::unique_ptr<XmlPart>> parts;
        std::vector<Bookmark> bookmarks;
        std::vector<LineFrame> frames; // each one once
        HashIndex index; // positions in bookmarks by their keys
    };

    // This document's insertions into one part.
    struct PartEdits {
        XmlSplices splices;
        ThreadSpare<std::vector<Insertion>> spliced;
        ThreadSpare<QString> splicedText;
        // This document's copy of the part once its tree takes over, and the node of the copy
        // for each element of the part as loaded.
        std::unique_ptr<XmlPart> tree;
        std::unordered_map<const void*, pugi::xml_node> copies;
    };

    // Inserts text after anchor, in its part: spliced into the stored text while the part's tree
    // is unchanged and the text is one line, else into the tree.
    bool insertInto(const Anchor& anchor, QStringView text);
    bool spliceInto(const Anchor& anchor, QStringView text);

    // Gives part partIndex a tree of its own, with the insertions spliced so far.
    void takeOverTree(size_t partIndex);

    PartEdits& edits(size_t partIndex);

    // The bookmark that element (named name) belongs to, or -1 when an earlier element of that
    // name is the bookmark and element is not in a branch of its own of an alternateContent
    // around the bookmark's copies.
    qsizetype claim(const char* name, pugi::xml_node element, const std::string& alternateContent);

    // The position in bookmarks of the bookmark called name, letter case aside; -1 when none.
    qsizetype find(const QString& name) const;

    std::shared_ptr<Content> content_; // filled while loading, then only read
    std::vector<PartEdits> edits_;     // by part index, as far as needed
    // The name looked up last and what was found: a bookmark is asked for several times in a row.
    mutable QString lastName_;
    mutable qsizetype lastFound_ = -1;
};
