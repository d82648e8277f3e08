/*
 * Gives SQLite the Oracle SQL functions as C callbacks, which registerOracleFunctions puts on one
 * connection before its SQL can call them. A callback reads its arguments through small converters
 * such as textOf, numberOf and dateValue, computes with Qt or C++ types and answers through a
 * result helper. Dates travel as plain text in the form storedDateTime writes, so a function tells
 * a date from other text by its shape. Bodies mostly run inside reportingErrors, which answers
 * NULL for a NULL argument and turns a thrown OracleError into the SQL error. Between calls,
 * compiled patterns and format models stay with the statement, and the Sequences object is shared
 * by NEXTVAL and CURRVAL of the same connection.
 */
#include "SqliteFunctions.h"

#include "DateFormat.h"
#include "NumberFormat.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// An Oracle error raised by a function; reported to SQLite as the function's error.
struct OracleError {
    // Not owned: the text must outlive the throw, so it is a string literal or the thread's buffer
    // in failModel.
    const char* message;
};

// The byte count is passed along, so a text with a zero byte inside is not cut short there. A
// number arrives here as the text SQLite makes of it.
QString textOf(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

// Oracle's empty string is NULL.
void resultText(sqlite3_context* context, const QString& text) {
    if (text.isEmpty())
        return sqlite3_result_null(context);
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because utf8 is gone when
    // this function returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The form in which date results are written. With a four-digit year it has 19 characters at fixed
// positions, which storedDate and dateValue rely on, and comparing two such texts also compares
// the dates.
QString storedDateTime(QDate date, QTime time) {
    return u"%1 %2"_s.arg(date.toString(u"yyyy-MM-dd"), time.toString(u"HH:mm:ss"));
}

// Reads a text against an Oracle date format mask, as TO_DATE does.
class DateParser {
public:
    // Only views are kept, so the caller's text and mask must stay alive until parse has returned.
    DateParser(QStringView text, QStringView mask) : text_(text), mask_(mask) {}

    // Walks the mask and lets each part of it consume some of the text. '5.3.2024' with
    // 'DD.MM.YYYY' reads day 5, skips the point, reads month 3 and year 2024, and result gives
    // '2024-03-05 00:00:00'.
    QString parse() {
        while (maskPos_ < mask_.size()) {
            const QChar c = mask_[maskPos_];
            if (c == u'"') {
                matchLiteral();
            } else if (isSeparator(c)) {
                // A separator in the mask takes whatever run of punctuation or blanks the text has
                // at that place, even none. So '20240305' also reads with 'YYYY-MM-DD', because
                // the digit limits of the elements split it.
                ++maskPos_;
                while (pos_ < text_.size() && !text_[pos_].isLetterOrNumber())
                    ++pos_;
            } else {
                // The code is recognised before the test for the end of the text, so an unknown
                // code is still reported when the text has just run out. The mask after that point
                // is not looked at.
                const Element element = nextElement();
                skipBlanks();
                if (pos_ == text_.size())
                    break; // the fields not given keep their defaults
                read(element);
            }
        }
        // Blanks at the end of the text are allowed; anything else left over means the mask was
        // too short.
        skipBlanks();
        if (pos_ < text_.size())
            throw OracleError{
                "ORA-01830: date format picture ends before converting entire input string"};
        return result();
    }

private:
    // An enumerator's value is its bit number in seen_, so there can be no more of them than an
    // unsigned has bits.
    enum class Element {
        Year4,
        Year2,
        RoundYear,
        Month,
        MonthName,
        Day,
        Hour12,
        Hour24,
        Minute,
        Second,
        Meridian
    };

    static bool isSeparator(QChar c) { return u"/-.,:; "_s.contains(c); }

    // Finds the format code at maskPos_, moves past it and notes it as used.
    Element nextElement() {
        // The first code that fits as a prefix wins, so a longer code must stand before its own
        // beginning: YYYY before YY, MONTH before MON, HH24 before HH. In the other order 'HH24'
        // would be taken as HH and leave '24' behind as an unknown code.
        static constexpr struct {
            QLatin1StringView code;
            Element element;
        } codes[] = {
            {"YYYY"_L1, Element::Year4},      {"YY"_L1, Element::Year2},
            {"RRRR"_L1, Element::RoundYear},  {"RR"_L1, Element::RoundYear},
            {"MONTH"_L1, Element::MonthName}, {"MON"_L1, Element::MonthName},
            {"MM"_L1, Element::Month},        {"DD"_L1, Element::Day},
            {"HH24"_L1, Element::Hour24},     {"HH12"_L1, Element::Hour12},
            {"HH"_L1, Element::Hour12},       {"MI"_L1, Element::Minute},
            {"SS"_L1, Element::Second},       {"AM"_L1, Element::Meridian},
            {"PM"_L1, Element::Meridian},
        };
        for (const auto& code : codes) {
            if (mask_.sliced(maskPos_).startsWith(code.code, Qt::CaseInsensitive)) {
                maskPos_ += code.code.size();
                const unsigned bit = 1u << unsigned(code.element);
                // The check goes by element and not by spelling, so RR together with RRRR, or AM
                // together with PM, counts as a repeat too.
                if (seen_ & bit)
                    throw OracleError{"ORA-01810: format code appears twice"};
                seen_ |= bit;
                return code.element;
            }
        }
        throw OracleError{"ORA-01821: date format not recognized"};
    }

    // Expects maskPos_ on the opening quote. The quoted text must come next in the input, in
    // either case: with 'YYYY"T"HH24' the text '2024t08' matches T against t and goes on to read
    // hour 08.
    void matchLiteral() {
        const qsizetype close = mask_.indexOf(u'"', maskPos_ + 1);
        if (close < 0)
            throw OracleError{"ORA-01821: date format not recognized"};
        const QStringView literal = mask_.sliced(maskPos_ + 1, close - maskPos_ - 1);
        if (!text_.sliced(pos_).startsWith(literal, Qt::CaseInsensitive))
            throw OracleError{"ORA-01861: literal does not match format string"};
        pos_ += literal.size();
        maskPos_ = close + 1;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    // The digit limit lets numbers stand side by side without separators, and with at most four
    // digits the value cannot overflow. At least one digit is required, so a blank field is an
    // error and not zero.
    int readNumber(int maxDigits) {
        int value = 0;
        int digits = 0;
        for (; digits < maxDigits && pos_ < text_.size() && text_[pos_].isDigit(); ++digits)
            value = value * 10 + text_[pos_++].digitValue();
        if (digits == 0)
            throw OracleError{
                "ORA-01858: a non-numeric character was found where a numeric was expected"};
        // Left for roundYear, which must tell '98' from '0098'.
        digits_ = digits;
        return value;
    }

    // May return an empty view, which is no error here: the callers compare it with the words they
    // know and raise their own error.
    QStringView readLetters() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_].isLetter())
            ++pos_;
        return text_.sliced(start, pos_ - start);
    }

    // Accepts full and short names, English first and then Slovenian. A spelling that both
    // languages share gets the month the English pass finds.
    static int monthNamed(QStringView name) {
        static const QLocale english(QLocale::English);
        const auto names = [&](int month, QLocale::FormatType format) {
            return name.compare(english.monthName(month, format), Qt::CaseInsensitive) == 0;
        };
        for (int month = 1; month <= 12; ++month)
            if (names(month, QLocale::LongFormat) || names(month, QLocale::ShortFormat))
                return month;
        for (int month = 1; month <= 12; ++month)
            for (const bool abbreviated : {false, true})
                if (name.compare(
                        DateFormat::monthName(month, abbreviated, DateFormat::Language::Slovenian),
                        Qt::CaseInsensitive) == 0)
                    return month;
        throw OracleError{"ORA-01843: not a valid month"};
    }

    void read(Element element) {
        switch (element) {
        case Element::Year4:
            year_ = readNumber(4);
            break;
        case Element::Year2:
            // Stays in the current century: in 2025, '98' gives 2025 / 100 * 100 + 98 = 2098,
            // where RR would give 1998.
            year_ = QDate::currentDate().year() / 100 * 100 + readNumber(2);
            break;
        case Element::RoundYear:
            // Up to four digits are read for RR as well as RRRR. The read has to come before the
            // rounding, since it sets the digit count that roundYear looks at.
            year_ = roundYear(readNumber(4));
            break;
        case Element::Month:
            month_ = readNumber(2);
            break;
        case Element::MonthName:
            month_ = monthNamed(readLetters());
            break;
        case Element::Day:
            day_ = readNumber(2);
            break;
        case Element::Hour12:
        case Element::Hour24:
            hour_ = readNumber(2);
            // Which hours are valid depends on the clock, and the AM or PM mark may come before or
            // after the hour, so range check and conversion wait for result.
            twelveHourClock_ = element == Element::Hour12;
            break;
        case Element::Minute:
            minute_ = readNumber(2);
            break;
        case Element::Second:
            second_ = readNumber(2);
            break;
        case Element::Meridian: {
            // Either mark in the mask accepts either word in the text; the text alone decides
            // between morning and afternoon.
            const QStringView meridian = readLetters();
            if (meridian.compare("AM"_L1, Qt::CaseInsensitive) == 0)
                afternoon_ = false;
            else if (meridian.compare("PM"_L1, Qt::CaseInsensitive) == 0)
                afternoon_ = true;
            else
                throw OracleError{"ORA-01855: AM/A.M. or PM/P.M. required"};
            break;
        }
        }
    }

    // RR: a two-digit year in the century that puts it nearest to the current year.
    int roundYear(int year) const {
        // A year written with three or four digits is taken as it is, so '1998' stays 1998 even
        // under RR.
        if (digits_ > 2)
            return year;
        const int current = QDate::currentDate().year();
        const int century = current / 100 * 100;
        // In 2025, 24 gives 2024 and 75 gives 2000 - 100 + 75 = 1975. In 2060, 24 gives 2000 + 100
        // + 24 = 2124 and 75 gives 2075.
        if (year < 50)
            return current % 100 < 50 ? century + year : century + 100 + year;
        return current % 100 < 50 ? century - 100 + year : century + year;
    }

    // Checks and joins the fields once everything is read, because they may come in any order and
    // depend on each other: the valid days need month and year, the hour needs its clock and mark.
    QString result() const {
        const QDate today = QDate::currentDate();
        // A missing year or month comes from today's date and a missing day is 1, so
        // TO_DATE('08:30', 'HH24:MI') is 08:30 on the first of the current month.
        const int year = year_.value_or(today.year());
        const int month = month_.value_or(today.month());
        if (year == 0)
            throw OracleError{
                "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"};
        if (month < 1 || month > 12)
            throw OracleError{"ORA-01843: not a valid month"};
        if (day_ < 1 || day_ > 31)
            throw OracleError{"ORA-01847: day of month must be between 1 and last day of month"};
        // The test above lets through 31 for every month; 31 April or 30 February is caught here
        // and gets a message of its own.
        const QDate date(year, month, day_);
        if (!date.isValid())
            throw OracleError{"ORA-01839: date not valid for month specified"};
        int hour = hour_;
        if (twelveHourClock_) {
            if (hour < 1 || hour > 12)
                throw OracleError{"ORA-01849: hour must be between 1 and 12"};
            // The remainder handles the two odd cases of the twelve-hour clock: 12 AM is 12 % 12 =
            // 0 and 12 PM is 0 + 12 = 12, while 3 PM is 3 + 12 = 15. Without a mark the hour stays
            // as written.
            if (afternoon_)
                hour = *afternoon_ ? hour % 12 + 12 : hour % 12;
        } else if (hour > 23) {
            throw OracleError{"ORA-01850: hour must be between 0 and 23"};
        }
        if (minute_ > 59)
            throw OracleError{"ORA-01851: minutes must be between 0 and 59"};
        if (second_ > 59)
            throw OracleError{"ORA-01852: seconds must be between 0 and 59"};
        return storedDateTime(date, QTime(hour, minute_, second_));
    }

    QStringView text_;
    QStringView mask_;
    qsizetype pos_ = 0;
    qsizetype maskPos_ = 0;
    unsigned seen_ = 0; // one bit per Element read
    int digits_ = 0;    // digits of the last number read
    // Empty means the text gave no year, which differs from a year 0 that was read: the first
    // takes today's year, the second is an error.
    std::optional<int> year_;
    std::optional<int> month_;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    bool twelveHourClock_ = false;
    // Empty until an AM or PM mark is read.
    std::optional<bool> afternoon_;
};

