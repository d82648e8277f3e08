/*
 * Sends key events to a TACComboBox and checks how the typed text is completed to a list item: the
 * resulting text, the selection, the current index and the number of OnMatch signals. ComboForm
 * gives each test a shown form with the box focused. typing covers the switches AutoComplete,
 * SelectOnFound and ExactMatch key by key, while MatchCurrentText has its own table, because it
 * compares letters and places the cursor differently.
 */
#include "ACComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both items begin with S, so the first letter alone leads to the first item and the second letter
// decides.
const QStringList languages{u"SLO Slovenian"_s, u"SRB Serbian"_s};

// A form with the combo box, focused, and an edit to leave it for.
struct ComboForm {
    // Declared first because the two controls below take it as their parent; it also deletes them,
    // after the spy has gone.
    QWidget form;
    TACComboBox* combo = new TACComboBox(&form);
    QLineEdit* other = new QLineEdit(&form);
    // Counts from before the constructor body runs, so a signal sent while the items are added
    // would show up in the totals.
    QSignalSpy matches{combo, &TACComboBox::OnMatch};

    explicit ComboForm(const QStringList& items) {
        combo->addItems(items);
        // Adding items to an empty combo box makes the first one current and puts its text into
        // the edit; this clears it for typing.
        combo->setEditText(QString());
        other->move(0, 40);
        form.show();
        // Focus events arrive only in an active window, and the test of leaving the box depends on
        // them.
        QApplication::setActiveWindow(&form);
        combo->setFocus();
    }
    QLineEdit* edit() const { return combo->lineEdit(); }
    // Types the text key by key; letters outside ASCII arrive with their capital's key code.
    void type(const QString& text) const {
        for (const QChar c : text) {
            // keyClick takes a plain char, which cannot hold letters like č. That one is sent as
            // text U+010D with the key code of Č, U+010C.
            if (c.unicode() < 128)
                QTest::keyClick(combo, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, combo, Qt::Key(c.toUpper().unicode()), c, {});
        }
    }
};

} // namespace

class tst_ACComboBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void keysThatNeverMatch_data();
    void keysThatNeverMatch();
    void qtCompletionStaysOff();
    void onlyTheEditableStyleMatches();
    void leavingRemovesTheSelection();
    void matchCurrentText_data();
    void matchCurrentText();
};

void tst_ACComboBox::initTestCase() {
    // Fixes the default locale so that the results do not vary with the language settings of the
    // machine.
    QLocale::setDefault(QLocale(QLocale::Slovenian));
}

// start is set directly, typed goes in key by key. matched is the total over all keys, text and
// selected are the state after the last one.
void tst_ACComboBox::typing_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("autoComplete");
    QTest::addColumn<bool>("selectOnFound");
    QTest::addColumn<bool>("exactMatch");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("matched");
    QTest::newRow("s completes to SLO Slovenian") << languages << ""
                                                  << "s" << true << true << true << "SLO Slovenian"
                                                  << "LO Slovenian" << 1;
    // "s" gives "SLO Slovenian" with "LO Slovenian" selected. "r" overwrites the selection, "Sr"
    // fits the second item, and only "B Serbian" remains selected. That makes two matches.
    QTest::newRow("sr goes on to SRB Serbian") << languages << ""
                                               << "sr" << true << true << true << "SRB Serbian"
                                               << "B Serbian" << 2;
    QTest::newRow("first matching item wins")
        << QStringList{u"SRB Serbian"_s, u"SLO Slovenian"_s, u"SLK Slovak"_s} << ""
        << "sl" << true << true << true << "SLO Slovenian"
        << "O Slovenian" << 2;
    // Eleven keys but ten matches: the blank is typed without matching. Once the text equals the
    // item nothing is left to complete, and the whole item is selected instead.
    QTest::newRow("whole item typed is selected whole")
        << languages << ""
        << "srb serbian" << true << true << true << "SRB Serbian"
        << "SRB Serbian" << 10;
    // The same keys and count as above; only the selection of the complete item is missing.
    QTest::newRow("whole item without SelectOnFound")
        << languages << ""
        << "srb serbian" << true << false << true << "SRB Serbian"
        << "" << 10;
    // With ExactMatch a character that leads to no item is taken out again.
    QTest::newRow("x is refused") << languages << ""
                                  << "x" << true << true << true << ""
                                  << "" << 0;
    QTest::newRow("x stays without ExactMatch") << languages << ""
                                                << "x" << true << true << false << "x"
                                                << "" << 0;
    // "s" completes and leaves "LO Slovenian" selected, "x" replaces that, and "Sx" fits nothing,
    // so the x is removed. The capital S comes from the completed item.
    QTest::newRow("refused after a completion") << languages << ""
                                                << "sx" << true << true << true << "S"
                                                << "" << 1;
    QTest::newRow("no items refuse everything") << QStringList() << ""
                                                << "abc" << true << true << true << ""
                                                << "" << 0;
    // ExactMatch has no effect here, because without AutoComplete no key starts a match.
    QTest::newRow("AutoComplete off leaves the text") << languages << ""
                                                      << "sx" << false << true << true << "sx"
                                                      << "" << 0;
    QTest::newRow("č matches Č") << QStringList{u"Čaj"_s, u"Čokolada"_s} << "" << u"č"_s << true
                                 << true << true << u"Čaj"_s << "aj" << 1;
    // "čaj" still finds "Čaj" and takes over its text, but does not count as the whole item, since
    // that comparison ignores case only for a to z. So nothing is selected; the next row differs
    // only in its Č and gets the selection.
    QTest::newRow("whole item compares a to z only")
        << QStringList{u"Čaj"_s} << u"ča"_s << "j" << true << true << true << u"Čaj"_s << "" << 1;
    QTest::newRow("whole item in its own capitals")
        << QStringList{u"Čaj"_s} << u"Ča"_s << "j" << true << true << true << u"Čaj"_s << u"Čaj"_s
        << 1;
}

