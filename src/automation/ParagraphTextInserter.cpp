/*
 * Writes lines of text into paragraphs, either in the tree or as markup text for splicing.
 * insert() finds the position, takes the formatting, then alternates between writing a line and
 * splitting the paragraph, handing one position along. frameAt() and writeInFrame() produce a
 * single line as text through the same openLine() and writeContent(), so both ways agree.
 * takeFormattingAt() has to run before openLine(), which uses the formatting taken.
 */
#include "ParagraphTextInserter.h"

#include <algorithm>
#include <vector>

namespace {

pugi::xml_node nextInDocumentOrder(pugi::xml_node node) {
    if (node.first_child())
        return node.first_child();
    while (node && !node.next_sibling())
        node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

} // namespace

pugi::xml_node ParagraphTextInserter::paragraphAround(pugi::xml_node node) const {
    pugi::xml_node container = node.parent();
    while (container && !isParagraph(container))
        container = container.parent();
    return container;
}

std::optional<LineFrame> ParagraphTextInserter::frameAt(pugi::xml_node anchor) {
    if (!paragraphAround(anchor))
        return std::nullopt;
    // The same position as insert() starts from, so the frame carries the formatting that the tree
    // would get.
    takeFormattingAt(XmlPosition{anchor.parent(), anchor});
    LineFrame frame;
    TextOutput out(frame.open);
    openLine(out, anchor.parent());
    frame.close = out.leaveOpen();
    return frame;
}

void ParagraphTextInserter::writeInFrame(const LineFrame& frame, QStringView line,
                                         QByteArray& markup) {
    if (!hasContent(line))
        return;
    markup += frame.open;
    TextOutput out(markup);
    writeContent(out, line);
    markup += frame.close;
}

bool ParagraphTextInserter::hasContent(QStringView line) {
    return std::any_of(line.begin(), line.end(),
                       [](QChar c) { return c.unicode() >= 0x20 || c == u'\t'; });
}

void ParagraphTextInserter::writeLine(XmlPosition& position, QStringView line) const {
    if (!hasContent(line))
        return;
    TreeOutput out(position);
    const bool opened = openLine(out, position.parent);
    writeContent(out, line);
    if (opened)
        out.endElement();
}

void ParagraphTextInserter::writeContent(MarkupOutput& out, QStringView line) const {
    qsizetype start = 0;
    // Runs one step past the end to flush the last stretch: for "ab", a tab and "c", i = 2 writes
    // "ab" and the tab, and i = 4 writes "c".
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i].unicode() >= 0x20)
            continue;
        if (i > start)
            writeText(out, line.sliced(start, i - start));
        if (i < line.size() && line[i] == u'\t')
            writeTab(out);
        start = i + 1;
    }
}

bool ParagraphTextInserter::insert(pugi::xml_node anchor, QStringView text) {
    XmlPosition position{anchor.parent(), anchor};
    if (!paragraphAround(anchor)) {
        pugi::xml_node next = nextInDocumentOrder(anchor);
        while (next && !isParagraph(next))
            next = nextInDocumentOrder(next);
        if (!next)
            return false;
        position = contentStart(next);
    }
    // Taken once, before the first split, so later lines get the formatting of the first.
    takeFormattingAt(position);
    qsizetype lineStart = 0;
    for (qsizetype i = 0;; ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != u'\r' && text[i] != u'\n')
            continue;
        writeLine(position, text.sliced(lineStart, i - lineStart));
        if (end)
            break;
        // CR LF is one break: in "a", CR, LF, "b", i moves from 1 to 2 and the next line starts at
        // 3.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
        position = splitParagraph(position);
    }
    return true;
}

pugi::xml_node ParagraphTextInserter::insertElement(XmlPosition& position, const char* name) {
    position.after = position.after ? position.parent.insert_child_after(name, position.after)
                                    : position.parent.prepend_child(name);
    return position.after;
}

XmlPosition ParagraphTextInserter::splitParagraph(const XmlPosition& at) const {
    // The elements from the insertion point up to its paragraph's split boundary, innermost first.
    std::vector<pugi::xml_node> chain;
    pugi::xml_node node = at.parent;
    for (; !isParagraph(node); node = node.parent())
        chain.push_back(node);
    const pugi::xml_node boundary = splitBoundary(node);
    // This climb ends only if splitBoundary() returned the paragraph or an element around it.
    for (; node != boundary; node = node.parent())
        chain.push_back(node);
    chain.push_back(boundary);
    std::vector<pugi::xml_node> copies(chain.size());
    // Builds the shells from the boundary inwards, each behind what its outer shell already holds,
    // such as copied properties.
    XmlPosition shellPosition{chain.back().parent(), chain.back()};
    for (size_t level = chain.size(); level-- > 0;) {
        copies[level] = insertShell(shellPosition, chain[level]);
        shellPosition = XmlPosition{copies[level], copies[level].last_child()};
    }
    // Noted before the rest moves in, so the next line lands in front of it.
    const XmlPosition start = shellPosition;

    // Moves what follows the split point, level by level. If a paragraph holds a link and Z, and
    // the link holds X and Y, a split behind X moves Y to the link's copy, then Z to the
    // paragraph's.
    for (size_t level = 0; level < chain.size(); ++level) {
        pugi::xml_node follower =
            level == 0 ? (at.after ? at.after.next_sibling() : at.parent.first_child())
                       : chain[level - 1].next_sibling();
        while (follower) {
            const pugi::xml_node next = follower.next_sibling();
            copies[level].append_move(follower);
            follower = next;
        }
    }
    return start;
}
