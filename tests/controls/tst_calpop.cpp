/*
 * Drives the calendar popup with simulated keys and mouse events and checks what it shows, what it
 * writes back and where it appears. A Fixture puts a date edit into a window, gives it a text and
 * opens the popup on it, so the popup starts from the date in that text. Keys, buttons and presses
 * on a day move only the popup's own CurrentDate. The edit changes when the popup closes with
 * result 1, while result 2 leaves it as it was. The regional settings are process-wide and must be
 * installed before the first Fixture, because the texts are parsed with them. Expected positions
 * are built from ColumnUnit, RowHeight and the popup's own rectangles.
 */
#include "CalPop.h"
#include "Dedit.h"
#include "DeditDateText.h"
#include "RegionalSettings.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// A window holding the owner edit, and the popup opened on it (shown, not modal).
struct Fixture {
    // The order counts: the edit needs its text before the popup is constructed, because the popup
    // opens on that date, and the window is shown and placed first because the popup is positioned
    // beside the edit on the screen.
    explicit Fixture(const QString& text, QPoint windowAt = QPoint(100, 100)) {
        window.setGeometry(QRect(windowAt, QSize(150, 40)));
        edit = new TDateEdit(&window);
        edit->setGeometry(10, 8, 100, 24);
        edit->SetText(text);
        window.show();
        popup = std::make_unique<TfrmCalPop>(edit);
        popup->show();
    }
    // A day column is three of these units wide, so the seven columns span 21. The tables give x
    // positions in this unit.
    int U() const { return popup->ColumnUnit(); }
    // The day grid begins a little below two row heights and its six rows end near eight, which is
    // how the tables give y positions.
    int RH() const { return popup->RowHeight(); }
    QPoint CellCentre(int n) const { return popup->CellRect(n).center(); }
    // The cell that holds a day of the shown month.
    int CellOfDay(int day) const { return popup->FirstDayCell() + day - 1; }

    // Members are destroyed in reverse order, so the popup goes first while the edit it was opened
    // on still exists. The window then deletes the edit, its child, which is why the edit is a
    // plain pointer.
    QWidget window;
    TDateEdit* edit;
    std::unique_ptr<TfrmCalPop> popup;
};

// An opaque pixel comes back with alpha 255, the form qRgb() also yields, so both compare
// directly. x and y count image pixels, which equal widget coordinates at a device pixel ratio of
// 1.
QRgb PixelAt(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once before the rest. A
// slot ending in _data is no test itself: it fills the table whose rows the slot of the same name
// then runs through one by one.
class tst_CalPop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsEveryTextWhole();
    void cellsOfAMonth_data();
    void cellsOfAMonth();
    void keys_data();
    void keys();
    void enterWritesDateValue();
    void escapeCancels();
    void textThatIsNoDateOpensOnToday();
    void mouseOnButtons_data();
    void mouseOnButtons();
    void closeButtonCancels();
    void cellAtPoint_data();
    void cellAtPoint();
    void clickOnBlankCellDoesNothing();
    void clickChoosesDay();
    void dragChoosesLastDay();
    void hotCellFollowsMouse();
    void paintsSelectionSunkenAndHotCellRaised();
    void placedBesideEdit_data();
    void placedBesideEdit();
};

void tst_CalPop::initTestCase() {
    // The locale supplies the Slovenian month and weekday names. The fields set below are pinned
    // so that the results do not depend on the locale's own date format.
    RegionalSettings settings =
        RegionalSettingsFromLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    settings.shortDateFormat = QStringLiteral("d.M.yyyy");
    settings.dateSeparator = QLatin1Char('.');
    // A fixed limit reads year 24 as 2024 whenever the tests run. The value taken from the locale
    // would move with the current year.
    settings.twoDigitYearMax = 2049;
    SetRegionalSettings(settings);
}

