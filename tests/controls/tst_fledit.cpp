/*
 * Drives a numeric line edit through simulated key presses, focus changes and setters, and checks
 * the formatter and parser behind its text. One set of regional settings with a comma separator is
 * installed before the first test, so expected texts do not vary with the machine. Around every
 * test function and data row, a callback is installed that records user requests in a shared list,
 * then removed and the list emptied. Functions ending in _data fill the table that their namesake
 * reads row by row. Tests that involve entering or leaving the field use a small shown window with
 * a second edit to hold the focus.
 */
#include "ComponentKind.h"
#include "ControlKinds.h"
#include "FlEdit.h"
#include "FlEditNumberText.h"
#include "RegionalSettings.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Holds copies of the request's fields, so a test can check them after the callback has returned.
struct Recorded {
    UserRequest::Kind kind;
    QString text;
};

// A window with the numeric edit and another edit to move the focus to.
struct Window {
    // Focus starts on the other edit, so a later setFocus on the numeric edit is a real entry into
    // the field. The window is made active because Qt reports a focus widget only within the
    // active window.
    Window() : edit(new TFloatEdit(&widget)), other(new QLineEdit(&widget)) {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(edit);
        layout->addWidget(other);
        other->setFocus();
        widget.show();
        QApplication::setActiveWindow(&widget);
    }
    // Must stay declared before the two pointers: members are built in this order and both edits
    // take this widget as parent. As their parent it also deletes them, so they need no cleanup of
    // their own.
    QWidget widget;
    TFloatEdit* edit;
    QLineEdit* other;
};

} // namespace

// Qt Test finds the tests through the private slots, so a function declared elsewhere in the class
// would not run. The name pairing with _data is also resolved at run time, so renaming one half
// breaks the link without a compile error.
class tst_FlEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formatFixed_data();
    void formatFixed();
    void parseNumber_data();
    void parseNumber();
    void creation();
    void characterRules_data();
    void characterRules();
    void keyPressHandlerCanDiscard();
    void escapeRestoresEntryValue();
    void exitCheck_data();
    void exitCheck();
    void readingValue_data();
    void readingValue();
    void writingValue_data();
    void writingValue();
    void contradictingBounds();
    void digits();

private:
    // Filled only by the callback set in init(), so the size at the end of a row counts the
    // requests of that row alone.
    QList<Recorded> messages_;
};

void tst_FlEdit::initTestCase() {
    // The locale supplies a complete set of settings; the fields assigned afterwards are fixed by
    // hand so that they do not depend on the locale data shipped with Qt.
    RegionalSettings settings =
        RegionalSettingsFromLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    settings.shortDateFormat = QStringLiteral("d.M.yyyy");
    settings.dateSeparator = QLatin1Char('.');
    settings.decimalSeparator = QLatin1Char(',');
    SetRegionalSettings(settings);
}

void tst_FlEdit::init() {
    // The lambda captures this, which is why cleanup() replaces it after each test. It answers at
    // once with a default UserAnswer, so no test waits for a person.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << Recorded{request.kind, request.text};
        return UserAnswer{};
    });
}

void tst_FlEdit::cleanup() {
    SetUserInteraction({});
    messages_.clear();
}

