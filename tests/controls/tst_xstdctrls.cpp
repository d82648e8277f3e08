/*
 * Tests TXCheckBox and the TXWinControl template: keyboard navigation, focus colours, check states
 * and clicks. NavigationForm supplies a visible, active window; a test sets links between its
 * controls, moves the focus, sends keys or clicks, and reads where the focus went. A navigating
 * control has four links, for Tab and Enter in both directions, and exchanges two colours when it
 * gains or loses the focus. Messages to the user go to a handler that init installs and cleanup
 * removes, so a link that cannot be followed shows up in messages_.
 */
#include "ComponentModel.h"
#include "SloDial3.h"
#include "UserInteraction.h"
#include "XStdCtrls.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A dialog that records the keys reaching its own key handling.
class RecordingForm : public QDialog {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Records first and then passes the key on, so that QDialog's own handling of Enter and
        // Escape still takes place.
        keys << event->key();
        QDialog::keyPressEvent(event);
    }
};

using XEdit = TXWinControl<QLineEdit>;

// A form with the navigating controls A, B, C (check boxes) and D (an edit), created in this
// order and in the tab order, then a plain edit, which has the focus when the form opens, and
// an OK button.
struct NavigationForm {
    // Parent and owner of the widgets below, whose pointers do not own anything. A test that
    // deletes a control must also take it out of the map, or the map keeps a dangling pointer.
    RecordingForm form;
    QMap<QString, QWidget*> controls;
    QLineEdit* plainEdit = nullptr;
    QPushButton* ok = nullptr;

    NavigationForm() {
        form.resize(300, 200);
        for (const QString& name : {u"A"_s, u"B"_s, u"C"_s}) {
            auto* box = new TXCheckBox(&form);
            box->setObjectName(name);
            box->setText(u"Polje "_s + name);
            // A new check box has ClickFocus, which would leave it out of the form's tab order.
            // The tests that expect Tab to go from A to B need StrongFocus.
            box->setFocusPolicy(Qt::StrongFocus);
            controls.insert(name, box);
        }
        controls.insert(u"D"_s, new XEdit(&form));
        plainEdit = new QLineEdit(&form);
        ok = new QPushButton(u"V redu"_s, &form);
        // A push button in a QDialog is an auto-default button, so Enter could click it. Switching
        // this off leaves the default button entirely to each test.
        ok->setAutoDefault(false);
        int y = 5;
        // The controls would otherwise all lie at the same spot, and a mouse click could meet the
        // wrong one. The search is limited to direct children so that inner parts of a control
        // stay where they are.
        for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            control->move(5, y);
            y += 25;
        }
        // Takes the initial focus because the plain edit has no navigation links, so no A to D
        // control has exchanged its colours when a test starts.
        plainEdit->setFocus();
        form.show();
        // Qt gives keyboard focus to a widget only in the active window, so without this the focus
        // checks and key presses would find no focused widget.
        QApplication::setActiveWindow(&form);
    }

    KeyboardNavigation* navigation(const QString& name) const {
        // The map holds QWidget pointers, and KeyboardNavigation is a separate base of the
        // controls, so a dynamic_cast is needed to cross over. An unknown name gives a null
        // pointer.
        return dynamic_cast<KeyboardNavigation*>(controls.value(name));
    }
    TXCheckBox* box(const QString& name) const {
        return qobject_cast<TXCheckBox*>(controls.value(name));
    }
    // Controls created one after another are linked automatically. Tests that set their own links
    // call this first, or the automatic ones would influence the result.
    void clearLinks() {
        for (QWidget* control : std::as_const(controls)) {
            auto* links = dynamic_cast<KeyboardNavigation*>(control);
            links->SetPrevTab(nullptr);
            links->SetNextTab(nullptr);
            links->SetPrevEnter(nullptr);
            links->SetNextEnter(nullptr);
        }
    }
    // Links written as "A.NextTab=C; C.NextEnter=edit".
    void link(const QString& links) {
        // Links are set from left to right, and the order matters: setting a link also fills its
        // Tab or Enter partner if that is still empty. "A.NextEnter=D" on cleared links therefore
        // also gives A a NextTab of D.
        for (const QString& link : links.split(u';', Qt::SkipEmptyParts)) {
            const QStringList sides = link.trimmed().split(u'=');
            const QStringList source = sides[0].split(u'.');
            // "edit" stands for the plain edit, which has no KeyboardNavigation. A name that is
            // not in the map gives a null target, the same as an empty link.
            QWidget* target = sides[1] == u"edit" ? plainEdit : controls.value(sides[1]);
            KeyboardNavigation* from = navigation(source[0]);
            if (source[1] == u"PrevTab")
                from->SetPrevTab(target);
            else if (source[1] == u"NextTab")
                from->SetNextTab(target);
            else if (source[1] == u"PrevEnter")
                from->SetPrevEnter(target);
            else
                from->SetNextEnter(target);
        }
    }
    // Returns "?" when the focus is on the OK button or nowhere, so a failed comparison still
    // shows a readable value.
    QString focused() const {
        QWidget* focus = QApplication::focusWidget();
        return focus == plainEdit ? u"edit"_s : controls.key(focus, u"?"_s);
    }
    // Sends the key to whichever widget has the focus, as a real keyboard would. Some widget must
    // have it, since there is no check for null.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