void tst_CalPop::showsEveryTextWhole() {
    Fixture fixture(QStringLiteral("15.09.2024")); // the longest month name
    const TfrmCalPop& popup = *fixture.popup;
    QCOMPARE(popup.objectName(), QStringLiteral("frmCalPop"));
    QVERIFY(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    // All widths and heights are measured in the bold variant of the popup's font, so a text
    // passes only if its bold form fits too.
    QFont bold = popup.Font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QRect inside = popup.rect().adjusted(2, 2, -2, -2); // within the raised frame

    using B = TfrmCalPop::Button;
    const QList<B> buttons{B::PreviousYear, B::PreviousMonth, B::NextMonth, B::NextYear, B::Close};
    for (B button : buttons) {
        QVERIFY(inside.contains(popup.ButtonRect(button)));
        // Each pair is compared in both directions. The rectangles must be disjoint, although the
        // areas that react to a click share an edge column, as mouseOnButtons shows.
        for (B other : buttons)
            if (other != button)
                QVERIFY(!popup.ButtonRect(button).intersects(popup.ButtonRect(other)));
    }
    // The month name between the month buttons, the weekdays between the buttons and the days.
    const int titleRoom =
        popup.ButtonRect(B::NextMonth).left() - popup.ButtonRect(B::PreviousMonth).right() - 1;
    const RegionalSettings& settings = fixture.edit->DateSettings();
    // Names are indexed from 0, so 8 is September. value() returns an empty string where the list
    // is too short, while operator[] would be out of range.
    const QString title = settings.longMonthNames.value(8) + QStringLiteral(" 2024");
    // QRect::right() is the last pixel inside the rectangle, hence the - 1 in titleRoom: with a
    // right edge at 39 and the next button starting at 100, the 60 pixels from 40 to 99 are free.
    QVERIFY2(metrics.horizontalAdvance(title) <= titleRoom, qPrintable(title));
    // One line of weekday names has to fit in between. With a button bottom at 18 and a text
    // height of 15 the names fill rows 19 to 33, so the first cell may start at 34 at the
    // earliest.
    QVERIFY(popup.ButtonRect(B::NextYear).bottom() + metrics.height() < popup.CellRect(1).top());
    QCOMPARE(settings.shortDayNames.size(), 7);
    // Only the first two characters of a weekday must fit the column, not the whole short name.
    for (const QString& weekday : settings.shortDayNames)
        QVERIFY(metrics.horizontalAdvance(weekday.left(2)) <= popup.CellRect(1).width());

    // The grid is numbered row by row from 1, in six rows of seven cells.
    for (int n = 1; n <= 42; ++n) {
        const QRect cell = popup.CellRect(n);
        QVERIFY(inside.contains(cell));
        // Cells 7, 14 and so on end a row, so n + 1 is no right-hand neighbour there.
        if (n % 7 != 0)
            QVERIFY(!cell.intersects(popup.CellRect(n + 1)));
        // Cells 36 to 42 form the last row and have no cell below.
        if (n + 7 <= 42)
            QVERIFY(!cell.intersects(popup.CellRect(n + 7)));
        QVERIFY2(metrics.horizontalAdvance(popup.Cell(n)) <= cell.width(),
                 qPrintable(popup.Cell(n)));
        QVERIFY(metrics.height() <= cell.height());
    }
}

void tst_CalPop::cellsOfAMonth_data() {
    QTest::addColumn<QString>("text");
    // Weeks start on Monday, so this is the ISO weekday of the 1st: 1 for Monday up to 7 for
    // Sunday.
    QTest::addColumn<int>("firstDayCell");
    QTest::addColumn<int>("days");
    // The latest possible start: the 31st lands in cell 7 + 31 - 1 = 37, so the sixth row is
    // needed.
    QTest::newRow("December 2024 begins on Sunday") << "15.12.2024" << 7 << 31;
    QTest::newRow("February 2021 begins on Monday") << "28.02.2021" << 1 << 28;
    QTest::newRow("February 2024 is a leap month") << "01.02.2024" << 4 << 29;
    // 2100 is divisible by 100 but not by 400, while 2000 in the next row is divisible by both.
    QTest::newRow("February 2100 is no leap month") << "10.02.2100" << 1 << 28;
    QTest::newRow("February 2000 is a leap month") << "10.02.2000" << 2 << 29;
}

void tst_CalPop::cellsOfAMonth() {
    QFETCH(QString, text);
    QFETCH(int, firstDayCell);
    QFETCH(int, days);
    Fixture fixture(text);
    const TfrmCalPop& popup = *fixture.popup;
    QCOMPARE(popup.FirstDayCell(), firstDayCell);
    // Only the month is passed, yet February gives 28 or 29, so the year comes from the popup's
    // current date.
    QCOMPARE(popup.DaysInMonth(popup.CurrentDate().month()), days);
    for (int n = 1; n <= 42; ++n) {
        // For December 2024 cell 1 gives -5, cell 7 gives 1, cell 37 gives 31 and cell 38 gives
        // 32. Numbers outside the month must show as two spaces, not as an empty string.
        const int day = n - firstDayCell + 1;
        QCOMPARE(popup.Cell(n),
                 day >= 1 && day <= days ? QString::number(day) : QStringLiteral("  "));
    }
    QCOMPARE(popup.CurrentCell(), firstDayCell + popup.CurrentDate().day() - 1);
}

void tst_CalPop::keys_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    // clang-format off
    QTest::newRow("Left")                         << QDate(2024, 3, 15) << int(Qt::Key_Left)     << QDate(2024, 3, 14);
    QTest::newRow("Right")                        << QDate(2024, 3, 15) << int(Qt::Key_Right)    << QDate(2024, 3, 16);
    QTest::newRow("Up")                           << QDate(2024, 3, 15) << int(Qt::Key_Up)       << QDate(2024, 3, 8);
    QTest::newRow("Down")                         << QDate(2024, 3, 15) << int(Qt::Key_Down)     << QDate(2024, 3, 22);
    QTest::newRow("Right on the last day")        << QDate(2024, 4, 30) << int(Qt::Key_Right)    << QDate(2024, 5, 1);
    QTest::newRow("Left on the first of January") << QDate(2024, 1, 1)  << int(Qt::Key_Left)     << QDate(2023, 12, 31);
    // A month step is not cut off at the month's end: 31 January plus the 31 days of January is 3
    // March, or 2 March in a leap year.
    QTest::newRow("PageDown from 31 January")     << QDate(2023, 1, 31) << int(Qt::Key_PageDown) << QDate(2023, 3, 3);
    QTest::newRow("PageDown, leap year")          << QDate(2024, 1, 31) << int(Qt::Key_PageDown) << QDate(2024, 3, 2);
    QTest::newRow("PageUp from 1 March")          << QDate(2023, 3, 1)  << int(Qt::Key_PageUp)   << QDate(2023, 2, 1);
    QTest::newRow("PageUp from 1 March, leap")    << QDate(2024, 3, 1)  << int(Qt::Key_PageUp)   << QDate(2024, 2, 1);
    // The step back takes the length of the month before: 31 March minus 28 days is 3 March, minus
    // 29 days in a leap year 2 March.
    QTest::newRow("PageUp from 31 March")         << QDate(2023, 3, 31) << int(Qt::Key_PageUp)   << QDate(2023, 3, 3);
    QTest::newRow("PageUp from 31 March, leap")   << QDate(2024, 3, 31) << int(Qt::Key_PageUp)   << QDate(2024, 3, 2);
    QTest::newRow("PageUp in January")            << QDate(2024, 1, 15) << int(Qt::Key_PageUp)   << QDate(2023, 12, 15);
    // A year step is a number of days. 15 May 2003 moves by 366 and keeps its date, while 15 March
    // 2003 in the next row moves by 365 and lands on 14 March 2004.
    QTest::newRow("Home from 15 May 2003")        << QDate(2003, 5, 15) << int(Qt::Key_Home)     << QDate(2004, 5, 15);
    QTest::newRow("Home from 15 March 2003")      << QDate(2003, 3, 15) << int(Qt::Key_Home)     << QDate(2004, 3, 14);
    QTest::newRow("Home from February, leap")     << QDate(2004, 2, 15) << int(Qt::Key_Home)     << QDate(2005, 2, 15);
    // Backwards it works alike: 365 days from 15 March 2004 lead to 16 March 2003, 366 days from
    // 15 May 2004 to 15 May 2003.
    QTest::newRow("End from 15 March 2004")       << QDate(2004, 3, 15) << int(Qt::Key_End)      << QDate(2003, 3, 16);
    QTest::newRow("End from 15 May 2004")         << QDate(2004, 5, 15) << int(Qt::Key_End)      << QDate(2003, 5, 15);
    QTest::newRow("End into a leap February")     << QDate(2005, 2, 15) << int(Qt::Key_End)      << QDate(2004, 2, 15);
    QTest::newRow("other keys are ignored")       << QDate(2024, 3, 15) << int(Qt::Key_A)        << QDate(2024, 3, 15);
    // clang-format on
}

