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
