/*
 * Checks the reading and writing of short dates from tables, one run of the test function per row.
 * Reading gets settings built here with the row's format put in, while writing uses the
 * process-wide settings, which are therefore installed before the first test. Both start from the
 * same Slovenian settings, so the results do not hang on the machine's locale.
 */
#include "RegionalSettings.h"
#include "ShortDate.h"

#include <QLocale>
#include <QTest>

// The platform's short dates, read and written under the system's settings.
class tst_ShortDate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetRegionalSettings(TestSettings()); }
    void parseShortDate_data();
    void parseShortDate();
    void formatDate_data();
    void formatDate();

private:
    // The system's settings in the tests: d.M.yyyy, Slovenian names.
    static RegionalSettings TestSettings() {
        // The locale supplies the names, such as marec for March. The format, separators and year
        // window are then set by hand, so the rows do not depend on the locale data for them.
        RegionalSettings settings =
            RegionalSettingsFromLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        settings.shortDateFormat = QStringLiteral("d.M.yyyy");
        settings.dateSeparator = QLatin1Char('.');
        settings.decimalSeparator = QLatin1Char(',');
        // Two-digit years fall into the hundred years that end here, 1950 to 2049: 49 becomes 2049
        // and 50 becomes 1950.
        settings.twoDigitYearMax = 2049;
        return settings;
    }
};

void tst_ShortDate::parseShortDate_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: the text is no date
    const QString dmy = QStringLiteral("d.M.yyyy");
    const int year = QDate::currentDate().year();
    QTest::newRow("system format") << dmy << "15.3.2024" << QDate(2024, 3, 15);
    QTest::newRow("mask") << dmy << "15.03.2024" << QDate(2024, 3, 15);
    QTest::newRow("blanks around numbers") << dmy << " 5 . 3 . 2024 " << QDate(2024, 3, 5);
    QTest::newRow("two-digit year") << dmy << "15.03.24" << QDate(2024, 3, 15);
    QTest::newRow("window's last year") << dmy << "15.03.49" << QDate(2049, 3, 15);
    QTest::newRow("window's first year") << dmy << "15.03.50" << QDate(1950, 3, 15);
    // Blanks left in a mask are dropped. The year 2 then goes through the window and gives 2002,
    // while the three digits 202 are taken literally.
    QTest::newRow("one-digit year") << dmy << "15.03.2   " << QDate(2002, 3, 15);
    QTest::newRow("three-digit year as it stands") << dmy << "15.03.202 " << QDate(202, 3, 15);
    QTest::newRow("day and month: this year") << dmy << "15.03" << QDate(year, 3, 15);
    QTest::newRow("leap day") << dmy << "29.02.2024" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << dmy << "29.02.2023" << QDate();
    // A second separator calls for a year, so a blank one is refused, although 15.03 without that
    // separator means this year.
    QTest::newRow("separator without year") << dmy << "15.03.    " << QDate();
    QTest::newRow("blank mask") << dmy << "  .  .    " << QDate();
    QTest::newRow("month 13") << dmy << "01.13.2024" << QDate();
    QTest::newRow("four numbers") << dmy << "1.2.3.4" << QDate();
    QTest::newRow("other separator") << dmy << "15-03-2024" << QDate();
    QTest::newRow("five digits") << dmy << "15.03.20245" << QDate();
    QTest::newRow("trailing text") << dmy << "15.03.2024x" << QDate();
    QTest::newRow("year zero") << dmy << "15.03.0000" << QDate();
    QTest::newRow("year first") << "yyyy.MM.dd"
                                << "2024.03.15" << QDate(2024, 3, 15);
    QTest::newRow("month first") << "M.d.yyyy"
                                 << "3.15.2024" << QDate(2024, 3, 15);
    // With the year left out the other two keep the format's order, so 03.15 is month and day.
    QTest::newRow("year first, two numbers") << "yyyy.MM.dd"
                                             << "03.15" << QDate(year, 3, 15);
}

void tst_ShortDate::parseShortDate() {
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    RegionalSettings settings = TestSettings();
    settings.shortDateFormat = format;
    const std::optional<QDate> date = ParseShortDate(text, settings);
    // An empty result becomes an invalid QDate, which equals the invalid date expected by the rows
    // that are no date.
    QCOMPARE(date.value_or(QDate()), expected);
}

void tst_ShortDate::formatDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mask") << QDate(2024, 3, 5) << "dd.MM.yyyy"
                          << "05.03.2024";
    QTest::newRow("system format") << QDate(2024, 3, 5) << "d.M.yyyy"
                                   << "5.3.2024";
    QTest::newRow("two-digit year") << QDate(2005, 11, 25) << "dd.MM.yy"
                                    << "25.11.05";
    // Lower-case letters stand for the month here, unlike in QDate's own formats, so the pattern
    // cannot be passed to QDate unchanged.
    QTest::newRow("month name") << QDate(2024, 3, 1) << "mmmm yyyy"
                                << "marec 2024";
    QTest::newRow("small year") << QDate(42, 1, 1) << "dd.MM.yyyy"
                                << "01.01.0042";
    // The dashes are written as they stand, although the settings' date separator is a dot.
    QTest::newRow("year first") << QDate(2024, 3, 5) << "yyyy-MM-dd"
                                << "2024-03-05";
}

void tst_ShortDate::formatDate() {
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(FormatDate(date, format, Regional()), expected);
}

QTEST_GUILESS_MAIN(tst_ShortDate)
#include "tst_shortdate.moc"