void tst_CalPop::keys() {
    QFETCH(QDate, start);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    Fixture fixture(FormatDate(start, QStringLiteral("dd.MM.yyyy"), Regional()));
    TfrmCalPop& popup = *fixture.popup;
    QTest::keyClick(&popup, Qt::Key(key));
    QCOMPARE(popup.CurrentDate(), expected);
    // After the step the grid has to belong to the new month: the current cell holds the new day,
    // and the 1st sits in the cell given by its weekday.
    QCOMPARE(popup.Cell(popup.CurrentCell()), QString::number(expected.day()));
    QCOMPARE(popup.FirstDayCell(), QDate(expected.year(), expected.month(), 1).dayOfWeek());
    QCOMPARE(popup.Cell(popup.FirstDayCell()), QStringLiteral("1"));
    // Moving about neither closes the popup nor touches the edit.
    QVERIFY(popup.isVisible());
    QCOMPARE(fixture.edit->text(), FormatDate(start, QStringLiteral("dd.MM.yyyy"), Regional()));
}

void tst_CalPop::enterWritesDateValue() {
    Fixture fixture(QStringLiteral("31.01.2024"));
    // With the short format set, the expected 01.02.24 shows that the chosen date is written in
    // the edit's current format, while DateValue keeps the full year.
    fixture.edit->SetYearType(ytTwoDigit);
    QTest::keyClick(fixture.popup.get(), Qt::Key_Right);
    QTest::keyClick(fixture.popup.get(), Qt::Key_Return);
    QCOMPARE(fixture.popup->result(), 1);
    QVERIFY(!fixture.popup->isVisible());
    QCOMPARE(fixture.edit->DateValue(), ToOleDate(QDate(2024, 2, 1)));
    QCOMPARE(fixture.edit->text(), QStringLiteral("01.02.24"));
}

