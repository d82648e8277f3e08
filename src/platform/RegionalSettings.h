#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

// The regional settings the system's controls read: how dates and numbers are written.
struct RegionalSettings {
    // The short date format in the system's notation: d, m and y fields (any case, m is the
    // month), e.g. "d.M.yyyy"; other characters separate the fields.
    QString shortDateFormat;
    // The character between the fields of a date.
    QChar dateSeparator;
    // The character between the integer and the fraction of a number.
    QChar decimalSeparator;
    // The twelve long month names, January first.
    QStringList longMonthNames;
    // The seven short day names, Monday first.
    QStringList shortDayNames;
    // A two-digit year is the year ending in those digits in the hundred years up to this one.
    int twoDigitYearMax = 0;
};

// The settings a locale implies; the two-digit years end 49 years after the current year.
RegionalSettings RegionalSettingsFromLocale(const QLocale& locale);
// The settings in force: those last set, or those of the system locale.
const RegionalSettings& Regional();
// Puts other settings in force (tests fix theirs this way).
void SetRegionalSettings(const RegionalSettings& settings);
