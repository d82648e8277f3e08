/*
 * Derives date and number settings from a locale and keeps one process-wide copy in force. The
 * copy starts out empty: the first read fills it from the system locale, while a set made before
 * that skips the derivation. Readers get a reference to that one object, so a later set changes
 * what they see through it.
 */
#include "RegionalSettings.h"

#include <QDate>

#include <optional>

namespace {

// The first character after the first field that is neither a letter nor a space, else a space.
QChar SeparatorOf(const QString& format) {
    // In "d. M. yyyy" this stops after the d and the loop below returns the dot; in "d MMM" that
    // loop meets only a space.
    const qsizetype fieldEnd = [&] {
        qsizetype i = 0;
        while (i < format.size() && !format[i].isLetter())
            ++i;
        while (i < format.size() && format[i].isLetter())
            ++i;
        return i;
    }();
    for (qsizetype i = fieldEnd; i < format.size() && !format[i].isLetter(); ++i)
        if (!format[i].isSpace())
            return format[i];
    return QLatin1Char(' ');
}

std::optional<RegionalSettings>& Chosen() {
    static std::optional<RegionalSettings> settings;
    return settings;
}

} // namespace

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale) {
    RegionalSettings settings;
    settings.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    settings.dateSeparator = SeparatorOf(settings.shortDateFormat);
    const QString decimalPoint = locale.decimalPoint();
    settings.decimalSeparator = decimalPoint.isEmpty() ? QLatin1Char('.') : decimalPoint.front();
    for (int month = 1; month <= 12; ++month)
        settings.longMonthNames << locale.monthName(month, QLocale::LongFormat);
    // Qt numbers the days from Monday = 1 to Sunday = 7.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        settings.shortDayNames << locale.dayName(day, QLocale::ShortFormat);
    // If the current year is 2024 this gives 2073, so 73 means 2073 and 74 means 1974.
    settings.twoDigitYearMax = QDate::currentDate().year() + 49;
    return settings;
}

const RegionalSettings& Regional() {
    if (!Chosen())
        Chosen() = RegionalSettingsFromLocale(QLocale::system());
    return *Chosen();
}

void SetRegionalSettings(const RegionalSettings& settings) {
    Chosen() = settings;
}