void tst_CalPop::escapeCancels() {
    Fixture fixture(QStringLiteral("15.03.2024"));
    QTest::keyClick(fixture.popup.get(), Qt::Key_Down);
    QTest::keyClick(fixture.popup.get(), Qt::Key_Escape);
    // Cancelling yields 2, not the 0 of QDialog::Rejected. The step to 22 March made before it is
    // dropped.
    QCOMPARE(fixture.popup->result(), 2);
    QVERIFY(!fixture.popup->isVisible());
    QCOMPARE(fixture.edit->text(), QStringLiteral("15.03.2024"));
}

void tst_CalPop::textThatIsNoDateOpensOnToday() {
    // The blank mask holds separators and spaces only and parses to no date.
    Fixture fixture(QStringLiteral("  .  .    "));
    QCOMPARE(fixture.popup->CurrentDate(), QDate::currentDate());
}

void tst_CalPop::mouseOnButtons_data() {
    QTest::addColumn<bool>("fromRight"); // x counts from 21 × ColumnUnit
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QDate>("expected");
    const QDate start(2024, 3, 15);
    // clang-format off
    QTest::newRow("previous month")                 << false << QPoint(28, 10)  << QDate(2024, 2, 15);
    QTest::newRow("previous year")                  << false << QPoint(12, 10)  << QDate(2023, 3, 16);
    // Column 20 belongs to both buttons and both act. Month first gives 15 February 2024 and then
    // 15 February 2023. Year first would give 16 March 2023 and then 16 February 2023, so this row
    // fixes the order.
    QTest::newRow("shared edge: month, then year")  << false << QPoint(20, 10)  << QDate(2023, 2, 15);
    // The edges at x 4, y 2 and y 18 still belong to the button, while x 3 and y 19 in the rows
    // below do not.
    QTest::newRow("previous year, left top corner") << false << QPoint(4, 2)    << QDate(2023, 3, 16);
    QTest::newRow("previous year, bottom edge")     << false << QPoint(8, 18)   << QDate(2023, 3, 16);
    QTest::newRow("left of the buttons")            << false << QPoint(3, 10)   << start;
    QTest::newRow("below the buttons")              << false << QPoint(8, 19)   << start;
    QTest::newRow("next month")                     << true  << QPoint(-20, 10) << QDate(2024, 4, 15);
    QTest::newRow("next year")                      << true  << QPoint(-4, 10)  << QDate(2025, 3, 15);
    // The trailing space keeps this tag distinct from the one of the left-hand buttons. Here both
    // orders would lead to 15 April 2025.
    QTest::newRow("shared edge: month, then year ") << true  << QPoint(-12, 10) << QDate(2025, 4, 15);
    QTest::newRow("next year, right edge")          << true  << QPoint(4, 10)   << QDate(2025, 3, 15);
    QTest::newRow("header between the buttons")    << false << QPoint(60, 10)  << start;
    // clang-format on
}