void tst_FlEdit::formatFixed_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0L << 2 << "0,00";
    QTest::newRow("padded decimals") << 1.5L << 2 << "1,50";
    QTest::newRow("negative") << -1234.5L << 1 << "-1234,5";
    QTest::newRow("no decimals") << 123.456L << 0 << "123";
    // 0.125 is exact in binary, so this is a true tie: rounding half to even would give 0,12.
    QTest::newRow("half away from zero") << 0.125L << 2 << "0,13";
    QTest::newRow("negative half") << -0.125L << 2 << "-0,13";
    // The binary value nearest to 1.005 may lie slightly to either side of it. Taken to 18
    // significant digits first it reads 1.00500000000000000, a tie that then rounds up to 1,01.
    QTest::newRow("18 digits first: 1.005") << 1.005L << 2 << "1,01";
    QTest::newRow("carry into a new digit") << 9.995L << 2 << "10,00";
    QTest::newRow("rounds up from below") << 0.006L << 2 << "0,01";
    // The result is rounded to nothing, and the minus must go with it: -0,00 would be wrong.
    QTest::newRow("rounds to zero without sign") << -0.001L << 2 << "0,00";
    QTest::newRow("upper bound") << 9999999999.99L << 2 << "9999999999,99";
    QTest::newRow("lower bound") << -9999999999.99L << 2 << "-9999999999,99";
    // Needs the precision of an extended long double. The 64-bit double nearest to 0.1 would show
    // here as 0,100000000000000006.
    QTest::newRow("18 decimals") << 0.1L << 18 << "0,100000000000000000";
    QTest::newRow("two thirds, 18 significant") << 2.0L / 3.0L << 18 << "0,666666666666666667";
    // The number has 21 digits, more than the 18 significant ones, so the places beyond them must
    // still be filled to keep its magnitude.
    QTest::newRow("beyond 18 digits") << 1e20L << 0 << "100000000000000000000";
}

void tst_FlEdit::formatFixed() {
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FormatFixed(value, decimals, QLatin1Char(',')), expected);
}

void tst_FlEdit::parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<long double>("expected");
    QTest::newRow("decimal") << "1,5" << true << 1.5L;
    QTest::newRow("blanks and sign") << " -2,25 " << true << -2.25L;
    QTest::newRow("plus sign") << "+3" << true << 3.0L;
    QTest::newRow("exponent") << "1,5e2" << true << 150.0L;
    QTest::newRow("separator first") << ",5" << true << 0.5L;
    QTest::newRow("separator last") << "5," << true << 5.0L;
    // Parsing by way of double would lose the low bits of 0.1L where long double is wider, and the
    // exact comparison would then fail.
    QTest::newRow("extended precision") << "0,1" << true << 0.1L;
    // From here on the expected number is only a filler, since parseNumber() compares it only when
    // the parse succeeds.
    QTest::newRow("empty") << "" << false << 0.0L;
    QTest::newRow("minus alone") << "-" << false << 0.0L;
    QTest::newRow("separator alone") << "," << false << 0.0L;
    QTest::newRow("dot is not the separator") << "1.5" << false << 0.0L;
    QTest::newRow("two separators") << "1,2,3" << false << 0.0L;
    QTest::newRow("letters") << "12a" << false << 0.0L;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0L;
    // The standard C conversion functions accept this word as a number, so it has to be refused
    // explicitly.
    QTest::newRow("infinity") << "inf" << false << 0.0L;
    QTest::newRow("out of range") << "1e99999" << false << 0.0L;
}

void tst_FlEdit::parseNumber() {
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(long double, expected);
    const std::optional<long double> number = ParseNumber(text, QLatin1Char(','));
    QCOMPARE(number.has_value(), parses);
    // The comparison is exact, with no tolerance, so a result that is off in the last bit fails.
    if (number)
        QVERIFY(*number == expected);
}

// Pins the state of a freshly built edit; several later tests rely on these defaults, such as two
// decimals and wide bounds.
void tst_FlEdit::creation() {
    TFloatEdit edit;
    QCOMPARE(edit.text(), QStringLiteral("0,00"));
    QCOMPARE(edit.Digits(), 2);
    QVERIFY(edit.Min() == -9999999999.99L);
    QVERIFY(edit.Max() == 9999999999.99L);
    QCOMPARE(edit.ErrorMessage(), QStringLiteral("Neveljavno število."));
    QVERIFY(edit.Value() == 0);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(KindOf(&edit), ControlKinds::FloatEdit);
}