// Asks the box's own style where an element lies. initFrom copies the layout direction along with
// the size and state, so the rectangles are mirrored when the box is.
QRect indicatorOf(QCheckBox* box, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(element, &option, box);
}

} // namespace

class tst_XStdCtrls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void creationDefaults();
    void controlsCreatedInRowAreChainedForEnter();
    void linkFillsItsEmptyPartner();
    void enterLinkAlsoServesTab();
    void destroyedTargetEmptiesLink();
    void navigation_data();
    void navigation();
    void linkToOtherControl_data();
    void linkToOtherControl();
    void tabAndEnterGoNoFurther_data();
    void tabAndEnterGoNoFurther();
    void escapeIsOfferedToTheWindow_data();
    void escapeIsOfferedToTheWindow();
    void focusColors();
    void colorSetWhileFocusedReturnsOnExit();
    void otherWindowIsNoExit();
    void toggleCycle_data();
    void toggleCycle();
    void stateReportsChanges();
    void mouseFocusSuppressesClicks();
    void pressIsDroppedWhenFocusDoesNotArrive();
    void accelerator();
    void alignment();
    void captionFollowsRename();

private:
    QStringList messages_;
};

void tst_XStdCtrls::init() {
    messages_.clear();
    // Collects the text of each request and returns a default answer, so no test waits for a user.
    // The handler captures this, which is why cleanup has to remove it before the test object goes
    // away.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
}

void tst_XStdCtrls::cleanup() {
    SetUserInteraction({});
}

void tst_XStdCtrls::creationDefaults() {
    TXCheckBox box;
    QCOMPARE(box.size(), QSize(97, 17));
    QCOMPARE(box.focusPolicy(), Qt::ClickFocus);
    QCOMPARE(box.State(), TXCheckBox::cbUnchecked);
    QVERIFY(!box.Checked());
    QVERIFY(!box.AllowGrayed());
    QCOMPARE(box.Alignment(), TXCheckBox::taRightJustify);
    QCOMPARE(box.InColor(), clBtnFace);
    QCOMPARE(box.InFontColor(), clBlack);
    QVERIFY(!box.PrevTab() && !box.NextTab() && !box.PrevEnter() && !box.NextEnter());

    XEdit edit;
    // The template's starting InColor is clBlack, while the check box above starts with clBtnFace,
    // so the two are checked separately.
    QCOMPARE(edit.InColor(), clBlack);
    QCOMPARE(edit.InFontColor(), clBlack);
}