void tst_CalPop::mouseOnButtons() {
    QFETCH(bool, fromRight);
    QFETCH(QPoint, point);
    QFETCH(QDate, expected);
    Fixture fixture(QStringLiteral("15.03.2024"));
    // The right-hand buttons keep their distance from the end of the grid, whose position is known
    // only once the popup exists. With a unit of 10 the offset -20 becomes x 190.
    if (fromRight)
        point.rx() += 21 * fixture.U();
    QTest::mouseClick(fixture.popup.get(), Qt::LeftButton, {}, point);
    QCOMPARE(fixture.popup->CurrentDate(), expected);
    QVERIFY(fixture.popup->isVisible());
    // A click is a press and a release. A press on a button must not leave the mouse-down state
    // that a press on a day sets, as the release then accepts and closes the popup.
    QVERIFY(!fixture.popup->MouseIsDown());
    QCOMPARE(fixture.edit->text(), QStringLiteral("15.03.2024"));
}

void tst_CalPop::closeButtonCancels() {
    Fixture fixture(QStringLiteral("15.03.2024"));
    QTest::mouseClick(fixture.popup.get(), Qt::LeftButton, {},
                      fixture.popup->ButtonRect(TfrmCalPop::Button::Close).center());
    QCOMPARE(fixture.popup->result(), 2);
    QVERIFY(!fixture.popup->isVisible());
    QCOMPARE(fixture.edit->text(), QStringLiteral("15.03.2024"));
}

void tst_CalPop::cellAtPoint_data() {
    // x = xUnits × ColumnUnit + xPixels, y = yRows × RowHeight + yPixels
    QTest::addColumn<int>("xUnits");
    QTest::addColumn<int>("xPixels");
    QTest::addColumn<int>("yRows");
    QTest::addColumn<int>("yPixels");
    QTest::addColumn<int>("cell");
    // clang-format off
    QTest::newRow("left edge is outside")        << 0  << 4 << 2 << 5 << -1;
    QTest::newRow("first column")                << 0  << 5 << 2 << 5 << 1;
    QTest::newRow("column end included")         << 3  << 4 << 2 << 5 << 1;
    QTest::newRow("next column")                 << 3  << 5 << 2 << 5 << 2;
    QTest::newRow("last column")                 << 21 << 3 << 2 << 5 << 7;
    QTest::newRow("right edge is outside")       << 21 << 4 << 2 << 5 << -1;
    QTest::newRow("top edge is outside")         << 0  << 5 << 2 << 2 << -1;
    QTest::newRow("first row")                   << 0  << 5 << 2 << 3 << 1;
    // Between rows the boundary pixel belongs to the lower cell, so the offset 2 that lies outside
    // at the top of the grid already counts as the second row here.
    QTest::newRow("second row starts")           << 0  << 5 << 3 << 2 << 8;
    QTest::newRow("last row")                    << 0  << 5 << 8 << 1 << 36;
    QTest::newRow("bottom edge is outside")      << 0  << 5 << 8 << 2 << -1;
    QTest::newRow("last cell")                   << 20 << 0 << 8 << 0 << 42;
    // clang-format on
}

void tst_CalPop::cellAtPoint() {
    QFETCH(int, xUnits);
    QFETCH(int, xPixels);
    QFETCH(int, yRows);
    QFETCH(int, yPixels);
    QFETCH(int, cell);
    Fixture fixture(QStringLiteral("15.03.2024"));
    const QPoint point(xUnits * fixture.U() + xPixels, yRows * fixture.RH() + yPixels);
    // March 2024 starts in cell 5 and ends in cell 35, so the expected cells 1, 36 and 42 are
    // blank: blank cells are hit as well, and -1 means outside the grid only.
    QCOMPARE(fixture.popup->CellAtPoint(point), cell);
}

