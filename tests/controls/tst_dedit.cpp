/*
 * Sends keys, focus changes and assignments to the date edit and checks its text, caret, DateValue
 * and notifications. The edit holds a text and a number of days beside it: typing and text
 * assignment derive the number from the text, while SetDateValue writes the text from the number.
 * ImpliedValue works out the expected number from the text for comparison. Tests that need focus
 * use a Window with a second edit to leave to, the others a bare edit. The regional settings are
 * installed once for all tests, and the handler that answers prompts is removed after each.
 */
#include "CalPop.h"
#include "ComponentKind.h"
#include "ControlKinds.h"
#include "Dedit.h"
#include "DeditDateText.h"
#include "FormLoader.h"
#include "ModalWindow.h"
#include "RegionalSettings.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// The system's settings in the tests: d.M.yyyy, Slovenian names.
RegionalSettings TestSettings() {
    // Returned by value, so a test can alter its copy without touching the settings that are
    // installed.
    RegionalSettings settings =
        RegionalSettingsFromLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    settings.shortDateFormat = QStringLiteral("d.M.yyyy");
    settings.dateSeparator = QLatin1Char('.');
    settings.decimalSeparator = QLatin1Char(',');
    // The limit that makes 24 mean 2024. Taken from the locale it would lie 49 years after the
    // current one.
    settings.twoDigitYearMax = 2049;
    return settings;
}

// Ten characters, like dd.MM.yyyy with a space for each digit. The separators stand at positions 2
// and 5 and the year starts at 6, which the positions in the tables below rely on.
const QString BlankLong = QStringLiteral("  .  .    ");

// A window with the date edit at (10, 10), 100 pixels wide, and an edit to move the focus to.
struct Window {
    explicit Window(int width = 100) : edit(new TDateEdit(&widget)), other(new QLineEdit(&widget)) {
        widget.resize(300, 100);
        edit->setGeometry(10, 10, width, 24);
        other->setGeometry(10, 50, 100, 24);
        // The focus starts on the other edit, so that showing the window does not already enter
        // the date edit and Enter() is a real change of focus.
        other->setFocus();
        widget.show();
        // Focus events reach widgets of the active window only, so without this Enter() and
        // Leave() would have no effect.
        QApplication::setActiveWindow(&widget);
    }
    // Gives the edit the focus as the Tab key would.
    void Enter() { edit->setFocus(Qt::TabFocusReason); }
    // Moves the focus on with the Tab key.
    void Leave() { QTest::keyClick(edit, Qt::Key_Tab); }
    // Declared first because both edits take it as parent in the initialiser list. It also deletes
    // them.
    QWidget widget;
    TDateEdit* edit;
    QLineEdit* other;
};

// Types characters: '\b' is Backspace.
void Type(QWidget* widget, const QString& keys) {
    // Each character is a key click of its own, so it runs through the edit's key handling.
    // toLatin1() gives 0 for anything outside Latin-1, so keys must stay within that set.
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::keyClick(widget, c.toLatin1());
    }
}

// DateValue as the text implies it: the parsed date when it lies after 30 December 1899, else 0.
double ImpliedValue(const QString& text) {
    // 31.12.1899 gives 1, while 30.12.1899, any earlier date and a text that is no date all give
    // 0. The value 0 therefore cannot tell day 0 from no date.
    const std::optional<QDate> date = ParseShortDate(text, Regional());
    return date && ToOleDate(*date) > 0 ? ToOleDate(*date) : 0;
}

// Sets text and caret (or selection) from code.
void Prepare(TDateEdit& edit, const QString& text, int start, int length) {
    // The text goes first because assigning it can move the caret. With a selection the caret ends
    // up behind it, at start + length.
    edit.SetText(text);
    if (length > 0)
        edit.setSelection(start, length);
    else
        edit.setCursorPosition(start);
}

QString Format(QDate date) {
    return FormatDate(date, QStringLiteral("dd.MM.yyyy"), Regional());
}

} // namespace

// Qt Test calls cleanup after every test function and, for tests with a table, after every row, so
// requests recorded in one row are not counted in the next.
class tst_Dedit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void oleDates();
    void regionalSettingsFromLocale();
    void maskFormat_data();
    void maskFormat();
    void createdInCodeShowsToday();
    void loadedFromFormStartsBlank();
    void typing_data();
    void typing();
    void deleteShiftsDigits_data();
    void deleteShiftsDigits();
    void rightArrowStepsOverSeparators_data();
    void rightArrowStepsOverSeparators();
    void textAssignment_data();
    void textAssignment();
    void dateValueAssignment_data();
    void dateValueAssignment();
    void yearTypeSwitch();
    void dayKeys_data();
    void dayKeys();
    void keypadPlusAndMinus_data();
    void keypadPlusAndMinus();
    void keypadStarJumps_data();
    void keypadStarJumps();
    void escapeRestoresEntryText();
    void enteringShowsCalendarButton_data();
    void enteringShowsCalendarButton();
    void hintIsKeptWhenSet();
    void leavingCompletes_data();
    void leavingCompletes();
    void windowSwitchIsNoExit();
    void insertOpensCalendar();
    void calendarButtonOpensCalendar();
    void editingFromOutsideIsBlocked();
    void caretKeysAndCopyWork();
    void allowEditOffLeavesNotifications();
    void notificationsFollowHandling();

private:
    // What the edit asked of the user, in order: for a keypad star the prompt comes first and an
    // error message, if any, second.
    QList<UserRequest> requests_;
};

void tst_Dedit::initTestCase() {
    SetRegionalSettings(TestSettings());
}

