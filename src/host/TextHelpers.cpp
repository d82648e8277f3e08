/*
 * Formats amounts and picks fields out of ";"-separated lists, using plain character scans and no
 * locale. An empty result from either function can also mean that there was nothing to format or
 * find.
 */
#include "TextHelpers.h"

QString FormatAmount(const QString& text) {
    QString kept;
    bool negative = false;
    for (QChar c : text) {
        // Full stops are dropped here and set anew below, so 1.234,5 and 1234,5 give the same
        // result.
        if (c.isDigit() || c == QLatin1Char(','))
            kept += c;
        else if (c == QLatin1Char('-') && kept.isEmpty())
            negative = true;
    }
    if (kept.isEmpty())
        return {};
    const qsizetype comma = kept.indexOf(QLatin1Char(','));
    const QString integerPart = comma < 0 ? kept : kept.left(comma);
    QString grouped;
    for (qsizetype i = 0; i < integerPart.size(); ++i) {
        const qsizetype fromRight = integerPart.size() - i; // digit number counted from the right
        grouped += integerPart[i];
        // In 1234567 the digits numbered 7 and 4 from the right get a stop after them, giving
        // 1.234.567; the first condition keeps one from following the last digit.
        if (fromRight > 1 && (fromRight - 1) % 3 == 0)
            grouped += QLatin1Char('.');
    }
    QString result = (negative ? QStringLiteral("-") : QString()) + grouped;
    result += comma < 0 ? QStringLiteral(",00") : kept.mid(comma);
    return result;
}

QString GetListField(int index, const QString& text) {
    int number = 1;
    qsizetype start = 0;
    // Runs one step past the last character, so the end of the text closes a field as ";" does.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(';'))
            continue;
        // A last field counts only when it has characters.
        if (i == text.size() && i == start)
            break;
        if (number == index)
            return TrimText(text.mid(start, i - start));
        ++number;
        start = i + 1;
    }
    return {};
}