void tst_FlEdit::characterRules_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart"); // the caret when selectionLength is 0
    QTest::addColumn<int>("selectionLength");
    // An int, because the column carries both plain characters and Qt::Key_Backspace, whose value
    // does not fit in a char.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedLength");
    const int backspace = Qt::Key_Backspace;
    // clang-format off
    QTest::newRow("digit typed")                  << -10.0 << 2 << "12"    << 2 << 0 << int('3') << "123"   << 3 << 0;
    QTest::newRow("letter refused")               << -10.0 << 2 << "12"    << 2 << 0 << int('a') << "12"    << 2 << 0;
    QTest::newRow("dot is not the separator")     << -10.0 << 2 << "12"    << 2 << 0 << int('.') << "12"    << 2 << 0;
    QTest::newRow("second separator refused")     << -10.0 << 2 << "1,5"   << 3 << 0 << int(',') << "1,5"   << 3 << 0;
    // The rules judge the text as it would be after the key. The selected comma is replaced, so
    // only one remains and the caret moves behind it.
    QTest::newRow("separator over itself")        << -10.0 << 2 << "1,5"   << 1 << 1 << int(',') << "1,5"   << 2 << 0;
    // The lone separator is completed to 0,0 with the last zero selected, so the next digit
    // replaces it: typing 5 then gives 0,5.
    QTest::newRow("separator into empty")         << -10.0 << 2 << ""      << 0 << 0 << int(',') << "0,0"   << 2 << 1;
    QTest::newRow("separator over everything")    << -10.0 << 2 << "12,34" << 0 << 5 << int(',') << "0,0"   << 2 << 1;
    QTest::newRow("second minus refused")         << -10.0 << 2 << "-12"   << 0 << 0 << int('-') << "-12"   << 0 << 0;
    QTest::newRow("minus refused for Min 0")      <<   0.0 << 2 << "12"    << 0 << 0 << int('-') << "12"    << 0 << 0;
    // The refusal for a Min of 0 comes first; otherwise the empty field would be completed to -0.
    QTest::newRow("Min 0 before the -0 rule")     <<   0.0 << 2 << ""      << 0 << 0 << int('-') << ""      << 0 << 0;
    QTest::newRow("separator refused, Digits 0")  << -10.0 << 0 << "12"    << 2 << 0 << int(',') << "12"    << 2 << 0;
    QTest::newRow("Digits 0 before the 0,0 rule") << -10.0 << 0 << ""      << 0 << 0 << int(',') << ""      << 0 << 0;
    QTest::newRow("third decimal refused")        << -10.0 << 2 << "1,23"  << 4 << 0 << int('4') << "1,23"  << 4 << 0;
    QTest::newRow("digit before the separator")   << -10.0 << 2 << "1,23"  << 1 << 0 << int('4') << "14,23" << 2 << 0;
    // Inserting here would give 12,345, which has three decimals where two are allowed.
    QTest::newRow("separator leaving 3 decimals") << -10.0 << 2 << "12345" << 2 << 0 << int(',') << "12345" << 2 << 0;
    QTest::newRow("decimal replaced")             << -10.0 << 2 << "1,23"  << 3 << 1 << int('9') << "1,29"  << 4 << 0;
    QTest::newRow("minus after the start")        << -10.0 << 2 << "12"    << 1 << 0 << int('-') << "12"    << 1 << 0;
    QTest::newRow("minus at the start")           << -10.0 << 2 << "12"    << 0 << 0 << int('-') << "-12"   << 1 << 0;
    // The zero is left selected, so a following 5 gives -5 rather than -05.
    QTest::newRow("minus into empty")             << -10.0 << 2 << ""      << 0 << 0 << int('-') << "-0"    << 1 << 1;
    QTest::newRow("minus over everything")        << -10.0 << 2 << "12"    << 0 << 2 << int('-') << "-0"    << 1 << 1;
    QTest::newRow("Backspace unchecked")          << -10.0 << 2 << "1,23"  << 4 << 0 << backspace << "1,2"  << 3 << 0;
    // Deleting can leave text that is not a number; that is tolerated while editing and dealt with
    // when the field is left.
    QTest::newRow("Backspace leaves minus")       << -10.0 << 2 << "-5"    << 2 << 0 << backspace << "-"    << 1 << 0;
    // clang-format on
}

