/*
 * Shows, activates, closes and stacks windows, and checks that the screen's active form follows
 * them and that its handler runs once for each change. Several tests install a recorder that
 * appends the active form's name to a shared list, then compare the whole list, so a missing,
 * extra or misplaced call shows. Activation arrives through the event loop, so most comparisons
 * retry until the list has caught up. The handler and the message capture live outside the test
 * object; they are set up anew for each test and removed after it.
 */
#include "ModalWindow.h"
#include "Screen.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A top-level window of the application with a name.
template <typename T = QWidget>
std::unique_ptr<T> window(const QString& name, QWidget* parent = nullptr) {
    // The caller owns the window even when it has a parent. It has to be destroyed before that
    // parent, which would otherwise delete it a second time.
    auto form = std::make_unique<T>(parent);
    form->setObjectName(name);
    form->resize(200, 100);
    return form;
}

// False when the window has not become active within the wait's default time. True only says that
// Qt holds it active, so callers still retry their checks of the recorded list.
bool showActive(QWidget& form) {
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

QString activeName() {
    return Screen().ActiveForm() ? Screen().ActiveForm()->objectName() : u"none"_s;
}

} // namespace

// The screen's active form and its active-form-changed handler, with windows shown and
// activated offscreen.
class tst_Screen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firesForEveryFormThatBecomesActive();
    void modalDialogs_data();
    void modalDialogs();
    void promptFromTheHandler();
    void closedFormGivesWayToTheOneBelow_data();
    void closedFormGivesWayToTheOneBelow();
    void popupIsNoForm();
    void oneHandler_data();
    void oneHandler();
    void failingHandlerShowsItsMessage();

private:
    // Records the active form each time the handler runs, and checks the sender.
    void record() {
        // A failed QCOMPARE leaves only this lambda, so a wrong sender fails the test and also
        // leaves the run out of the list.
        Screen().SetOnActiveFormChange([this](QObject* sender) {
            QCOMPARE(sender, &Screen());
            seen_ << activeName();
        });
    }

    QStringList seen_;
    QStringList messages_;
};

// Runs before each data row as well, so no row sees names or messages of the one before. The
// default answer is returned at once, so no message box can block a test.
void tst_Screen::init() {
    seen_.clear();
    messages_.clear();
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
}

// Runs even after a check has failed and left the test early, so a handler that captured a test's
// locals by reference does not stay installed for the next one.
void tst_Screen::cleanup() {
    Screen().SetOnActiveFormChange({});
    SetUserInteraction({});
}

void tst_Screen::firesForEveryFormThatBecomesActive() {
    record();
    auto first = window(u"Form2"_s);
    auto second = window(u"Form3"_s);
    QVERIFY(showActive(*first));
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s}));
    QVERIFY(showActive(*second));
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s, u"Form3"_s}));
    // The form is already visible here, so the third entry comes from activation alone and not
    // from a first showing.
    QVERIFY(showActive(*first));
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s, u"Form3"_s, u"Form2"_s}));
    QCOMPARE(Screen().ActiveForm(), first.get());

    // Activating the active form again is no change.
    QVERIFY(showActive(*first));
    // The change to Form3 serves as a marker: had the repeated activation been announced, the
    // fourth entry would be Form2 or there would be a fifth.
    QVERIFY(showActive(*second));
    QTRY_COMPARE(seen_.size(), 4);
    QCOMPARE(seen_.last(), u"Form3"_s);
}

void tst_Screen::modalDialogs_data() {
    QTest::addColumn<bool>("parented");
    QTest::newRow("dialog of the form") << true;
    QTest::newRow("dialog without a parent") << false;
}

void tst_Screen::modalDialogs() {
    QFETCH(bool, parented);
    record();
    // Form3 stays open behind Form2, so two forms could take over when the dialog closes, and a
    // return to the wrong one would show.
    auto other = window(u"Form3"_s);
    auto form = window(u"Form2"_s);
    QVERIFY(showActive(*other));
    QVERIFY(showActive(*form));
    QTRY_COMPARE(seen_, QStringList({u"Form3"_s, u"Form2"_s}));

    auto dialog = window<QDialog>(u"FPrevodEdit"_s, parented ? form.get() : nullptr);
    auto* ok = new QPushButton(u"OK"_s, dialog.get());
    connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    QString activeInside;
    // exec blocks in an event loop of its own, where the driver's timer runs this step. If the
    // retry in it fails, the driver closes the dialog, so exec still returns.
    NextModalWindow<QDialog> driver([&](QDialog& shown) {
        QTRY_COMPARE(seen_.size(), 3);
        activeInside = activeName();
        QTest::mouseClick(shown.findChild<QPushButton*>(), Qt::LeftButton);
    });
    QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    QCOMPARE(activeInside, u"FPrevodEdit"_s);
    QTRY_COMPARE(seen_, QStringList({u"Form3"_s, u"Form2"_s, u"FPrevodEdit"_s, u"Form2"_s}));
    QCOMPARE(Screen().ActiveForm(), form.get());
    QCOMPARE(QApplication::activeWindow(), form.get());
}

