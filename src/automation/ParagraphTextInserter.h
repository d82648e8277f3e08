#pragma once

#include "MarkupOutput.h"

#include <QByteArray>
#include <QStringView>

#include <optional>

// The markup a line inserted at one place is wrapped in (a run with the formatting there), as
// text: the line's own markup goes between open and close.
struct LineFrame {
    QByteArray open;
    QByteArray close;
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

    // The frame of a line that insert(anchor, line) would write, leaving the tree as it is; none
    // when anchor stands outside every paragraph.
    std::optional<LineFrame> frameAt(pugi::xml_node anchor);

    // Appends to markup what insert() writes for line (no line breaks) in frame, as text.
    void writeInFrame(const LineFrame& frame, QStringView line, QByteArray& markup);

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

    // Opens what a line written into parent is wrapped in, with the formatting taken; true when
    // it opened an element, which is closed behind the line's content.
    virtual bool openLine(MarkupOutput& out, pugi::xml_node parent) const = 0;

    // Writes a run of printable characters, and a tab.
    virtual void writeText(MarkupOutput& out, QStringView text) const = 0;
    virtual void writeTab(MarkupOutput& out) const = 0;

    // Inserts a new element at position and moves position behind it.
    static pugi::xml_node insertElement(XmlPosition& position, const char* name);

private:
    // Writes one line (no line breaks) at position and moves position behind it.
    void writeLine(XmlPosition& position, QStringView line) const;

    // Writes the printable characters and tabs of line; other control characters, which XML
    // cannot carry, are left out. Nothing is written for a line without any.
    void writeContent(MarkupOutput& out, QStringView line) const;

    static bool hasContent(QStringView line);

    // The paragraph around node, or an empty node when there is none.
    pugi::xml_node paragraphAround(pugi::xml_node node) const;

    XmlPosition splitParagraph(const XmlPosition& at) const;
};
