#pragma once

#include <QStringView>

#include <pugixml.hpp>

// A place between sibling nodes: right after `after`, or first in `parent` when `after` is empty.
struct XmlPosition {
    pugi::xml_node parent;
    pugi::xml_node after;
};

// Inserting text into paragraph markup, shared by the formats: each line break (CR, LF, CR LF)
// splits the paragraph at the insertion point, nested inline elements included (and what the
// format splits with a paragraph), and the format writes the text of each line.
class ParagraphTextInserter {
public:
    virtual ~ParagraphTextInserter() = default;

    // Inserts text right after anchor (a bookmark element), in front of text inserted there before.
    // An anchor outside any paragraph inserts at the start of the paragraph that follows it.
    // Returns false when no paragraph can take the text.
    bool insert(pugi::xml_node anchor, QStringView text);

    // Writes line (no line breaks) into holder, a detached element named like anchor's parent, as
    // insert(anchor, line) writes it into the tree, leaving the tree as it is. Returns false,
    // having written nothing, when anchor stands outside every paragraph.
    bool writeDetached(pugi::xml_node anchor, QStringView line, pugi::xml_node holder);

protected:
    // True for the format's paragraph elements.
    virtual bool isParagraph(pugi::xml_node node) const = 0;

    // The position in front of a paragraph's content (behind its properties).
    virtual XmlPosition contentStart(pugi::xml_node paragraph) const = 0;

    // Inserts at position an empty copy of element (name, attributes, properties), which takes the
    // part of a split element behind the split point; moves position behind it.
    virtual pugi::xml_node insertShell(XmlPosition& position, pugi::xml_node element) const = 0;

    // The element that a split of paragraph divides along with it, paragraph or an element around
    // it (a list item, so that the new paragraph is an item of its own).
    virtual pugi::xml_node splitBoundary(pugi::xml_node paragraph) const { return paragraph; }

    // Chooses the formatting of the inserted text from the text around the insertion point.
    virtual void takeFormattingAt(const XmlPosition& position) = 0;

    // Writes one line (no line breaks) at position and moves position behind it.
    virtual void writeLine(XmlPosition& position, QStringView line) = 0;

    // Inserts a new element at position and moves position behind it.
    static pugi::xml_node insertElement(XmlPosition& position, const char* name);

    // Sets the value of node (character data) to text in UTF-8, as QString::toUtf8 encodes it.
    static void setText(pugi::xml_node node, QStringView text);

    // Calls text(chunk) for the runs of printable characters of line and tab() for each tab;
    // other control characters, which XML cannot carry, are left out.
    template <typename TextFn, typename TabFn>
    static void forEachChunk(QStringView line, TextFn text, TabFn tab) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i].unicode() >= 0x20)
                continue;
            if (i > start)
                text(line.sliced(start, i - start));
            if (i < line.size() && line[i] == u'\t')
                tab();
            start = i + 1;
        }
    }

private:
    // The paragraph around node, or an empty node when there is none.
    pugi::xml_node paragraphAround(pugi::xml_node node) const;

    XmlPosition splitParagraph(const XmlPosition& at) const;
};
