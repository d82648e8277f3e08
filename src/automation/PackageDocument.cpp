/*
 * Finds the bookmarks in a zipped document's XML parts and inserts text at them. Loading walks the
 * parts once and leaves an index from folded names to bookmarks and their anchors, in a Content
 * that copies of the document share. An insertion visits the anchors of its name: a single line
 * becomes a splice into the part's stored text, while a line break or an anchor without a frame
 * first gives the part its own tree, on which earlier splices are made again. Saving takes a
 * changed part from that tree, its splices or the tree as loaded.
 */
#include "PackageDocument.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

PackageDocument::PackageDocument(std::unique_ptr<ZipPackage> package)
    : content_(std::make_shared<Content>()) {
    content_->package = std::move(package);
}

PackageDocument::PackageDocument(const PackageDocument& other)
    : DocumentEngine(other), content_(other.content_) {}

XmlPart& PackageDocument::addPart(std::string name) {
    content_->parts.push_back(std::make_unique<XmlPart>(*content_->package, std::move(name)));
    return *content_->parts.back();
}

// Makes room for the whole document's parts at once, so a reference returned here survives later
// calls for other parts. insertInto() relies on this: it keeps its reference while spliceInto()
// and takeOverTree() ask again.
PackageDocument::PartEdits& PackageDocument::edits(size_t partIndex) {
    if (edits_.size() <= partIndex)
        edits_.resize(content_->parts.size());
    return edits_[partIndex];
}

namespace {

// A bookmark name as the index keys it: each UTF-16 unit case-folded, in UTF-8, so that names
// equal unit by unit without regard to letter case have one key.
std::string foldedKey(QStringView name) {
    std::string key;
    key.reserve(size_t(name.size()));
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            QString folded(name.size(), Qt::Uninitialized);
            for (qsizetype i = 0; i < name.size(); ++i)
                folded[i] = name[i].toCaseFolded();
            return folded.toStdString();
        }
        key += c >= u'A' && c <= u'Z' ? char(c.unicode() + ('a' - 'A')) : char(c.unicode());
    }
    return key;
}

