/*
 * Sends key events to the controls of a visible form and checks which action fires and whether the
 * key still reaches the focused control. The form's handlers append their action's name to a list,
 * and an event filter on the control records the keys that get through; the two together tell a
 * consumed key from one passed on. A fresh form is shown and activated before a test runs, and
 * messages meant for the user are collected instead of displayed. Separate tests cover keys typed
 * in another window and a handler that throws.
 */
#include "ActionList.h"
#include "DBGrid.h"
#include "Memo.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Records the key presses and releases that reach a control.
class KeyRecorder : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Press and release are both recorded, so a control that received either one counts as
        // reached. Returning false lets the control handle the key as it would without the
        // recorder.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// A form with a memo, a line edit, a grid and a combo box, and an action list over them.
class Form : public QDialog {
public:
    TMemo* memo = new TMemo(this);
    QLineEdit* edit = new QLineEdit(this);
    TDBGrid* grid = new TDBGrid(this);
    QComboBox* combo = new QComboBox(this);
    TActionList* actions = new TActionList(this);
    // Names in the order the handlers ran; a handler that ran twice would appear twice and fail
    // the comparison.
    QStringList fired;

    Form() {
        edit->move(0, 110);
        grid->setGeometry(0, 140, 200, 80);
        combo->setEditable(true);
        combo->move(0, 230);
        resize(300, 280);
        actions->Add(u"Save"_s, {Qt::Key_F9}, [this] { fired << u"Save"_s; });
        actions->Add(u"Cancel"_s, {Qt::Key_Escape}, [this] { fired << u"Cancel"_s; });
        actions->Add(u"CancelAndEnd"_s, {Qt::ShiftModifier | Qt::Key_Escape},
                     [this] { fired << u"CancelAndEnd"_s; });
        // Qt reports the main Enter key and the one on the keypad as different keys, so both are
        // listed.
        actions->Add(u"Translate"_s, {Qt::Key_Return, Qt::Key_Enter},
                     [this] { fired << u"Translate"_s; });
        // F5 belongs to this action and the next one. The one added first wins, so swapping these
        // two lines changes the expected result; F6 still reaches the second.
        actions->Add(u"First"_s, {Qt::Key_F5}, [this] { fired << u"First"_s; });
        actions->Add(u"Second"_s, {Qt::Key_F5, Qt::Key_F6}, [this] { fired << u"Second"_s; });
        actions->Add(u"Clear"_s, {Qt::ControlModifier | Qt::AltModifier | Qt::Key_D},
                     [this] { fired << u"Clear"_s; });
    }

    // Names as used in the table of keyPreview_data(). The combo box is the fallback, so a
    // misspelt name would test it without notice.
    QWidget* control(const QString& name) {
        if (name == "memo"_L1)
            return memo;
        if (name == "line edit"_L1)
            return edit;
        if (name == "grid"_L1)
            return grid;
        return combo;
    }
};

} // namespace

// The key preview of a form's action list, under real key events.
class tst_ActionList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyPreview_data();
    void keyPreview();
    void keyOfAnotherWindow();
    void failingHandlerUnderErrorDisplay();

private:
    std::unique_ptr<Form> form_;
    QStringList messages_;
};

void tst_ActionList::init() {
    messages_.clear();
    // Answers at once with a default answer, so no request waits for a user during the run.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
    form_ = std::make_unique<Form>();
    form_->show();
    // Focus widgets are reported for the active window, so the tests cannot go on before the form
    // is active.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// The form goes first, while the handler that writes to messages_ is still in place.
void tst_ActionList::cleanup() {
    form_.reset();
    SetUserInteraction({});
}

// Crosses 11 keys with 4 controls into 44 rows named like "F9 in memo". An empty action name means
// that nothing fires and the key must reach the control.
void tst_ActionList::keyPreview_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("fired");
    QTest::addColumn<bool>("passedOn");

    const QStringList controls{u"memo"_s, u"line edit"_s, u"grid"_s, u"combo box"_s};
    struct Key {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* fired;
    };
    // Modifiers have to match: Ctrl+F9 does not fire the action of F9. The keypad is the
    // exception, as its Enter carries KeypadModifier and still fires an action registered without
    // it.
    const Key keys[] = {
        {"F9", Qt::Key_F9, Qt::NoModifier, "Save"},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, "Cancel"},
        {"Shift+Esc", Qt::Key_Escape, Qt::ShiftModifier, "CancelAndEnd"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "Translate"},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "Translate"},
        {"F5 of two actions", Qt::Key_F5, Qt::NoModifier, "First"},
        {"F6 of the second", Qt::Key_F6, Qt::NoModifier, "Second"},
        {"Ctrl+Alt+D", Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, "Clear"},
        {"letter a", Qt::Key_A, Qt::NoModifier, ""},
        {"Ctrl+F9", Qt::Key_F9, Qt::ControlModifier, ""},
        {"F2", Qt::Key_F2, Qt::NoModifier, ""},
    };
    for (const Key& key : keys) {
        for (const QString& control : controls) {
            QTest::addRow("%s in %s", key.name, qPrintable(control))
                << control << key.key << int(key.modifiers) << QString::fromLatin1(key.fired)
                << (*key.fired == 0);
        }
    }
}

void tst_ActionList::keyPreview() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, fired);
    QFETCH(bool, passedOn);

    QWidget* widget = form_->control(control);
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    KeyRecorder recorder;
    // Installed before the click, on the widget that really holds the focus.
    QApplication::focusWidget()->installEventFilter(&recorder);
    const QString memoBefore = form_->memo->toPlainText();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(form_->fired, fired.isEmpty() ? QStringList() : QStringList{fired});
    QCOMPARE(recorder.keys.contains(key), passedOn);
    // A consumed Esc never reaches the dialog's own reject, a consumed Enter never the memo.
    QVERIFY(form_->isVisible());
    // A key passed on may change the memo, as the letter a does, so its text is compared for
    // consumed keys alone.
    if (!passedOn)
        QCOMPARE(form_->memo->toPlainText(), memoBefore);
}

// F9 and Esc are both bound on form_, which is still open. With the focus in another window its
// actions must stay silent and the keys keep their usual effect there.
void tst_ActionList::keyOfAnotherWindow() {
    QDialog other;
    auto* edit = new QLineEdit(&other);
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_F9);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(form_->fired, QStringList());
    QVERIFY(!other.isVisible()); // Esc went to the other dialog's own reject
}

// The exception must not travel up through Qt's event handling: its text arrives as one message,
// with the non-ASCII letter intact, and the form stays open. The action is added after the form
// was shown, so the list also has to take late additions.
void tst_ActionList::failingHandlerUnderErrorDisplay() {
    form_->actions->Add(u"Fails"_s, {Qt::Key_F11},
                        [] { throw std::runtime_error("Prevoda ni mogoče shraniti."); });
    form_->edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->edit);
    QTest::keyClick(form_->edit, Qt::Key_F11);
    QCOMPARE(messages_, QStringList{u"Prevoda ni mogoče shraniti."_s});
    QVERIFY(form_->isVisible());
}

QTEST_MAIN(tst_ActionList)
#include "tst_actionlist.moc"