void tst_Dedit::cleanup() {
    // The handler installed by keypadStarJumps refers to that function's local variables. It must
    // not outlive the row, or a later request would read variables that are gone.
    SetUserInteraction({});
    requests_.clear();
}

void tst_Dedit::oleDates() {
    QCOMPARE(ToOleDate(QDate(1899, 12, 30)), 0.0);
    QCOMPARE(ToOleDate(QDate(1899, 12, 31)), 1.0);
    // Day 0 is 30 December 1899. 31 January 1900 is day 32 and 28 February day 60, so 1 March is
    // 61.
    QCOMPARE(ToOleDate(QDate(1900, 3, 1)), 61.0);
    QCOMPARE(ToOleDate(QDate(2024, 3, 15)), 45366.0);
    // The fraction is the time of day and is dropped.
    QCOMPARE(FromOleDate(45366.75), QDate(2024, 3, 15));
    QCOMPARE(FromOleDate(-1), QDate(1899, 12, 29));
    // The fraction is cut towards zero: -1.5 becomes -1, which is 29 December. Rounding down would
    // give -2 and 28 December.
    QCOMPARE(FromOleDate(-1.5), QDate(1899, 12, 29));
    QCOMPARE(FromOleDate(ToOleDate(QDate(9999, 12, 31))), QDate(9999, 12, 31));
    // QDate itself goes beyond the year 9999 and before the year 1, so these limits are kept by
    // FromOleDate.
    QVERIFY(!FromOleDate(ToOleDate(QDate(9999, 12, 31)) + 1).isValid());
    QVERIFY(!FromOleDate(ToOleDate(QDate(1, 1, 1)) - 1).isValid());
}

void tst_Dedit::regionalSettingsFromLocale() {
    const RegionalSettings settings =
        RegionalSettingsFromLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    QCOMPARE(settings.dateSeparator, QLatin1Char('.'));
    QCOMPARE(settings.decimalSeparator, QLatin1Char(','));
    QCOMPARE(settings.longMonthNames.size(), 12);
    // Months are indexed from 0, so 2 is March. Weekdays start with Monday at 0 and end with
    // Sunday at 6, whatever day the locale begins its week with.
    QCOMPARE(settings.longMonthNames[2], QStringLiteral("marec"));
    QCOMPARE(settings.shortDayNames.size(), 7);
    QVERIFY(settings.shortDayNames[0].startsWith(QStringLiteral("po")));
    QVERIFY(settings.shortDayNames[6].startsWith(QStringLiteral("ne")));
    QCOMPARE(settings.twoDigitYearMax, QDate::currentDate().year() + 49);
    // The locale's own format leads to a two-digit year here, unlike the d.M.yyyy set by
    // TestSettings.
    QCOMPARE(MaskDateFormat(settings), QStringLiteral("dd.MM.yy"));
    // A second locale with other separators shows that both are read from the locale and not
    // fixed.
    const RegionalSettings english =
        RegionalSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(english.dateSeparator, QLatin1Char('/'));
    QCOMPARE(english.decimalSeparator, QLatin1Char('.'));
}

void tst_Dedit::maskFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("mask");
    // The mask keeps the order of the parts and pads day and month to two letters, so every date
    // has the same length and fixed separator positions.
    QTest::newRow("d.M.yyyy") << "d.M.yyyy" << QChar('.') << "dd.MM.yyyy";
    // Spaces are dropped and a two-digit year stays two digits.
    QTest::newRow("spaced, two-digit year") << "d. MM. yy" << QChar('.') << "dd.MM.yy";
    QTest::newRow("year first") << "yyyy-MM-dd" << QChar('-') << "yyyy-MM-dd";
    QTest::newRow("month first") << "M/d/yy" << QChar('/') << "MM/dd/yy";
    QTest::newRow("system letters in upper case") << "DD.MM.YYYY" << QChar('.') << "dd.MM.yyyy";
    // A format without a year gets a four-digit one at the end, since the mask needs all three
    // parts.
    QTest::newRow("no year") << "dd.MM." << QChar('.') << "dd.MM.yyyy";
}

void tst_Dedit::maskFormat() {
    QFETCH(QString, format);
    QFETCH(QChar, separator);
    QFETCH(QString, mask);
    // Each row changes a copy and passes it on directly, so the installed settings stay as they
    // are for the later tests.
    RegionalSettings settings = TestSettings();
    settings.shortDateFormat = format;
    settings.dateSeparator = separator;
    QCOMPARE(MaskDateFormat(settings), mask);
}

