#pragma once

#include "RegionalSettings.h"
#include "ShortDate.h"

#include <QDate>
#include <QString>

#include <optional>

// Dates as the OLE Automation convention counts them: days from 30 December 1899 (day 0), the
// fraction being the time of day.
double ToOleDate(QDate date);
// The day of an OLE date, its time of day dropped; invalid outside the years 1 to 9999.
QDate FromOleDate(double value);

// The system short date format as the date edit's mask needs it: the day, month and year
// fields in the order of the system format, day and month two digits wide, the year two digits
// when the system writes one or two y letters and four otherwise, joined by the date separator.
// d.M.yyyy gives "dd.MM.yyyy", yyyy-MM-dd "yyyy.MM.dd" under a '.' separator, M/d/yy
// "MM/dd/yy". Fields the system format lacks follow in day, month, year order.
QString MaskDateFormat(const RegionalSettings& settings);

// The platform's date formatter. Fields are runs of d, m or y in any case: d and m are the day
// and month numbers, dd, mm and a longer d the same in two digits, mmm and longer the long month
// name, y and yy the year's last two digits, yyy and longer the four-digit year; every other
// character is copied as it stands.
QString FormatDate(QDate date, const QString& format, const RegionalSettings& settings);
