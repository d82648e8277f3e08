/*
 * Compares and shifts single UTF-16 code units, so no locale is involved.
 */
#include "AsciiCase.h"

QString AsciiUpperCase(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}