void tst_CalPop::clickOnBlankCellDoesNothing() {
    Fixture fixture(QStringLiteral("15.12.2024"));
    TfrmCalPop& popup = *fixture.popup;
    QCOMPARE(popup.Cell(1), QStringLiteral("  "));
    // Press and release are sent separately so that the state in between can be checked: a blank
    // cell must not start a selection that the release would accept.
    QTest::mousePress(&popup, Qt::LeftButton, {}, fixture.CellCentre(1));
    QVERIFY(!popup.MouseIsDown());
    QCOMPARE(popup.CurrentDate(), QDate(2024, 12, 15));
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, fixture.CellCentre(1));
    QVERIFY(popup.isVisible());
    QCOMPARE(fixture.edit->text(), QStringLiteral("15.12.2024"));
}

void tst_CalPop::clickChoosesDay() {
    Fixture fixture(QStringLiteral("15.12.2024"));
    TfrmCalPop& popup = *fixture.popup;
    QTest::mousePress(&popup, Qt::LeftButton, {}, fixture.CellCentre(fixture.CellOfDay(20)));
    QVERIFY(popup.MouseIsDown());
    QCOMPARE(popup.CurrentDate(), QDate(2024, 12, 20));
    // The press only moves the selection. The edit is written on release, which also closes the
    // popup.
    QCOMPARE(fixture.edit->text(), QStringLiteral("15.12.2024"));
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, fixture.CellCentre(fixture.CellOfDay(20)));
    QCOMPARE(popup.result(), 1);
    QVERIFY(!popup.isVisible());
    QCOMPARE(fixture.edit->text(), QStringLiteral("20.12.2024"));
    QCOMPARE(fixture.edit->DateValue(), ToOleDate(QDate(2024, 12, 20)));
}

void tst_CalPop::dragChoosesLastDay() {
    Fixture fixture(QStringLiteral("15.12.2024"));
    TfrmCalPop& popup = *fixture.popup;
    QTest::mousePress(&popup, Qt::LeftButton, {}, fixture.CellCentre(fixture.CellOfDay(10)));
    // From the 10th the drag visits the right-hand neighbour, the day one row below and the last
    // day of the month. While the mouse is down the day follows it and no cell is hot.
    for (const int day : {11, 18, 31}) {
        QTest::mouseMove(&popup, fixture.CellCentre(fixture.CellOfDay(day)));
        QCOMPARE(popup.CurrentDate(), QDate(2024, 12, day));
        QCOMPARE(popup.HotCell(), 0);
    }
    QTest::mouseMove(&popup, fixture.CellCentre(42)); // a blank cell changes nothing
    QCOMPARE(popup.CurrentDate(), QDate(2024, 12, 31));
    // The release is sent left of and below the popup and still accepts the last day dragged over:
    // the place of the release does not matter.
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(-40, popup.height() + 30));
    QCOMPARE(popup.result(), 1);
    QCOMPARE(fixture.edit->text(), QStringLiteral("31.12.2024"));
}

void tst_CalPop::hotCellFollowsMouse() {
    Fixture fixture(QStringLiteral("15.12.2024"));
    TfrmCalPop& popup = *fixture.popup;
    QTest::mouseMove(&popup, fixture.CellCentre(fixture.CellOfDay(3)));
    QCOMPARE(popup.HotCell(), fixture.CellOfDay(3));
    QCOMPARE(popup.CurrentDate(), QDate(2024, 12, 15));
    QTest::mouseMove(&popup, fixture.CellCentre(fixture.CellOfDay(4)));
    QCOMPARE(popup.HotCell(), fixture.CellOfDay(4));
    // The selected cell is never hot. Hovering alone leaves the current date as it is, and 0 means
    // no hot cell.
    QTest::mouseMove(&popup, fixture.CellCentre(popup.CurrentCell()));
    QCOMPARE(popup.HotCell(), 0);
    // Day 4 is made hot again before each further check, so that the 0 that follows is a real
    // change.
    QTest::mouseMove(&popup, fixture.CellCentre(fixture.CellOfDay(4)));
    QTest::mouseMove(&popup, fixture.CellCentre(1)); // blank
    QCOMPARE(popup.HotCell(), 0);
    QTest::mouseMove(&popup, fixture.CellCentre(fixture.CellOfDay(4)));
    QTest::mouseMove(&popup, QPoint(60, 10)); // outside the grid
    QCOMPARE(popup.HotCell(), 0);
    QTest::mouseMove(&popup, fixture.CellCentre(fixture.CellOfDay(4)));
    // A key clears the hot cell even though the mouse has not moved.
    QTest::keyClick(&popup, Qt::Key_Right);
    QCOMPARE(popup.HotCell(), 0);
    QCOMPARE(popup.CurrentDate(), QDate(2024, 12, 16));
}

