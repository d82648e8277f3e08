#pragma once

#include "RegionalSettings.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The fields of a short date format in their order: 'd', 'm' and 'y'; fields the format lacks
// follow in day, month, year order.
std::array<char, 3> ShortDateFieldOrder(const QString& format);

// The platform's short-date parser. A date is two or three numbers of one to four digits with
// the date separator between them, blanks allowed around each; the numbers are the fields in
// the order of the system short date format. Two numbers are the day and the month of the
// current year. A year of one or two digits is the year ending in them in the hundred years up
// to twoDigitYearMax; three or four digits are the year itself. The date must exist in the
// years 1 to 9999.
std::optional<QDate> ParseShortDate(const QString& text, const RegionalSettings& settings);

// The platform's date formatter. Fields are runs of d, m or y in any case: d and m are the day
// and month numbers, dd, mm and a longer d the same in two digits, mmm and longer the long month
// name, y and yy the year's last two digits, yyy and longer the four-digit year; every other
// character is copied as it stands.
QString FormatDate(QDate date, const QString& format, const RegionalSettings& settings);
