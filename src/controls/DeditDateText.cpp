#include "DeditDateText.h"

#include "ShortDate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const qint64 OleEpoch = QDate(1899, 12, 30).toJulianDay();

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

double ToOleDate(QDate date) {
    return static_cast<double>(date.toJulianDay() - OleEpoch);
}

QDate FromOleDate(double value) {
    if (!std::isfinite(value) || std::abs(value) > 3.0e6)
        return {};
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
            result += run == 1 ? QString::number(date.day()) : TwoDigits(date.day());
        else if (letter == QLatin1Char('m'))
            result += run == 1   ? QString::number(date.month())
                      : run == 2 ? TwoDigits(date.month())
                                 : settings.longMonthNames.value(date.month() - 1);
        else
            result += run <= 2 ? TwoDigits(date.year() % 100)
                               : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    }
    return result;
}