// A handler that prompts, as the walk does in write mode: the prompt is announced while the
// handler runs, and the form again once the prompt has closed.
void tst_Screen::promptFromTheHandler() {
    auto form = window(u"Form2"_s);
    int prompts = 0;
    Screen().SetOnActiveFormChange([&](QObject*) {
        seen_ << activeName();
        // The handler runs again for the prompt and for the form's return. The first condition
        // keeps it from prompting on top of the prompt, the second from prompting again
        // afterwards.
        if (Screen().ActiveForm() != form.get() || prompts > 0)
            return;
        // Counted before exec, because the handler can be entered again while exec is still
        // running.
        ++prompts;
        auto prompt = window<QDialog>(u"FPrevodEdit"_s, form.get());
        NextModalWindow<QDialog> driver([&](QDialog& shown) {
            QTRY_COMPARE(seen_.size(), 2);
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        prompt->exec();
    });
    QVERIFY(showActive(*form));
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s, u"FPrevodEdit"_s, u"Form2"_s}));
    QCOMPARE(prompts, 1);
}

void tst_Screen::closedFormGivesWayToTheOneBelow_data() {
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
}

void tst_Screen::closedFormGivesWayToTheOneBelow() {
    QFETCH(bool, destroyed);
    record();
    auto below = window(u"Form2"_s);
    auto top = window(u"Form3"_s);
    QVERIFY(showActive(*below));
    QVERIFY(showActive(*top));
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s, u"Form3"_s}));
    // close only hides the window and leaves the object alive, while reset deletes it, so the
    // screen must not hold on to the pointer.
    if (destroyed)
        top.reset();
    else
        top->close();
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s, u"Form3"_s, u"Form2"_s}));
    QCOMPARE(Screen().ActiveForm(), below.get());

    // The last form closed: none is active, and the next one shown is announced.
    below->close();
    // Not retried: the screen has to answer null as soon as close has returned.
    QCOMPARE(Screen().ActiveForm(), nullptr);
    QVERIFY(showActive(*below));
    QTRY_COMPARE(seen_.size(), 4);
    QCOMPARE(seen_.last(), u"Form2"_s);
}

void tst_Screen::popupIsNoForm() {
    record();
    auto form = window(u"Form2"_s);
    QVERIFY(showActive(*form));
    QTRY_COMPARE(seen_, QStringList({u"Form2"_s}));
    // Declared after the form, so the menu is destroyed first; the form would otherwise delete an
    // object on the stack.
    QMenu menu(form.get());
    menu.addAction(u"Shrani"_s);
    menu.popup(form->mapToGlobal(QPoint(10, 10)));
    QTRY_COMPARE(QApplication::activePopupWidget(), &menu);
    QTest::keyClick(&menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu.isVisible());
    QVERIFY(showActive(*form));
    QCOMPARE(Screen().ActiveForm(), form.get());
    // By now the menu has opened and closed and the form was activated again, so a single entry
    // means that none of this was announced.
    QCOMPARE(seen_, QStringList({u"Form2"_s}));
}

// The second column holds what the replacing handler should record. An empty list also means that
// no handler may be left.
void tst_Screen::oneHandler_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("replaced by another") << u"replace"_s << QStringList({u"Form2"_s});
    QTest::newRow("cleared") << u"clear"_s << QStringList();
    QTest::newRow("owner destroyed") << u"destroy owner"_s << QStringList();
}

void tst_Screen::oneHandler() {
    QFETCH(QString, end);
    QFETCH(QStringList, second);
    QStringList first;
    QStringList replacing;
    auto owner = std::make_unique<QObject>();
    Screen().SetOnActiveFormChange([&](QObject*) { first << activeName(); }, owner.get());
    QVERIFY(Screen().HasOnActiveFormChange());
    if (end == "replace"_L1)
        Screen().SetOnActiveFormChange([&](QObject*) { replacing << activeName(); });
    else if (end == "clear"_L1)
        Screen().SetOnActiveFormChange({});
    else
        owner.reset();
    QCOMPARE(Screen().HasOnActiveFormChange(), !second.isEmpty());
    owner.reset(); // the owner of a handler that is gone takes nothing with it
    QCOMPARE(Screen().HasOnActiveFormChange(), !second.isEmpty());

    auto form = window(u"Form2"_s);
    QVERIFY(showActive(*form));
    QTRY_COMPARE(Screen().ActiveForm(), form.get());
    QTRY_COMPARE(replacing, second);
    QCOMPARE(first, QStringList());
}

// The exception must not escape into Qt's event loop: its text has to reach the message capture,
// and the form stays open.
void tst_Screen::failingHandlerShowsItsMessage() {
    Screen().SetOnActiveFormChange([](QObject*) { throw std::runtime_error("Prevod ni uspel."); });
    auto form = window(u"Form2"_s);
    QVERIFY(showActive(*form));
    QTRY_COMPARE(messages_, QStringList({u"Prevod ni uspel."_s}));
    QVERIFY(form->isVisible());
}

QTEST_MAIN(tst_Screen)
#include "tst_screen.moc"
