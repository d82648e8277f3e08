/*
 * Trims by character code: everything up to and including the space goes, while a no-break space
 * (U+00A0) stays.
 */
#include "TextTrim.h"

QString TrimText(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() <= ' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

bool IsBlank(const QString& text) {
    return TrimText(text).isEmpty();
}