void tst_XStdCtrls::controlsCreatedInRowAreChainedForEnter() {
    QWidget form;
    auto* first = new TXCheckBox(&form);
    auto* second = new TXCheckBox(&form);
    auto* third = new XEdit(&form);
    // The label breaks the chain. It has no navigation links and stands directly before the next
    // check box, which therefore stays unlinked instead of reaching back to the edit.
    new QLabel(&form);
    auto* afterLabel = new TXCheckBox(&form);
    TXCheckBox alone;

    QCOMPARE(first->NextEnter(), second);
    QCOMPARE(first->NextTab(), second);
    QCOMPARE(second->PrevEnter(), first);
    QCOMPARE(second->PrevTab(), first);
    QCOMPARE(second->NextEnter(), third);
    QCOMPARE(third->PrevEnter(), second);
    QVERIFY(!first->PrevEnter());
    QVERIFY(!third->NextEnter());
    QVERIFY(!afterLabel->PrevEnter());
    QVERIFY(!alone.PrevEnter() && !alone.NextEnter());
}

void tst_XStdCtrls::linkFillsItsEmptyPartner() {
    QWidget form;
    TXCheckBox box;
    QLabel one, two;
    box.SetPrevTab(&one);
    QCOMPARE(box.PrevEnter(), &one);
    // PrevEnter was empty at the first call and took over the first label. Now it is filled, so a
    // new PrevTab must leave it alone. The NextEnter calls below check the same rule from Enter to
    // Tab.
    box.SetPrevTab(&two);
    QCOMPARE(box.PrevEnter(), &one);
    box.SetNextEnter(&two);
    QCOMPARE(box.NextTab(), &two);
    box.SetNextEnter(&one);
    QCOMPARE(box.NextTab(), &two);
}

void tst_XStdCtrls::enterLinkAlsoServesTab() {
    NavigationForm f;
    f.clearLinks();
    // With all links cleared, this also fills NextTab, so Tab reaches D although the form's tab
    // order would lead to B.
    f.navigation(u"A"_s)->SetNextEnter(f.controls[u"D"_s]);
    f.controls[u"A"_s]->setFocus();
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focused(), u"D"_s);

    // Changing NextTab afterwards separates the two: Tab now goes to C, while Enter still goes to
    // D.
    f.navigation(u"A"_s)->SetNextTab(f.controls[u"C"_s]);
    f.controls[u"A"_s]->setFocus();
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focused(), u"C"_s);
    f.controls[u"A"_s]->setFocus();
    f.press(Qt::Key_Return);
    QCOMPARE(f.focused(), u"D"_s);
}

void tst_XStdCtrls::destroyedTargetEmptiesLink() {
    NavigationForm f;
    f.clearLinks();
    f.link(u"A.NextTab=C"_s);
    // take removes the entry from the map before the widget is deleted. The link must then read as
    // null, and Tab falls back to the tab order, which leads from A to B.
    delete f.controls.take(u"C"_s);
    QVERIFY(!f.navigation(u"A"_s)->NextTab());
    f.controls[u"A"_s]->setFocus();
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focused(), u"B"_s);
}