// A stored date 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'.
std::optional<QDate> storedDate(const QString& text) {
    // The shape is tested before any parsing, so text of another length goes back to TRUNC at
    // once, to be tried as a number.
    if (text.size() != 10 && !(text.size() == 19 && text[10] == u' '))
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    // The time has to be valid for the text to count as a date, but it is dropped, since TRUNC
    // sets the time to midnight anyway.
    if (!date.isValid() ||
        (text.size() == 19 && !QTime::fromString(text.mid(11), u"HH:mm:ss"_s).isValid()))
        return std::nullopt;
    return date;
}

// Gives the first day of the unit that holds the date. roundedDate uses it too, after moving the
// date forward where it has to round up.
QDate truncatedDate(QDate date, const QString& format) {
    const QString unit = format.trimmed().toUpper();
    if (unit == "DD"_L1 || unit == "DDD"_L1 || unit == "J"_L1)
        return date;
    // The ISO week begins on Monday, which is day 1 in Qt: a Wednesday, day 3, goes back 1 - 3 =
    // -2 days.
    if (unit == "IW"_L1)
        return date.addDays(1 - date.dayOfWeek());
    // Integer division finds the quarter's first month: for August, (8 - 1) / 3 * 3 + 1 = 7.
    if (unit == "Q"_L1)
        return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
    if (unit == "MM"_L1 || unit == "MON"_L1 || unit == "MONTH"_L1)
        return QDate(date.year(), date.month(), 1);
    if (unit == "YYYY"_L1 || unit == "YEAR"_L1 || unit == "YY"_L1)
        return QDate(date.year(), 1, 1);
    throw OracleError{"ORA-01821: date format not recognized"};
}

// The number cut after `decimals` digits of its shortest decimal form.
double truncatedFraction(double value, int decimals) {
    // Cutting digits avoids the binary error of scaling: 0.29 * 100 is slightly below 29 and would
    // be cut to 0.28, while the text '0.29' keeps both digits. For 2.345 and two decimals the text
    // is cut to '2.34'.
    QByteArray digits = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = digits.indexOf('.');
    if (point >= 0 && digits.size() > point + 1 + decimals)
        digits.truncate(point + 1 + decimals);
    return digits.toDouble();
}

