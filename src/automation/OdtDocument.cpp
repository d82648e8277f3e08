#include "OdtDocument.h"

#include "AutomationError.h"
#include "ParagraphTextInserter.h"

#include <cstring>

namespace {

constexpr const char* textNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* manifestNamespace = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr const char* textMimetype = "application/vnd.oasis.opendocument.text";
constexpr const char* templateMimetype = "application/vnd.oasis.opendocument.text-template";

class OdtTextInserter : public ParagraphTextInserter {
public:
    explicit OdtTextInserter(const OdtDocument::Names& names) : n(names) {}

protected:
    bool isParagraph(pugi::xml_node node) const override {
        return n.p == node.name() || n.h == node.name();
    }

    XmlPosition contentStart(pugi::xml_node paragraph) const override {
        return XmlPosition{paragraph, pugi::xml_node()};
    }

    pugi::xml_node insertShell(XmlPosition& position, pugi::xml_node element) const override {
        pugi::xml_node shell = insertElement(position, element.name());
        for (const pugi::xml_attribute attribute : element.attributes()) {
            if (std::strcmp(attribute.name(), "xml:id") != 0 && n.id != attribute.name() &&
                n.startValue != attribute.name())
                shell.append_copy(attribute);
        }
        return shell;
    }

    // The paragraph that opens a list item splits the item: the rest gets a number of its own.
    pugi::xml_node splitBoundary(pugi::xml_node paragraph) const override {
        const pugi::xml_node item = paragraph.parent();
        if (n.listItem != item.name())
            return paragraph;
        pugi::xml_node first = item.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        return first == paragraph ? item : paragraph;
    }

    // Text directly in a paragraph takes the style of the span it follows, else of the span
    // after it; inside a span or link it simply joins that element.
    void takeFormattingAt(const XmlPosition& position) override {
        if (!isParagraph(position.parent))
            return;
        for (pugi::xml_node node = position.after; node; node = node.previous_sibling()) {
            if (takeStyleOf(node))
                return;
        }
        for (pugi::xml_node node = position.after ? position.after.next_sibling()
                                                  : position.parent.first_child();
             node; node = node.next_sibling()) {
            if (takeStyleOf(node))
                return;
        }
    }

    void writeLine(XmlPosition& position, QStringView line) override {
        if (line.isEmpty())
            return;
        XmlPosition inSpan;
        XmlPosition* at = &position;
        if (style_ && isParagraph(position.parent)) {
            pugi::xml_node span = insertElement(position, n.span.c_str());
            span.append_copy(style_);
            inSpan = XmlPosition{span, pugi::xml_node()};
            at = &inSpan;
        }
        forEachChunk(
            line, [&](QStringView chunk) { writeBlanksAndText(*at, chunk); },
            [&] { insertElement(*at, n.tab.c_str()); });
    }

private:
    // Returns true when node carries text, taking its style if it is a span.
    bool takeStyleOf(pugi::xml_node node) {
        if (n.span == node.name()) {
            style_ = node.attribute(n.styleName.c_str());
            return true;
        }
        return node.type() == pugi::node_pcdata || n.s == node.name() || n.tab == node.name() ||
               n.lineBreak == node.name();
    }

    // Readers collapse blanks, so a blank stays a character only when alone between two others.
    void writeBlanksAndText(XmlPosition& at, QStringView chunk) {
        qsizetype textStart = 0;
        qsizetype i = 0;
        while (i < chunk.size()) {
            if (chunk[i] != u' ') {
                ++i;
                continue;
            }
            qsizetype blanks = 1;
            while (i + blanks < chunk.size() && chunk[i + blanks] == u' ')
                ++blanks;
            if (blanks == 1 && i > 0 && i + 1 < chunk.size()) {
                ++i;
                continue;
            }
            insertText(at, chunk.sliced(textStart, i - textStart));
            pugi::xml_node space = insertElement(at, n.s.c_str());
            if (blanks > 1)
                space.append_attribute(n.c.c_str()).set_value(int(blanks));
            i += blanks;
            textStart = i;
        }
        insertText(at, chunk.sliced(textStart));
    }

    static void insertText(XmlPosition& at, QStringView text) {
        if (text.isEmpty())
            return;
        at.after = at.after ? at.parent.insert_child_after(pugi::node_pcdata, at.after)
                            : at.parent.prepend_child(pugi::node_pcdata);
        setText(at.after, text);
    }

    const OdtDocument::Names& n;
    pugi::xml_attribute style_;
};

} // namespace

OdtDocument::Names::Names(const XmlPart& part) {
    const std::string text = part.prefixOf(textNamespace).value_or("text");
    p = qualifiedName(text, "p");
    h = qualifiedName(text, "h");
    span = qualifiedName(text, "span");
    styleName = qualifiedName(text, "style-name");
    tab = qualifiedName(text, "tab");
    s = qualifiedName(text, "s");
    c = qualifiedName(text, "c");
    lineBreak = qualifiedName(text, "line-break");
    id = qualifiedName(text, "id");
    bookmark = qualifiedName(text, "bookmark");
    bookmarkStart = qualifiedName(text, "bookmark-start");
    bookmarkEnd = qualifiedName(text, "bookmark-end");
    name = qualifiedName(text, "name");
    listItem = qualifiedName(text, "list-item");
    startValue = qualifiedName(text, "start-value");
}

bool OdtDocument::isTextMimetype(const QByteArray& mimetype) {
    const QByteArray type = mimetype.trimmed();
    return type == textMimetype || type == templateMimetype;
}

OdtDocument::OdtDocument(std::unique_ptr<ZipPackage> zip) : PackageDocument(std::move(zip)) {
    addTextPart("content.xml");
    if (package().contains("styles.xml"))
        addTextPart("styles.xml");
    if (package().read("mimetype").trimmed() == templateMimetype)
        makeTextDocument();
}

void OdtDocument::makeTextDocument() {
    package().replace("mimetype", textMimetype, ZipPackage::Compression::Stored);
    if (!package().contains("META-INF/manifest.xml"))
        return;
    XmlPart& manifest = addPart("META-INF/manifest.xml");
    names_.emplace_back(manifest);
    const std::string prefix = manifest.prefixOf(manifestNamespace).value_or("manifest");
    const std::string fullPath = qualifiedName(prefix, "full-path");
    const std::string mediaType = qualifiedName(prefix, "media-type");
    for (pugi::xml_node entry : manifest.root().children()) {
        if (std::strcmp(entry.attribute(fullPath.c_str()).value(), "/") == 0) {
            entry.attribute(mediaType.c_str()).set_value(textMimetype);
            manifest.markChanged();
        }
    }
}

void OdtDocument::addTextPart(std::string name) {
    const Names& n = names_.emplace_back(addPart(std::move(name)));
    static const std::string noAlternateContent;
    indexBookmarks(parts().size() - 1, {n.bookmark, n.bookmarkStart, n.bookmarkEnd, n.name, n.name,
                                        noAlternateContent});
}

bool OdtDocument::insertAt(size_t partIndex, pugi::xml_node anchor, QStringView text) {
    OdtTextInserter inserter(names_[partIndex]);
    return inserter.insert(anchor, text);
}

bool OdtDocument::writeDetachedAt(size_t partIndex, pugi::xml_node anchor, QStringView line,
                                  pugi::xml_node holder) {
    OdtTextInserter inserter(names_[partIndex]);
    return inserter.writeDetached(anchor, line, holder);
}