void tst_XStdCtrls::navigation_data() {
    // Each row gives the links, the controls to disable or hide, the state of the OK button, the
    // start and the key, then the expected focus and number of clicks on OK. Where a link is
    // followed, its target differs from what the tab order would give.
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("defaultButton"); // none, enabled, disabled
    QTest::addColumn<QString>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("okClicks");
    const Qt::KeyboardModifiers none;
    QTest::newRow("Tab follows NextTab") << u"A.NextTab=C"_s << ""
                                         << ""
                                         << "none"
                                         << "A" << Qt::Key_Tab << none << "C" << 0;
    QTest::newRow("Tab without link takes the tab order") << ""
                                                          << ""
                                                          << ""
                                                          << "none"
                                                          << "A" << Qt::Key_Tab << none << "B" << 0;
    // Qt reports Shift+Tab as Key_Backtab. The modifiers are wrapped in Qt::KeyboardModifiers
    // because a bare enum value would not match the column's type.
    QTest::newRow("Shift+Tab follows PrevTab")
        << u"C.PrevTab=A"_s << ""
        << ""
        << "none"
        << "C" << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A" << 0;
    QTest::newRow("Shift+Tab without link goes back in tab order")
        << ""
        << ""
        << ""
        << "none"
        << "C" << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << "B" << 0;
    QTest::newRow("Enter follows NextEnter") << u"A.NextEnter=D"_s << ""
                                             << ""
                                             << "none"
                                             << "A" << Qt::Key_Return << none << "D" << 0;
    QTest::newRow("keypad Enter follows NextEnter")
        << u"A.NextEnter=D"_s << ""
        << ""
        << "none"
        << "A" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "D" << 0;
    QTest::newRow("Shift+Enter follows PrevEnter")
        << u"D.PrevEnter=B"_s << ""
        << ""
        << "none"
        << "D" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << "B" << 0;
    QTest::newRow("Enter without link stays") << ""
                                              << ""
                                              << ""
                                              << "none"
                                              << "A" << Qt::Key_Return << none << "A" << 0;
    QTest::newRow("Ctrl+Enter follows no link")
        << u"A.NextEnter=D"_s << ""
        << ""
        << "none"
        << "A" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << "A" << 0;
    QTest::newRow("Ctrl+Tab follows no link")
        << u"A.NextTab=D"_s << ""
        << ""
        << "none"
        << "A" << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier) << "A" << 0;
    // B is disabled, so the plain tab order would lead from A to C. D is reached by going on from
    // B along B's own NextTab.
    QTest::newRow("disabled target passes on to its own link")
        << u"A.NextTab=B; B.NextTab=D"_s << "B"
        << ""
        << "none"
        << "A" << Qt::Key_Tab << none << "D" << 0;
    QTest::newRow("hidden target passes on to its own link")
        << u"A.NextEnter=B; B.NextEnter=C; C.NextEnter=D"_s << ""
        << "B C"
        << "none"
        << "A" << Qt::Key_Return << none << "D" << 0;
    // Setting B.NextTab to C first fills B.NextEnter with C, and the last link then changes
    // NextEnter to D. Enter must pass the disabled B along NextEnter to D and not along NextTab to
    // C.
    QTest::newRow("walk follows the same kind of link")
        << u"A.NextEnter=B; B.NextTab=C; B.NextEnter=D"_s << "B"
        << ""
        << "none"
        << "A" << Qt::Key_Return << none << "D" << 0;
    // The walk goes from A to B, to C and back to B, and never meets A again. Stopping just on a
    // return to the start would loop forever here, so any control already visited has to end the
    // walk.
    QTest::newRow("disabled circle ends without a move")
        << u"A.NextEnter=B; B.NextEnter=C; C.NextEnter=B"_s << "B C"
        << ""
        << "none"
        << "A" << Qt::Key_Return << none << "A" << 0;
    QTest::newRow("walk ending at an empty link stays")
        << u"A.NextEnter=B"_s << "B"
        << ""
        << "none"
        << "A" << Qt::Key_Return << none << "A" << 0;
    // An enabled default button comes before the link: OK is clicked once and the focus stays on
    // A, although NextEnter names D. The two rows after this show when the link wins, with a
    // disabled button and with Shift held.
    QTest::newRow("Enter goes to the default button") << u"A.NextEnter=D"_s << ""
                                                      << ""
                                                      << "enabled"
                                                      << "A" << Qt::Key_Return << none << "A" << 1;
    QTest::newRow("disabled default button leaves Enter to the link")
        << u"A.NextEnter=D"_s << ""
        << ""
        << "disabled"
        << "A" << Qt::Key_Return << none << "D" << 0;
    QTest::newRow("Shift+Enter passes the default button")
        << u"A.PrevEnter=D"_s << ""
        << ""
        << "enabled"
        << "A" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << "D" << 0;
}