// Must give the same key as the overload above, since claim() stores names through this one and
// find() looks them up through the other: "Total" becomes "total" in both.
std::string foldedKey(std::string_view utf8) {
    std::string key(utf8);
    for (char& c : key) {
        if (uchar(c) >= 0x80)
            return foldedKey(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return key;
}

// True when a and b part at an alternateContent: they stand in different branches of it, as a
// text box and its fallback copy do.
bool partAt(const std::string& alternateContent, pugi::xml_node a, pugi::xml_node b) {
    QVarLengthArray<pugi::xml_node, 32> aboveA;
    for (pugi::xml_node node = a.parent(); node; node = node.parent())
        aboveA.append(node);
    // The first node above b that is also above a is their nearest common ancestor, and it alone
    // decides. Two elements in one branch meet at that branch or deeper, which gives false even
    // though an alternateContent stands further up.
    for (pugi::xml_node node = b.parent(); node; node = node.parent()) {
        if (aboveA.contains(node))
            return alternateContent == node.name();
    }
    return false;
}

} // namespace

qsizetype PackageDocument::claim(const char* name, pugi::xml_node element,
                                 const std::string& alternateContent) {
    std::vector<Bookmark>& bookmarks = content_->bookmarks;
    std::string key = foldedKey(std::string_view(name));
    const std::size_t hash = std::hash<std::string>()(key);
    const qsizetype known = content_->index.find(
        hash, [&](qsizetype position) { return bookmarks[size_t(position)].key == key; });
    if (known < 0) {
        // The bookmark's place in the vector has to equal the position that add() hands out, so
        // one push goes with one add.
        bookmarks.push_back(Bookmark{std::move(key), {element}, {}});
        return content_->index.add(hash);
    }
    if (alternateContent.empty())
        return -1;
    // The element must part from every copy so far. With one copy in the first branch and one in
    // the fallback, a second one in the fallback parts from the former but not from the latter,
    // and gets -1.
    Bookmark& bookmark = bookmarks[size_t(known)];
    for (const pugi::xml_node copy : bookmark.copies) {
        if (!partAt(alternateContent, copy, element))
            return -1;
    }
    bookmark.copies.append(element);
    return known;
}

void PackageDocument::indexBookmarks(size_t partIndex, const BookmarkMarkup& markup) {
    // The starts without an end yet, by the id that pairs them; few are open at once.
    struct Open {
        std::string_view id;
        pugi::xml_node start;
        qsizetype bookmark;
    };
    std::vector<Open> open;
    const auto findOpen = [&open](std::string_view id) {
        auto found = open.end();
        while (found != open.begin() && (found - 1)->id != id)
            --found;
        return found == open.begin() ? open.end() : found - 1;
    };
    // The frames of this part by their markup (open, a NUL, close), each kept once.
    QHash<QByteArray, qsizetype> frames;
    const auto anchor = [&](qsizetype bookmark, pugi::xml_node node) {
        // Offset and frame are set together or both stay -1, which sends insertions here through
        // the tree.
        Anchor added{partIndex, node, -1, -1};
        if (const std::optional<qsizetype> offset =
                content_->parts[partIndex]->spliceOffsetAfter(node)) {
            if (std::optional<LineFrame> frame = lineFrameAt(partIndex, node)) {
                // The NUL keeps pairs apart: without it, "ab" with "c" and "a" with "bc" would
                // share a key.
                const QByteArray key = frame->open + '\0' + frame->close;
                auto known = frames.constFind(key);
                if (known == frames.cend()) {
                    known = frames.insert(key, qsizetype(content_->frames.size()));
                    content_->frames.push_back(*std::move(frame));
                }
                added.spliceOffset = *offset;
                added.frame = *known;
            }
        }
        content_->bookmarks[size_t(bookmark)].anchors.append(added);
    };
    const std::string_view start = markup.start;
    const std::string_view end = markup.end;
    const std::string_view point = markup.point;
    content_->parts[partIndex]->forEachElement([&](pugi::xml_node element) {
        const std::string_view kind = element.name();
        if (kind == start) {
            // A start whose name is already taken is not opened, so its end, if the id is its own,
            // finds nothing to close and is skipped.
            const qsizetype bookmark = claim(element.attribute(markup.name.c_str()).value(),
                                             element, markup.alternateContent);
            if (bookmark < 0)
                return;
            const std::string_view id = element.attribute(markup.pairBy.c_str()).value();
            const auto opened = findOpen(id);
            if (opened == open.end()) {
                open.push_back(Open{id, element, bookmark});
                return;
            }
            // A start that another start of its id follows has no end of its own.
            anchor(opened->bookmark, opened->start);
            *opened = Open{id, element, bookmark};
        } else if (kind == end) {
            const auto opened = findOpen(element.attribute(markup.pairBy.c_str()).value());
            if (opened == open.end())
                return;
            anchor(opened->bookmark, element);
            open.erase(opened);
        } else if (!point.empty() && kind == point) {
            const qsizetype bookmark = claim(element.attribute(markup.name.c_str()).value(),
                                             element, markup.alternateContent);
            if (bookmark >= 0)
                anchor(bookmark, element);
        }
    });
    // These anchors are added after the matched ones, so a bookmark's anchors need not be in
    // document order.
    for (const Open& start : open)
        anchor(start.bookmark, start.start);
}

qsizetype PackageDocument::find(const QString& name) const {
    // A null QString equals an empty one, so without the isNull() test a first lookup of "" would
    // return the initial -1 unsearched.
    if (name == lastName_ && !lastName_.isNull())
        return lastFound_;
    // Misses are remembered as well. Both members are written although the method is const, so two
    // threads must not look up names in one document at the same time.
    lastName_ = name;
    lastFound_ = -1;
    // A lone surrogate matches no name read from a part.
    if (name.isValidUtf16()) {
        const std::string key = foldedKey(QStringView(name));
        lastFound_ = content_->index.find(std::hash<std::string>()(key), [&](qsizetype position) {
            return content_->bookmarks[size_t(position)].key == key;
        });
    }
    return lastFound_;
}

bool PackageDocument::hasBookmark(const QString& name) const {
    return find(name) >= 0;
}

bool PackageDocument::insertAtBookmark(const QString& name, QStringView text) {
    const qsizetype found = find(name);
    if (found < 0)
        return false;
    bool inserted = false;
    for (const Anchor& anchor : content_->bookmarks[size_t(found)].anchors) {
        if (insertInto(anchor, text))
            inserted = true;
    }
    return inserted;
}

bool PackageDocument::insertInto(const Anchor& anchor, QStringView text) {
    PartEdits& part = edits(anchor.partIndex);
    // Once the part has a tree, a new splice would be lost, as prepareSave() prefers the tree.
    if (!part.tree) {
        if (spliceInto(anchor, text))
            return true;
        takeOverTree(anchor.partIndex);
    }
    return insertAt(anchor.partIndex, part.copies.at(anchor.node.internal_object()), text);
}

bool PackageDocument::spliceInto(const Anchor& anchor, QStringView text) {
    if (anchor.frame < 0 ||
        std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; }))
        return false;
    PartEdits& part = edits(anchor.partIndex);
    part.splices.add(anchor.spliceOffset, [&](QByteArray& markup) {
        writeInFrame(anchor.partIndex, content_->frames[size_t(anchor.frame)], text, markup);
    });
    // The start is the length before the append: with 2 characters held, a text of 3 is noted as
    // begin 2, size 3.
    part.spliced->push_back(Insertion{anchor.node, part.splicedText->size(), text.size()});
    *part.splicedText += text;
    return true;
}

