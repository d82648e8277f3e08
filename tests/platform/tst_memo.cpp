/*
 * Drives a TMemo the way a user does, with key clicks and Ctrl+V from the clipboard, and compares
 * its text and first line with what is expected. QtTest calls init and cleanup around each data
 * row, so a row starts with a new, focused memo limited to 10 characters. The _data methods supply
 * the rows, and the test of the same name fetches them by column name, so the names in addColumn
 * and QFETCH must match.
 */
#include "Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace Qt::StringLiterals;

// The length limit of a memo under real typing and pasting, and its first line.
class tst_Memo : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { delete memo_; }
    void limit_data();
    void limit();
    void firstLine_data();
    void firstLine();

private:
    TMemo* memo_ = nullptr;
};

void tst_Memo::init() {
    memo_ = new TMemo;
    memo_->SetMaxLength(10);
    memo_->show();
    // A widget gets the keyboard focus only in an active window, so this wait comes before
    // setFocus.
    QVERIFY(QTest::qWaitForWindowActive(memo_));
    memo_->setFocus();
    QTRY_VERIFY(memo_->hasFocus());
}

void tst_Memo::limit_data() {
    QTest::addColumn<QString>("initial"); // set by code, the caret at the end
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("typing stops at the limit") << "" << false << "abcdefghijkl"
                                               << ""
                                               << "abcdefghij";
    QTest::newRow("typing fills what is left") << "12345678" << false << "abc"
                                               << ""
                                               << "12345678ab";
    QTest::newRow("typing over the selection") << "1234567890" << true << "xy"
                                               << ""
                                               << "xy";
    QTest::newRow("paste cut to what is left") << "1234567" << false << ""
                                               << "abcdef"
                                               << "1234567abc";
    // Selected characters count as free room: all 10 are replaced, so 10 of the 13 pasted ones
    // fit.
    QTest::newRow("paste over the selection") << "1234567890" << true << ""
                                              << "abcdefghijklm"
                                              << "abcdefghij";
    QTest::newRow("paste into a full memo") << "1234567890" << false << ""
                                            << "a"
                                            << "1234567890";
    // The limit binds the user, not the code: the 22 characters set by setPlainText stay whole,
    // and the x typed and the y pasted after them find no room.
    QTest::newRow("code shows a longer text whole") << "a text longer than ten" << false << "x"
                                                    << "y"
                                                    << "a text longer than ten";
}

void tst_Memo::limit() {
    QFETCH(QString, initial);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);

    memo_->setPlainText(initial);
    // setPlainText leaves the caret at the start, where typing "abc" into "12345678" would give
    // "ab12345678" instead of "12345678ab".
    memo_->moveCursor(QTextCursor::End);
    if (selectAll)
        memo_->selectAll();
    QTest::keyClicks(memo_, typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(memo_, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(memo_->toPlainText(), shown);
}

void tst_Memo::firstLine_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("first");

    QTest::newRow("one line") << "Shrani"
                              << "Shrani";
    QTest::newRow("two lines") << "Shrani\nZapri"
                               << "Shrani";
    QTest::newRow("Windows line end") << "Shrani\r\nZapri"
                                      << "Shrani";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Memo::firstLine() {
    QFETCH(QString, pasted);
    QFETCH(QString, first);
    // The limit of 10 from init would cut the 12 characters of "Shrani\nZapri", so it is raised to
    // let the whole text in.
    memo_->SetMaxLength(100);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(memo_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo_->FirstLine(), first);
}

QTEST_MAIN(tst_Memo)
#include "tst_memo.moc"