void tst_XStdCtrls::navigation() {
    QFETCH(QString, links);
    QFETCH(QString, disabled);
    QFETCH(QString, hidden);
    QFETCH(QString, defaultButton);
    QFETCH(QString, start);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focused);
    QFETCH(int, okClicks);

    NavigationForm f;
    f.clearLinks();
    f.link(links);
    for (const QString& name : disabled.split(u' ', Qt::SkipEmptyParts))
        f.controls[name]->setEnabled(false);
    for (const QString& name : hidden.split(u' ', Qt::SkipEmptyParts))
        f.controls[name]->hide();
    // In a row with "none" the button is enabled but not the default, and in a row with "disabled"
    // it is the default but cannot be clicked.
    f.ok->setDefault(defaultButton != u"none");
    f.ok->setEnabled(defaultButton != u"disabled");
    QSignalSpy clicks(f.ok, &QPushButton::clicked);
    f.controls[start]->setFocus();
    // Confirms the starting point, so a start control that refuses the focus is not mistaken for a
    // navigation error.
    QCOMPARE(f.focused(), start);

    f.press(key, modifiers);
    QCOMPARE(f.focused(), focused);
    QCOMPARE(clicks.size(), okClicks);
    QVERIFY(messages_.isEmpty());
}

void tst_XStdCtrls::linkToOtherControl_data() {
    QTest::addColumn<QString>("links");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Enter link") << u"A.NextEnter=edit"_s << Qt::Key_Return << "A";
    // C is disabled by the test, so Enter passes on to C's own link and meets the plain edit
    // there. The message must also come when the unsuitable target is not the first one.
    QTest::newRow("behind a disabled control")
        << u"A.NextEnter=C; C.NextEnter=edit"_s << Qt::Key_Return << "A";
    // The form's tab order has already moved the focus when the link is followed.
    QTest::newRow("Tab link") << u"A.NextTab=edit"_s << Qt::Key_Tab << "B";
}

void tst_XStdCtrls::linkToOtherControl() {
    QFETCH(QString, links);
    QFETCH(Qt::Key, key);
    QFETCH(QString, focused);
    NavigationForm f;
    f.clearLinks();
    f.link(links);
    f.controls[u"C"_s]->setEnabled(false);
    f.controls[u"A"_s]->setFocus();

    f.press(key);
    // The plain edit is no navigating control, so following a link to it produces exactly one
    // message. The form has to stay open and usable afterwards.
    QCOMPARE(messages_, QStringList{u"Invalid class typecast"_s});
    QCOMPARE(f.focused(), focused);
    QVERIFY(f.form.isVisible());
}

// Tab and Enter, with or without Shift, are used up by the control even when it has no links.
// Ctrl+Enter and ordinary letters still reach the form's key handling.
void tst_XStdCtrls::tabAndEnterGoNoFurther_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("reachesForm");
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers() << false;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << false;
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << false;
    QTest::newRow("Shift+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << false;
    QTest::newRow("a letter") << Qt::Key_X << Qt::KeyboardModifiers() << true;
    QTest::newRow("Ctrl+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << true;
}

void tst_XStdCtrls::tabAndEnterGoNoFurther() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, reachesForm);
    NavigationForm f;
    f.clearLinks();
    f.controls[u"B"_s]->setFocus();
    f.press(key, modifiers);
    QCOMPARE(f.form.keys.contains(key), reachesForm);
    QVERIFY(f.form.isVisible());
}

void tst_XStdCtrls::escapeIsOfferedToTheWindow_data() {
    QTest::addColumn<bool>("withCancelButton");
    QTest::addColumn<bool>("closed");
    QTest::newRow("dialog with a cancel button") << true << true;
    QTest::newRow("dialog without one") << false << false;
}