// Integers are handled without a detour through double, which cannot hold every whole number above
// 2^53.
void resultTruncatedNumber(sqlite3_context* context, sqlite3_value* number, int decimals) {
    if (sqlite3_value_numeric_type(number) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_value_int64(number);
        if (decimals >= 0)
            return sqlite3_result_int64(context, value);
        // From 10^19 on, the unit is larger than any 64-bit integer, so nothing remains, and the
        // power would not fit the conversion below.
        if (decimals < -18)
            return sqlite3_result_int64(context, 0);
        // TRUNC(1234, -2) has unit 100 and gives 1234 - 34 = 1200. The remainder takes the sign of
        // the value, so -1234 gives -1200, toward zero as well.
        const sqlite3_int64 unit = sqlite3_int64(std::pow(10.0, -decimals));
        return sqlite3_result_int64(context, value - value % unit);
    }
    const double value = sqlite3_value_double(number);
    if (decimals > 0)
        return sqlite3_result_double(context, truncatedFraction(value, decimals));
    const double unit = std::pow(10.0, -decimals);
    const double truncated = std::trunc(value / unit) * unit;
    // The limit lies just under 2^63; a larger double cannot be converted to a 64-bit integer and
    // is returned as a real number.
    if (std::fabs(truncated) < 9.2e18)
        return sqlite3_result_int64(context, sqlite3_int64(truncated));
    sqlite3_result_double(context, truncated);
}

// Asks for the numeric type and not the stored type, so a text that reads as a number, such as
// '12', passes, while 'abc' and a BLOB do not.
bool isNumeric(sqlite3_value* value) {
    const int type = sqlite3_value_numeric_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Runs a function body, turning an OracleError into the SQL error of the call.
template <typename Body>
void reportingErrors(sqlite3_context* context, int argc, sqlite3_value** argv, Body body) {
    // One NULL among the first argc arguments makes the result NULL and the body does not run. A
    // caller whose later arguments may be NULL passes a smaller argc, as the REGEXP functions do.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(context);
    // Only OracleError is caught, so a body that can meet another exception type has to turn it
    // into an OracleError itself, as toCharFunction does for format errors.
    try {
        body();
    } catch (const OracleError& error) {
        // SQLite copies the message, so the buffer behind it may be used again afterwards.
        sqlite3_result_error(context, error.message, -1);
    }
}

// Qt also maps letters outside ASCII, such as č to Č, which SQLite's built-in upper and lower
// leave alone.
void upperFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] { resultText(context, textOf(argv[0]).toUpper()); });
}

void lowerFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] { resultText(context, textOf(argv[0]).toLower()); });
}

void toDateFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // Text and mask are named variables because DateParser keeps views of them. Without a mask
        // the stored form itself is expected.
        const QString text = textOf(argv[0]);
        const QString mask = argc > 1 ? textOf(argv[1]) : u"YYYY-MM-DD HH24:MI:SS"_s;
        resultText(context, DateParser(text, mask).parse());
    });
}

void truncFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // Only a text can be a date. One without the shape of a date falls through to the numeric
        // branch, so TRUNC('12.7') gives 12.
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            if (const std::optional<QDate> date = storedDate(textOf(argv[0]))) {
                const QString format = argc > 1 ? textOf(argv[1]) : u"DD"_s;
                return resultText(context, storedDateTime(truncatedDate(*date, format), {0, 0}));
            }
        }
        if (!isNumeric(argv[0]) || (argc > 1 && !isNumeric(argv[1])))
            throw OracleError{"ORA-01722: invalid number"};
        resultTruncatedNumber(context, argv[0], argc > 1 ? sqlite3_value_int(argv[1]) : 0);
    });
}

// A stored date with its time of day; nullopt for any other value.
// The digits at text[begin, end) as a number; -1 when one is not a digit.
int digitsAt(const unsigned char* text, int begin, int end) {
    int value = 0;
    for (int i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A stored date 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS' with its time of day; nullopt for any
// other value. Read from the bytes: this runs for every row.
std::optional<QDateTime> dateValue(sqlite3_value* value) {
    // A number is never taken as a date, so ORA_ADD and ORA_SUB can tell the two operands apart by
    // this call alone.
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const unsigned char* text = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    // The size is tested first and the conditions stop at the first failure, so the fixed
    // positions are read only when the text is long enough for them.
    if ((size != 10 && size != 19) || text[4] != '-' || text[7] != '-' ||
        (size == 19 && (text[10] != ' ' || text[13] != ':' || text[16] != ':')))
        return std::nullopt;
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 7), digitsAt(text, 8, 10));
    const QTime time =
        size == 19 ? QTime(digitsAt(text, 11, 13), digitsAt(text, 14, 16), digitsAt(text, 17, 19))
                   : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // In UTC each day has 86400 seconds. In local time, adding whole days as seconds could land an
    // hour off when the clocks change.
    return QDateTime(date, time, Qt::UTC);
}

// For arguments that have to be dates. Functions that also take numbers call dateValue and look at
// the empty result instead.
QDateTime requiredDate(sqlite3_value* value) {
    if (const std::optional<QDateTime> date = dateValue(value))
        return *date;
    throw OracleError{"ORA-01841: a date was expected"};
}

void resultDate(sqlite3_context* context, const QDateTime& value) {
    resultText(context, storedDateTime(value.date(), value.time()));
}

// The result is a double, so callers that must keep large integers exact test for SQLITE_INTEGER
// before they come here.
double numberOf(sqlite3_value* value) {
    if (!isNumeric(value))
        throw OracleError{"ORA-01722: invalid number"};
    return sqlite3_value_double(value);
}

// A number as an integer when it is one, as Oracle's NUMBER shows no fraction then.
void resultNumber(sqlite3_context* context, double value) {
    // Infinity and NaN both end here, so an overflow or an undefined result in a caller becomes an
    // SQL error and not a strange value.
    if (!std::isfinite(value))
        throw OracleError{"ORA-01426: numeric overflow"};
    // Below 9.0e15, just under 2^53, a double holds whole numbers exactly and the conversion loses
    // nothing. 6 / 2 thus comes back as the integer 3; larger values stay real numbers.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return sqlite3_result_int64(context, sqlite3_int64(value));
    sqlite3_result_double(context, value);
}

// Seconds from days, as a date adds them: whole seconds.
qint64 secondsOf(double days) {
    // Rounding hides the binary error of fractions: 1/24 of a day comes out as exactly 3600
    // seconds.
    return qint64(std::llround(days * 86400.0));
}

void addFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // The operands decide the operation: date plus number first, then exact integer addition,
        // then double. Both orders of date and number are accepted.
        const std::optional<QDateTime> left = dateValue(argv[0]);
        const std::optional<QDateTime> right = dateValue(argv[1]);
        if (left && right)
            throw OracleError{"ORA-00975: date + date not allowed"};
        if (left || right)
            return resultDate(
                context,
                (left ? *left : *right).addSecs(secondsOf(numberOf(left ? argv[1] : argv[0]))));
        // The builtin reports an overflow by returning true. The condition then fails and the sum
        // is made again in double, so two huge integers give a real number and do not wrap around.
        sqlite3_int64 sum = 0;
        if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER &&
            sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER &&
            !__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]),
                                    &sum))
            return sqlite3_result_int64(context, sum);
        resultNumber(context, numberOf(argv[0]) + numberOf(argv[1]));
    });
}

void subtractFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const std::optional<QDateTime> left = dateValue(argv[0]);
        const std::optional<QDateTime> right = dateValue(argv[1]);
        // secsTo counts from right to left, so the result is positive when the left date is later.
        // 18:00 minus 06:00 on one day is 43200 / 86400 = 0.5 days.
        if (left && right)
            return resultNumber(context, double(right->secsTo(*left)) / 86400.0);
        // The left side is not a date here, and a date cannot be taken from a number.
        if (right)
            throw OracleError{"ORA-00932: inconsistent datatypes: expected NUMBER got DATE"};
        if (left)
            return resultDate(context, left->addSecs(-secondsOf(numberOf(argv[1]))));
        sqlite3_int64 difference = 0;
        if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER &&
            sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER &&
            !__builtin_sub_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]),
                                    &difference))
            return sqlite3_result_int64(context, difference);
        resultNumber(context, numberOf(argv[0]) - numberOf(argv[1]));
    });
}

// Division is exact, and a zero divisor an error, as in Oracle.
void divideFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const double divisor = numberOf(argv[1]);
        if (divisor == 0)
            throw OracleError{"ORA-01476: divisor is equal to zero"};
        // Dividing as double gives 7 / 2 = 3.5, where SQLite's own operator on two integers gives
        // 3.
        resultNumber(context, numberOf(argv[0]) / divisor);
    });
}

// A value as Oracle converts it to text: numbers with the session's decimal comma.
QString textForConcat(sqlite3_value* value) {
    // Goes by the stored type, so a text like '1.50' keeps its characters and is not rewritten as
    // a number.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        return NumberFormat::plainText(NumberFormat::decimalText(number), number < 0);
    }
    default:
        return textOf(value);
    }
}

// || and CONCAT: NULL is the empty string.
void concatFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // Does not use reportingErrors, because one NULL must not make the result NULL: 'a' with NULL
    // is 'a'. Two NULLs join to an empty text, which resultText turns into NULL.
    resultText(context, textForConcat(argv[0]) + textForConcat(argv[1]));
}

void modFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER &&
            sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER) {
            const sqlite3_int64 m = sqlite3_value_int64(argv[0]), n = sqlite3_value_int64(argv[1]);
            // A zero divisor returns the dividend. A divisor of -1 is answered directly, because
            // the smallest 64-bit integer % -1 overflows. Otherwise the sign follows the dividend:
            // MOD(-7, 3) is -1.
            return sqlite3_result_int64(context, n == 0 ? m : (n == -1 ? 0 : m % n));
        }
        const double m = numberOf(argv[0]), n = numberOf(argv[1]);
        // The same rule for fractions: for -7.5 and 2 the quotient -3.75 is cut to -3, which
        // leaves -7.5 + 6 = -1.5.
        resultNumber(context, n == 0 ? m : m - n * std::trunc(m / n));
    });
}

void remainderFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const double m = numberOf(argv[0]), n = numberOf(argv[1]);
        if (n == 0)
            throw OracleError{"ORA-01476: divisor is equal to zero"};
        // Rounds the quotient to the nearest whole number where MOD cuts it: for 11 and 4, 2.75
        // becomes 3 and the result is -1, while MOD gives 3. A tie goes to the even quotient in
        // the default rounding mode.
        resultNumber(context, m - n * std::nearbyint(m / n));
    });
}

// Rounds half away from zero on the decimal digits, as NUMBER does.
double roundedNumber(double value, int decimals) {
    if (decimals >= 0 && decimals <= 30) {
        // On the shortest decimal digits, so that 2.675 rounds up as the decimal it stands for.
        char digits[400];
        // Works on the absolute value, so half away from zero is simply rounding up; the sign
        // returns at the end. A finite double takes fewer than 350 characters in fixed notation,
        // so the buffer is long enough.
        const auto written = std::to_chars(digits, digits + sizeof digits - 2, std::fabs(value),
                                           std::chars_format::fixed);
        char* end = written.ptr;
        char* point = std::find(digits, end, '.');
        // Without a point, or with no more decimals than asked for, there is nothing to round and
        // the value goes back unchanged.
        if (point == end || end - point - 1 <= decimals)
            return value;
        // The first dropped digit is enough to decide. For 2.675 and two decimals it is the final
        // 5, so '2.67' is kept and raised to '2.68'.
        const bool up = point[1 + decimals] >= '5';
        end = point + 1 + decimals;
        char* first = digits;
        if (up) {
            // Adds one to the last kept digit and carries to the left over the point: '1.99' turns
            // both nines to 0 and the 1 to 2, which gives '2.00'.
            char* digit = end - 1;
            for (; digit >= digits; --digit) {
                if (*digit == '.')
                    continue;
                if (*digit != '9') {
                    ++*digit;
                    break;
                }
                *digit = '0';
            }
            if (digit < digits) { // 9.99 became 10.00
                // Reached only when every kept digit was a nine. The text moves one place to the
                // right over itself, which memmove allows and memcpy does not, to make room for
                // the leading 1.
                std::memmove(digits + 1, digits, size_t(end - digits));
                digits[0] = '1';
                ++end;
            }
        }
        double result = 0;
        std::from_chars(first, end, result);
        return std::copysign(result, value);
    }
    // For negative decimals the rounding happens on a power of ten: ROUND(1250, -2) takes 12.5 +
    // 0.5 = 13 and gives 1300.
    const double unit = std::pow(10.0, -decimals);
    return std::copysign(std::floor(std::fabs(value) / unit + 0.5) * unit, value);
}

// Moves the date into the next unit when it lies in the second half, then lets truncatedDate find
// the unit's first day.
QDate roundedDate(const QDateTime& value, const QString& format) {
    const QString unit = format.trimmed().toUpper();
    const QDate date = value.date();
    // Twelve hours more carry a time from noon on into the next day, and the date alone is kept.
    if (unit == "DD"_L1 || unit == "DDD"_L1 || unit == "J"_L1)
        return value.addSecs(12 * 3600).date();
    // The 16th starts the second half, whatever the month's length. 31 January plus a month is
    // clipped to the end of February, which does no harm as the day is then set to 1.
    if (unit == "MM"_L1 || unit == "MON"_L1 || unit == "MONTH"_L1)
        return truncatedDate(date.day() >= 16 ? date.addMonths(1) : date, unit);
    if (unit == "YYYY"_L1 || unit == "YEAR"_L1 || unit == "YY"_L1)
        return truncatedDate(date.month() >= 7 ? date.addYears(1) : date, unit);
    if (unit == "Q"_L1) {
        // Month within the quarter times 100 plus day makes one comparable number, and the turning
        // point is the 16th of the middle month: 15 February is 115 and stays, 16 February is 116
        // and 1 March is 201, and both move on.
        const bool secondHalf = (date.month() - 1) % 3 * 100 + date.day() >= 116;
        return truncatedDate(secondHalf ? date.addMonths(3) : date, unit);
    }
    // 84 hours are half a week, so from Thursday noon on the date falls into the next week and
    // gets its Monday.
    if (unit == "IW"_L1)
        return truncatedDate(value.addSecs(84 * 3600).date(), unit);
    throw OracleError{"ORA-01821: date format not recognized"};
}

void roundFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // The date test comes first; a value that is not a date has to be a number, or numberOf
        // raises the error.
        if (const std::optional<QDateTime> date = dateValue(argv[0])) {
            const QString format = argc > 1 ? textOf(argv[1]) : u"DD"_s;
            return resultText(context, storedDateTime(roundedDate(*date, format), {0, 0}));
        }
        // An integer without a second argument needs no rounding, and returning it directly keeps
        // its digits above 2^53.
        if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && argc == 1)
            return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        resultNumber(context,
                     roundedNumber(numberOf(argv[0]), argc > 1 ? int(numberOf(argv[1])) : 0));
    });
}

// std::ceil and std::floor are overloaded, so these two give the template below functions with a
// single signature to name.
double ceiling(double value) {
    return std::ceil(value);
}

double floorOf(double value) {
    return std::floor(value);
}

// CEIL and FLOOR keep integers as they are.
template <double (*Function)(double)>
void roundingFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER)
            return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        resultNumber(context, Function(numberOf(argv[0])));
    });
}

void sqrtFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const double value = numberOf(argv[0]);
        if (value < 0)
            throw OracleError{"ORA-01428: argument is out of range"};
        resultNumber(context, std::sqrt(value));
    });
}

double sign(double value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

void signFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv,
                    [&] { sqlite3_result_int(context, int(sign(numberOf(argv[0])))); });
}

// A result too large for a double, or a fractional power of a negative number, is infinity or NaN
// and becomes the overflow error in resultNumber.
void powerFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv,
                    [&] { resultNumber(context, std::pow(numberOf(argv[0]), numberOf(argv[1]))); });
}

// A length or position argument, truncated as Oracle does.
int integerOf(sqlite3_value* value) {
    // The limits keep the conversion to int from overflowing and leave room for callers to add a
    // text length. 2.9 becomes 2 and -2.9 becomes -2.
    return int(std::clamp(std::trunc(numberOf(value)), -1e9, 1e9));
}

void padFunction(sqlite3_context* context, int argc, sqlite3_value** argv, bool left) {
    reportingErrors(context, argc, argv, [&] {
        const QString text = textOf(argv[0]);
        const int length = integerOf(argv[1]);
        const QString pad = argc > 2 ? textOf(argv[2]) : u" "_s;
        // An empty pad has to be stopped here, since the loop below would never reach the length
        // with it.
        if (length <= 0 || pad.isEmpty())
            return sqlite3_result_null(context);
        // A text that is already long enough is cut to its first characters, for LPAD and RPAD
        // alike.
        if (text.size() >= length)
            return resultText(context, text.first(length));
        QString fill;
        // Repeats the pad past the gap and cuts it to size: LPAD('7', 4, 'ab') needs three
        // characters, builds 'abab', cuts it to 'aba' and gives 'aba7'.
        while (fill.size() < length - text.size())
            fill += pad;
        fill.truncate(length - text.size());
        resultText(context, left ? fill + text : text + fill);
    });
}

void lpadFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    padFunction(context, argc, argv, true);
}

void rpadFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    padFunction(context, argc, argv, false);
}

// The first letter of each word upper case, the others lower; words are runs of letters and
// digits.
void initcapFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        QString text = textOf(argv[0]).toLower();
        bool wordStart = true;
        for (QChar& c : text) {
            if (wordStart && c.isLetter())
                c = c.toUpper();
            // A digit also counts as part of a word, so '2nd' stays '2nd', while an apostrophe
            // ends one and "o'neil" becomes "O'Neil".
            wordStart = !c.isLetterOrNumber();
        }
        resultText(context, text);
    });
}

void substrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString text = textOf(argv[0]);
        int start = integerOf(argv[1]);
        // A negative start counts from the end: for 'hello' and -3 it becomes -3 + 5 + 1 = 3,
        // which gives 'llo'. Zero means the first character.
        if (start < 0)
            start += int(text.size()) + 1;
        else if (start == 0)
            start = 1;
        // A start before or behind the text gives NULL; it is not moved to the nearest end.
        if (start < 1 || start > text.size())
            return sqlite3_result_null(context);
        const int length = argc > 2 ? integerOf(argv[2]) : int(text.size());
        if (length < 1)
            return sqlite3_result_null(context);
        // mid stops at the end of the text, so a length beyond it needs no check.
        resultText(context, text.mid(start - 1, length));
    });
}

// INSTR(s, sub, start, occurrence): a negative start counts from the end and searches back.
void instrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString text = textOf(argv[0]);
        const QString part = textOf(argv[1]);
        const int start = argc > 2 ? integerOf(argv[2]) : 1;
        const int occurrence = argc > 3 ? integerOf(argv[3]) : 1;
        if (occurrence < 1)
            throw OracleError{"ORA-01428: argument is out of range"};
        int found = 0;
        const int step = start < 0 ? -1 : 1;
        // i is zero-based: start 1 gives index 0 and start -1 the last character. A start of 0
        // never enters the loop, so the result is 0.
        for (qsizetype i = start < 0 ? text.size() + start : start - 1;
             start != 0 && i >= 0 && i < text.size(); i += step) {
            // Moves by one character after a match too, so matches may overlap: INSTR('aaa', 'aa',
            // 1, 2) is 2. Searching back, INSTR('banana', 'an', -1) first matches at index 3 and
            // gives 4.
            if (QStringView(text).sliced(i).startsWith(part) && ++found == occurrence)
                return sqlite3_result_int64(context, i + 1);
        }
        sqlite3_result_int(context, 0);
    });
}

// LENGTH of a text in characters, of a number in the characters of its text, of a BLOB in bytes.
void lengthFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
            return sqlite3_result_int64(context, sqlite3_value_bytes(argv[0]));
        // The sign and the decimal comma count as well, so LENGTH(-12) is 3.
        sqlite3_result_int64(context, textForConcat(argv[0]).size());
    });
}

// The second text is a set of single characters and not a word: 'xyxabc' with the set 'xy' leaves
// 'abc'. When every character is in the set nothing is left, and the caller's resultText makes
// that NULL.
QString trimmed(const QString& text, const QString& set, bool leading, bool trailing) {
    qsizetype begin = 0, end = text.size();
    while (leading && begin < end && set.contains(text[begin]))
        ++begin;
    while (trailing && end > begin && set.contains(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The sides are template arguments, so LTRIM, RTRIM and TRIM each get a plain function pointer of
// the type SQLite calls, from one body.
template <bool Leading, bool Trailing>
void trimFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        resultText(context, trimmed(textOf(argv[0]), argc > 1 ? textOf(argv[1]) : u" "_s, Leading,
                                    Trailing));
    });
}

// REPLACE(s, search, replacement): a NULL search keeps s, a NULL replacement removes.
void replaceFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Tests for NULL itself, because here only a NULL first argument makes the result NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    QString text = textOf(argv[0]);
    if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
        text.replace(textOf(argv[1]), argc > 2 ? textOf(argv[2]) : QString());
    resultText(context, text);
}

void translateFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString from = textOf(argv[1]), to = textOf(argv[2]);
        QString result;
        for (const QChar c : textOf(argv[0])) {
            // The first occurrence in the second argument decides, and a character without a
            // partner in the third is removed: TRANSLATE('abc', 'ab', 'x') turns a into x, drops
            // b, keeps c and gives 'xc'.
            const qsizetype k = from.indexOf(c);
            if (k < 0)
                result += c;
            else if (k < to.size())
                result += to[k];
        }
        resultText(context, result);
    });
}

void chrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // The number is taken as a Unicode code point, so CHR(269) is 'č'.
        const char32_t code = char32_t(integerOf(argv[0]));
        resultText(context, QString::fromUcs4(&code, 1));
    });
}

void asciiFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString text = textOf(argv[0]);
        // The conversion to UCS-4 joins surrogate pairs, so a character outside the basic plane
        // gives its whole code point. An empty text gives 0.
        sqlite3_result_int64(context, text.toUcs4().value(0));
    });
}

// A compiled pattern, kept with the statement while the pattern stays the same.
struct CachedExpression {
    QString pattern;
    // Compared along with the pattern, since the flags argument may change from row to row while
    // the pattern stays constant.
    QRegularExpression::PatternOptions options;
    QRegularExpression expression;
};

// The pattern argument of REGEXP_*, with Oracle's match parameter (i, c, n, m, x).
QRegularExpression regularExpression(sqlite3_context* context, sqlite3_value** argv,
                                     int patternArgument, sqlite3_value* flags) {
    // With Unicode properties, classes such as \w also match letters outside ASCII.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (flags && sqlite3_value_type(flags) != SQLITE_NULL) {
        // Flags apply from left to right, so the last of i and c wins: 'ic' is case sensitive.
        for (const QChar flag : textOf(flags)) {
            if (flag == u'i')
                options |= QRegularExpression::CaseInsensitiveOption;
            else if (flag == u'c')
                options &= ~QRegularExpression::CaseInsensitiveOption;
            else if (flag == u'n')
                options |= QRegularExpression::DotMatchesEverythingOption;
            else if (flag == u'm')
                options |= QRegularExpression::MultilineOption;
            else if (flag == u'x')
                options |= QRegularExpression::ExtendedPatternSyntaxOption;
            else
                throw OracleError{"ORA-01760: illegal argument for function"};
        }
    }
    const QString pattern = textOf(argv[patternArgument]);
    // The cache slot belongs to the position of the pattern argument. It is empty on the first
    // call and whenever SQLite has dropped the data.
    const auto* cached =
        static_cast<const CachedExpression*>(sqlite3_get_auxdata(context, patternArgument));
    if (cached && cached->pattern == pattern && cached->options == options)
        return cached->expression;
    QRegularExpression expression(pattern, options);
    if (!expression.isValid())
        throw OracleError{"ORA-12725: unmatched parentheses in regular expression"};
    // From here on SQLite owns the object and may delete it at once, so the local expression is
    // returned and not the cached one.
    sqlite3_set_auxdata(context, patternArgument,
                        new CachedExpression{pattern, options, expression},
                        [](void* p) { delete static_cast<CachedExpression*>(p); });
    return expression;
}

void regexpLikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Only text and pattern are tested for NULL; a NULL flags argument means no flags. The pattern
    // may match anywhere in the text unless it is anchored.
    reportingErrors(context, std::min(argc, 2), argv, [&] {
        const QRegularExpression expression =
            regularExpression(context, argv, 1, argc > 2 ? argv[2] : nullptr);
        sqlite3_result_int(context, expression.match(textOf(argv[0])).hasMatch() ? 1 : 0);
    });
}

// REGEXP_SUBSTR(s, pattern, position, occurrence, flags, group).
void regexpSubstrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // A NULL among the first four arguments gives NULL, while NULL flags count as none.
    reportingErrors(context, std::min(argc, 4), argv, [&] {
        const QString text = textOf(argv[0]);
        const QRegularExpression expression =
            regularExpression(context, argv, 1, argc > 4 ? argv[4] : nullptr);
        const int position = argc > 2 ? integerOf(argv[2]) : 1;
        const int occurrence = argc > 3 ? integerOf(argv[3]) : 1;
        const int group = argc > 5 ? integerOf(argv[5]) : 0;
        if (position < 1 || occurrence < 1)
            throw OracleError{"ORA-01428: argument is out of range"};
        // Positions count from 1 in SQL and from 0 in Qt.
        auto matches = expression.globalMatch(text, position - 1);
        for (int k = 1; matches.hasNext(); ++k) {
            const QRegularExpressionMatch match = matches.next();
            // Matches are counted from 1: in 'a1b22' the second match of '[0-9]+' is '22'. Group 0
            // is the whole match, and a group that took no part gives an empty text and so NULL.
            if (k == occurrence)
                return resultText(context, match.captured(group));
        }
        sqlite3_result_null(context);
    });
}

// REGEXP_REPLACE(s, pattern, replacement, position, occurrence, flags): every match by
// default; \1 to \9 in the replacement are the groups.
void regexpReplaceFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // Only the first argument makes the result NULL. A NULL pattern returns the text as it is, and
    // a NULL replacement removes the matches.
    reportingErrors(context, 1, argv, [&] {
        const QString text = textOf(argv[0]);
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            return resultText(context, text);
        const QRegularExpression expression =
            regularExpression(context, argv, 1, argc > 5 ? argv[5] : nullptr);
        const QString replacement = argc > 2 ? textOf(argv[2]) : QString();
        const int position = argc > 3 ? integerOf(argv[3]) : 1;
        // 0, the default, stands for every match.
        const int occurrence = argc > 4 ? integerOf(argv[4]) : 0;
        QString result = text.left(position - 1);
        // Index of the first character not yet in result. For 'a1b2', '[0-9]' and '#', the loop
        // adds 'a#', moves this to 2, adds 'b#' and moves it to 4, so the result is 'a#b#'.
        qsizetype copied = position - 1;
        auto matches = expression.globalMatch(text, position - 1);
        for (int k = 1; matches.hasNext(); ++k) {
            const QRegularExpressionMatch match = matches.next();
            // A match that is passed over needs no copying here: copied stays where it is, so the
            // next piece taken from the text includes it.
            if (occurrence != 0 && k != occurrence)
                continue;
            result += QStringView(text).sliced(copied, match.capturedStart() - copied);
            for (qsizetype i = 0; i < replacement.size(); ++i) {
                // One digit is read, so '\12' is group 1 followed by the character 2. A backslash
                // before anything else is copied as it is.
                if (replacement[i] == u'\\' && i + 1 < replacement.size() &&
                    replacement[i + 1].isDigit()) {
                    result += match.captured(replacement[++i].digitValue());
                } else {
                    result += replacement[i];
                }
            }
            copied = match.capturedEnd();
        }
        result += QStringView(text).sliced(copied);
        resultText(context, result);
    });
}

void addMonthsFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QDateTime date = requiredDate(argv[0]);
        const QDate day = date.date();
        QDate moved = day.addMonths(integerOf(argv[1]));
        // The last day of a month moves to the last day of the target month: 28 February 2023 plus
        // one month is 31 March. From 31 January, addMonths has already clipped the day to the end
        // of February.
        if (day.day() == day.daysInMonth())
            moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
        resultDate(context, QDateTime(moved, date.time(), Qt::UTC));
    });
}

void lastDayFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QDateTime date = requiredDate(argv[0]);
        const QDate day = date.date();
        // The time of day is kept; only the day changes.
        resultDate(context, QDateTime(QDate(day.year(), day.month(), day.daysInMonth()),
                                      date.time(), Qt::UTC));
    });
}

