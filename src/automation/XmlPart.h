#pragma once

#include "ThreadSpare.h"

#include <QByteArray>

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

class ZipPackage;

// Markup spliced into a part's stored text, kept apart from the part so that documents sharing
// one parsed part splice on their own.
class XmlSplices {
public:
    // Splices the markup that write(QByteArray& markup) appends in at offset (from
    // XmlPart::spliceOffsetAfter), in front of markup spliced there before.
    template <typename Write> void add(qsizetype offset, Write write) {
        QByteArray& markup = *markup_;
        const qsizetype begin = markup.size();
        write(markup);
        if (markup.size() > begin)
            splices_->push_back(Splice{offset, begin, markup.size() - begin});
    }

    bool empty() const { return splices_->empty(); }

    // text with every splice in place.
    QByteArray applyTo(QByteArrayView text) const;

private:
    struct Splice {
        qsizetype offset; // in the stored text
        qsizetype begin;  // in markup_
        qsizetype size;
    };

    ThreadSpare<QByteArray> markup_;           // the markup of every splice, one after another
    ThreadSpare<std::vector<Splice>> splices_; // in the order they were made
};

// One XML part of a package, parsed for editing. Reading it changes nothing, so documents may
// share a part that none of them edits, and splice into its stored text on their own.
class XmlPart {
public:
    // Reads and parses the part name of package; throws AutomationError when missing or malformed.
    XmlPart(const ZipPackage& package, std::string name);

    // A copy of original's tree, to be edited apart from it.
    explicit XmlPart(const XmlPart& original);
    XmlPart& operator=(const XmlPart&) = delete;

    // The part's entry name in the package.
    const std::string& name() const { return name_; }

    // The part as stored.
    const QByteArray& stored() const { return source_; }

    // The document element.
    pugi::xml_node root() const { return document_.document_element(); }

    // The prefix that the root element binds to namespaceUri ("" for the default namespace).
    std::optional<std::string> prefixOf(const char* namespaceUri) const;

    // Calls visit(node) for every node of the tree and the node at the same place in copy, a
    // tree copied from this one and not changed since.
    template <typename Visit> void forEachNodeWith(const XmlPart& copy, Visit visit) const {
        pugi::xml_node node = document_;
        pugi::xml_node twin = copy.document_;
        while (node) {
            visit(node, twin);
            if (node.first_child()) {
                node = node.first_child();
                twin = twin.first_child();
                continue;
            }
            while (node && !node.next_sibling()) {
                node = node.parent();
                twin = twin.parent();
            }
            if (node) {
                node = node.next_sibling();
                twin = twin.next_sibling();
            }
        }
    }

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

    // True when the tree differs from the stored part.
    bool changed() const { return changed_; }

    // Where markup spliced in right after element goes in the stored text: behind the element's
    // empty-element tag. Empty when the tree has changed, element has content or the stored text
    // is not UTF-8.
    std::optional<qsizetype> spliceOffsetAfter(pugi::xml_node element) const;

    // The tree as XML text, in UTF-8.
    QByteArray serialize() const;

private:
    std::string name_;
    QByteArray source_; // as stored
    pugi::xml_document document_;
    bool utf8_ = false; // source_ is UTF-8, so markup can be spliced into it
    bool changed_ = false;
};

// Appends what pugixml prints or saves to a byte array.
class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override;

private:
    QByteArray& out_;
};

// The qualified name of local in the namespace bound to prefix.
std::string qualifiedName(const std::string& prefix, const char* local);