void tst_Dedit::createdInCodeShowsToday() {
    // No form is loaded here, so the edit keeps the text it was constructed with.
    // loadedFromFormStartsBlank shows the other start.
    TDateEdit edit;
    const QDate today = QDate::currentDate();
    QCOMPARE(edit.text(), Format(today));
    QCOMPARE(edit.DateValue(), ToOleDate(today));
    QCOMPARE(edit.Date(), Format(today));
    // Both masks and both formats are there whatever the year type. The type only picks the one in
    // use, and MaxLength follows it: 10 characters for dd.MM.yyyy.
    QCOMPARE(edit.BlankLong(), BlankLong);
    QCOMPARE(edit.BlankShort(), QStringLiteral("  .  .  "));
    QCOMPARE(edit.LongFormat(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(edit.ShortFormat(), QStringLiteral("dd.MM.yy"));
    QCOMPARE(edit.YearType(), ytFourDigit);
    QCOMPARE(edit.MaxLength(), 10);
    QVERIFY(edit.AllowEdit());
    QVERIFY(!edit.isReadOnly());
    QCOMPARE(KindOf(&edit), ControlKinds::DateEdit);
}

void tst_Dedit::loadedFromFormStartsBlank() {
    QDialog form;
    auto* edit = new TDateEdit(&form);
    // A date is set first to show that loading the form replaces it with the blank mask and resets
    // the value to 0.
    edit->SetText(QStringLiteral("01.01.2020"));
    FormLoaded(&form);
    QCOMPARE(edit->text(), BlankLong);
    QCOMPARE(edit->DateValue(), 0.0);
    QCOMPARE(edit->Date(), QString());
}

void tst_Dedit::typing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    const QString date = QStringLiteral("15.03.2024");
    // clang-format off
    QTest::newRow("1503 into a blank mask")      << BlankLong << 0 << 0 << "1503"     << "15.03.    " << 6;
    QTest::newRow("a whole date")                << BlankLong << 0 << 0 << "15032024" << "15.03.2024" << 10;
    // The last two places of the year stay spaces and the caret stops at 8, as the edit still
    // expects four digits.
    QTest::newRow("two-digit year")              << BlankLong << 0 << 0 << "150324"   << "15.03.24  " << 8;
    QTest::newRow("digit overwrites")            << date << 0 << 0 << "2"            << "25.03.2024" << 1;
    QTest::newRow("digit before a separator")    << date << 1 << 0 << "7"            << "17.03.2024" << 3;
    // A digit typed in front of a separator goes behind it: position 3 is overwritten, 03 becomes
    // 13 and the caret moves to 4.
    QTest::newRow("digit at a separator")        << date << 2 << 0 << "1"            << "15.13.2024" << 4;
    QTest::newRow("digit at the end")            << date << 10 << 0 << "5"           << date         << 10;
    // The selected digits turn into spaces first, then the new digit takes the first of these
    // places. Nothing moves up, so the year stays where it is.
    QTest::newRow("digit over a selection")      << date << 3 << 2 << "4"            << "15.4 .2024" << 4;
    // A separator key never changes the text. It moves the caret behind the next separator, from 0
    // to 3 and from 4 to 6, and from 6 on it stays put as none follows.
    QTest::newRow("separator at 0")              << BlankLong << 0 << 0 << "."       << BlankLong    << 3;
    QTest::newRow("separator at 4")              << date << 4 << 0 << "."            << date         << 6;
    QTest::newRow("separator at 6")              << date << 6 << 0 << "."            << date         << 6;
    QTest::newRow("separator after the second")  << date << 7 << 0 << "."            << date         << 7;
    QTest::newRow("Backspace")                   << date << 2 << 0 << "\b"           << "1 .03.2024" << 1;
    // At position 3 the separator to the left is stepped over and the digit at 1 is blanked, the
    // same result as from position 2.
    QTest::newRow("Backspace behind a separator") << date << 3 << 0 << "\b"          << "1 .03.2024" << 1;
    QTest::newRow("Backspace at 0")              << date << 0 << 0 << "\b"           << date         << 0;
    // Positions 1 to 4 cover 5.03. The digits become spaces, the separator in between stays.
    QTest::newRow("Backspace over a selection")  << date << 1 << 4 << "\b"           << "1 .  .2024" << 1;
    QTest::newRow("Backspace twice")             << date << 10 << 0 << "\b\b"        << "15.03.20  " << 8;
    // The only character to the left is a separator with no digit before it, so nothing changes.
    QTest::newRow("Backspace at a leading separator") << ".5.2024" << 1 << 0 << "\b" << ".5.2024"    << 1;
    QTest::newRow("other characters")            << date << 0 << 0 << "a/+-,"        << date         << 0;
    // A text set from code may be shorter than the mask. Typing overwrites existing characters
    // only and adds none at the end.
    QTest::newRow("past a short text")           << "15" << 2 << 0 << "3"            << "15"         << 2;
    // clang-format on
}

void tst_Dedit::typing() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    TDateEdit edit;
    Prepare(edit, text, start, length);
    for (const QChar key : keys) {
        Type(&edit, key);
        // Checked after every key, since the value has to follow each intermediate text:
        // 15.13.2024 is no date and must give 0 at once.
        QCOMPARE(edit.DateValue(), ImpliedValue(edit.text()));
    }
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.cursorPosition(), caret);
    QVERIFY(!edit.hasSelectedText());
}

void tst_Dedit::deleteShiftsDigits_data() {
    QTest::addColumn<TYearType>("yearType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    const QString date = QStringLiteral("15.03.2024");
    // Delete moves the following digits up across the separators and fills the end with spaces.
    // 15032024 without its first digit is 5032024, shown as 50.32.024 with one space, so the
    // length stays 10.
    QTest::newRow("at the start") << ytFourDigit << date << 0 << 0 << "50.32.024 ";
    // Positions 2 and 3 both remove the 0 of the month: in front of a separator the digit behind
    // it is deleted.
    QTest::newRow("before a separator") << ytFourDigit << date << 2 << 0 << "15.32.024 ";
    QTest::newRow("after a separator") << ytFourDigit << date << 3 << 0 << "15.32.024 ";
    QTest::newRow("in the year") << ytFourDigit << date << 7 << 0 << "15.03.224 ";
    QTest::newRow("last digit") << ytFourDigit << date << 9 << 0 << "15.03.202 ";
    QTest::newRow("at the end") << ytFourDigit << date << 10 << 0 << date;
    QTest::newRow("selection") << ytFourDigit << date << 3 << 2 << "15.20.24  ";
    // The selection covers 5, the separator and 0. Digits 1, 3 and 2024 remain and fill the mask
    // from the left as 13.20.24 with two spaces.
    QTest::newRow("selection across a separator") << ytFourDigit << date << 1 << 3 << "13.20.24  ";
    QTest::newRow("two-digit year, start") << ytTwoDigit << "15.03.24" << 0 << 0 << "50.32.4 ";
    QTest::newRow("two-digit year, end") << ytTwoDigit << "15.03.24" << 8 << 0 << "15.03.24";
}

void tst_Dedit::deleteShiftsDigits() {
    QFETCH(TYearType, yearType);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    TDateEdit edit;
    // The year type comes before the text, because switching it rewrites the text and would change
    // the row's starting point.
    edit.SetYearType(yearType);
    Prepare(edit, text, start, length);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), expected);
    // The caret stays at the start of the deletion, even in front of a separator, so repeated
    // Delete keys keep taking digits from the right.
    QCOMPARE(edit.cursorPosition(), start);
    QCOMPARE(edit.DateValue(), ImpliedValue(edit.text()));
}

