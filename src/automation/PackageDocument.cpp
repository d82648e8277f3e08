#include "PackageDocument.h"

#include <string_view>
#include <unordered_map>

PackageDocument::PackageDocument(std::unique_ptr<ZipPackage> package)
    : package_(std::move(package)) {}

XmlPart& PackageDocument::addPart(std::string name) {
    parts_.push_back(std::make_unique<XmlPart>(*package_, std::move(name)));
    return *parts_.back();
}

namespace {

// True when a and b part at an alternateContent: they stand in different branches of it, as a
// text box and its fallback copy do.
bool partAt(const std::string& alternateContent, pugi::xml_node a, pugi::xml_node b) {
    QVarLengthArray<pugi::xml_node, 32> aboveA;
    for (pugi::xml_node node = a.parent(); node; node = node.parent())
        aboveA.append(node);
    for (pugi::xml_node node = b.parent(); node; node = node.parent()) {
        if (aboveA.contains(node))
            return alternateContent == node.name();
    }
    return false;
}

} // namespace

qsizetype PackageDocument::claim(const char* name, pugi::xml_node element,
                                 const std::string& alternateContent) {
    qsizetype& slot = bookmarkIndex_[Key{QString::fromUtf8(name)}];
    if (slot == 0) {
        bookmarks_.push_back(Bookmark{{element}, {}});
        slot = qsizetype(bookmarks_.size());
        return slot - 1;
    }
    if (alternateContent.empty())
        return -1;
    Bookmark& bookmark = bookmarks_[size_t(slot - 1)];
    for (const pugi::xml_node copy : bookmark.copies) {
        if (!partAt(alternateContent, copy, element))
            return -1;
    }
    bookmark.copies.append(element);
    return slot - 1;
}

void PackageDocument::indexBookmarks(size_t partIndex, const BookmarkMarkup& markup) {
    struct Open {
        pugi::xml_node start;
        qsizetype bookmark;
    };
    std::unordered_map<std::string_view, Open> open;
    const auto anchor = [&](qsizetype bookmark, pugi::xml_node node) {
        bookmarks_[size_t(bookmark)].anchors.append(Anchor{partIndex, node});
    };
    parts_[partIndex]->forEachElement([&](pugi::xml_node element) {
        const char* kind = element.name();
        if (markup.start == kind) {
            const qsizetype bookmark = claim(element.attribute(markup.name.c_str()).value(),
                                             element, markup.alternateContent);
            if (bookmark < 0)
                return;
            const auto [opened, added] = open.try_emplace(
                element.attribute(markup.pairBy.c_str()).value(), Open{element, bookmark});
            // A start that another start of its id follows has no end of its own.
            if (!added) {
                anchor(opened->second.bookmark, opened->second.start);
                opened->second = Open{element, bookmark};
            }
        } else if (markup.end == kind) {
            const auto start = open.find(element.attribute(markup.pairBy.c_str()).value());
            if (start == open.end())
                return;
            anchor(start->second.bookmark, element);
            open.erase(start);
        } else if (markup.point == kind) {
            const qsizetype bookmark = claim(element.attribute(markup.name.c_str()).value(),
                                             element, markup.alternateContent);
            if (bookmark >= 0)
                anchor(bookmark, element);
        }
    });
    for (const auto& [key, start] : open)
        anchor(start.bookmark, start.start);
}

bool PackageDocument::hasBookmark(const QString& name) const {
    return bookmarkIndex_.contains(Key{name});
}

bool PackageDocument::insertAtBookmark(const QString& name, QStringView text) {
    const auto found = bookmarkIndex_.constFind(Key{name});
    if (found == bookmarkIndex_.constEnd())
        return false;
    bool inserted = false;
    for (const Anchor& anchor : bookmarks_[size_t(found.value() - 1)].anchors) {
        if (insertAt(anchor.partIndex, anchor.node, text)) {
            parts_[anchor.partIndex]->markChanged();
            inserted = true;
        }
    }
    return inserted;
}

void PackageDocument::save(const QString& path) {
    for (const auto& part : parts_) {
        if (part->changed())
            package_->replace(part->name(), part->serialize());
    }
    package_->save(path);
}
