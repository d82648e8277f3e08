/*
 * Converts dates to and from OLE day numbers by way of Julian days, and builds the date edit's
 * mask format from the regional settings.
 */
#include "DeditDateText.h"

#include "ShortDate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const qint64 OleEpoch = QDate(1899, 12, 30).toJulianDay();

} // namespace

double ToOleDate(QDate date) {
    return static_cast<double>(date.toJulianDay() - OleEpoch);
}

QDate FromOleDate(double value) {
    // Keeps the cast below within qint64; the year check does the exact limiting, as 31 December
    // 9999 is day 2958465.
    if (!std::isfinite(value) || std::abs(value) > 3.0e6)
        return {};
    // Truncating toward zero suits negative values too: -1.75 gives day -1, 29 December 1899.
    const QDate date = QDate::fromJulianDay(OleEpoch + static_cast<qint64>(std::trunc(value)));
    return date.year() >= 1 && date.year() <= 9999 ? date : QDate();
}

QString MaskDateFormat(const RegionalSettings& settings) {
    const QString& format = settings.shortDateFormat;
    const qsizetype yearLetters = format.count(QLatin1Char('y'), Qt::CaseInsensitive);
    QStringList fields;
    for (const char field : ShortDateFieldOrder(format)) {
        if (field == 'd')
            fields << QStringLiteral("dd");
        else if (field == 'm')
            fields << QStringLiteral("MM");
        else
            fields << (yearLetters > 0 && yearLetters <= 2 ? QStringLiteral("yy")
                                                           : QStringLiteral("yyyy"));
    }
    return fields.join(settings.dateSeparator);
}