void tst_ACComboBox::typing() {
    QFETCH(QStringList, items);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(bool, autoComplete);
    QFETCH(bool, selectOnFound);
    QFETCH(bool, exactMatch);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, matched);
    ComboForm f(items);
    f.combo->SetAutoComplete(autoComplete);
    f.combo->SetSelectOnFound(selectOnFound);
    f.combo->SetExactMatch(exactMatch);
    // Comes after the switches and leaves the cursor at the end, where the typed keys continue.
    f.combo->setEditText(start);

    f.type(typed);
    QCOMPARE(f.combo->currentText(), text);
    QCOMPARE(f.edit()->selectedText(), selected);
    // A selection has to reach the end of the text, so that the next key replaces the completed
    // rest; without one the cursor must stand there, so that the next key is appended.
    if (!selected.isEmpty())
        QCOMPARE(f.edit()->selectionEnd(), text.size());
    else
        QCOMPARE(f.edit()->cursorPosition(), text.size());
    QCOMPARE(f.matches.size(), matched);
    // A text that equals an item must also have made that item current, not just filled the edit.
    if (items.contains(text))
        QCOMPARE(f.combo->itemText(f.combo->currentIndex()), text);
    // Typing must not add entries to the list.
    QCOMPARE(f.combo->count(), items.size());
}

void tst_ACComboBox::keysThatNeverMatch_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    const Qt::KeyboardModifiers none;
    // Each would lose its last character to ExactMatch if it started matching.
    QTest::newRow("Backspace") << Qt::Key_Backspace << none << "z";
    // The cursor stands at the end, so there is nothing behind it to delete.
    QTest::newRow("Delete") << Qt::Key_Delete << none << "zz";
    QTest::newRow("Space") << Qt::Key_Space << none << "zz ";
    QTest::newRow("Left") << Qt::Key_Left << none << "zz";
    QTest::newRow("Right") << Qt::Key_Right << none << "zz";
    QTest::newRow("Home") << Qt::Key_Home << none << "zz";
    QTest::newRow("End") << Qt::Key_End << none << "zz";
    QTest::newRow("Insert") << Qt::Key_Insert << none << "zz";
    QTest::newRow("Shift") << Qt::Key_Shift << none << "zz";
    QTest::newRow("Escape") << Qt::Key_Escape << none << "zz";
    QTest::newRow("Enter inserts nothing") << Qt::Key_Return << none << "zz";
    QTest::newRow("letter with Ctrl")
        << Qt::Key_A << Qt::KeyboardModifiers(Qt::ControlModifier) << "zz";
    QTest::newRow("letter with Alt")
        << Qt::Key_X << Qt::KeyboardModifiers(Qt::AltModifier) << "zzx";
    // A function key is above Delete: it matches, and the text loses its last character.
    QTest::newRow("F2 matches") << Qt::Key_F2 << none << "z";
}

