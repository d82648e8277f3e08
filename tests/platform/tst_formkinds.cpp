/*
 * Builds the fixture form TWalkForm anew in the tests and checks how its widgets and actions are
 * presented as named components with a kind, a caption and a hint. FormComponents() supplies the
 * list of components, KindOf() sorts them, and ComponentModel reads and changes their properties.
 * Changes made that way are then compared with what Qt really shows: menu entries, tab texts,
 * painted pixels, icons and tooltips. Tests that click first wait until the form is active.
 */
#include "BitBtn.h"
#include "ComponentKind.h"
#include "ComponentModel.h"
#include "FormComponents.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "TabSheet.h"
#include "WalkForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the list, and an object without a name gives an empty string, so the result
// can be compared position by position.
QStringList names(const QObjectList& objects) {
    QStringList result;
    for (const QObject* object : objects)
        result << ComponentModel::Name(object);
    return result;
}

// Searches the whole tree below the given widget. A missing name stops the program through qFatal,
// so callers use the result without a null check. Label1 exists both on the form and in its Header
// frame, so search from the frame to get the inner one.
template <typename T = QWidget> T* part(const QWidget& form, const QString& name) {
    T* found = form.findChild<T*>(name);
    if (!found)
        qFatal("no %s in the fixture", qPrintable(name));
    return found;
}

QAction* action(const QWidget& form, const QString& name) {
    return part<QAction>(form, name);
}