void tst_FlEdit::characterRules() {
    QFETCH(double, min);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(int, expectedStart);
    QFETCH(int, expectedLength);
    TFloatEdit edit;
    // Bounds and digits are set before the text because SetDigits() rewrites the text, as digits()
    // shows, and would alter the row's starting state.
    edit.SetMin(min);
    edit.SetDigits(static_cast<quint8>(digits));
    int keyPresses = 0;
    edit.OnKeyPress = [&keyPresses](QChar&) { ++keyPresses; };
    edit.setText(text);
    if (selectionLength > 0)
        edit.setSelection(selectionStart, selectionLength);
    else
        edit.setCursorPosition(selectionStart);
    if (key == Qt::Key_Backspace)
        QTest::keyClick(&edit, Qt::Key_Backspace);
    else
        QTest::keyClick(&edit, char(key));
    QCOMPARE(edit.text(), expected);
    // A row expects either a selection or a bare caret, and expectedStart means the one or the
    // other accordingly.
    if (expectedLength > 0) {
        QCOMPARE(edit.selectionStart(), expectedStart);
        QCOMPARE(edit.selectedText().size(), expectedLength);
    } else {
        QVERIFY(!edit.hasSelectedText());
        QCOMPARE(edit.cursorPosition(), expectedStart);
    }
    // The handler runs once for every key, including refused ones and Backspace.
    QCOMPARE(keyPresses, 1);
    QVERIFY(messages_.isEmpty());
}

// The handler gets the key by reference and drops it by making it null. Starting from 1, the 7 is
// dropped by the handler, the 2 is inserted, and the x reaches the handler although the character
// rules then refuse it.
void tst_FlEdit::keyPressHandlerCanDiscard() {
    TFloatEdit edit;
    edit.setText(QStringLiteral("1"));
    edit.setCursorPosition(1);
    QList<QChar> seen;
    edit.OnKeyPress = [&seen](QChar& key) {
        seen << key;
        if (key == QLatin1Char('7'))
            key = QChar();
    };
    QTest::keyClicks(&edit, QStringLiteral("72x"));
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QCOMPARE(seen, (QList<QChar>{QLatin1Char('7'), QLatin1Char('2'), QLatin1Char('x')}));
}

void tst_FlEdit::escapeRestoresEntryValue() {
    Window window;
    window.edit->SetValue(7.25L);
    window.edit->setFocus(Qt::TabFocusReason);
    QChar seen;
    window.edit->OnKeyPress = [&seen](QChar& key) { seen = key; };
    // Entering the field selects the whole text, so the caret is placed first; otherwise Backspace
    // would clear everything. The text then goes 7,25 to 7,2 to 7,29 to -7,29.
    window.edit->setCursorPosition(4);
    QTest::keyClick(window.edit, Qt::Key_Backspace);
    QTest::keyClicks(window.edit, QStringLiteral("9"));
    window.edit->setCursorPosition(0);
    QTest::keyClick(window.edit, '-');
    QCOMPARE(window.edit->text(), QStringLiteral("-7,29"));
    QTest::keyClick(window.edit, Qt::Key_Escape);
    QCOMPARE(window.edit->text(), QStringLiteral("7,25"));
    QCOMPARE(window.edit->selectedText(), QStringLiteral("7,25"));
    // Escape also reaches the handler, as character code 27, and is the last key it saw.
    QCOMPARE(seen, QChar(27));
}