void tst_Dedit::rightArrowStepsOverSeparators_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("caret");
    QTest::newRow("0") << 0 << 0 << 1;
    // From 1 the next position is 2, in front of the separator, where a digit would go behind it
    // anyway, so the caret goes on to 3.
    QTest::newRow("1, over the first separator") << 1 << 0 << 3;
    QTest::newRow("2") << 2 << 0 << 3;
    QTest::newRow("3") << 3 << 0 << 4;
    QTest::newRow("4, over the second separator") << 4 << 0 << 6;
    QTest::newRow("5") << 5 << 0 << 6;
    QTest::newRow("7") << 7 << 0 << 8;
    // The selection runs from 1 to 6 and the caret sits at its end, but the step starts from 1 and
    // so gives 3, as in the second row.
    QTest::newRow("selection collapses at its start") << 1 << 5 << 3;
}

void tst_Dedit::rightArrowStepsOverSeparators() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, caret);
    TDateEdit edit;
    Prepare(edit, QStringLiteral("15.03.2024"), start, length);
    QTest::keyClick(&edit, Qt::Key_Right);
    QCOMPARE(edit.cursorPosition(), caret);
    QVERIFY(!edit.hasSelectedText());
    QCOMPARE(edit.text(), QStringLiteral("15.03.2024"));
}

void tst_Dedit::textAssignment_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("date");
    QTest::newRow("date") << "15.03.2024" << 45366.0 << "15.03.2024";
    // A text from code is kept as it is and Date() returns it unpadded. Padding happens on leaving
    // the edit.
    QTest::newRow("system format") << "15.3.2024" << 45366.0 << "15.3.2024";
    QTest::newRow("blank mask") << BlankLong << 0.0 << "";
    QTest::newRow("empty") << "" << 0.0 << "";
    QTest::newRow("not a date") << "abc" << 0.0 << "";
    // Day 0 has the value 0, which means no date, so Date() is empty although the text is a valid
    // date.
    QTest::newRow("day 0") << "30.12.1899" << 0.0 << "";
    QTest::newRow("day 1") << "31.12.1899" << 1.0 << "31.12.1899";
}

void tst_Dedit::textAssignment() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, date);
    TDateEdit edit;
    edit.SetText(text);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.DateValue(), value);
    QCOMPARE(edit.Date(), date);
}

void tst_Dedit::dateValueAssignment_data() {
    QTest::addColumn<TYearType>("yearType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const double march15 = ToOleDate(QDate(2024, 3, 15));
    // Assigning 0 does not blank the edit: the value becomes 0 while the text still shows the old
    // date.
    QTest::newRow("0 leaves the text") << ytFourDigit << "15.03.2024" << 0.0 << "15.03.2024";
    // The value already matches the text, so 15.3.2024 is not rewritten as 15.03.2024 and no
    // change is reported.
    QTest::newRow("the shown date leaves the text")
        << ytFourDigit << "15.3.2024" << march15 << "15.3.2024";
    QTest::newRow("another date") << ytFourDigit << "15.03.2024" << march15 + 1 << "16.03.2024";
    QTest::newRow("into a blank mask") << ytFourDigit << BlankLong << march15 << "15.03.2024";
    QTest::newRow("two-digit year") << ytTwoDigit << "  .  .  " << march15 << "15.03.24";
    // The text has room for the day only, but DateValue returns the assigned number with its half
    // day.
    QTest::newRow("time of day dropped")
        << ytFourDigit << BlankLong << march15 + 0.5 << "15.03.2024";
    // The text is written and the value stays -1, although deriving it from that text would give
    // 0. So the write must not feed back into the value.
    QTest::newRow("day before the epoch") << ytFourDigit << BlankLong << -1.0 << "29.12.1899";
    // There is no date to show, so the text stays, yet DateValue still returns the number
    // assigned.
    QTest::newRow("beyond year 9999") << ytFourDigit << "15.03.2024" << 3.0e6 << "15.03.2024";
}

void tst_Dedit::dateValueAssignment() {
    QFETCH(TYearType, yearType);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, expected);
    TDateEdit edit;
    edit.SetYearType(yearType);
    edit.SetText(text);
    int changes = 0;
    // Connected after the text is set, so only changes caused by SetDateValue are counted.
    edit.OnChange = [&changes] { ++changes; };
    edit.SetDateValue(value);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.DateValue(), value);
    // Exactly one notification when the text changes and none when it stays, so nothing reports
    // twice on the way.
    QCOMPARE(changes, expected == text ? 0 : 1);
    // The flag that keeps the text from assigning the date again is cleared: a text now sets it.
    edit.SetText(QStringLiteral("01.02.2003"));
    QCOMPARE(edit.DateValue(), ToOleDate(QDate(2003, 2, 1)));
}

