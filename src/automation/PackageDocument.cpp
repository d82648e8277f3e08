#include "PackageDocument.h"

#include <string_view>
#include <unordered_map>

PackageDocument::PackageDocument(std::unique_ptr<ZipPackage> package)
    : m_package(std::move(package)) {}

XmlPart& PackageDocument::addPart(std::string name) {
    m_parts.push_back(std::make_unique<XmlPart>(*m_package, std::move(name)));
    return *m_parts.back();
}

void PackageDocument::addBookmark(const char* name, size_t partIndex, pugi::xml_node anchor) {
    m_bookmarks.insert(Key{QString::fromUtf8(name)}, Anchor{partIndex, anchor});
}

void PackageDocument::indexBookmarks(size_t partIndex, const BookmarkMarkup& markup) {
    std::unordered_map<std::string_view, pugi::xml_node> open;
    m_parts[partIndex]->forEachElement([&](pugi::xml_node element) {
        const char* kind = element.name();
        if (markup.start == kind) {
            open[element.attribute(markup.pairBy.c_str()).value()] = element;
        } else if (markup.end == kind) {
            const auto start = open.find(element.attribute(markup.pairBy.c_str()).value());
            if (start == open.end())
                return;
            addBookmark(start->second.attribute(markup.name.c_str()).value(), partIndex, element);
            open.erase(start);
        } else if (markup.point == kind) {
            addBookmark(element.attribute(markup.name.c_str()).value(), partIndex, element);
        }
    });
    for (const auto& [key, start] : open)
        addBookmark(start.attribute(markup.name.c_str()).value(), partIndex, start);
}

bool PackageDocument::hasBookmark(const QString& name) const {
    return m_bookmarks.contains(Key{name});
}

bool PackageDocument::insertAtBookmark(const QString& name, QStringView text) {
    bool inserted = false;
    auto [anchor, last] = m_bookmarks.equal_range(Key{name});
    for (; anchor != last; ++anchor) {
        if (insertAt(anchor->partIndex, anchor->node, text)) {
            m_parts[anchor->partIndex]->markChanged();
            inserted = true;
        }
    }
    return inserted;
}

void PackageDocument::save(const QString& path) {
    for (const auto& part : m_parts) {
        if (part->changed())
            m_package->replace(part->name(), part->serialize());
    }
    m_package->save(path);
}