void tst_XStdCtrls::escapeIsOfferedToTheWindow() {
    QFETCH(bool, withCancelButton);
    QFETCH(bool, closed);
    TDialogForm form;
    form.resize(200, 100);
    auto* box = new TXCheckBox(&form);
    box->setFocusPolicy(Qt::StrongFocus);
    // The button exists in both rows. Its mrCancel result alone does not make Escape close the
    // dialog; that takes SetCancelButton.
    QPushButton* cancel = form.AddButton(u"Cancel"_s, u"&Prekliči"_s, mrCancel);
    cancel->move(5, 40);
    if (withCancelButton)
        form.SetCancelButton(cancel);
    box->setFocus();
    form.show();
    QApplication::setActiveWindow(&form);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(form.result(), closed ? int(mrCancel) : 0);
    QCOMPARE(box->State(), TXCheckBox::cbUnchecked);
}

void tst_XStdCtrls::focusColors() {
    NavigationForm f;
    ComponentModel::SetColor(&f.form, clSilver);
    TXCheckBox* a = f.box(u"A"_s);
    const TColor buttonFace = TColorFromColor(ColorFromTColor(clBtnFace));
    // A point 3 pixels from the right edge at half height, clear of the indicator on the left, so
    // grab shows the background colour there.
    const QPoint background(a->width() - 3, a->height() / 2);
    f.controls[u"B"_s]->setFocus();
    QCOMPARE(ComponentModel::Color(a), clSilver);

    a->setFocus();
    QCOMPARE(ComponentModel::Color(a), buttonFace);
    QCOMPARE(ComponentModel::FontColor(a), clBlack);
    QCOMPARE(a->grab().toImage().pixelColor(background), ColorFromTColor(clBtnFace));
    // Gaining the focus exchanges Color and InColor: the silver taken from the form now waits in
    // InColor. Losing the focus exchanges them back, which leaves the resolved button face in
    // InColor.
    QCOMPARE(a->InColor(), clSilver);

    f.controls[u"B"_s]->setFocus();
    QCOMPARE(ComponentModel::Color(a), clSilver);
    QCOMPARE(a->grab().toImage().pixelColor(background), ColorFromTColor(clSilver));
    QCOMPARE(a->InColor(), buttonFace);
}

void tst_XStdCtrls::colorSetWhileFocusedReturnsOnExit() {
    NavigationForm f;
    ComponentModel::SetColor(&f.form, clSilver);
    TXCheckBox* a = f.box(u"A"_s);
    QSignalSpy entered(a, &TXCheckBox::OnEnter);
    QSignalSpy left(a, &TXCheckBox::OnExit);
    a->setFocus();
    // While the box has the focus, InColor holds the colour for the unfocused state. After these
    // two calls Color is red and InColor is 0x00FF00; leaving exchanges them, and entering again
    // brings red back.
    a->SetInColor(TColor(0x00FF00)); // the normal colour while focused
    ComponentModel::SetColor(a, clRed);
    f.controls[u"B"_s]->setFocus();
    QCOMPARE(ComponentModel::Color(a), TColor(0x00FF00));
    QCOMPARE(a->InColor(), clRed);

    a->setFocus();
    QCOMPARE(ComponentModel::Color(a), clRed);
    QCOMPARE(entered.size(), 2);
    QCOMPARE(left.size(), 1);
}

void tst_XStdCtrls::otherWindowIsNoExit() {
    NavigationForm f;
    TXCheckBox* a = f.box(u"A"_s);
    a->setFocus();
    const TColor focusedColor = ComponentModel::Color(a);
    QSignalSpy left(a, &TXCheckBox::OnExit);
    QWidget other;
    other.show();
    // Activating another window takes the keyboard focus away, but it must count neither as an
    // exit nor as a reason to exchange the colours. If it did, the colours would be reversed after
    // returning.
    QApplication::setActiveWindow(&other);
    QCOMPARE(ComponentModel::Color(a), focusedColor);
    QApplication::setActiveWindow(&f.form);
    QVERIFY(a->hasFocus());
    QCOMPARE(ComponentModel::Color(a), focusedColor);
    QCOMPARE(left.size(), 0);
    f.controls[u"B"_s]->setFocus();
    QCOMPARE(left.size(), 1);
    QCOMPARE(a->InColor(), focusedColor);
}

