/*
 * Peels the markup off a button's line, step by step, until only the caption remains.
 */
#include "uXPanelItem.h"

namespace {

constexpr qsizetype maxLineLength = 255;

} // namespace

XPanelItem ParseXPanelItem(const QString& line) {
    XPanelItem item;
    // This cut can drop a closing brace, which leaves the tooltip empty.
    QString text = line.left(maxLineLength);
    if (text.startsWith(u'!')) {
        item.enabled = false;
        text.remove(0, 1);
    }
    if (const qsizetype open = text.indexOf(u'{'); open >= 0) {
        const qsizetype close = text.indexOf(u'}', open + 1);
        item.tooltip = close >= 0 ? text.mid(open + 1, close - open - 1) : QString();
        text.truncate(open);
    }
    // Searched once the tooltip is gone, so a "!" inside it is no flag: "Open!no{Hi!}" gives a
    // non-flat "Open".
    if (const qsizetype bang = text.indexOf(u'!'); bang >= 0) {
        item.flat = text.mid(bang + 1).trimmed().toLower() == u"true";
        text.truncate(bang);
    }
    item.caption = text;
    return item;
}