void tst_CalPop::paintsSelectionSunkenAndHotCellRaised() {
    Fixture fixture(QStringLiteral("15.12.2024"));
    TfrmCalPop& popup = *fixture.popup;
    const int hot = fixture.CellOfDay(3);
    // The mouse has to move before the picture is taken, since only a hot cell is drawn raised.
    QTest::mouseMove(&popup, fixture.CellCentre(hot));
    const QImage image = popup.grab().toImage();
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
    const QRgb shadow = QGuiApplication::palette().color(QPalette::Dark).rgb();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // Reads the leftmost and rightmost pixel of a cell at half height, away from its corners. Dark
    // left and white right means sunken, the reverse raised, and the face colour on both sides
    // means no edge.
    const auto edges = [&](int cell) {
        const QRect r = popup.CellRect(cell);
        const int middle = r.top() + r.height() / 2;
        return std::pair{PixelAt(image, r.left(), middle),
                         PixelAt(image, r.left() + r.width() - 1, middle)};
    };
    QCOMPARE(edges(popup.CurrentCell()), std::pair(shadow, white));
    QCOMPARE(edges(hot), std::pair(white, shadow));
    QCOMPARE(edges(fixture.CellOfDay(9)), std::pair(face, face));
    QCOMPARE(PixelAt(image, 0, 0), black);
    QCOMPARE(PixelAt(image, popup.width() - 1, popup.height() - 1), black);
}

void tst_CalPop::placedBesideEdit_data() {
    QTest::addColumn<QPoint>("windowAt"); // negative: from the screen's right or bottom edge
    QTest::addColumn<bool>("above");
    QTest::addColumn<bool>("flushRight");
    QTest::newRow("below the edit") << QPoint(100, 100) << false << false;
    // The window is 40 high and so touches the bottom of the screen. The edit ends 8 pixels above
    // it, which leaves no room for the popup below.
    QTest::newRow("near the bottom: above") << QPoint(100, -40) << true << false;
    // The edit starts 110 pixels from the right edge, so a popup aligned with it would run off the
    // screen and has to move left.
    QTest::newRow("near the right edge") << QPoint(-120, 100) << false << true;
    QTest::newRow("bottom right corner") << QPoint(-120, -40) << true << true;
}

void tst_CalPop::placedBesideEdit() {
    QFETCH(QPoint, windowAt);
    QFETCH(bool, above);
    QFETCH(bool, flushRight);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (windowAt.x() < 0)
        windowAt.rx() += screen.width();
    if (windowAt.y() < 0)
        windowAt.ry() += screen.height();
    Fixture fixture(QStringLiteral("15.03.2024"), windowAt);
    const TfrmCalPop& popup = *fixture.popup;
    // The edit's rectangle in screen coordinates, the system in which the popup's geometry is
    // given.
    const QRect edit(fixture.edit->mapToGlobal(QPoint(0, 0)), fixture.edit->size());
    QVERIFY(screen.contains(popup.geometry()));
    QVERIFY(!popup.geometry().intersects(edit)); // the edit stays visible
    if (above)
        QVERIFY(popup.geometry().bottom() < edit.top());
    else
        QVERIFY(popup.geometry().top() > edit.bottom());
    // Moved in from the right, the popup still keeps at least one pixel to the screen edge.
    // Otherwise its left edge matches the edit's to within one pixel.
    if (flushRight)
        QVERIFY(popup.geometry().right() < screen.right());
    else
        QVERIFY(qAbs(popup.x() - edit.left()) <= 1);
}

// Supplies main() with the QApplication that must exist before any widget is built. The include
// after it is needed because a class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(tst_CalPop)
#include "tst_calpop.moc"
