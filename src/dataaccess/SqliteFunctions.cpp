#include "SqliteFunctions.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// An Oracle error raised by a function; reported to SQLite as the function's error.
struct OracleError {
    const char* message;
};

QString textOf(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString storedDateTime(QDate date, QTime time) {
    return u"%1 %2"_s.arg(date.toString(u"yyyy-MM-dd"), time.toString(u"HH:mm:ss"));
}

// Reads a text against an Oracle date format mask, as TO_DATE does.
class DateParser {
public:
    DateParser(QStringView text, QStringView mask) : m_text(text), m_mask(mask) {}

    QString parse() {
        while (m_maskPos < m_mask.size()) {
            const QChar c = m_mask[m_maskPos];
            if (c == u'"') {
                matchLiteral();
            } else if (isSeparator(c)) {
                ++m_maskPos;
                while (m_pos < m_text.size() && !m_text[m_pos].isLetterOrNumber())
                    ++m_pos;
            } else {
                const Element element = nextElement();
                skipBlanks();
                if (m_pos == m_text.size())
                    break; // the fields not given keep their defaults
                read(element);
            }
        }
        skipBlanks();
        if (m_pos < m_text.size())
            throw OracleError{
                "ORA-01830: date format picture ends before converting entire input string"};
        return result();
    }

private:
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

    Element nextElement() {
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
            if (m_mask.sliced(m_maskPos).startsWith(code.code, Qt::CaseInsensitive)) {
                m_maskPos += code.code.size();
                const unsigned bit = 1u << unsigned(code.element);
                if (m_seen & bit)
                    throw OracleError{"ORA-01810: format code appears twice"};
                m_seen |= bit;
                return code.element;
            }
        }
        throw OracleError{"ORA-01821: date format not recognized"};
    }

    void matchLiteral() {
        const qsizetype close = m_mask.indexOf(u'"', m_maskPos + 1);
        if (close < 0)
            throw OracleError{"ORA-01821: date format not recognized"};
        const QStringView literal = m_mask.sliced(m_maskPos + 1, close - m_maskPos - 1);
        if (!m_text.sliced(m_pos).startsWith(literal, Qt::CaseInsensitive))
            throw OracleError{"ORA-01861: literal does not match format string"};
        m_pos += literal.size();
        m_maskPos = close + 1;
    }

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    int readNumber(int maxDigits) {
        int value = 0;
        int digits = 0;
        for (; digits < maxDigits && m_pos < m_text.size() && m_text[m_pos].isDigit(); ++digits)
            value = value * 10 + m_text[m_pos++].digitValue();
        if (digits == 0)
            throw OracleError{
                "ORA-01858: a non-numeric character was found where a numeric was expected"};
        m_digits = digits;
        return value;
    }

    QStringView readLetters() {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isLetter())
            ++m_pos;
        return m_text.sliced(start, m_pos - start);
    }

    static int monthNamed(QStringView name) {
        static const QLocale english(QLocale::English);
        const auto names = [&](int month, QLocale::FormatType format) {
            return name.compare(english.monthName(month, format), Qt::CaseInsensitive) == 0;
        };
        for (int month = 1; month <= 12; ++month)
            if (names(month, QLocale::LongFormat) || names(month, QLocale::ShortFormat))
                return month;
        throw OracleError{"ORA-01843: not a valid month"};
    }

    void read(Element element) {
        switch (element) {
        case Element::Year4:
            m_year = readNumber(4);
            break;
        case Element::Year2:
            m_year = QDate::currentDate().year() / 100 * 100 + readNumber(2);
            break;
        case Element::RoundYear:
            m_year = roundYear(readNumber(4));
            break;
        case Element::Month:
            m_month = readNumber(2);
            break;
        case Element::MonthName:
            m_month = monthNamed(readLetters());
            break;
        case Element::Day:
            m_day = readNumber(2);
            break;
        case Element::Hour12:
        case Element::Hour24:
            m_hour = readNumber(2);
            m_twelveHourClock = element == Element::Hour12;
            break;
        case Element::Minute:
            m_minute = readNumber(2);
            break;
        case Element::Second:
            m_second = readNumber(2);
            break;
        case Element::Meridian: {
            const QStringView meridian = readLetters();
            if (meridian.compare("AM"_L1, Qt::CaseInsensitive) == 0)
                m_afternoon = false;
            else if (meridian.compare("PM"_L1, Qt::CaseInsensitive) == 0)
                m_afternoon = true;
            else
                throw OracleError{"ORA-01855: AM/A.M. or PM/P.M. required"};
            break;
        }
        }
    }

    // RR: a two-digit year in the century that puts it nearest to the current year.
    int roundYear(int year) const {
        if (m_digits > 2)
            return year;
        const int current = QDate::currentDate().year();
        const int century = current / 100 * 100;
        if (year < 50)
            return current % 100 < 50 ? century + year : century + 100 + year;
        return current % 100 < 50 ? century - 100 + year : century + year;
    }

    QString result() const {
        const QDate today = QDate::currentDate();
        const int year = m_year.value_or(today.year());
        const int month = m_month.value_or(today.month());
        if (year == 0)
            throw OracleError{
                "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"};
        if (month < 1 || month > 12)
            throw OracleError{"ORA-01843: not a valid month"};
        if (m_day < 1 || m_day > 31)
            throw OracleError{"ORA-01847: day of month must be between 1 and last day of month"};
        const QDate date(year, month, m_day);
        if (!date.isValid())
            throw OracleError{"ORA-01839: date not valid for month specified"};
        int hour = m_hour;
        if (m_twelveHourClock) {
            if (hour < 1 || hour > 12)
                throw OracleError{"ORA-01849: hour must be between 1 and 12"};
            if (m_afternoon)
                hour = *m_afternoon ? hour % 12 + 12 : hour % 12;
        } else if (hour > 23) {
            throw OracleError{"ORA-01850: hour must be between 0 and 23"};
        }
        if (m_minute > 59)
            throw OracleError{"ORA-01851: minutes must be between 0 and 59"};
        if (m_second > 59)
            throw OracleError{"ORA-01852: seconds must be between 0 and 59"};
        return storedDateTime(date, QTime(hour, m_minute, m_second));
    }

    QStringView m_text;
    QStringView m_mask;
    qsizetype m_pos = 0;
    qsizetype m_maskPos = 0;
    unsigned m_seen = 0; // one bit per Element read
    int m_digits = 0;    // digits of the last number read
    std::optional<int> m_year;
    std::optional<int> m_month;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    bool m_twelveHourClock = false;
    std::optional<bool> m_afternoon;
};