// Clicks a radio button on its circle.
void clickOn(QRadioButton* button) {
    // The default click point is the widget's centre, which can lie past the end of a short label.
    // Six pixels from the left edge is on the circle itself.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// A fixture form shown and active.
bool showActive(QWidget& form) {
    // Returns false if the window does not become active in time, so callers have to check the
    // result before they send keys or clicks.
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

// The kinds of the class library that no Qt widget stands for, read from a form resource
// (tests/data/forms/WalkForm.ui) and driven with real events.
class tst_FormKinds : public QObject {
    Q_OBJECT

private slots:
    void formResourceComponents();
    void frameOwnsItsComponents();
    void menuItems();
    void radioGroup();
    void tabSheetCaptionIsItsTab();
    void panelDrawsItsCaption();
    void bitmapButtonShowsItsPicture();
    void showHint_data();
    void showHint();
};

void tst_FormKinds::formResourceComponents() {
    TWalkForm form;
    QStringList described;
    // Makes entries of a name, a space and the number of the kind. Entries for selected components
    // are looked up in this list further down.
    for (const QObject* component : FormComponents(&form))
        described << u"%1 %2"_s.arg(ComponentModel::Name(component)).arg(int(KindOf(component)));
    const auto kind = [](ComponentKind k) { return QString::number(int(k)); };
    const auto item = kind(ComponentKind::MenuItem);
    // The form's own actions first, then its controls, the frame, and the menus' items: a
    // submenu as its menu's item, then the separator that has no name.
    QCOMPARE(
        names(FormComponents(&form)),
        QStringList({u"Open1"_s,        u"N1"_s,           u"Exit1"_s,        u"Word1"_s,
                     u"Label1"_s,       u"Button1"_s,      u"BitBtn1"_s,      u"SpeedButton1"_s,
                     u"SpeedButton3"_s, u"CheckBox1"_s,    u"XCheckBox1"_s,   u"RadioButton1"_s,
                     u"Edit1"_s,        u"FloatEdit1"_s,   u"DateEdit1"_s,    u"ACComboBox1"_s,
                     u"DBGrid1"_s,      u"DBNavigator1"_s, u"XPanel1"_s,      u"RadioGroup1"_s,
                     u"RadioGroup2"_s,  u"GroupBox1"_s,    u"Label3"_s,       u"Panel1"_s,
                     u"Label4"_s,       u"Panel2"_s,       u"PageControl1"_s, u"TabSheet1"_s,
                     u"Label5"_s,       u"TabSheet2"_s,    u"Header"_s,       u"File1"_s,
                     u"Export1"_s,      QString()}));
    QStringList expected;
    for (const auto& [name, k] : std::initializer_list<std::pair<QString, ComponentKind>>{
             {u"Open1"_s, ComponentKind::MenuItem},
             {u"BitBtn1"_s, ComponentKind::BitBtn},
             {u"DBGrid1"_s, ComponentKind::DataGrid},
             {u"DBNavigator1"_s, ComponentKind::Other},
             {u"RadioGroup1"_s, ComponentKind::RadioGroup},
             {u"Panel1"_s, ComponentKind::Panel},
             {u"TabSheet1"_s, ComponentKind::TabSheet},
             {u"Header"_s, ComponentKind::Frame},
             {u"File1"_s, ComponentKind::MenuItem}})
        expected << name + u' ' + kind(k);
    // Passes the entry as the failure text, so a failure names the component that is missing or
    // has the wrong kind.
    for (const QString& entry : expected)
        QVERIFY2(described.contains(entry), qPrintable(entry));
    // The unnamed separator has an empty name, so its entry starts with the space.
    QVERIFY(described.contains(u" "_s + item));

    // Turning pages keeps their order.
    auto* pages = part<QTabWidget>(form, u"PageControl1"_s);
    QVERIFY(showActive(form));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    const QStringList afterTurning = names(FormComponents(&form));
    // Label5 is the last component of the first page in the list above, so the second page has to
    // come right after it, even when it is the current page.
    QCOMPARE(afterTurning.indexOf(u"TabSheet2"_s), afterTurning.indexOf(u"Label5"_s) + 1);
}

void tst_FormKinds::frameOwnsItsComponents() {
    TWalkForm form;
    auto* frame = part(form, u"Header"_s);
    QCOMPARE(KindOf(frame), ComponentKind::Frame);
    // The frame's labels belong to the frame's list. The form's list holds Header itself but no
    // Label2, and the Label1 in it is the form's own.
    QCOMPARE(names(FormComponents(frame)), QStringList({u"Label2"_s, u"Label1"_s}));
    QCOMPARE(ComponentModel::Caption(part(*frame, u"Label2"_s)), u"Glava"_s);
}

void tst_FormKinds::menuItems() {
    TWalkForm form;
    QVERIFY(showActive(form));
    auto* bar = part<QMenuBar>(form, u"MainMenu1"_s);
    auto* file = part<QMenu>(form, u"File1"_s);
    // A submenu is represented by its menu's action, and that action is what captions are read
    // from and written to.
    QAction* fileItem = file->menuAction();
    QCOMPARE(ComponentModel::Caption(fileItem), u"Datoteka"_s);
    QCOMPARE(ComponentModel::Caption(action(form, u"N1"_s)), u"-"_s);
    QVERIFY(action(form, u"N1"_s)->isSeparator());
    QCOMPARE(ComponentModel::Caption(action(form, u"Open1"_s)), u"Odpri"_s);

    ComponentModel::SetCaption(fileItem, u"File"_s);
    // Exit1 is deliberately absent from these changes, so the opened menu must still show its
    // "Izhod" beside the new texts.
    ComponentModel::SetCaption(action(form, u"Open1"_s), u"Open"_s);
    ComponentModel::SetCaption(part<QMenu>(form, u"Export1"_s)->menuAction(), u"Export"_s);
    QCOMPARE(file->title(), u"File"_s);

    // Open the menu with the mouse and see the items as they are shown.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileItem).center());
    // The popup appears through the event loop, so its visibility is waited for and not checked at
    // once.
    QTRY_VERIFY(file->isVisible());
    QStringList shown;
    for (QAction* entry : file->actions())
        shown << (entry->isSeparator() ? u"-"_s : entry->text());
    QCOMPARE(shown, QStringList({u"Open"_s, u"-"_s, u"Export"_s, u"-"_s, u"Izhod"_s}));
    // Closes the popup before the captions are changed again, so the steps below do not work on an
    // open menu.
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());

    // A separator given a caption becomes an item, and "-" makes an item a separator.
    ComponentModel::SetCaption(action(form, u"N1"_s), u"Tiskaj"_s);
    QVERIFY(!action(form, u"N1"_s)->isSeparator());
    ComponentModel::SetCaption(action(form, u"Exit1"_s), u"-"_s);
    QVERIFY(action(form, u"Exit1"_s)->isSeparator());

    // An action shown in no menu is no menu item.
    QAction free(&form);
    // Being a named child of the form is not enough to count as a component. The action is a local
    // declared after the form, so it is destroyed first and detaches itself; the form never tries
    // to delete it.
    free.setObjectName(u"Prevedi"_s);
    QCOMPARE(KindOf(&free), ComponentKind::None);
    QVERIFY(!names(FormComponents(&form)).contains(u"Prevedi"_s));
}

void tst_FormKinds::radioGroup() {
    TWalkForm form;
    QVERIFY(showActive(form));
    auto* group = part<TRadioGroup>(form, u"RadioGroup1"_s);
    QCOMPARE(ComponentModel::Caption(group), u"Vrsta"_s);
    QCOMPARE(group->Items(), QStringList({u"Fax"_s, u"Pismo"_s, u"Opomin"_s}));
    // -1 stands for no choice, the state in which the form resource leaves this group.
    QCOMPARE(group->ItemIndex(), -1);
    // Kept for the later comparison of pointers, which shows whether SetItems() reused the buttons
    // or made new ones.
    const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[2]->text(), u"Opomin"_s);
    QVERIFY(buttons[2]->isVisible());

    QSignalSpy clicks(group, &TRadioGroup::Click);
    clickOn(group->Button(2));
    QCOMPARE(group->ItemIndex(), 2);
    clickOn(group->Button(0));
    QCOMPARE(group->ItemIndex(), 0);
    QCOMPARE(clicks.size(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), group->Button(0));
    // The arrow key moves to the next button and also chooses it, so the index goes from 0 to 1
    // and Click is emitted a third time.
    QTest::keyClick(group->Button(0), Qt::Key_Down);
    QCOMPARE(group->ItemIndex(), 1);
    QCOMPARE(clicks.size(), 3);
    clickOn(group->Button(0));

    // Items translated in place keep the buttons and the choice.
    group->SetItems({u"Fax"_s, u"Letter"_s, u"Reminder"_s});
    // Same number of items, same button objects: only the texts changed, and so the choice of item
    // 0 survives.
    QCOMPARE(group->findChildren<QRadioButton*>(), buttons);
    QCOMPARE(group->Button(1)->text(), u"Letter"_s);
    QCOMPARE(group->ItemIndex(), 0);
    QVERIFY(group->Button(0)->isChecked());

    // Fewer items drop the choice that is gone.
    clickOn(group->Button(2));
    // The choice was item 2, which a list of one item no longer has, so the index falls back to
    // -1.
    group->SetItems({u"Fax"_s});
    QCOMPARE(group->ItemIndex(), -1);
    QCOMPARE(group->findChildren<QRadioButton*>().size(), 1);
    QVERIFY(!group->Button(0)->isChecked());
    group->SetItemIndex(0);
    QVERIFY(group->Button(0)->isChecked());
    // Qt keeps one button of an exclusive group checked once there is a choice, so going back to
    // none is a case of its own, even with a single button.
    group->SetItemIndex(-1);
    QVERIFY(!group->Button(0)->isChecked());

    // Two columns, filled top to bottom.
    group->SetItems({u"Fax"_s, u"Pismo"_s, u"Opomin"_s});
    // Three items in two columns make two rows: items 0 and 1 stand in the first column, and item
    // 2 starts the second at the height of item 0.
    group->SetColumns(2);
    // The new layout is applied later through the event loop, hence the waiting check. The
    // comparisons after it rely on that layout being done.
    QTRY_VERIFY(group->Button(2)->x() > group->Button(1)->x());
    QCOMPARE(group->Button(1)->x(), group->Button(0)->x());
    QVERIFY(group->Button(1)->y() > group->Button(0)->y());
    QCOMPARE(group->Button(2)->y(), group->Button(0)->y());

    // The buttons are private parts; an empty caption stays empty.
    for (const QObject* component : FormComponents(&form))
        QVERIFY(component->parent() != group);
    QCOMPARE(ComponentModel::Caption(part(form, u"RadioGroup2"_s)), QString());
}