void tst_Dedit::yearTypeSwitch() {
    TDateEdit edit;
    edit.SetText(QStringLiteral("15.03.2024"));
    edit.SetYearType(ytTwoDigit);
    QCOMPARE(edit.text(), QStringLiteral("15.03.24"));
    QCOMPARE(edit.MaxLength(), 8);
    QCOMPARE(edit.CurrentFormat(), QStringLiteral("dd.MM.yy"));
    QCOMPARE(edit.DateValue(), ToOleDate(QDate(2024, 3, 15)));
    edit.setCursorPosition(8);
    // The mask now ends at 8, so a digit typed there is dropped.
    Type(&edit, QStringLiteral("1"));
    QCOMPARE(edit.text(), QStringLiteral("15.03.24"));
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("50.32.4 "));
    // Setting the type already in use returns without rewriting. Otherwise this text, which is no
    // date, would be blanked as by the real switch below.
    edit.SetYearType(ytTwoDigit);
    QCOMPARE(edit.text(), QStringLiteral("50.32.4 "));
    edit.SetYearType(ytFourDigit);
    QCOMPARE(edit.text(), BlankLong);
    QCOMPARE(edit.MaxLength(), 10);
    // A two-digit year set while the long format is in use is read with the limit 2049, so
    // switching there and back gives 2024.
    edit.SetText(QStringLiteral("15.03.24"));
    edit.SetYearType(ytTwoDigit);
    edit.SetYearType(ytFourDigit);
    QCOMPARE(edit.text(), QStringLiteral("15.03.2024"));
}

void tst_Dedit::dayKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("offset"); // days from today; 99: nothing happens
    QTest::newRow("D") << int(Qt::Key_D) << 0 << 0;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 0;
    // The letters stand for the Slovenian words in the edit's hint: D for today, V for yesterday,
    // J for tomorrow.
    QTest::newRow("V") << int(Qt::Key_V) << 0 << -1;
    QTest::newRow("J") << int(Qt::Key_J) << 0 << 1;
    // With a modifier held the keys do nothing, so Ctrl+V, for one, does not set yesterday.
    QTest::newRow("Shift+D") << int(Qt::Key_D) << int(Qt::ShiftModifier) << 99;
    QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << 99;
    QTest::newRow("Alt+V") << int(Qt::Key_V) << int(Qt::AltModifier) << 99;
    QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << int(Qt::ControlModifier) << 99;
}

void tst_Dedit::dayKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, offset);
    TDateEdit edit;
    // The caret starts at 5 so that its later position 0 shows it was moved to the start.
    Prepare(edit, QStringLiteral("01.01.2020"), 5, 0);
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (offset == 99) {
        QCOMPARE(edit.text(), QStringLiteral("01.01.2020"));
        return;
    }
    const QDate day = QDate::currentDate().addDays(offset);
    QCOMPARE(edit.text(), Format(day));
    QCOMPARE(edit.DateValue(), ToOleDate(day));
    QCOMPARE(edit.cursorPosition(), 0);
}

void tst_Dedit::keypadPlusAndMinus_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("value");
    const double march15 = ToOleDate(QDate(2024, 3, 15));
    // A blank mask has the value 0, so one step leads to day 1, 31 December 1899.
    QTest::newRow("+ on a blank mask")
        << BlankLong << int(Qt::Key_Plus) << true << "31.12.1899" << 1.0;
    QTest::newRow("+") << "15.03.2024" << int(Qt::Key_Plus) << true << "16.03.2024" << march15 + 1;
    QTest::newRow("-") << "01.03.2024" << int(Qt::Key_Minus) << true << "29.02.2024"
                       << ToOleDate(QDate(2024, 2, 29));
    // The value drops to 0 but the text stays, the same rule as for assigning 0.
    QTest::newRow("- to day 0 leaves the text")
        << "31.12.1899" << int(Qt::Key_Minus) << true << "31.12.1899" << 0.0;
    QTest::newRow("+ of the main keyboard")
        << "15.03.2024" << int(Qt::Key_Plus) << false << "15.03.2024" << march15;
    QTest::newRow("- of the main keyboard")
        << "15.03.2024" << int(Qt::Key_Minus) << false << "15.03.2024" << march15;
}

void tst_Dedit::keypadPlusAndMinus() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, expected);
    QFETCH(double, value);
    TDateEdit edit;
    edit.SetText(text);
    // Only the modifier tells the keypad keys from those of the main keyboard, whose + and -
    // change nothing.
    QTest::keyClick(&edit, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.DateValue(), value);
}

void tst_Dedit::keypadStarJumps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modalResult"); // 0: no prompt is expected
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("error");
    const QString date = QStringLiteral("15.03.2024");
    QTest::newRow("forward") << date << int(mrOk) << "10"
                             << "25.03.2024" << false;
    // The number may be negative: 15 March minus 15 days is 29 February in 2024.
    QTest::newRow("back over a leap day") << date << int(mrOk) << "-15"
                                          << "29.02.2024" << false;
    QTest::newRow("not a number") << date << int(mrOk) << "abc" << date << true;
    QTest::newRow("cancelled") << date << int(mrCancel) << "10" << date << false;
    // The blank mask is accepted as a state and so gets the prompt, but there is no date to count
    // from and the error follows. The half-filled date in the next row does not even get the
    // prompt.
    QTest::newRow("blank mask is no date") << BlankLong << int(mrOk) << "5" << BlankLong << true;
    QTest::newRow("not acceptable: no prompt") << "15.03.    " << 0 << "5"
                                               << "15.03.    " << false;
    // A result after 31 December 9999 gives the same error as an entry that is no number, and the
    // text stays.
    QTest::newRow("beyond year 9999") << date << int(mrOk) << "3000000" << date << true;
    QTest::newRow("last day, one on") << "31.12.9999" << int(mrOk) << "1"
                                      << "31.12.9999" << true;
}