// No item begins with "zz", so the number of signals is 0 either way and the text decides. A key
// that started a match would cost one character, as F2 shows by leaving "z"; Backspace would then
// leave nothing instead of "z".
void tst_ACComboBox::keysThatNeverMatch() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    ComboForm f(languages);
    f.combo->setEditText(u"zz"_s);
    QTest::keyClick(f.combo, key, modifiers);
    QCOMPARE(f.combo->currentText(), text);
    QCOMPARE(f.matches.size(), 0);
    // Enter must not add the typed text as a new item, which an editable combo box does by
    // default.
    QCOMPARE(f.combo->count(), languages.size());
}

void tst_ACComboBox::qtCompletionStaysOff() {
    ComboForm f(languages);
    QVERIFY(!f.combo->completer());
    // Switching back to editable makes Qt create a new line edit, by default with a completer of
    // its own. Both the missing completer and the matching must survive that.
    f.combo->setEditable(false);
    f.combo->setEditable(true);
    f.combo->setEditText(QString());
    f.type(u"s"_s);
    QCOMPARE(f.combo->currentText(), u"SLO Slovenian"_s);
    QCOMPARE(f.edit()->selectedText(), u"LO Slovenian"_s);
    QVERIFY(!f.combo->completer());
}

void tst_ACComboBox::onlyTheEditableStyleMatches() {
    ComboForm f(languages);
    f.combo->setEditable(false);
    f.combo->setCurrentIndex(1);
    // No item begins with x, so Qt's own keyboard search in a list that cannot be edited does not
    // move the choice either.
    f.type(u"x"_s);
    f.combo->MatchCurrentText();
    QCOMPARE(f.matches.size(), 0);
    QCOMPARE(f.combo->currentText(), u"SRB Serbian"_s);
}

void tst_ACComboBox::leavingRemovesTheSelection() {
    ComboForm f(languages);
    f.type(u"s"_s);
    QVERIFY(f.edit()->hasSelectedText());
    // Moving the focus drops the selection and puts the cursor at the start, while the completed
    // text stays.
    f.other->setFocus();
    QVERIFY(!f.edit()->hasSelectedText());
    QCOMPARE(f.edit()->cursorPosition(), 0);
    QCOMPARE(f.combo->currentText(), u"SLO Slovenian"_s);
}

void tst_ACComboBox::matchCurrentText_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("matched");
    QTest::newRow("slo") << languages << "slo"
                         << "SLO Slovenian" << 0 << 1;
    QTest::newRow("sr") << languages << "sr"
                        << "SRB Serbian" << 1 << 1;
    QTest::newRow("no match leaves the text") << languages << "xyz"
                                              << "xyz" << -1 << 0;
    // Unlike typing, where "č" finds "Čaj", this comparison ignores case only for plain letters
    // such as those of "slo".
    QTest::newRow("č and Č differ here")
        << QStringList{u"Čaj"_s} << u"čaj"_s << u"čaj"_s << -1 << 0;
    // Any item begins with an empty text, yet it must not choose one.
    QTest::newRow("empty text") << languages << ""
                                << "" << -1 << 0;
}

void tst_ACComboBox::matchCurrentText() {
    QFETCH(QStringList, items);
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, matched);
    ComboForm f(items);
    // Adding the items made the first one current. Starting from -1 shows that an index of 0 comes
    // from the match.
    f.combo->setCurrentIndex(-1);
    f.combo->setEditText(start);

    f.combo->MatchCurrentText();
    QCOMPARE(f.combo->currentText(), text);
    QCOMPARE(f.combo->currentIndex(), index);
    QCOMPARE(f.matches.size(), matched);
    // After a match the cursor stands at the start with nothing selected, whereas typing leaves
    // the completed rest selected.
    if (matched > 0) {
        QCOMPARE(f.edit()->cursorPosition(), 0);
        QVERIFY(!f.edit()->hasSelectedText());
    }
}

// Widgets and focus need a full QApplication, which this main creates.
QTEST_MAIN(tst_ACComboBox)
#include "tst_accombobox.moc"