void tst_FormKinds::tabSheetCaptionIsItsTab() {
    TWalkForm form;
    QVERIFY(showActive(form));
    auto* pages = part<QTabWidget>(form, u"PageControl1"_s);
    auto* notes = part<TTabSheet>(form, u"TabSheet2"_s);
    QCOMPARE(ComponentModel::Caption(notes), u"Opombe"_s);
    // The caption is written to the page but has to turn up as the text of tab 1 in the page
    // control.
    ComponentModel::SetCaption(notes, u"Notes"_s);
    QCOMPARE(pages->tabText(1), u"Notes"_s);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    QCOMPARE(pages->currentWidget(), notes);
    QCOMPARE(ComponentModel::Caption(part(form, u"TabSheet1"_s)), u"Splošno"_s);

    // A sheet outside a page control has no tab to carry a caption, so setting one has no effect
    // and reading gives an empty string.
    TTabSheet loose;
    ComponentModel::SetCaption(&loose, u"Notes"_s);
    QCOMPARE(ComponentModel::Caption(&loose), QString());
}

void tst_FormKinds::panelDrawsItsCaption() {
    TWalkForm form;
    QVERIFY(showActive(form));
    auto* panel = part<TPanel>(form, u"Panel2"_s);
    QCOMPARE(ComponentModel::Caption(panel), QString());
    // Red text makes the caption countable as pixels in a grabbed image.
    ComponentModel::SetFontColor(panel, clRed);
    const QImage empty = panel->grab().toImage();
    // Counts pixels with red above 180 and green below 100. Pure red (255, 0, 0) counts, while
    // white (255, 255, 255) fails on green, so a light background adds nothing.
    const auto redPixels = [](const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y).red() > 180 && image.pixelColor(x, y).green() < 100;
        return red;
    };
    // The baseline: with no red before the caption is set, red found afterwards comes from the
    // caption.
    QCOMPARE(redPixels(empty), 0);
    ComponentModel::SetCaption(panel, u"Podatki"_s);
    QCOMPARE(ComponentModel::Caption(panel), u"Podatki"_s);
    // A lower limit and not an exact number, because the shape of the letters depends on the font
    // in use.
    QVERIFY(redPixels(panel->grab().toImage()) > 20);
    QCOMPARE(ComponentModel::Caption(part(form, u"Panel1"_s)), u"Podatki"_s);
    // The caption is painted by the panel and is not a label inside it, so the panel still has no
    // components.
    QCOMPARE(names(FormComponents(panel)), QStringList());
}