void tst_Dedit::keypadStarJumps() {
    QFETCH(QString, text);
    QFETCH(int, modalResult);
    QFETCH(QString, entry);
    QFETCH(QString, expected);
    QFETCH(bool, error);
    // Records each request and answers it at once, so no real dialog opens. The prompt gets the
    // row's result and entry, a message box just mrOk.
    SetUserInteraction([&](const UserRequest& request) {
        requests_ << request;
        return UserAnswer{request.kind == UserRequest::Kind::TextPrompt ? modalResult : mrOk,
                          entry};
    });
    Window window;
    window.Enter();
    window.edit->SetText(text);
    QTest::keyClick(window.edit, Qt::Key_Asterisk, Qt::KeypadModifier);
    QCOMPARE(window.edit->text(), expected);
    // Up to two requests: the prompt unless the row has 0, plus the error message. Rows with an
    // error all have a prompt, so the message is always at index 1.
    QCOMPARE(requests_.size(), (modalResult ? 1 : 0) + (error ? 1 : 0));
    if (modalResult) {
        QCOMPARE(requests_[0].kind, UserRequest::Kind::TextPrompt);
        QCOMPARE(requests_[0].caption, QStringLiteral("Calculate date..."));
        QCOMPARE(requests_[0].text, QStringLiteral("Nr of days:"));
        QCOMPARE(requests_[0].value, QString());
    }
    if (error) {
        QCOMPARE(requests_[1].kind, UserRequest::Kind::MessageDialog);
        QCOMPARE(requests_[1].dialogKind, DialogKind::Error);
        QCOMPARE(requests_[1].text, QStringLiteral("Vpisati morate število dni (pozitivno ali "
                                                   "negativno celo število)!"));
    }
    // The edit keeps the focus after the dialogs, so the user can go on typing.
    QCOMPARE(QApplication::focusWidget(), window.edit);
}

void tst_Dedit::escapeRestoresEntryText() {
    Window window;
    // The text is set before entering, because Escape brings back the text the edit had when it
    // got the focus.
    window.edit->SetText(QStringLiteral("15.03.2024"));
    window.Enter();
    window.edit->setCursorPosition(0);
    Type(window.edit, QStringLiteral("0102"));
    // After 0102 the caret is at 6 and Delete takes the first digit of the year, which leaves 024
    // and a space.
    QTest::keyClick(window.edit, Qt::Key_Delete);
    QCOMPARE(window.edit->text(), QStringLiteral("01.02.024 "));
    QTest::keyClick(window.edit, Qt::Key_Escape);
    QCOMPARE(window.edit->text(), QStringLiteral("15.03.2024"));
    QCOMPARE(window.edit->cursorPosition(), 6);
    QCOMPARE(window.edit->DateValue(), ToOleDate(QDate(2024, 3, 15)));
}

void tst_Dedit::enteringShowsCalendarButton_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("buttonWidth");
    QTest::newRow("wide") << 100 << 15;
    // 75 itself still counts as wide and gets the 15-pixel button.
    QTest::newRow("exactly 75") << 75 << 15;
    QTest::newRow("narrow") << 60 << 10;
}

void tst_Dedit::enteringShowsCalendarButton() {
    QFETCH(int, width);
    QFETCH(int, buttonWidth);
    Window window(width);
    int enters = 0;
    // The button must exist when OnEnter runs. A failing QVERIFY in here leaves only the lambda,
    // but the test is still marked as failed.
    window.edit->OnEnter = [&] {
        ++enters;
        QVERIFY(window.edit->CalendarButton());
    };
    window.edit->SetText(QStringLiteral("15.03."));
    window.Enter();
    QCOMPARE(enters, 1);
    QToolButton* button = window.edit->CalendarButton();
    QVERIFY(button);
    // The button is a sibling of the edit, not its child, and takes over the space the edit gives
    // up.
    QCOMPARE(button->parentWidget(), &window.widget);
    QCOMPARE(button->text(), QStringLiteral("?"));
    QVERIFY(button->font().bold());
    QCOMPARE(button->toolTip(), QStringLiteral("Iskanje"));
    QVERIFY(button->autoRaise());
    // Edit and button together keep the old width: an edit of 100 shrinks to 85 and the button
    // starts at 10 + 85 = 95.
    QCOMPARE(window.edit->width(), width - buttonWidth);
    QCOMPARE(button->geometry().topLeft(), QPoint(10 + width - buttonWidth, 10));
    QCOMPARE(button->width(), buttonWidth);
    QVERIFY(button->isVisible());
    QCOMPARE(window.edit->toolTip(),
             QStringLiteral("Insert(Koledarček); D,V,J(Danes,Včeraj,Jutri); +,- (Inkrement, "
                            "Dekrement datuma)"));
    QCOMPARE(window.edit->cursorPosition(), 0); // "15.03." is not acceptable

    window.Leave();
    QVERIFY(!window.edit->CalendarButton());
    // The button must be gone from the parent at once, not merely hidden, and the edit gets its
    // full width back.
    QVERIFY(window.widget.findChildren<QToolButton*>().isEmpty());
    QCOMPARE(window.edit->width(), width);
}