void tst_FlEdit::exitCheck_data() {
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("keys"); // typed over the selected entry text; '\b' is Backspace
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("accepted");
    // The default message doubles as the silent setting: with it, a rejected entry is undone
    // without telling the user.
    const QString silent = TFloatEdit::DefaultErrorMessage();
    const QString loud = QStringLiteral("Vpišite število med 0 in 100.");
    // clang-format off
    QTest::newRow("valid, completed")          << silent << 100.0 << "12,5"  << "12,5" << "12,50" << true;
    QTest::newRow("valid, separator last")     << silent << 100.0 << "3,"    << "3,"   << "3,00"  << true;
    // The minus replaces the selected 7,00 and becomes -0 with the zero selected, the 5 makes it
    // -5, and Backspace leaves the minus alone.
    QTest::newRow("minus alone, silent")       << silent << 100.0 << "-5\b" << "-"    << "7,00"  << false;
    QTest::newRow("minus alone, reported")     << loud   << 100.0 << "-5\b" << "-"    << "7,00"  << false;
    QTest::newRow("empty, reported")           << loud   << 100.0 << "\b"   << ""     << "7,00"  << false;
    QTest::newRow("above Max, reported")       << loud   << 100.0 << "150"   << "150"  << "7,00"  << false;
    QTest::newRow("below Min, reported")       << loud   << 100.0 << "-20"   << "-20"  << "7,00"  << false;
    // Only the default text silences the report, so a message without text still raises a dialog.
    QTest::newRow("empty message is reported") << QString() << 100.0 << "\b" << ""    << "7,00"  << false;
    // clang-format on
}

// Enters the field, types the row's keys and tabs out. Accepted text is reformatted and the focus
// moves on; rejected text is replaced by the entry value 7,00 and the focus stays in the edit.
void tst_FlEdit::exitCheck() {
    QFETCH(QString, errorMessage);
    QFETCH(double, max);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QFETCH(bool, accepted);
    Window window;
    window.edit->SetMin(-10);
    window.edit->SetMax(max);
    window.edit->SetErrorMessage(errorMessage);
    window.edit->SetValue(7);
    int exits = 0;
    window.edit->OnExit = [&exits] { ++exits; };
    window.edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(window.edit->selectedText(), QStringLiteral("7,00"));
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b'))
            QTest::keyClick(window.edit, Qt::Key_Backspace);
        else
            QTest::keyClick(window.edit, key.toLatin1());
    }
    QCOMPARE(window.edit->text(), shown);
    QTest::keyClick(window.edit, Qt::Key_Tab);

    QCOMPARE(window.edit->text(), expected);
    // A single Tab runs OnExit twice when the text is accepted and once when it is rejected.
    QCOMPARE(exits, accepted ? 2 : 1);
    // The casts give both branches a common type, which the conditional operator needs.
    QCOMPARE(QApplication::focusWidget(),
             accepted ? static_cast<QWidget*>(window.other) : static_cast<QWidget*>(window.edit));
    const bool reported = !accepted && errorMessage != TFloatEdit::DefaultErrorMessage();
    QCOMPARE(messages_.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(messages_[0].kind, UserRequest::Kind::MessageDialog);
        QCOMPARE(messages_[0].text, errorMessage);
    }
    // After a rejection the restored text is selected again, as on entry, so the user can type
    // over it at once.
    if (!accepted)
        QCOMPARE(window.edit->selectedText(), expected);
}

void tst_FlEdit::readingValue_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("number") << -10.0 << 100.0 << "1,5" << 1.5;
    QTest::newRow("minus alone") << -10.0 << 100.0 << "-" << 0.0;
    QTest::newRow("separator alone") << -10.0 << 100.0 << "," << 0.0;
    QTest::newRow("empty") << -10.0 << 100.0 << "" << 0.0;
    // Empty text counts as 0 and is then raised to Min, giving 5.
    QTest::newRow("empty, zero below Min") << 5.0 << 100.0 << "" << 5.0;
    // Malformed text reads as Min, unlike empty text or a lone sign or separator, which count as
    // 0.
    QTest::newRow("not a number reads Min") << -10.0 << 100.0 << "1,2,3" << -10.0;
    QTest::newRow("below Min") << -10.0 << 100.0 << "-50" << -10.0;
    QTest::newRow("above Max") << -10.0 << 100.0 << "500" << 100.0;
    // Reading enforces a bound of 0, whereas writing does not; compare the zero rows of
    // writingValue_data().
    QTest::newRow("below a zero Min") << 0.0 << 100.0 << "-5,00" << 0.0;
}