void tst_FormKinds::bitmapButtonShowsItsPicture() {
    TWalkForm form;
    auto* button = part<TBitBtn>(form, u"BitBtn1"_s);
    QCOMPARE(button->Kind(), TBitBtn::bkOK);
    QCOMPARE(ComponentModel::Caption(button), u"V redu"_s);
    // Asked of the button's own style, so the comparison holds under whatever style the test runs
    // with.
    const QIcon ok = button->style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, button);
    QVERIFY(!button->icon().isNull());
    // QIcon has no comparison operator, so both icons are rendered at size 16 and their images
    // compared.
    QCOMPARE(button->icon().pixmap(16).toImage(), ok.pixmap(16).toImage());
    // Switching to bkCustom must keep the picture already there, not clear it.
    button->SetKind(TBitBtn::bkCustom);
    QCOMPARE(button->icon().pixmap(16).toImage(), ok.pixmap(16).toImage());
}

void tst_FormKinds::showHint_data() {
    QTest::addColumn<QString>("control");
    // Steps separated by spaces and applied in order; an empty text leaves the setting from the
    // form resource as it is.
    QTest::addColumn<QString>("switching");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on in the form resource") << u"SpeedButton3"_s << QString() << true;
    QTest::newRow("off in the form resource") << u"SpeedButton1"_s << QString() << false;
    QTest::newRow("on until switched") << u"Button1"_s << QString() << true;
    QTest::newRow("switched off") << u"Button1"_s << u"off"_s << false;
    QTest::newRow("switched off and on") << u"Button1"_s << u"off on"_s << true;
    QTest::newRow("switched on") << u"SpeedButton1"_s << u"on"_s << true;
}

void tst_FormKinds::showHint() {
    QFETCH(QString, control);
    QFETCH(QString, switching);
    QFETCH(bool, shown);
    TWalkForm form;
    QVERIFY(showActive(form));
    // Tooltips are global to the application, so one left over from an earlier row could be
    // mistaken for this widget's own.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    auto* widget = part(form, control);
    // A widget without hint text would show no tooltip in any case, and the rows that expect none
    // would then prove nothing.
    if (ComponentModel::Hint(widget).isEmpty())
        ComponentModel::SetHint(widget, u"Shrani spremembe"_s);
    // "off on" gives two calls, first false and then true. SkipEmptyParts makes an empty text give
    // no call at all.
    for (const QString& step : switching.split(u' ', Qt::SkipEmptyParts))
        ComponentModel::SetShowHint(widget, step == "on"_L1);
    QCOMPARE(ComponentModel::ShowHint(widget), shown);

    if (shown) {
        // Starts from the form's lower left corner, so that the second move really enters the
        // widget and sets off the tooltip.
        QTest::mouseMove(&form, QPoint(1, form.height() - 1));
        QTest::mouseMove(widget);
        // The tooltip comes only after the mouse has rested for a while, so this check repeats
        // until it appears or time runs out.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ComponentModel::Hint(widget));
    } else {
        // The request the mouse's rest sends, at once.
        const QPoint centre = widget->rect().center();
        // Sending the event directly avoids waiting for a tooltip that must not come: its handling
        // is over when sendEvent() returns, and the check can follow at once.
        QHelpEvent request(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &request);
        QVERIFY(!QToolTip::isVisible());
        // The form beneath does not show its own instead.
        QCOMPARE(form.toolTip(), QString());
    }
}

QTEST_MAIN(tst_FormKinds)
#include "tst_formkinds.moc"