void tst_XStdCtrls::toggleCycle_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QList<int>>("states");
    using B = TXCheckBox;
    // With AllowGrayed an unchecked box goes to grayed, then checked, then unchecked. Without it,
    // it alternates between checked and unchecked, and a box set to grayed by code goes to
    // checked.
    const QList<int> grayedCycle{B::cbGrayed, B::cbChecked, B::cbUnchecked};
    const QList<int> twoStates{B::cbChecked, B::cbUnchecked, B::cbChecked};
    QTest::newRow("AllowGrayed, Space") << int(B::cbUnchecked) << true << false << grayedCycle;
    QTest::newRow("AllowGrayed, click") << int(B::cbUnchecked) << true << true << grayedCycle;
    QTest::newRow("two states, Space") << int(B::cbUnchecked) << false << false << twoStates;
    QTest::newRow("two states, click") << int(B::cbUnchecked) << false << true << twoStates;
    QTest::newRow("grayed by code becomes checked")
        << int(B::cbGrayed) << false << true << QList<int>{B::cbChecked, B::cbUnchecked};
}

void tst_XStdCtrls::toggleCycle() {
    QFETCH(int, start);
    QFETCH(bool, allowGrayed);
    QFETCH(bool, byMouse);
    QFETCH(QList<int>, states);
    NavigationForm f;
    TXCheckBox* a = f.box(u"A"_s);
    a->SetState(TXCheckBox::TCheckBoxState(start));
    a->SetAllowGrayed(allowGrayed);
    // The focus is given beforehand, because a press that brings the focus itself suppresses
    // clicks, as a later test shows. The spy follows SetState so that the starting state is not
    // counted.
    a->setFocus();
    QSignalSpy clicks(a, &TXCheckBox::OnClick);

    QList<int> seen;
    for (qsizetype i = 0; i < states.size(); ++i) {
        if (byMouse)
            QTest::mouseClick(a, Qt::LeftButton, {}, {6, a->height() / 2});
        else
            QTest::keyClick(a, Qt::Key_Space);
        seen << a->State();
    }
    QCOMPARE(seen, states);
    QCOMPARE(clicks.size(), states.size());
    // The state is kept in two forms, State and Qt's checkState, and they must agree after the
    // last toggle.
    QCOMPARE(a->checkState(), a->State() == TXCheckBox::cbChecked  ? Qt::Checked
                              : a->State() == TXCheckBox::cbGrayed ? Qt::PartiallyChecked
                                                                   : Qt::Unchecked);
}

void tst_XStdCtrls::stateReportsChanges() {
    TXCheckBox box;
    QSignalSpy clicks(&box, &TXCheckBox::OnClick);
    box.SetState(TXCheckBox::cbChecked);
    QVERIFY(box.Checked());
    QCOMPARE(box.checkState(), Qt::Checked);
    // Setting the same state again reports nothing, so the count stays at 1. The three real
    // changes below bring it to 4, since grayed to unchecked counts too although Checked is false
    // in both.
    box.SetState(TXCheckBox::cbChecked);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.front().front().value<QObject*>(), &box);

    box.SetState(TXCheckBox::cbGrayed);
    QVERIFY(!box.Checked());
    QCOMPARE(box.checkState(), Qt::PartiallyChecked);
    box.SetChecked(false);
    QCOMPARE(box.State(), TXCheckBox::cbUnchecked);
    box.SetChecked(true);
    QCOMPARE(box.State(), TXCheckBox::cbChecked);
    QCOMPARE(clicks.size(), 4);
}

void tst_XStdCtrls::mouseFocusSuppressesClicks() {
    NavigationForm f;
    TXCheckBox* a = f.box(u"A"_s);
    f.controls[u"B"_s]->setFocus();
    // Changes the state from inside the focus change that the mouse press causes. That change
    // happens without an OnClick, so the one click counted below comes from the toggle back to
    // unchecked.
    connect(a, &TXCheckBox::OnEnter, this, [a] { a->SetState(TXCheckBox::cbChecked); });
    QSignalSpy clicks(a, &TXCheckBox::OnClick);

    QTest::mouseClick(a, Qt::LeftButton, {}, {6, a->height() / 2});
    QVERIFY(a->hasFocus());
    // Checked while the press gave the focus (no click reported), then toggled by the click.
    QCOMPARE(a->State(), TXCheckBox::cbUnchecked);
    QCOMPARE(clicks.size(), 1);
}