void PackageDocument::takeOverTree(size_t partIndex) {
    PartEdits& part = edits(partIndex);
    const XmlPart& loaded = *content_->parts[partIndex];
    part.tree = std::make_unique<XmlPart>(loaded);
    part.tree->markChanged();
    // Pairs the nodes while both trees are still alike, before the insertions below add elements
    // to the copy. Anchors are elements, so other nodes need no entry.
    loaded.forEachNodeWith(*part.tree, [&part](pugi::xml_node node, pugi::xml_node copy) {
        if (node.type() == pugi::node_element)
            part.copies.emplace(node.internal_object(), copy);
    });
    // Made again in their original order, because a later text at an anchor goes in front of an
    // earlier one.
    for (const Insertion& earlier : *part.spliced)
        insertAt(partIndex, part.copies.at(earlier.anchor.internal_object()),
                 QStringView(*part.splicedText).sliced(earlier.begin, earlier.size));
    part.spliced->clear();
    part.splicedText->clear();
    part.splices = XmlSplices();
}

void PackageDocument::save(const QString& path) {
    prepareSave(path).publish();
}

AtomicFile::Pending PackageDocument::prepareSave(const QString& path) {
    ZipPackage::Parts changed;
    for (size_t i = 0; i < content_->parts.size(); ++i) {
        const XmlPart& loaded = *content_->parts[i];
        const PartEdits* part = i < edits_.size() ? &edits_[i] : nullptr;
        if (part && part->tree)
            changed.emplace_back(loaded.name(), part->tree->serialize());
        else if (part && !part->splices.empty())
            changed.emplace_back(loaded.name(), part->splices.applyTo(loaded.stored()));
        else if (loaded.changed())
            changed.emplace_back(loaded.name(), loaded.serialize());
    }
    // Passes on just the changed parts. The insertions are kept, so a later save writes them
    // again.
    return content_->package->write(path, changed);
}