// Whole months when the days of the month are the same or both the last; otherwise the rest
// in months of 31 days, times of day included.
void monthsBetweenFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QDateTime a = requiredDate(argv[0]), b = requiredDate(argv[1]);
        const QDate x = a.date(), y = b.date();
        const double months = (x.year() - y.year()) * 12 + x.month() - y.month();
        // 31 March and 28 February 2023 are both last days, so they are exactly 1 month apart.
        // Times of day do not count in this case.
        const bool whole =
            x.day() == y.day() || (x.day() == x.daysInMonth() && y.day() == y.daysInMonth());
        if (whole)
            return resultNumber(context, months);
        // For 15 March and 1 February at midnight, months is 1 and days is 14, which gives 1 + 14
        // / 31, about 1.45. The difference may be negative and then takes away from the months.
        const double days =
            x.day() - y.day() +
            (a.time().msecsSinceStartOfDay() - b.time().msecsSinceStartOfDay()) / 86400000.0;
        resultNumber(context, months + days / 31.0);
    });
}

void nextDayFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QDateTime date = requiredDate(argv[0]);
        const int weekday = DateFormat::weekdayNamed(textOf(argv[1]));
        if (weekday == 0)
            throw OracleError{"ORA-01846: not a valid day of the week"};
        // The result is always later than the given day, by 1 to 7 days: the same weekday gives 6
        // % 7 + 1 = 7, and Monday asked for on a Sunday gives (1 - 7 + 6) % 7 + 1 = 1. Adding 6
        // keeps the remainder from going negative.
        const int ahead = (weekday - date.date().dayOfWeek() + 6) % 7 + 1;
        resultDate(context, date.addDays(ahead));
    });
}

void extractFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString field = textOf(argv[0]);
        const QDateTime date = requiredDate(argv[1]);
        // The names are compared exactly, so the field has to come in upper case; a name not
        // listed here is answered with the seconds.
        const int value = field == "YEAR"_L1     ? date.date().year()
                          : field == "MONTH"_L1  ? date.date().month()
                          : field == "DAY"_L1    ? date.date().day()
                          : field == "HOUR"_L1   ? date.time().hour()
                          : field == "MINUTE"_L1 ? date.time().minute()
                                                 : date.time().second();
        sqlite3_result_int(context, value);
    });
}

// The parsed model of a TO_CHAR call, kept with the statement while the model stays the same.
template <typename Model, Model (*Parse)(QStringView)>
const Model& cachedModel(sqlite3_context* context, int argument, const QString& text) {
    if (auto* model = static_cast<Model*>(sqlite3_get_auxdata(context, argument)))
        return *model;
    // If Parse throws, nothing has been stored, and the exception goes on to toCharFunction, which
    // reports it.
    auto* model = new Model(Parse(text));
    sqlite3_set_auxdata(context, argument, model, [](void* p) { delete static_cast<Model*>(p); });
    // SQLite may drop the data at once when the argument is not a constant.
    if (auto* kept = static_cast<Model*>(sqlite3_get_auxdata(context, argument)))
        return *kept;
    // The caller gets a reference, so the model has to outlive this call. It stays valid until the
    // next call of the same kind on this thread gets here.
    thread_local Model last;
    last = Parse(text);
    return last;
}

// Gives cachedModel a function of exactly the type its Parse parameter asks for.
std::vector<DateFormat::Item> parseDateModel(QStringView text) {
    return DateFormat::parse(text);
}

NumberFormat::Model parseNumberModel(QStringView text) {
    return NumberFormat::parse(text);
}

// Turns a format error into an OracleError. The offset counts from 0 and the message from 1.
[[noreturn]] void failModel(const QString& element, qsizetype offset) {
    // OracleError keeps only a pointer, so the text has to survive the throw until reportingErrors
    // hands it to SQLite. One buffer for each thread keeps parallel connections from overwriting
    // each other's message.
    thread_local QByteArray message;
    message =
        u"TO_CHAR: format element '%1' is not supported, position %2 of the format"_s.arg(element)
            .arg(offset + 1)
            .toUtf8();
    throw OracleError{message.constData()};
}

void toCharFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // Dates are recognised first, by their shape, so a text in the stored form is formatted as
        // a date even without a format argument.
        if (const std::optional<QDateTime> date = dateValue(argv[0])) {
            const QString model = argc > 1 ? textOf(argv[1]) : u"DD.MM.RR"_s;
            try {
                const auto& items =
                    cachedModel<std::vector<DateFormat::Item>, parseDateModel>(context, 1, model);
                // Without a third argument the names come out in Slovenian; a language that
                // languageOf does not know gives an empty value and the NLS error.
                const std::optional<DateFormat::Language> language =
                    argc > 2 ? DateFormat::languageOf(textOf(argv[2]))
                             : DateFormat::Language::Slovenian;
                if (!language)
                    throw OracleError{"ORA-12702: invalid NLS parameter string used in SQL "
                                      "function"};
                return resultText(context, DateFormat::format(*date, items, *language));
            } catch (const DateFormat::Error& error) {
                failModel(error.element(), error.offset());
            }
        }
        // A text that is no date is returned unchanged when there is no format, even if it looks
        // like a number.
        if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT)
            return resultText(context, textOf(argv[0]));
        const double number = numberOf(argv[0]);
        // The digits of an integer come from its 64-bit value, since the double may have lost
        // some. The sign is handed on separately, taken from number.
        const QString digits = sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER
                                   ? QString::number(std::abs(sqlite3_value_int64(argv[0])))
                                   : NumberFormat::decimalText(number);
        if (argc == 1)
            return resultText(context, NumberFormat::plainText(digits, number < 0));
        try {
            const auto& model =
                cachedModel<NumberFormat::Model, parseNumberModel>(context, 1, textOf(argv[1]));
            resultText(context, NumberFormat::format(digits, number < 0, model));
        } catch (const NumberFormat::Error& error) {
            failModel(error.element(), error.offset());
        }
    });
}

void toNumberFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // A real number is returned untouched. The type test is needed because isNumeric also
        // accepts texts, and those have to go through NumberFormat::read.
        if (argc == 1 && isNumeric(argv[0]) && sqlite3_value_type(argv[0]) != SQLITE_TEXT)
            return sqlite3_result_value(context, argv[0]);
        std::optional<NumberFormat::Model> model;
        if (argc > 1) {
            try {
                model = NumberFormat::parse(textOf(argv[1]));
            } catch (const NumberFormat::Error& error) {
                failModel(error.element(), error.offset());
            }
        }
        // A null model tells read that the call gave no format.
        const std::optional<double> number =
            NumberFormat::read(textOf(argv[0]), model ? &*model : nullptr);
        if (!number)
            throw OracleError{"ORA-01722: invalid number"};
        resultNumber(context, *number);
    });
}

// The values of sequence.NEXTVAL a connection drew, for CURRVAL.
struct Sequences {
    // The key is the name sequenceName makes, so NEXTVAL and CURRVAL meet on one entry even when
    // the sequence is written in different case.
    QHash<QString, sqlite3_int64> current;
};

// The stored name of a sequence named as written: a quoted name as it is, others upper case.
QString sequenceName(const QString& written) {
    // Inside quotes a doubled quote stands for one, so "a""b" names a"b. The size test keeps a
    // lone quote from counting as both the opening and the closing one.
    if (written.startsWith(u'"') && written.endsWith(u'"') && written.size() > 1)
        return written.sliced(1, written.size() - 2).replace(u"\"\""_s, u"\""_s);
    return written.toUpper();
}

