#pragma once

#include "FormatModelError.h"
#include <QDateTime>

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>
#include <vector>

// Oracle's datetime format models (TO_CHAR of a date): parsing and formatting.
namespace DateFormat {

// The language of month and day names.
enum class Language { Slovenian, English };

// How a name element is written: 'MONTH' upper case, 'Month' capitalised, 'month' lower case.
enum class LetterCase { Upper, Capitalized, Lower };

// One element of a format model.
enum class Element {
    Text,        // literal text: punctuation or "quoted text"
    Year4,       // YYYY, RRRR
    Year3,       // YYY
    Year2,       // YY, RR
    Year1,       // Y
    Quarter,     // Q
    Month,       // MM
    MonthName,   // MONTH
    MonthAbbrev, // MON
    WeekOfYear,  // WW
    IsoWeek,     // IW
    WeekOfMonth, // W
    DayOfYear,   // DDD
    Day,         // DD
    DayOfWeek,   // D (Monday is 1)
    DayName,     // DAY
    DayAbbrev,   // DY
    Julian,      // J
    Hour12,      // HH, HH12
    Hour24,      // HH24
    Minute,      // MI
    Second,      // SS
    SecondOfDay, // SSSSS
    Meridian,    // AM, PM, A.M., P.M.
};

// An element with its modifiers.
struct Item {
    Element element;
    QString text; // the literal of Text
    LetterCase letterCase = LetterCase::Upper;
    bool fill = true;    // padded (leading zeros, names to equal width); FM clears it
    bool dotted = false; // A.M./P.M.
};

// A format element outside the supported set.
using Error = FormatModelError;

// Parses a format model; throws DateFormat::Error.
[[nodiscard]] std::vector<Item> parse(QStringView model);

// Whether the model holds date elements (rather than number elements): DD, MM, YYYY, HH24, ...
[[nodiscard]] bool looksLikeDateModel(QStringView model);

// The name of a month (1..12) or weekday (1 = Monday .. 7), full or abbreviated, in upper case.
[[nodiscard]] QString monthName(int month, bool abbreviated, Language language);
[[nodiscard]] QString dayName(int day, bool abbreviated, Language language);
// The widest full month or day name of the language, which unfilled names are padded to.
[[nodiscard]] int widestName(Element element, Language language);
// The name in the letter case of its element.
[[nodiscard]] QString inCase(const QString& upperName, LetterCase letterCase);

// The date-time as the model writes it.
[[nodiscard]] QString format(const QDateTime& value, const std::vector<Item>& model,
                             Language language);

// The language an NLS parameter "NLS_DATE_LANGUAGE = SLOVENIAN|ENGLISH|AMERICAN" names;
// nullopt for any other text.
[[nodiscard]] std::optional<Language> languageOf(QStringView nlsParameter);

// The weekday (1 = Monday .. 7) a Slovenian or English day name, full or abbreviated, names;
// 0 when it names none.
[[nodiscard]] int weekdayNamed(QStringView name);

} // namespace DateFormat