// A stored date 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'.
std::optional<QDate> storedDate(const QString& text) {
    if (text.size() != 10 && !(text.size() == 19 && text[10] == u' '))
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    if (!date.isValid() ||
        (text.size() == 19 && !QTime::fromString(text.mid(11), u"HH:mm:ss"_s).isValid()))
        return std::nullopt;
    return date;
}

QDate truncatedDate(QDate date, const QString& format) {
    const QString unit = format.trimmed().toUpper();
    if (unit == "DD"_L1)
        return date;
    if (unit == "MM"_L1 || unit == "MON"_L1 || unit == "MONTH"_L1)
        return QDate(date.year(), date.month(), 1);
    if (unit == "YYYY"_L1 || unit == "YEAR"_L1 || unit == "YY"_L1)
        return QDate(date.year(), 1, 1);
    throw OracleError{"ORA-01821: date format not recognized"};
}

// The number cut after `decimals` digits of its shortest decimal form.
double truncatedFraction(double value, int decimals) {
    QByteArray digits = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = digits.indexOf('.');
    if (point >= 0 && digits.size() > point + 1 + decimals)
        digits.truncate(point + 1 + decimals);
    return digits.toDouble();
}

void resultTruncatedNumber(sqlite3_context* context, sqlite3_value* number, int decimals) {
    if (sqlite3_value_numeric_type(number) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_value_int64(number);
        if (decimals >= 0)
            return sqlite3_result_int64(context, value);
        if (decimals < -18)
            return sqlite3_result_int64(context, 0);
        const sqlite3_int64 unit = sqlite3_int64(std::pow(10.0, -decimals));
        return sqlite3_result_int64(context, value - value % unit);
    }
    const double value = sqlite3_value_double(number);
    if (decimals > 0)
        return sqlite3_result_double(context, truncatedFraction(value, decimals));
    const double unit = std::pow(10.0, -decimals);
    const double truncated = std::trunc(value / unit) * unit;
    if (std::fabs(truncated) < 9.2e18)
        return sqlite3_result_int64(context, sqlite3_int64(truncated));
    sqlite3_result_double(context, truncated);
}

bool isNumeric(sqlite3_value* value) {
    const int type = sqlite3_value_numeric_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Runs a function body, turning an OracleError into the SQL error of the call.
template <typename Body>
void reportingErrors(sqlite3_context* context, int argc, sqlite3_value** argv, Body body) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(context);
    try {
        body();
    } catch (const OracleError& error) {
        sqlite3_result_error(context, error.message, -1);
    }
}

void upperFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] { resultText(context, textOf(argv[0]).toUpper()); });
}

void lowerFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] { resultText(context, textOf(argv[0]).toLower()); });
}

void toDateFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
        const QString text = textOf(argv[0]);
        const QString mask = argc > 1 ? textOf(argv[1]) : u"YYYY-MM-DD HH24:MI:SS"_s;
        resultText(context, DateParser(text, mask).parse());
    });
}

void truncFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    reportingErrors(context, argc, argv, [&] {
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

} // namespace

bool registerOracleFunctions(sqlite3* db) {
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // TO_DATE takes the current year and month for the fields a mask leaves out.
    constexpr int clockDependent = SQLITE_UTF8 | SQLITE_INNOCUOUS;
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
    };
    for (const auto& f : functions)
        if (sqlite3_create_function_v2(db, f.name, f.arguments, f.flags, nullptr, f.function,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    return true;
}