// NEXTVAL: the next value of the sequence's table, which moves on by its step.
void nextValueFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString name = sequenceName(textOf(argv[0]));
        // RETURNING sees the row after the update, so the step is taken off again: with NEXT_VALUE
        // 5 and STEP 2 the table keeps 7 and the call gives 5. Quotes in the name are doubled so
        // that it stays one identifier.
        const QByteArray sql =
            (u"UPDATE \"ORA$SEQ$"_s + QString(name).replace(u"\""_s, u"\"\""_s) +
             u"\" SET NEXT_VALUE = NEXT_VALUE + STEP RETURNING NEXT_VALUE - STEP"_s)
                .toUtf8();
        // The update runs on the calling connection and so belongs to the transaction open there;
        // a rollback also takes the step back.
        sqlite3* db = sqlite3_context_db_handle(context);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(statement);
            throw OracleError{"ORA-02289: sequence does not exist"};
        }
        const bool stepped = sqlite3_step(statement) == SQLITE_ROW;
        // The column has to be read before the next step, which makes the row's data invalid.
        const sqlite3_int64 value = stepped ? sqlite3_column_int64(statement, 0) : 0;
        // Steps on until no row is left, so that the update runs to its end before the statement
        // is finalized.
        while (stepped && sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
        if (!stepped)
            throw OracleError{"ORA-08004: the sequence cannot be read"};
        // Noted only after a value was drawn, so a failed call leaves CURRVAL as it was.
        static_cast<Sequences*>(sqlite3_user_data(context))->current.insert(name, value);
        sqlite3_result_int64(context, value);
    });
}

// CURRVAL: the value the session's last NEXTVAL of the sequence gave.
void currentValueFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        // The same object that nextValueFunction fills, so values drawn on another connection are
        // not seen here and the table is not read.
        const auto& current = static_cast<Sequences*>(sqlite3_user_data(context))->current;
        const auto found = current.constFind(sequenceName(textOf(argv[0])));
        if (found == current.cend())
            throw OracleError{"ORA-08002: sequence CURRVAL is not yet defined in this session"};
        sqlite3_result_int64(context, *found);
    });
}

} // namespace

// Stops with false at the first registration that fails; the functions registered up to then stay
// on the connection.
bool registerOracleFunctions(sqlite3* db) {
    // DETERMINISTIC tells SQLite that equal arguments give equal results, so it may compute a
    // constant call once and allow the function in an index. A function that reads the clock or a
    // table must not carry it.
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // TO_DATE takes the current year and month for the fields a mask leaves out.
    constexpr int clockDependent = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    // SQLite chooses a function by name and number of arguments, so each accepted count needs its
    // own row, and -1 accepts any count. A row with the name and count of a built-in function
    // replaces it on this connection.
    static constexpr struct {
        const char* name;
        int arguments;
        int flags;
        void (*function)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {
        {"UPPER", 1, pure, upperFunction},
        {"LOWER", 1, pure, lowerFunction},
        {"TO_DATE", 1, clockDependent, toDateFunction},
        {"TO_DATE", 2, clockDependent, toDateFunction},
        {"TRUNC", 1, pure, truncFunction},
        {"TRUNC", 2, pure, truncFunction},
        {"ORA_ADD", 2, pure, addFunction},
        {"ORA_SUB", 2, pure, subtractFunction},
        {"ORA_DIV", 2, pure, divideFunction},
        {"CONCAT", 2, pure, concatFunction},
        {"MOD", 2, pure, modFunction},
        {"REMAINDER", 2, pure, remainderFunction},
        {"ROUND", 1, pure, roundFunction},
        {"ROUND", 2, pure, roundFunction},
        {"CEIL", 1, pure, roundingFunction<ceiling>},
        {"FLOOR", 1, pure, roundingFunction<floorOf>},
        {"SQRT", 1, pure, sqrtFunction},
        {"SIGN", 1, pure, signFunction},
        {"POWER", 2, pure, powerFunction},
        {"LPAD", 2, pure, lpadFunction},
        {"LPAD", 3, pure, lpadFunction},
        {"RPAD", 2, pure, rpadFunction},
        {"RPAD", 3, pure, rpadFunction},
        {"INITCAP", 1, pure, initcapFunction},
        {"SUBSTR", 2, pure, substrFunction},
        {"SUBSTR", 3, pure, substrFunction},
        {"INSTR", 2, pure, instrFunction},
        {"INSTR", 3, pure, instrFunction},
        {"INSTR", 4, pure, instrFunction},
        {"LENGTH", 1, pure, lengthFunction},
        {"LTRIM", 1, pure, trimFunction<true, false>},
        {"LTRIM", 2, pure, trimFunction<true, false>},
        {"RTRIM", 1, pure, trimFunction<false, true>},
        {"RTRIM", 2, pure, trimFunction<false, true>},
        {"TRIM", 1, pure, trimFunction<true, true>},
        {"TRIM", 2, pure, trimFunction<true, true>},
        {"REPLACE", 2, pure, replaceFunction},
        {"REPLACE", 3, pure, replaceFunction},
        {"TRANSLATE", 3, pure, translateFunction},
        {"CHR", 1, pure, chrFunction},
        {"ASCII", 1, pure, asciiFunction},
        {"REGEXP_LIKE", 2, pure, regexpLikeFunction},
        {"REGEXP_LIKE", 3, pure, regexpLikeFunction},
        {"REGEXP_SUBSTR", -1, pure, regexpSubstrFunction},
        {"REGEXP_REPLACE", -1, pure, regexpReplaceFunction},
        {"ADD_MONTHS", 2, pure, addMonthsFunction},
        {"LAST_DAY", 1, pure, lastDayFunction},
        {"MONTHS_BETWEEN", 2, pure, monthsBetweenFunction},
        {"NEXT_DAY", 2, pure, nextDayFunction},
        {"ORA_EXTRACT", 2, pure, extractFunction},
        {"TO_CHAR", 1, pure, toCharFunction},
        {"TO_CHAR", 2, pure, toCharFunction},
        {"TO_CHAR", 3, pure, toCharFunction},
        {"TO_NUMBER", 1, pure, toNumberFunction},
        {"TO_NUMBER", 2, pure, toNumberFunction},
    };
    for (const auto& f : functions)
        if (sqlite3_create_function_v2(db, f.name, f.arguments, f.flags, nullptr, f.function,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    // The sequences' state lives as long as the connection: NEXTVAL's registration owns it.
    auto* sequences = new Sequences;
    // Without the deterministic flag SQLite must not reuse one result, so each call draws a new
    // value. SQLite also runs the deleter when the registration itself fails, so returning false
    // leaks nothing.
    if (sqlite3_create_function_v2(db, "ORA_NEXTVAL", 1, SQLITE_UTF8, sequences, nextValueFunction,
                                   nullptr, nullptr,
                                   [](void* p) { delete static_cast<Sequences*>(p); }) != SQLITE_OK)
        return false;
    // Gets the same pointer but no deleter, since a second one would delete the object twice.
    return sqlite3_create_function_v2(db, "ORA_CURRVAL", 1, SQLITE_UTF8, sequences,
                                      currentValueFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}
