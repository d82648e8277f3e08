/*
 * Reads and writes short dates by a format string of d, m and y fields. Parsing first collects two
 * or three numbers, then deals them out to day, month and year in the format's field order, and
 * checks the result against the calendar last. Formatting walks the format on its own and takes
 * only the long month names from the settings.
 */
#include "ShortDate.h"

#include <algorithm>

// A character outside Latin-1 becomes 0 and matches no field. The search skips a field already
// found and the second loop adds the missing ones, so the result holds three distinct fields:
// "M/yy" gives m, y, d.
std::array<char, 3> ShortDateFieldOrder(const QString& format) {
    std::array<char, 3> order{};
    std::size_t count = 0;
    for (const QChar c : format) {
        const char field = c.toLower().toLatin1();
        if ((field == 'd' || field == 'm' || field == 'y') &&
            std::find(order.begin(), order.begin() + count, field) == order.begin() + count)
            order[count++] = field;
    }
    for (const char field : {'d', 'm', 'y'})
        if (std::find(order.begin(), order.begin() + count, field) == order.begin() + count)
            order[count++] = field;
    return order;
}

namespace {

// Reads the text of a date number by number.
class DateScanner {
public:
    explicit DateScanner(const QString& text) : text_(text) {}

    // A number of one to four digits after optional blanks.
    std::optional<std::pair<int, int>> Number() {
        SkipBlanks();
        int value = 0;
        int digits = 0;
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value, hence the limit to ASCII.
        while (position_ < text_.size() && text_[position_].isDigit() &&
               text_[position_].unicode() < 128) {
            // A fifth digit fails the number as a whole, which also keeps value at 9999 or less.
            if (++digits > 4)
                return std::nullopt;
            value = value * 10 + (text_[position_].unicode() - '0');
            ++position_;
        }
        if (digits == 0)
            return std::nullopt;
        // The digit count goes along because 05 is a two-digit year to be expanded, while 005 is
        // the year 5.
        return std::pair{value, digits};
    }
    // The character c after optional blanks; consumed when there.
    bool Character(QChar c) {
        SkipBlanks();
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    // Only blanks are left.
    bool AtEnd() {
        SkipBlanks();
        return position_ == text_.size();
    }

private:
    void SkipBlanks() {
        while (position_ < text_.size() && text_[position_] == QLatin1Char(' '))
            ++position_;
    }

    // Only a reference is kept, so the text must outlive the scanner.
    const QString& text_;
    qsizetype position_ = 0;
};

// With twoDigitYearMax 2049, 30 gives 2049 - 19 = 2030 and 75 gives 2049 - 74 = 1975. Adding 100
// before the second % keeps the offset in 0 to 99 even when the difference is negative.
int ExpandYear(int value, int digits, int twoDigitYearMax) {
    if (digits > 2)
        return value;
    return twoDigitYearMax - ((twoDigitYearMax - value) % 100 + 100) % 100;
}

} // namespace

std::optional<QDate> ParseShortDate(const QString& text, const RegionalSettings& settings) {
    DateScanner scanner(text);
    std::array<std::pair<int, int>, 3> numbers{};
    int count = 0;
    const auto first = scanner.Number();
    if (!first || !scanner.Character(settings.dateSeparator))
        return std::nullopt;
    const auto second = scanner.Number();
    if (!second)
        return std::nullopt;
    numbers[count++] = *first;
    numbers[count++] = *second;
    // Once a second separator is consumed a third number must follow, so with a dot as separator
    // "1.2." is refused.
    if (scanner.Character(settings.dateSeparator)) {
        const auto third = scanner.Number();
        if (!third)
            return std::nullopt;
        numbers[count++] = *third;
    }
    if (!scanner.AtEnd())
        return std::nullopt;

    int day = 0;
    int month = 0;
    int year = QDate::currentDate().year();
    int next = 0;
    // With two numbers the year is passed over without using one up: "5/3" under "yyyy/M/d" gives
    // month 5 and day 3.
    for (const char field : ShortDateFieldOrder(settings.shortDateFormat)) {
        if (field == 'y' && count == 2)
            continue;
        const auto [value, digits] = numbers[next++];
        if (field == 'd')
            day = value;
        else if (field == 'm')
            month = value;
        else
            year = ExpandYear(value, digits, settings.twoDigitYearMax);
    }
    // A missing year counts as the current one here, so 29 February without a year passes only in
    // a leap year.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// A run joins neighbouring letters of one field in either case, so "dD" is a two-digit day. For 5
// March 2024, "d. mmmm yy" gives "5. ", the third long month name and " 24". A list with too few
// month names yields an empty name.
QString FormatDate(QDate date, const QString& format, const RegionalSettings& settings) {
    QString result;
    for (qsizetype i = 0; i < format.size();) {
        const QChar letter = format[i].toLower();
        if (letter != QLatin1Char('d') && letter != QLatin1Char('m') &&
            letter != QLatin1Char('y')) {
            result += format[i++];
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run].toLower() == letter)
            ++run;
        i += run;
        if (letter == QLatin1Char('d'))
            result += run == 1 ? QString::number(date.day()) : twoDigits(date.day());
        else if (letter == QLatin1Char('m'))
            result += run == 1   ? QString::number(date.month())
                      : run == 2 ? twoDigits(date.month())
                                 : settings.longMonthNames.value(date.month() - 1);
        else
            result += run <= 2 ? twoDigits(date.year() % 100)
                               : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    }
    return result;
}
