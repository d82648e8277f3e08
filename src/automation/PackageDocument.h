#pragma once

#include "DocumentEngine.h"
#include "XmlPart.h"
#include "ZipPackage.h"

#include <QHash>
#include <QVarLengthArray>

#include <memory>
#include <vector>

// What the zip-based formats share: the package, its parsed parts, the bookmark index and saving
// the parts that changed.
class PackageDocument : public DocumentEngine {
public:
    bool hasBookmark(const QString& name) const override;
    bool insertAtBookmark(const QString& name, QStringView text) override;
    void save(const QString& path) override;

protected:
    explicit PackageDocument(std::unique_ptr<ZipPackage> package);

    ZipPackage& package() { return *package_; }

    // Parses a part of the package and keeps it; the part's index is its position in parts().
    XmlPart& addPart(std::string name);

    // The parsed parts, in the order they were added.
    const std::vector<std::unique_ptr<XmlPart>>& parts() const { return parts_; }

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

private:
    struct Anchor {
        size_t partIndex;
        pugi::xml_node node;
    };

    // One name's bookmark: the elements that name it (the first, then one per copy of the
    // alternateContent around it, nested ones included) and where its copies take text.
    struct Bookmark {
        QVarLengthArray<pugi::xml_node, 1> copies;
        QVarLengthArray<Anchor, 1> anchors;
    };

    // The bookmark that element (named name) belongs to, or -1 when an earlier element of that
    // name is the bookmark and element is not in a branch of its own of an alternateContent
    // around the bookmark's copies.
    qsizetype claim(const char* name, pugi::xml_node element, const std::string& alternateContent);

    // A bookmark name that compares and hashes without regard to letter case.
    struct Key {
        QString name;
        friend bool operator==(const Key& a, const Key& b) {
            if (a.name.size() != b.name.size())
                return false;
            for (qsizetype i = 0; i < a.name.size(); ++i) {
                if (a.name[i] != b.name[i] && a.name[i].toCaseFolded() != b.name[i].toCaseFolded())
                    return false;
            }
            return true;
        }
        friend size_t qHash(const Key& key, size_t seed) {
            size_t hash = 0;
            for (const QChar c : key.name)
                hash = hash * 31 + c.toCaseFolded().unicode();
            return ::qHash(hash, seed);
        }
    };

    std::unique_ptr<ZipPackage> package_;
    std::vector<std::unique_ptr<XmlPart>> parts_;
    std::vector<Bookmark> bookmarks_;
    QHash<Key, qsizetype> bookmarkIndex_; // name -> position in bookmarks_ plus one
};
