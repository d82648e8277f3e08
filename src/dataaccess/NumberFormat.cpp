/*
 * Converts numbers to text and back by Oracle format models. A model is first compiled by parse,
 * which writes the session's decimal, group and currency characters into the Model, so format, and
 * read when given a model, take them from there. Formatting works on a string of decimal digits
 * instead of a double: decimalText makes the shortest such string, and rounding carries from
 * character to character, so 2.675 at two decimals gives 2.68.
 */
#include "NumberFormat.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace NumberFormat {
namespace {

using namespace Qt::StringLiterals;

bool isDigitPosition(QChar c) {
    return c == u'9' || c == u'0';
}

// Digits "I.F" rounded half away from zero to `decimals` fraction digits; "I" has no leading
// zeros ("" for zero), "F" exactly `decimals` digits.
struct Rounded {
    QString integer;
    QString fraction;
};

// The first dropped digit alone decides, since the digits carry no sign. For "2.675" at 2 decimals
// the fraction 675 is cut to 67, the dropped 5 rounds up, and 267 becomes 268, split again into 2
// and 68.
Rounded rounded(const QString& digits, int decimals) {
    const qsizetype point = digits.indexOf(u'.');
    QString integer = point < 0 ? digits : digits.first(point);
    QString fraction = point < 0 ? QString() : digits.sliced(point + 1);
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= u'5';
    fraction = fraction.leftJustified(decimals, u'0', true);
    if (roundUp) {
        QString all = integer + fraction;
        qsizetype i = all.size() - 1;
        for (; i >= 0; --i) {
            if (all[i] == u'9') {
                all[i] = u'0';
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through nines only: 9.99 at one decimal goes from 99 to 00, and the new 1
        // makes it 100, that is 10 and 0.
        if (i < 0)
            all.prepend(u'1');
        integer = all.first(all.size() - decimals);
        fraction = all.sliced(all.size() - decimals);
    }
    // The 0 of "0.5" must not take up a digit position: format compares this length with the
    // model's positions, and ".99" has none before the point.
    while (!integer.isEmpty() && integer.front() == u'0')
        integer.remove(0, 1);
    return {integer, fraction};
}

bool isZero(const QString& digits) {
    for (const QChar c : digits)
        if (c != u'0' && c != u'.')
            return false;
    return true;
}

QString exponentText(const QString& digits, const Model& model, QString* mantissa) {
    const qsizetype point = digits.indexOf(u'.');
    const QString integer = point < 0 ? digits : digits.first(point);
    const QString fraction = point < 0 ? QString() : digits.sliced(point + 1);
    QString all = integer + fraction;
    int exponent = int(integer.size()) - 1;
    while (all.size() > 1 && all.front() == u'0') {
        all.remove(0, 1);
        --exponent;
    }
    // Zero has no nonzero digit to stop at: "0.0" would otherwise end with exponent -1.
    if (isZero(all))
        exponent = 0;
    Rounded r = rounded(all.first(1) + u'.' + all.sliced(1), int(model.fractionPattern.size()));
    if (r.integer.size() > 1) { // 9.99 rounded up to 10
        r = rounded(r.integer.first(1) + u'.' + r.integer.sliced(1) + r.fraction,
                    int(model.fractionPattern.size()));
        ++exponent;
    }
    *mantissa = (r.integer.isEmpty() ? u"0"_s : r.integer) +
                (model.decimalPoint ? QString(model.decimal) + r.fraction : QString());
    return u"E%1%2"_s.arg(QChar(exponent < 0 ? u'-' : u'+'))
        .arg(std::abs(exponent), 2, 10, QChar(u'0'));
}

} // namespace

// Takes one element per turn from left to right. digitsSeen decides whether a sign or currency
// leads or trails; digitsEnded, set by EEEE or a trailing currency, bars further digits, points
// and separators. A known element in a wrong place throws just like an unknown one.
Model parse(QStringView text, const Symbols& symbols) {
    Model model;
    bool digitsSeen = false;
    bool digitsEnded = false;
    const auto unsupported = [&](qsizetype pos, qsizetype size) {
        throw Error(text.sliced(pos, size).toString(), pos);
    };
    for (qsizetype pos = 0; pos < text.size();) {
        const QStringView rest = text.sliced(pos);
        const QChar c = rest[0].toUpper();
        if (rest.startsWith("FM"_L1, Qt::CaseInsensitive)) {
            model.fillMode = true;
            pos += 2;
        } else if (rest.startsWith("EEEE"_L1, Qt::CaseInsensitive)) {
            if (!digitsSeen || model.exponent)
                unsupported(pos, 4);
            model.exponent = true;
            digitsEnded = true;
            pos += 4;
        } else if (rest.startsWith("MI"_L1, Qt::CaseInsensitive)) {
            if (!digitsSeen || pos + 2 != text.size() || model.sign != SignMode::Default)
                unsupported(pos, 2);
            model.sign = SignMode::TrailingMI;
            pos += 2;
        } else if (c == u'S') {
            // S may stand at the very start, after an opening FM or at the very end: "S99",
            // "FMS99" and "99S" pass, "9S9" throws.
            if (model.sign != SignMode::Default || (digitsSeen && pos + 1 != text.size()) ||
                (!digitsSeen && pos != 0 &&
                 !text.first(pos).startsWith("FM"_L1, Qt::CaseInsensitive)))
                unsupported(pos, 1);
            model.sign = digitsSeen ? SignMode::TrailingS : SignMode::LeadingS;
            ++pos;
        } else if (c == u'L' || c == u'$') {
            if (model.leadingCurrency || model.trailingCurrency)
                unsupported(pos, 1);
            (digitsSeen ? model.trailingCurrency : model.leadingCurrency) = true;
            model.currency = c == u'$' ? u"$"_s : symbols.currency;
            if (digitsSeen)
                digitsEnded = true;
            ++pos;
        } else if (c == u'B') {
            model.blankZero = true;
            ++pos;
        } else if (isDigitPosition(c) && !digitsEnded) {
            digitsSeen = true;
            (model.decimalPoint ? model.fractionPattern : model.integerPattern) += c;
            ++pos;
        } else if ((c == u'.' || c == u'D') && !model.decimalPoint && !digitsEnded) {
            model.decimalPoint = true;
            model.decimal = c == u'D' ? symbols.decimal : u'.';
            digitsSeen = true;
            ++pos;
        } else if ((c == u',' || c == u'G') && digitsSeen && !model.decimalPoint && !digitsEnded) {
            // The separator stays in the pattern as a character of its own: format places it by
            // index, and read strips it from the input.
            model.integerPattern += c == u'G' ? symbols.group : u',';
            ++pos;
        } else {
            // A run of letters is reported as one element: "9XYZ" gives "XYZ" at index 1.
            qsizetype end = pos + 1;
            while (end < text.size() && text[end].isLetter() && rest[0].isLetter())
                ++end;
            unsupported(pos, end - pos);
        }
    }
    if (!digitsSeen)
        throw Error(text.toString(), 0);
    return model;
}

// "999.99" gives 3 + 1 + 2 and one for the sign, 7. Separators count, being part of the integer
// pattern.
int overflowWidth(const Model& model) {
    return int(model.integerPattern.size() + (model.decimalPoint ? 1 : 0) +
               model.fractionPattern.size() + model.currency.size()) +
           (model.exponent ? 4 : 0) + 1;
}

QString decimalText(double value) {
    return QString::fromLatin1(
        QByteArray::number(std::fabs(value), 'f', QLocale::FloatingPointShortest));
}

// The body is built at the pattern's full width, with blanks in unused positions; sign and
// currency then go in before the first character shown. So -12 under "999" has the body " 12" and
// the result " -12".
QString format(const QString& digits, bool negative, const Model& model, const Symbols&) {
    const int digitPositions =
        int(std::count_if(model.integerPattern.begin(), model.integerPattern.end(),
                          [](QChar c) { return isDigitPosition(c); }));
    const int width = overflowWidth(model);
    if (model.blankZero && isZero(digits))
        return model.fillMode ? QString() : QString(width, u' ');
    QString body;
    if (model.exponent) {
        QString mantissa;
        const QString exponent = exponentText(digits, model, &mantissa);
        body = mantissa + exponent;
        if (digitPositions > 1)
            body = QString(digitPositions - 1, u' ') + body;
    } else {
        const Rounded r = rounded(digits, int(model.fractionPattern.size()));
        // Tested after rounding, as a carry can add a digit: 999.5 under "999" becomes 1000 and
        // gives "####".
        if (r.integer.size() > digitPositions)
            return QString(width, u'#');
        // A number that rounds to zero loses its minus, such as -0.001 under "9.99".
        negative = negative && !(r.integer.isEmpty() && isZero(r.fraction));
        // The integer positions from the right: digits, then zeros up to the first 0 of the
        // model, then blanks; a separator shows only with a digit to its left.
        const int firstZero = int(model.integerPattern.indexOf(u'0'));
        QString integer(model.integerPattern.size(), u' ');
        qsizetype digit = r.integer.size();
        qsizetype leftmost = integer.size();
        // Fills from the right; digit counts the digits still to place. 12 under "0,999" places 2
        // and 1, then zeros down to the model's first 0, and the separator loop below makes it
        // "0,012". Under "9,999" it stops at 12 and the comma's place stays blank.
        for (qsizetype i = model.integerPattern.size() - 1; i >= 0; --i) {
            const QChar p = model.integerPattern[i];
            if (!isDigitPosition(p))
                continue;
            if (digit > 0)
                integer[i] = r.integer[--digit];
            else if (firstZero >= 0 && i >= firstZero)
                integer[i] = u'0';
            else
                continue;
            leftmost = i;
        }
        // Zero under "999" has placed nothing so far and would come out blank. With fraction
        // digits the integer part may stay empty, as in ".50".
        if (leftmost == integer.size() && model.fractionPattern.isEmpty() &&
            !model.integerPattern.isEmpty()) {
            integer.back() = u'0';
            leftmost = integer.size() - 1;
        }
        for (qsizetype i = leftmost + 1; i < integer.size(); ++i)
            if (!isDigitPosition(model.integerPattern[i]))
                integer[i] = model.integerPattern[i];
        QString fraction = r.fraction;
        if (model.fillMode) {
            // FM drops trailing zeros only to the right of the model's last 0: 2.5 gives 2.50
            // under "FM9.909" and 2.5 under "FM9.999".
            const qsizetype keep = model.fractionPattern.lastIndexOf(u'0') + 1;
            while (fraction.size() > keep && fraction.back() == u'0')
                fraction.chop(1);
        }
        body = integer + (model.decimalPoint ? QString(model.decimal) + fraction : QString());
    }
    // The sign and the currency go right before the first character shown.
    qsizetype shown = 0;
    while (shown < body.size() && body[shown] == u' ')
        ++shown;
    QString prefix = model.leadingCurrency ? model.currency : QString();
    QString suffix = model.trailingCurrency ? model.currency : QString();
    switch (model.sign) {
    case SignMode::Default:
        prefix.prepend(negative ? u'-' : u' ');
        break;
    case SignMode::LeadingS:
        prefix.prepend(negative ? u'-' : u'+');
        break;
    case SignMode::TrailingS:
        suffix += negative ? u'-' : u'+';
        break;
    case SignMode::TrailingMI:
        suffix += negative ? u'-' : u' ';
        break;
    }
    QString result = body.first(shown) + prefix + body.sliced(shown) + suffix;
    return model.fillMode ? result.trimmed() : result;
}

QString plainText(const QString& digits, bool negative, const Symbols& symbols) {
    QString text = digits;
    if (text.startsWith(u"0."_s))
        text.remove(0, 1);
    text.replace(u'.', symbols.decimal);
    return negative && !isZero(digits) ? u'-' + text : text;
}

std::optional<double> read(QStringView input, const Model* model, const Symbols& symbols) {
    QString text = input.trimmed().toString();
    bool negative = false;
    if (model && !model->currency.isEmpty())
        text.remove(model->currency);
    text = text.trimmed();
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    } else if (model && (text.endsWith(u'-') || text.endsWith(u'+'))) {
        negative = text.endsWith(u'-');
        text.chop(1);
    }
    text = text.trimmed();
    if (model) {
        // Separators must go before the decimal character becomes a point, as the group character
        // may itself be a point. With the default symbols "1.234,5" under "9G999D9" becomes 1234,5
        // and then 1234.5.
        for (const QChar c : model->integerPattern)
            if (!isDigitPosition(c))
                text.remove(c);
        if (model->decimal != u'.') {
            if (text.contains(u'.'))
                return std::nullopt;
            text.replace(model->decimal, u'.');
        }
    } else if (!text.contains(u'.') && text.count(symbols.decimal) == 1) {
        // Without a model both "1.5" and, with a decimal comma, "1,5" are read. Two commas stay
        // and fail the character check below.
        text.replace(symbols.decimal, u'.');
    }
    if (text.isEmpty() || !(text[0].isDigit() || text[0] == u'.'))
        return std::nullopt;
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.' &&
            (model || (c != u'E' && c != u'e' && c != u'+' && c != u'-')))
            return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace NumberFormat