void tst_Dedit::hintIsKeptWhenSet() {
    Window window;
    // The edit shows its key help only if no hint was set before it is entered.
    window.edit->setToolTip(QStringLiteral("Datum dobave"));
    window.Enter();
    QCOMPARE(window.edit->toolTip(), QStringLiteral("Datum dobave"));
}

void tst_Dedit::leavingCompletes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");     // typed from position 0 after the text is set
    QTest::addColumn<QString>("expected"); // YYYY: this year, FEB: its last day of February
    // The missing year becomes the current one first, as only then is the last day of February
    // known. The day is then cut to it.
    QTest::newRow("31.02. gets the year and the last day of February") << BlankLong << "3102"
                                                                       << "FEB.02.YYYY";
    // A missing month becomes January.
    QTest::newRow("day only") << BlankLong << "15"
                              << "15.01.YYYY";
    QTest::newRow("month limited to 12") << BlankLong << "0113"
                                         << "01.12.YYYY";
    QTest::newRow("day 31 in a 30-day month") << BlankLong << "3104"
                                              << "30.04.YYYY";
    // Limits work downwards too: day 00 is raised to 1.
    QTest::newRow("day 0 becomes 1") << BlankLong << "0005"
                                     << "01.05.YYYY";
    QTest::newRow("two-digit year is a date") << BlankLong << "150322"
                                              << "15.03.2022";
    QTest::newRow("one-digit year is a date") << BlankLong << "15032"
                                              << "15.03.2002";
    QTest::newRow("year no date accepts: day 01 left") << BlankLong << "1503202"
                                                       << "01.03.202 ";
    QTest::newRow("valid date normalised") << "5.3.2024"
                                           << ""
                                           << "05.03.2024";
    // A blank mask is a valid empty entry, so no date is made up for it.
    QTest::newRow("blank mask stays") << BlankLong << "" << BlankLong;
    QTest::newRow("empty text becomes the blank mask") << ""
                                                       << "" << BlankLong;
    QTest::newRow("short text from code") << "7"
                                          << ""
                                          << "07.01.YYYY";
}

void tst_Dedit::leavingCompletes() {
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    const int year = QDate::currentDate().year();
    // The expected texts depend on the year in which the test runs, so the placeholders are filled
    // in here and not in the table.
    expected.replace(QStringLiteral("YYYY"), QString::number(year));
    expected.replace(QStringLiteral("FEB"),
                     QDate::isLeapYear(year) ? QStringLiteral("29") : QStringLiteral("28"));
    Window window;
    window.edit->SetText(text);
    window.Enter();
    window.edit->setCursorPosition(0);
    Type(window.edit, keys);
    int exits = 0;
    QString textAtExit;
    // OnExit has to see the finished state: the completed text is in place and the button is
    // already removed.
    window.edit->OnExit = [&] {
        ++exits;
        textAtExit = window.edit->text();
        QVERIFY(!window.edit->CalendarButton());
    };
    window.Leave();
    QCOMPARE(QApplication::focusWidget(), window.other);
    QCOMPARE(window.edit->text(), expected);
    QCOMPARE(exits, 1);
    QCOMPARE(textAtExit, expected);
    // Completion changes the text, so the value has to be derived again from the new one.
    QCOMPARE(window.edit->DateValue(), ImpliedValue(expected));
}

void tst_Dedit::windowSwitchIsNoExit() {
    Window window;
    int enters = 0;
    int exits = 0;
    window.edit->OnEnter = [&enters] { ++enters; };
    window.edit->OnExit = [&exits] { ++exits; };
    window.edit->SetText(QStringLiteral("15.03."));
    window.Enter();
    QWidget elsewhere;
    elsewhere.show();
    // The edit loses the focus here because another window becomes active. That is not leaving:
    // the unfinished 15.03. must not be completed and OnExit must stay silent.
    QApplication::setActiveWindow(&elsewhere);
    QVERIFY(!window.edit->hasFocus());
    QApplication::setActiveWindow(&window.widget);
    QVERIFY(window.edit->hasFocus());
    QCOMPARE(enters, 1);
    QCOMPARE(exits, 0);
    QCOMPARE(window.edit->text(), QStringLiteral("15.03."));
    // Coming back is no second entry either. Another button would shrink the edit again, from 85
    // to 70.
    QCOMPARE(window.widget.findChildren<QToolButton*>().size(), 1);
    QCOMPARE(window.edit->width(), 85);
    window.Leave();
    QCOMPARE(exits, 1);
    QCOMPARE(window.edit->width(), 100);
}

void tst_Dedit::insertOpensCalendar() {
    Window window;
    window.edit->SetText(QStringLiteral("31.01.2024"));
    window.Enter();
    int exits = 0;
    window.edit->OnExit = [&exits] { ++exits; };
    QDate opened;
    // Has to be set up before the key is sent: the calendar opens modally, so the key click
    // returns only once this callback has closed it. The object is named so that it lives until
    // then.
    const NextModalWindow<TfrmCalPop> calendar([&opened](TfrmCalPop& popup) {
        opened = popup.CurrentDate();
        QTest::keyClick(&popup, Qt::Key_Right);
        QTest::keyClick(&popup, Qt::Key_Return);
    });
    QTest::keyClick(window.edit, Qt::Key_Insert);
    QCOMPARE(opened, QDate(2024, 1, 31));
    QCOMPARE(window.edit->text(), QStringLiteral("01.02.2024"));
    QCOMPARE(window.edit->DateValue(), ToOleDate(QDate(2024, 2, 1)));
    // The focus moves to the calendar and back without counting as an exit, so the button is still
    // there for the next use.
    QCOMPARE(exits, 0);
    QVERIFY(window.edit->CalendarButton());
}