void tst_XStdCtrls::pressIsDroppedWhenFocusDoesNotArrive() {
    NavigationForm f;
    TXCheckBox* a = f.box(u"A"_s);
    QWidget* b = f.controls[u"B"_s];
    b->setFocus();
    // Sends the focus straight back to B while the press is being handled. The box then does not
    // have the focus it asked for, so the click must neither toggle it nor be reported.
    connect(a, &TXCheckBox::OnEnter, this, [b] { b->setFocus(); });
    QSignalSpy clicks(a, &TXCheckBox::OnClick);

    QTest::mouseClick(a, Qt::LeftButton, {}, {6, a->height() / 2});
    QCOMPARE(f.focused(), u"B"_s);
    QCOMPARE(a->State(), TXCheckBox::cbUnchecked);
    QCOMPARE(clicks.size(), 0);
}

void tst_XStdCtrls::accelerator() {
    NavigationForm f;
    TXCheckBox* c = f.box(u"C"_s);
    c->setText(u"&Plačano"_s);
    f.controls[u"A"_s]->setFocus();

    // The key goes to the form and not to the box, because Qt finds the "&P" shortcut through the
    // window. It moves the focus to C and toggles it in one step.
    QTest::keyClick(&f.form, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(f.focused(), u"C"_s);
    QCOMPARE(c->State(), TXCheckBox::cbChecked);

    // A disabled box must ignore its shortcut. The focus stays on A, and C stays checked from the
    // first press.
    c->setEnabled(false);
    f.controls[u"A"_s]->setFocus();
    QTest::keyClick(&f.form, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(f.focused(), u"A"_s);
    QCOMPARE(c->State(), TXCheckBox::cbChecked);
}

void tst_XStdCtrls::alignment() {
    QWidget form;
    auto* box = new TXCheckBox(&form);
    box->setText(u"Plačano"_s);
    box->resize(150, 20);
    // Compares the centres of the indicator and the caption area, so the test does not depend on
    // the exact pixel sizes of a style.
    const auto boxLeftOfCaption = [box] {
        return indicatorOf(box, QStyle::SE_CheckBoxIndicator).center().x() <
               indicatorOf(box, QStyle::SE_CheckBoxContents).center().x();
    };
    QVERIFY(boxLeftOfCaption());
    box->SetAlignment(TXCheckBox::taLeftJustify);
    QVERIFY(!boxLeftOfCaption());
    box->SetAlignment(TXCheckBox::taRightJustify);
    QVERIFY(boxLeftOfCaption());

    // A right-to-left form mirrors the box, so each alignment gives the opposite side:
    // taRightJustify now puts the indicator right of the caption, and taLeftJustify puts it left.
    form.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(!boxLeftOfCaption());
    box->SetAlignment(TXCheckBox::taLeftJustify);
    QVERIFY(boxLeftOfCaption());
}

void tst_XStdCtrls::captionFollowsRename() {
    TXCheckBox box;
    box.setObjectName(u"XCheckBox1"_s);
    QCOMPARE(box.text(), u"XCheckBox1"_s);
    // The caption still shows the old name, so it follows the new one. Once setText has given it a
    // text of its own, a further rename leaves it alone.
    box.setObjectName(u"cbPlacano"_s);
    QCOMPARE(box.text(), u"cbPlacano"_s);
    box.setText(u"Plačano"_s);
    box.setObjectName(u"cbOdprto"_s);
    QCOMPARE(box.text(), u"Plačano"_s);
}

QTEST_MAIN(tst_XStdCtrls)
#include "tst_xstdctrls.moc"
