/*
 * Opens an OpenDocument text package, indexes the bookmarks of its content and style parts, and
 * writes text at them in ODF markup. The constructor loads the parts and turns a template into a
 * document; names_ gains an entry with each part, so a part index also finds the qualified names.
 * Insertions build a short-lived OdtTextInserter on those names, which supplies the ODF rules for
 * splitting, styling, blanks and tabs to ParagraphTextInserter.
 */
#include "OdtDocument.h"

#include "AutomationError.h"
#include "ParagraphTextInserter.h"

#include <charconv>
#include <cstring>

namespace {

constexpr const char* textNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* manifestNamespace = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr const char* textMimetype = "application/vnd.oasis.opendocument.text";
constexpr const char* templateMimetype = "application/vnd.oasis.opendocument.text-template";

// The ODF side of an insertion. takeFormattingAt sets style_, which openLine then reads, so an
// object holds the style of one place; it must not outlive the names it refers to.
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
        // Identifiers must stay unique in the document, and a copied start value would make the
        // new list item restart the numbering.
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
        // Steps over text and comments to the first element. In an item with two paragraphs,
        // splitting the first returns the item and splitting the second returns that paragraph.
        pugi::xml_node first = item.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        return first == paragraph ? item : paragraph;
    }

    // Text directly in a paragraph takes the style of the span it follows, else of the span
    // after it; inside a span or link it simply joins that element.
    void takeFormattingAt(const XmlPosition& position) override {
        // style_ stays empty here, and openLine then adds no span.
        if (!isParagraph(position.parent))
            return;
        // Walks backwards from the insertion place and stops at the nearest sibling that carries
        // text. Plain text found first ends the search with no style, even if a span stands before
        // it.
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

    bool openLine(MarkupOutput& out, pugi::xml_node parent) const override {
        if (!style_ || !isParagraph(parent))
            return false;
        out.startElement(n.span);
        out.copy(style_);
        return true;
    }

    // Readers collapse blanks, so a blank stays a character only when alone between two others.
    void writeText(MarkupOutput& out, QStringView text) const override {
        // Text before textStart is already written. For "a b  c " the blank at 1 stays; the two at
        // 3 end the stretch "a b" and become one element with count 2; then "c" is written, and
        // the last blank becomes an element without a count, which stands for one.
        qsizetype textStart = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            if (text[i] != u' ') {
                ++i;
                continue;
            }
            qsizetype blanks = 1;
            while (i + blanks < text.size() && text[i + blanks] == u' ')
                ++blanks;
            if (blanks == 1 && i > 0 && i + 1 < text.size()) {
                ++i;
                continue;
            }
            if (i > textStart)
                out.characters(text.sliced(textStart, i - textStart));
            out.startElement(n.s);
            if (blanks > 1) {
                char count[24];
                *std::to_chars(count, count + sizeof count - 1, blanks).ptr = '\0';
                out.attribute(n.c, count);
            }
            out.endElement();
            i += blanks;
            textStart = i;
        }
        if (text.size() > textStart)
            out.characters(text.sliced(textStart));
    }

    void writeTab(MarkupOutput& out) const override {
        out.startElement(n.tab);
        out.endElement();
    }

private:
    // Returns true when node carries text, taking its style if it is a span.
    bool takeStyleOf(pugi::xml_node node) {
        if (n.span == node.name()) {
            // A span without a style name leaves style_ empty but still ends the search.
            style_ = node.attribute(n.styleName.c_str());
            return true;
        }
        return node.type() == pugi::node_pcdata || n.s == node.name() || n.tab == node.name() ||
               n.lineBreak == node.name();
    }

    const OdtDocument::Names& n;
    pugi::xml_attribute style_;
};

} // namespace

OdtDocument::Names::Names(const XmlPart& part) {
    // The prefix is the part's own choice, so it is looked up by namespace; the usual one is the
    // fallback.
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

// The package type is recorded both in the mimetype entry and in the manifest, and the two must
// agree.
void OdtDocument::makeTextDocument() {
    package().replace("mimetype", textMimetype, ZipPackage::Compression::Stored);
    if (!package().contains("META-INF/manifest.xml"))
        return;
    XmlPart& manifest = addPart("META-INF/manifest.xml");
    // The manifest holds no bookmarks, but names_ must keep one entry per part, or the indexes of
    // later parts would point at the wrong names.
    names_.emplace_back(manifest);
    const std::string prefix = manifest.prefixOf(manifestNamespace).value_or("manifest");
    const std::string fullPath = qualifiedName(prefix, "full-path");
    const std::string mediaType = qualifiedName(prefix, "media-type");
    for (pugi::xml_node entry : manifest.root().children()) {
        // The entry for "/" describes the package as a whole; those of single files keep their
        // types.
        if (std::strcmp(entry.attribute(fullPath.c_str()).value(), "/") == 0) {
            entry.attribute(mediaType.c_str()).set_value(textMimetype);
            manifest.markChanged();
        }
    }
}

void OdtDocument::addTextPart(std::string name) {
    const Names& n = names_.emplace_back(addPart(std::move(name)));
    static const std::string noAlternateContent;
    // Start and end marks are paired by name, so the name also serves as the identifier.
    indexBookmarks(parts().size() - 1, {n.bookmark, n.bookmarkStart, n.bookmarkEnd, n.name, n.name,
                                        noAlternateContent});
}

bool OdtDocument::insertAt(size_t partIndex, pugi::xml_node anchor, QStringView text) {
    // A new inserter for each call keeps the style found at one bookmark from reaching the next.
    OdtTextInserter inserter(names_[partIndex]);
    return inserter.insert(anchor, text);
}

std::optional<LineFrame> OdtDocument::lineFrameAt(size_t partIndex, pugi::xml_node anchor) {
    OdtTextInserter inserter(names_[partIndex]);
    return inserter.frameAt(anchor);
}

void OdtDocument::writeInFrame(size_t partIndex, const LineFrame& frame, QStringView line,
                               QByteArray& markup) {
    OdtTextInserter inserter(names_[partIndex]);
    inserter.writeInFrame(frame, line, markup);
}