void tst_Dedit::calendarButtonOpensCalendar() {
    Window window;
    window.edit->SetText(QStringLiteral("15.03.2024"));
    window.Enter();
    bool opened = false;
    // Escape from within the callback ends the modal calendar. Without it the click below would
    // not return.
    const NextModalWindow<TfrmCalPop> calendar([&opened](TfrmCalPop& popup) {
        opened = true;
        QTest::keyClick(&popup, Qt::Key_Escape);
    });
    QTest::mouseClick(window.edit->CalendarButton(), Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(window.edit->text(), QStringLiteral("15.03.2024"));
    // Clicking the button must not count as leaving the edit, since leaving removes the button.
    QVERIFY(window.edit->CalendarButton());
}

void tst_Dedit::editingFromOutsideIsBlocked() {
    Window window;
    window.edit->SetText(QStringLiteral("15.03.2024"));
    window.Enter();
    QGuiApplication::clipboard()->setText(QStringLiteral("01.01.2000"));
    // With everything selected, a paste would replace the whole text and a cut would empty it, so
    // the one comparison below reveals either.
    window.edit->selectAll();
    QTest::keyClick(window.edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(window.edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(window.edit, Qt::Key_Insert, Qt::ShiftModifier);
    window.edit->setCursorPosition(0);
    Type(window.edit, QStringLiteral("2"));
    // Undo must not bring back the digit just overwritten, so 25 stays. Escape is the way back.
    QTest::keyClick(window.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.edit->text(), QStringLiteral("25.03.2024"));

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("9"));
    // Text composed by an input method arrives as a commit and not as a key, so it would bypass
    // the key rules and has to be refused separately.
    QApplication::sendEvent(window.edit, &composed);
    QCOMPARE(window.edit->text(), QStringLiteral("25.03.2024"));

    QMimeData mime;
    mime.setText(QStringLiteral("01.01.2000"));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event is sent straight to the edit, past the check of acceptDrops, so its own handling
    // has to ignore the drop as well.
    QApplication::sendEvent(window.edit, &drop);
    QCOMPARE(window.edit->text(), QStringLiteral("25.03.2024"));
    QVERIFY(!window.edit->acceptDrops());
    QVERIFY(!window.edit->testAttribute(Qt::WA_InputMethodEnabled));
}

void tst_Dedit::caretKeysAndCopyWork() {
    TDateEdit edit;
    Prepare(edit, QStringLiteral("15.03.2024"), 4, 0);
    QTest::keyClick(&edit, Qt::Key_End);
    QCOMPARE(edit.cursorPosition(), 10);
    // Shift with the arrow selects as usual. Only the plain Right key has its own stepping over
    // separators.
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(edit.selectedText(), QStringLiteral("24"));
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("24"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QCOMPARE(edit.cursorPosition(), 0);
    QCOMPARE(edit.text(), QStringLiteral("15.03.2024"));
}

void tst_Dedit::allowEditOffLeavesNotifications() {
    TDateEdit edit;
    Prepare(edit, QStringLiteral("15.03.2024"), 0, 0);
    // Switches off the edit's own handling only. The keys are still reported, so the owner can
    // react to them.
    edit.SetAllowEdit(false);
    QList<int> keys;
    QList<QChar> characters;
    edit.OnKeyDown = [&keys](int key, Qt::KeyboardModifiers) { keys << key; };
    edit.OnKeyPress = [&characters](QChar key) { characters << key; };
    Type(&edit, QStringLiteral("7."));
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_D);
    QTest::keyClick(&edit, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(edit.text(), QStringLiteral("15.03.2024"));
    QCOMPARE(keys,
             (QList<int>{Qt::Key_7, Qt::Key_Period, Qt::Key_Delete, Qt::Key_D, Qt::Key_Plus}));
    // Delete is missing here because only characters are reported as presses. The D key arrives as
    // a small d, as Shift is not held.
    QCOMPARE(characters, (QList<QChar>{QLatin1Char('7'), QLatin1Char('.'), QLatin1Char('d'),
                                       QLatin1Char('+')}));
}

void tst_Dedit::notificationsFollowHandling() {
    TDateEdit edit;
    Prepare(edit, QStringLiteral("15.03.2024"), 0, 0);
    QStringList seen;
    int changes = 0;
    edit.OnChange = [&changes] { ++changes; };
    // Runs after the edit has dealt with the key in this phase. D acts on key down, so the text is
    // already today's date, while a digit acts on the press and still shows the old text here.
    edit.OnKeyDown = [&](int key, Qt::KeyboardModifiers) {
        seen << QStringLiteral("down %1 %2").arg(key == Qt::Key_D ? "D" : "other", edit.text());
    };
    edit.OnKeyPress = [&](QChar key) {
        seen << QStringLiteral("press %1 %2").arg(key).arg(edit.text());
    };
    Type(&edit, QStringLiteral("2"));
    QTest::keyClick(&edit, Qt::Key_D);
    const QString today = Format(QDate::currentDate());
    QCOMPARE(
        seen,
        (QStringList{QStringLiteral("down other 15.03.2024"), QStringLiteral("press 2 25.03.2024"),
                     QStringLiteral("down D ") + today, QStringLiteral("press d ") + today}));
    // The digit and D change the text once each. If today happens to be 25.03.2024, D finds its
    // date already there and changes nothing.
    QCOMPARE(changes, today == QStringLiteral("25.03.2024") ? 1 : 2);
}

// Defines its own main(), so this test runs as a separate program and its settings and handler
// cannot reach the popup tests.
QTEST_MAIN(tst_Dedit)
#include "tst_dedit.moc"
