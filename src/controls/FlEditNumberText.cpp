/*
 * Formats and parses decimal numbers with a separator given by the caller, independently of the C
 * locale. FormatFixed takes the significant digits from std::to_chars and does the rounding and
 * padding on the digit string, so that step adds no binary error. ParseNumber checks the syntax
 * itself, rewrites the text with a '.' and leaves the conversion to std::from_chars.
 */
#include "FlEditNumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int SignificantDigits = 18;

// Adds one to a string of decimal digits; true when it carried out of the first digit.
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

} // namespace

QString FormatFixed(long double x, int decimals, QChar separator) {
    std::string digits;    // the significant digits, first one non-zero
    int integerDigits = 0; // how many of them stand before the separator (may be ≤ 0)
    bool negative = false;
    if (std::isfinite(x) && x != 0) {
        char buffer[64];
        // The precision counts the digits after the point, and one more stands before it, hence
        // the minus one.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, x,
                                           std::chars_format::scientific, SignificantDigits - 1);
        const std::string text(buffer, written.ptr);
        negative = text.front() == '-';
        const std::size_t exponentAt = text.find('e');
        for (std::size_t i = negative ? 1 : 0; i < exponentAt; ++i)
            if (text[i] != '.')
                digits += text[i];
        // Scientific form has one digit before the point: 123.4 has exponent 2 and so 3 integer
        // digits, while 0.05 has exponent -2 and gives -1.
        integerDigits = std::stoi(text.substr(exponentAt + 1)) + 1;
    }

    // The number of leading digits that survive. For 0.004 with two decimals it is 0 and the first
    // digit is below 5, so nothing is left; 0.05 keeps one digit.
    const int kept = integerDigits + decimals;
    if (kept <= 0 && !(kept == 0 && !digits.empty() && digits.front() >= '5')) {
        digits.clear();
    } else if (kept < static_cast<int>(digits.size())) {
        // 9.996 with two decimals keeps "999", and the 6 carries it to "1000" with two integer
        // digits: "10.00". When no digit is kept, as for 0.006, Increment turns the empty string
        // into "1", which ends as "0.01".
        const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(kept));
        if (roundUp && Increment(digits))
            ++integerDigits;
    }
    // Also reached by NaN and the infinities, which have no digits and are written as zero. A
    // small negative number such as -0.001 loses its sign here.
    if (digits.find_first_not_of('0') == std::string::npos) {
        digits.clear();
        negative = false;
        integerDigits = 1;
    }
    // Now integerDigits + decimals digits are wanted; pad the tail and the head with zeros.
    const int wanted = integerDigits + decimals;
    digits.append(static_cast<std::size_t>(std::max(0, wanted - static_cast<int>(digits.size()))),
                  '0');
    // 0.05 arrives as "5" with -1 integer digits; two zeros in front give "005", read as "0.05".
    if (integerDigits <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }

    QString result = negative ? QStringLiteral("-") : QString();
    result += QString::fromLatin1(digits.data(), integerDigits);
    if (decimals > 0) {
        result += separator;
        result += QString::fromLatin1(digits.data() + integerDigits, decimals);
    }
    return result;
}

std::optional<long double> ParseNumber(const QString& text, QChar separator) {
    const QString trimmed = text.trimmed();
    std::string number;
    qsizetype i = 0;
    // A leading plus is dropped because std::from_chars does not accept one; in the exponent it
    // does.
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+')))
        if (trimmed[i++] == QLatin1Char('-'))
            number += '-';
    int mantissaDigits = 0;
    bool seenSeparator = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c.toLatin1();
            // Counted on both sides of the separator, so ".5" and "5." are numbers but "." is not.
            ++mantissaDigits;
        } else if (c == separator && !seenSeparator) {
            number += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('e') || trimmed[i] == QLatin1Char('E'))) {
        number += 'e';
        ++i;
        if (i < trimmed.size() &&
            (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+')))
            number += trimmed[i++].toLatin1();
        int exponentDigits = 0;
        for (;
             i < trimmed.size() && trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9');
             ++i, ++exponentDigits)
            number += trimmed[i].toLatin1();
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Whatever stopped the scan early fails here, such as the second separator in "1.2.3".
    if (i != trimmed.size())
        return std::nullopt;
    long double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}
