#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <optional>
#include <string>

class ZipPackage;

// One XML part of a package, parsed for editing and serialised again only when marked changed.
class XmlPart {
public:
    // Reads and parses the part name of package; throws AutomationError when missing or malformed.
    XmlPart(const ZipPackage& package, std::string name);

    // The part's entry name in the package.
    const std::string& name() const { return name_; }

    // The document element.
    pugi::xml_node root() const { return document_.document_element(); }

    // The prefix that the root element binds to namespaceUri ("" for the default namespace).
    std::optional<std::string> prefixOf(const char* namespaceUri) const;

    // Calls visit(element) for every element below the root, in document order.
    template <typename Visit> void forEachElement(Visit visit) const {
        const pugi::xml_node top = root();
        pugi::xml_node node = top.first_child();
        while (node) {
            if (node.type() == pugi::node_element)
                visit(node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node != top && !node.next_sibling())
                node = node.parent();
            node = node == top ? pugi::xml_node() : node.next_sibling();
        }
    }

    // Records that the tree differs from the stored part.
    void markChanged() { changed_ = true; }

    // True when the part must be written back.
    bool changed() const { return changed_; }

    // The tree as XML text, in UTF-8.
    QByteArray serialize() const;

private:
    std::string name_;
    QByteArray text_; // parsed in place: the tree points into it
    pugi::xml_document document_;
    bool changed_ = false;
};

// The qualified name of local in the namespace bound to prefix.
std::string qualifiedName(const std::string& prefix, const char* local);