// setText() bypasses both the key rules and the exit check, so Value() itself must cope with text
// that could not be typed.
void tst_FlEdit::readingValue() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, text);
    QFETCH(double, expected);
    TFloatEdit edit;
    edit.SetMax(max);
    edit.SetMin(min);
    edit.setText(text);
    QVERIFY(edit.Value() == static_cast<long double>(expected));
}

void tst_FlEdit::writingValue_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("loud");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("reports");
    QTest::newRow("inside") << -10.0 << 100.0 << 5.5 << true << "5,50" << 0;
    QTest::newRow("above Max, silent") << -10.0 << 100.0 << 150.0 << false << "100,00" << 0;
    QTest::newRow("above Max, reported") << -10.0 << 100.0 << 150.0 << true << "100,00" << 1;
    QTest::newRow("below Min, reported") << -10.0 << 100.0 << -20.0 << true << "-10,00" << 1;
    // When a value is written, a bound of 0 does not limit it, so -5 is shown unchanged and
    // nothing is reported.
    QTest::newRow("zero Min not enforced") << 0.0 << 100.0 << -5.0 << true << "-5,00" << 0;
    QTest::newRow("zero Max not enforced") << -100.0 << 0.0 << 5.0 << true << "5,00" << 0;
}

void tst_FlEdit::writingValue() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(bool, loud);
    QFETCH(QString, expected);
    QFETCH(int, reports);
    TFloatEdit edit;
    edit.SetMin(min);
    edit.SetMax(max);
    // Leaving the default message in place is what makes the other rows silent.
    if (loud)
        edit.SetErrorMessage(QStringLiteral("Izven meja."));
    edit.SetValue(value);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(messages_.size(), reports);
    for (const Recorded& message : messages_)
        QCOMPARE(message.text, QStringLiteral("Izven meja."));
}

// A bound that would cross the other is pulled back to it: Min 80 against Max 50 becomes 50, and
// later Max 5 against Min 10 becomes 10.
void tst_FlEdit::contradictingBounds() {
    TFloatEdit edit;
    // This text must not turn up: crossing bounds are reported with fixed texts of their own, as a
    // plain Message rather than a MessageDialog.
    edit.SetErrorMessage(QStringLiteral("Ne sme se pokazati."));
    edit.SetMax(50);
    edit.SetMin(80);
    QVERIFY(edit.Min() == 50);
    edit.SetMin(10);
    edit.SetMax(5);
    QVERIFY(edit.Max() == 10);
    // Exactly two, so moving Min above the edit's current value of 0 raises no report about that
    // value.
    QCOMPARE(messages_.size(), 2);
    QCOMPARE(messages_[0].kind, UserRequest::Kind::Message);
    QCOMPARE(messages_[0].text,
             QStringLiteral("Min-Value has to be less than or equal to Max-Value !"));
    QCOMPARE(messages_[1].kind, UserRequest::Kind::Message);
    QCOMPARE(messages_[1].text,
             QStringLiteral("Max-Value has to be greater than or equal to Min-Value !"));
}

void tst_FlEdit::digits() {
    TFloatEdit edit;
    edit.SetValue(12.34L);
    // Requests above 18 are capped. The text then has 20 digits, two more than the 18 significant
    // ones, and the last places are zeros.
    edit.SetDigits(25);
    QCOMPARE(edit.Digits(), 18);
    QCOMPARE(edit.text(), QStringLiteral("12,340000000000000000"));
    edit.SetDigits(0);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    // The decimals cut off by SetDigits(0) do not come back: the new text is built from the 12 on
    // display, not from the 12.34 set earlier.
    edit.SetDigits(3);
    QCOMPARE(edit.text(), QStringLiteral("12,000"));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(tst_FlEdit)
#include "tst_fledit.moc"
