#include "DateFormat.h"

#include <QRegularExpression>
#include <QStringBuilder>

#include <array>
#include <iterator>

namespace DateFormat {
namespace {

using namespace Qt::StringLiterals;

struct Code {
    QLatin1StringView code;
    Element element;
};

// Longest codes first, so that "MONTH" is not read as "MON" and "TH".
constexpr Code codes[] = {
    {"SSSSS"_L1, Element::SecondOfDay},
    {"MONTH"_L1, Element::MonthName},
    {"A.M."_L1, Element::Meridian},
    {"P.M."_L1, Element::Meridian},
    {"HH24"_L1, Element::Hour24},
    {"HH12"_L1, Element::Hour12},
    {"YYYY"_L1, Element::Year4},
    {"RRRR"_L1, Element::Year4},
    {"DAY"_L1, Element::DayName},
    {"DDD"_L1, Element::DayOfYear},
    {"MON"_L1, Element::MonthAbbrev},
    {"YYY"_L1, Element::Year3},
    {"IW"_L1, Element::IsoWeek},
    {"WW"_L1, Element::WeekOfYear},
    {"DD"_L1, Element::Day},
    {"DY"_L1, Element::DayAbbrev},
    {"HH"_L1, Element::Hour12},
    {"MI"_L1, Element::Minute},
    {"MM"_L1, Element::Month},
    {"SS"_L1, Element::Second},
    {"RR"_L1, Element::Year2},
    {"YY"_L1, Element::Year2},
    {"AM"_L1, Element::Meridian},
    {"PM"_L1, Element::Meridian},
    {"D"_L1, Element::DayOfWeek},
    {"J"_L1, Element::Julian},
    {"Q"_L1, Element::Quarter},
    {"W"_L1, Element::WeekOfMonth},
    {"Y"_L1, Element::Year1},
};

bool isPunctuation(QChar c) {
    return u"-/,.;: "_s.contains(c);
}

LetterCase letterCaseOf(QStringView written) {
    if (written[0].isLower())
        return LetterCase::Lower;
    if (written.size() > 1 && written[1].isLower())
        return LetterCase::Capitalized;
    return LetterCase::Upper;
}

const std::array<QString, 12> slovenianMonths = {
    u"JANUAR"_s, u"FEBRUAR"_s, u"MAREC"_s,     u"APRIL"_s,   u"MAJ"_s,      u"JUNIJ"_s,
    u"JULIJ"_s,  u"AVGUST"_s,  u"SEPTEMBER"_s, u"OKTOBER"_s, u"NOVEMBER"_s, u"DECEMBER"_s};
const std::array<QString, 12> slovenianMonthAbbrevs = {u"JAN"_s, u"FEB"_s, u"MAR"_s, u"APR"_s,
                                                       u"MAJ"_s, u"JUN"_s, u"JUL"_s, u"AVG"_s,
                                                       u"SEP"_s, u"OKT"_s, u"NOV"_s, u"DEC"_s};
const std::array<QString, 12> englishMonths = {
    u"JANUARY"_s, u"FEBRUARY"_s, u"MARCH"_s,     u"APRIL"_s,   u"MAY"_s,      u"JUNE"_s,
    u"JULY"_s,    u"AUGUST"_s,   u"SEPTEMBER"_s, u"OCTOBER"_s, u"NOVEMBER"_s, u"DECEMBER"_s};
const std::array<QString, 7> slovenianDays = {
    u"PONEDELJEK"_s, u"TOREK"_s, u"SREDA"_s, u"ČETRTEK"_s, u"PETEK"_s, u"SOBOTA"_s, u"NEDELJA"_s};
const std::array<QString, 7> slovenianDayAbbrevs = {u"PON"_s, u"TOR"_s, u"SRE"_s, u"ČET"_s,
                                                    u"PET"_s, u"SOB"_s, u"NED"_s};
const std::array<QString, 7> englishDays = {u"MONDAY"_s,   u"TUESDAY"_s, u"WEDNESDAY"_s,
                                            u"THURSDAY"_s, u"FRIDAY"_s,  u"SATURDAY"_s,
                                            u"SUNDAY"_s};

// The digits of a non-negative number, with leading zeros to `width` when filled.
QLatin1StringView number(qint64 value, int width, bool fill, char (&buffer)[24]) {
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (fill && end - p < width)
        *--p = '0';
    return QLatin1StringView(p, end - p);
}

} // namespace

std::vector<Item> parse(QStringView model) {
    std::vector<Item> items;
    bool fill = true;
    qsizetype pos = 0;
    const auto appendText = [&](QStringView text) {
        if (!items.empty() && items.back().element == Element::Text)
            items.back().text += text;
        else
            items.push_back({Element::Text, text.toString()});
    };
    while (pos < model.size()) {
        const QChar c = model[pos];
        if (c == u'"') {
            const qsizetype close = model.indexOf(u'"', pos + 1);
            if (close < 0)
                throw Error(model.sliced(pos).toString(), pos);
            appendText(model.sliced(pos + 1, close - pos - 1));
            pos = close + 1;
            continue;
        }
        const QStringView rest = model.sliced(pos);
        if (rest.startsWith("FM"_L1, Qt::CaseInsensitive)) {
            fill = !fill;
            pos += 2;
            continue;
        }
        if (rest.startsWith("FX"_L1, Qt::CaseInsensitive)) {
            pos += 2; // exact matching concerns reading only
            continue;
        }
        const Code* found = nullptr;
        for (const Code& code : codes) {
            if (rest.startsWith(code.code, Qt::CaseInsensitive)) {
                found = &code;
                break;
            }
        }
        if (found) {
            const QStringView written = rest.first(found->code.size());
            items.push_back(
                {found->element, {}, letterCaseOf(written), fill, found->code.contains(u'.')});
            pos += found->code.size();
            continue;
        }
        if (isPunctuation(c)) {
            appendText(model.sliced(pos, 1));
            ++pos;
            continue;
        }
        qsizetype end = pos + 1;
        while (end < model.size() && model[end].isLetter() && c.isLetter())
            ++end;
        throw Error(model.sliced(pos, end - pos).toString(), pos);
    }
    return items;
}

bool looksLikeDateModel(QStringView text) {
    // Digits other than those of HH24 and HH12 make a number model.
    QString model = text.toString().toUpper();
    model.remove(QRegularExpression(u"\"[^\"]*\""_s));
    model.remove(u"HH24"_s).remove(u"HH12"_s);
    if (model.contains(u'9') || model.contains(u'0'))
        return false;
    for (const QLatin1StringView code :
         {"DD"_L1, "MM"_L1, "YY"_L1, "RR"_L1, "HH"_L1, "MI"_L1, "SS"_L1, "MON"_L1, "DAY"_L1,
          "DY"_L1, "IW"_L1, "WW"_L1, "Q"_L1, "J"_L1, "AM"_L1, "PM"_L1, "D"_L1, "W"_L1, "Y"_L1})
        if (model.contains(code, Qt::CaseInsensitive))
            return true;
    return false;
}

QString monthName(int month, bool abbreviated, Language language) {
    if (language == Language::English)
        return abbreviated ? englishMonths[month - 1].first(3) : englishMonths[month - 1];
    return (abbreviated ? slovenianMonthAbbrevs : slovenianMonths)[month - 1];
}

QString dayName(int day, bool abbreviated, Language language) {
    if (language == Language::English)
        return abbreviated ? englishDays[day - 1].first(3) : englishDays[day - 1];
    return (abbreviated ? slovenianDayAbbrevs : slovenianDays)[day - 1];
}

int widestName(Element element, Language language) {
    int widest = 0;
    if (element == Element::MonthName || element == Element::MonthAbbrev) {
        for (int month = 1; month <= 12; ++month)
            widest = std::max(
                widest, int(monthName(month, element == Element::MonthAbbrev, language).size()));
    } else {
        for (int day = 1; day <= 7; ++day)
            widest =
                std::max(widest, int(dayName(day, element == Element::DayAbbrev, language).size()));
    }
    return widest;
}

QString inCase(const QString& upperName, LetterCase letterCase) {
    switch (letterCase) {
    case LetterCase::Upper:
        return upperName;
    case LetterCase::Lower:
        return upperName.toLower();
    case LetterCase::Capitalized:
        return upperName.first(1) + upperName.sliced(1).toLower();
    }
    return upperName;
}

QString format(const QDateTime& value, const std::vector<Item>& model, Language language) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString result;
    result.reserve(32);
    char buffer[24];
    const auto number = [&buffer](qint64 value, int width, bool fill) {
        return DateFormat::number(value, width, fill, buffer);
    };
    const auto name = [&](const Item& item, const QString& upper) {
        QString text = inCase(upper, item.letterCase);
        if (item.fill)
            text = text.leftJustified(widestName(item.element, language));
        result += text;
    };
    for (const Item& item : model) {
        switch (item.element) {
        case Element::Text:
            result += item.text;
            break;
        case Element::Year4:
            result += number(date.year(), 4, item.fill);
            break;
        case Element::Year3:
            result += number(date.year() % 1000, 3, item.fill);
            break;
        case Element::Year2:
            result += number(date.year() % 100, 2, item.fill);
            break;
        case Element::Year1:
            result += number(date.year() % 10, 1, item.fill);
            break;
        case Element::Quarter:
            result += number((date.month() + 2) / 3, 1, false);
            break;
        case Element::Month:
            result += number(date.month(), 2, item.fill);
            break;
        case Element::MonthName:
        case Element::MonthAbbrev:
            name(item, monthName(date.month(), item.element == Element::MonthAbbrev, language));
            break;
        case Element::WeekOfYear:
            result += number((date.dayOfYear() - 1) / 7 + 1, 2, item.fill);
            break;
        case Element::IsoWeek:
            result += number(date.weekNumber(), 2, item.fill);
            break;
        case Element::WeekOfMonth:
            result += number((date.day() - 1) / 7 + 1, 1, false);
            break;
        case Element::DayOfYear:
            result += number(date.dayOfYear(), 3, item.fill);
            break;
        case Element::Day:
            result += number(date.day(), 2, item.fill);
            break;
        case Element::DayOfWeek:
            result += number(date.dayOfWeek(), 1, false);
            break;
        case Element::DayName:
        case Element::DayAbbrev:
            name(item, dayName(date.dayOfWeek(), item.element == Element::DayAbbrev, language));
            break;
        case Element::Julian:
            result += number(date.toJulianDay(), 7, item.fill);
            break;
        case Element::Hour12:
            result += number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, 2, item.fill);
            break;
        case Element::Hour24:
            result += number(time.hour(), 2, item.fill);
            break;
        case Element::Minute:
            result += number(time.minute(), 2, item.fill);
            break;
        case Element::Second:
            result += number(time.second(), 2, item.fill);
            break;
        case Element::SecondOfDay:
            result += number(time.msecsSinceStartOfDay() / 1000, 5, item.fill);
            break;
        case Element::Meridian: {
            const bool afternoon = time.hour() >= 12;
            QString text =
                item.dotted ? (afternoon ? u"P.M."_s : u"A.M."_s) : (afternoon ? u"PM"_s : u"AM"_s);
            result += item.letterCase == LetterCase::Upper ? text : text.toLower();
            break;
        }
        }
    }
    return result;
}

std::optional<Language> languageOf(QStringView nlsParameter) {
    const qsizetype equals = nlsParameter.indexOf(u'=');
    if (equals < 0 ||
        nlsParameter.first(equals).trimmed().compare("NLS_DATE_LANGUAGE"_L1, Qt::CaseInsensitive))
        return std::nullopt;
    QStringView language = nlsParameter.sliced(equals + 1).trimmed();
    if (language.size() > 1 && language.startsWith(u'\'') && language.endsWith(u'\''))
        language = language.sliced(1, language.size() - 2).trimmed();
    if (!language.compare("SLOVENIAN"_L1, Qt::CaseInsensitive))
        return Language::Slovenian;
    if (!language.compare("ENGLISH"_L1, Qt::CaseInsensitive) ||
        !language.compare("AMERICAN"_L1, Qt::CaseInsensitive))
        return Language::English;
    return std::nullopt;
}

int weekdayNamed(QStringView name) {
    const QString upper = name.trimmed().toString().toUpper();
    for (const Language language : {Language::Slovenian, Language::English})
        for (int day = 1; day <= 7; ++day)
            if (upper == dayName(day, false, language) || upper == dayName(day, true, language))
                return day;
    return 0;
}

} // namespace DateFormat
