/*
 * Checks how a TXPanel turns its text lines into a row of tool buttons. Lines are stored first,
 * FormLoaded then builds one button per line, and later changes of size, margins, enabled state or
 * lines act on those same buttons. LoadedPanel brings a form to that loaded state, and data
 * functions feed the layout and markup tests row by row. The tests find the buttons through the
 * panel's child list and pair them with the lines by index.
 */
#include "ComponentModel.h"
#include "FormComponents.h"
#include "FormLoader.h"
#include "uXPanel.h"

#include "ui_tst_uxpanel.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

using PanelChange = std::function<void(TXPanel*)>;
// Lets a PanelChange travel through a test-data column into QFETCH. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(PanelChange)

namespace {

// Takes direct children only, so a tool button nested deeper would not count. The children come in
// creation order, which lets the tests pair button i with line i.
QList<QToolButton*> buttonsOf(const TXPanel* panel) {
    return panel->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
}

// A form holding one panel of the given size and lines, after the form's loaded step.
struct LoadedPanel {
    // Declared before the panel because members are initialised in this order and the panel needs
    // the form as its parent. The form also owns the panel and deletes it.
    QWidget form;
    TXPanel* panel = new TXPanel(&form);

    explicit LoadedPanel(const QStringList& lines, QSize size = {100, 30}) {
        form.resize(400, 100);
        panel->setGeometry(QRect({0, 0}, size));
        // The lines must be in place before FormLoaded, the step that builds the buttons; lines
        // added later get none.
        panel->SetItems(lines);
        FormLoaded(&form);
    }
    QList<QToolButton*> buttons() const { return buttonsOf(panel); }
};

QList<int> lefts(const QList<QToolButton*>& buttons) {
    QList<int> result;
    for (const QToolButton* button : buttons)
        result << button->x();
    return result;
}

QList<int> widths(const QList<QToolButton*>& buttons) {
    QList<int> result;
    for (const QToolButton* button : buttons)
        result << button->width();
    return result;
}

} // namespace

// Qt Test runs the private slots as tests in the order of declaration. A slot ending in _data is
// not a test itself but supplies the rows for the slot of the same name.
class tst_XPanel : public QObject {
    Q_OBJECT

private slots:
    void creationDefaults();
    void layout_data();
    void layout();
    void relayout_data();
    void relayout();
    void markup_data();
    void markup();
    void panelCreatedInCodeHasNoButtons();
    void panelLoadedWithoutLinesStaysEmpty();
    void formResourceBuildsButtonsOnce();
    void refreshAppliesChangedLines();
    void refreshLeavesButtonsWithoutLine();
    void enabledKeepsMarkedButtonsDisabled();
    void enabledTreatsMissingLineAsUnmarked();
    void mouseOnButtons();
};

void tst_XPanel::creationDefaults() {
    TXPanel panel;
    QCOMPARE(panel.Caption(), u" "_s);
    QCOMPARE(panel.LeftMargin(), 3);
    QCOMPARE(panel.RightMargin(), 3);
    QCOMPARE(panel.TopMargin(), 3);
    QCOMPARE(panel.BottomMargin(), 3);
    QVERIFY(!panel.Static());
    QVERIFY(panel.Items().isEmpty());
    QVERIFY(panel.isEnabled());
    // The expected value also goes through QColor and back, so resolved colours are compared and
    // not the symbolic constant.
    QCOMPARE(ComponentModel::Color(&panel), TColorFromColor(ColorFromTColor(clHighlightText)));
    QVERIFY(!ComponentModel::ParentColor(&panel));
}

// One rule gives all the numbers: the width between the margins is divided by the number of lines,
// rounding down, and the last button also takes the remainder.
void tst_XPanel::layout_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("margins"); // left, right, top, bottom
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    // 100 - 3 - 3 leaves 94 pixels, and 94 / 3 is 31 with 1 over. The widths are therefore 31, 31
    // and 32, the left edges 3, 34 and 65, and the height 30 - 3 - 3 = 24.
    QTest::newRow("three lines on 100 pixels")
        << QSize(100, 30) << QList<int>{3, 3, 3, 3} << 3 << QList<int>{3, 34, 65}
        << QList<int>{31, 31, 32} << 3 << 24;
    QTest::newRow("one line takes the row") << QSize(100, 30) << QList<int>{3, 3, 3, 3} << 1
                                            << QList<int>{3} << QList<int>{94} << 3 << 24;
    QTest::newRow("uneven margins")
        << QSize(200, 30) << QList<int>{10, 5, 2, 8} << 4 << QList<int>{10, 56, 102, 148}
        << QList<int>{46, 46, 46, 47} << 2 << 20;
    QTest::newRow("even division") << QSize(66, 20) << QList<int>{0, 0, 0, 0} << 3
                                   << QList<int>{0, 22, 44} << QList<int>{22, 22, 22} << 0 << 20;
}

void tst_XPanel::layout() {
    QFETCH(QSize, size);
    QFETCH(QList<int>, margins);
    QFETCH(int, lines);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, widths);
    QFETCH(int, top);
    QFETCH(int, height);
    QWidget form;
    auto* panel = new TXPanel(&form);
    panel->resize(size);
    panel->SetLeftMargin(margins[0]);
    panel->SetRightMargin(margins[1]);
    panel->SetTopMargin(margins[2]);
    panel->SetBottomMargin(margins[3]);
    for (int i = 0; i < lines; ++i)
        panel->Items() << u"Gumb %1"_s.arg(i);
    FormLoaded(&form);

    const QList<QToolButton*> buttons = buttonsOf(panel);
    // The :: is needed because QFETCH has declared a local variable lefts that hides the helper
    // function.
    QCOMPARE(::lefts(buttons), lefts);
    QCOMPARE(::widths(buttons), widths);
    for (const QToolButton* button : buttons) {
        QCOMPARE(button->y(), top);
        QCOMPARE(button->height(), height);
    }
}

// Each row changes one property of a loaded panel of 100 by 30 pixels with margins of 3. A left
// margin of 20, for example, leaves 77 pixels: 25, 25 and 27.
void tst_XPanel::relayout_data() {
    QTest::addColumn<PanelChange>("change");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    // A data value must have exactly its column's type, hence the explicit PanelChange around the
    // lambda. Here 194 / 3 is 64 with 2 over, and both spare pixels go to the last button.
    QTest::newRow("widened") << PanelChange([](TXPanel* p) { p->resize(200, 30); })
                             << QList<int>{3, 67, 131} << QList<int>{64, 64, 66} << 3 << 24;
    QTest::newRow("taller") << PanelChange([](TXPanel* p) { p->resize(100, 50); })
                            << QList<int>{3, 34, 65} << QList<int>{31, 31, 32} << 3 << 44;
    QTest::newRow("left margin") << PanelChange([](TXPanel* p) { p->SetLeftMargin(20); })
                                 << QList<int>{20, 45, 70} << QList<int>{25, 25, 27} << 3 << 24;
    QTest::newRow("right margin") << PanelChange([](TXPanel* p) { p->SetRightMargin(0); })
                                  << QList<int>{3, 35, 67} << QList<int>{32, 32, 33} << 3 << 24;
    QTest::newRow("top margin") << PanelChange([](TXPanel* p) { p->SetTopMargin(10); })
                                << QList<int>{3, 34, 65} << QList<int>{31, 31, 32} << 10 << 17;
    QTest::newRow("bottom margin") << PanelChange([](TXPanel* p) { p->SetBottomMargin(0); })
                                   << QList<int>{3, 34, 65} << QList<int>{31, 31, 32} << 3 << 27;
}

void tst_XPanel::relayout() {
    QFETCH(PanelChange, change);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, widths);
    QFETCH(int, top);
    QFETCH(int, height);
    LoadedPanel loaded({u"Shrani"_s, u"Natisni"_s, u"Zapri"_s});
    // Qt holds back the resize event of a hidden widget until it is shown, so the form must be
    // visible for a new size to take effect at once.
    loaded.form.show();
    change(loaded.panel);
    const QList<QToolButton*> buttons = loaded.buttons();
    QCOMPARE(::lefts(buttons), lefts);
    QCOMPARE(::widths(buttons), widths);
    QCOMPARE(buttons.front()->y(), top);
    QCOMPARE(buttons.back()->height(), height);
}

// A line holds an optional "!" for disabled, the caption, an optional "!" with a flag, and an
// optional tooltip in braces. Without a flag the button is flat; with one, it is flat just when
// the flag reads "true", ignoring case and outer spaces.
void tst_XPanel::markup_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("everything") << u"!Print!false{Send to printer}"_s << false << false
                                << u"Print"_s << u"Send to printer"_s;
    QTest::newRow("caption only") << u"Save"_s << true << true << u"Save"_s << QString();
    QTest::newRow("flag trimmed, any case")
        << u"Close!TRUE "_s << true << true << u"Close"_s << QString();
    QTest::newRow("other flag is not flat")
        << u"Open!yes"_s << true << false << u"Open"_s << QString();
    QTest::newRow("empty flag is not flat")
        << u"Open!"_s << true << false << u"Open"_s << QString();
    QTest::newRow("disabled") << u"!Delete"_s << false << true << u"Delete"_s << QString();
    QTest::newRow("tooltip without brace")
        << u"Help{Get help"_s << true << true << u"Help"_s << QString();
    QTest::newRow("flag after tooltip is dropped")
        << u"Print{Send}!false"_s << true << true << u"Print"_s << u"Send"_s;
    QTest::newRow("tooltip only") << u"{Only a tooltip}"_s << true << true << QString()
                                  << u"Only a tooltip"_s;
    QTest::newRow("accelerator kept")
        << u"&Natisni"_s << true << true << u"&Natisni"_s << QString();
    // 250 letters and the 9 characters of "{tooltip}" make 259. The cut leaves "{tool" without a
    // closing brace, so there is no tooltip.
    QTest::newRow("cut at 255 characters")
        << QString(250, u'A') + u"{tooltip}"_s << true << true << QString(250, u'A') << QString();
    // 251 letters and "!true" make 256. The cut drops the last "e", and "tru" does not make the
    // button flat.
    QTest::newRow("flag cut at 255 characters")
        << QString(251, u'B') + u"!true"_s << true << false << QString(251, u'B') << QString();
}

void tst_XPanel::markup() {
    QFETCH(QString, line);
    QFETCH(bool, enabled);
    QFETCH(bool, flat);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    LoadedPanel loaded({line});
    // value(0) gives a null pointer when the list is empty, so a missing button fails the next
    // check instead of indexing out of range.
    QToolButton* button = loaded.buttons().value(0);
    QVERIFY(button);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->autoRaise(), flat);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), tooltip);
}

void tst_XPanel::panelCreatedInCodeHasNoButtons() {
    QWidget form;
    auto* panel = new TXPanel(&form);
    panel->resize(100, 30);
    panel->SetItems({u"Shrani"_s, u"Zapri"_s});
    panel->resize(200, 30);
    panel->SetLeftMargin(5);
    QVERIFY(buttonsOf(panel).isEmpty());
}

// The loaded step had no lines to build from. Neither a line added later, nor a resize, nor a
// refresh makes up for it.
void tst_XPanel::panelLoadedWithoutLinesStaysEmpty() {
    LoadedPanel loaded({});
    loaded.panel->Items() << u"Shrani"_s;
    loaded.panel->resize(300, 40);
    RefreshXPanelButtons(loaded.panel);
    QVERIFY(loaded.buttons().isEmpty());
}

void tst_XPanel::formResourceBuildsButtonsOnce() {
    QDialog form;
    Ui::PanelForm ui;
    ui.setupUi(&form);
    QVERIFY(buttonsOf(ui.XPanel1).isEmpty());
    FormLoaded(&form);
    // The second call must find the buttons already built: three are expected below, not six.
    FormLoaded(&form);

    const QList<QToolButton*> buttons = buttonsOf(ui.XPanel1);
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[0]->text(), u"Natisni"_s);
    QCOMPARE(buttons[0]->toolTip(), u"Pošlji na tiskalnik"_s);
    QVERIFY(!buttons[0]->isEnabled());
    QCOMPARE(buttons[2]->text(), u"Zapri"_s);
    QCOMPARE(::lefts(buttons), (QList<int>{6, 103, 200}));
    QCOMPARE(ComponentModel::Tag(ui.XPanel1), 2);

    // The buttons are the panel's private parts.
    const QObjectList components = FormComponents(&form);
    QCOMPARE(components, QObjectList({ui.XPanel1}));
}

void tst_XPanel::refreshAppliesChangedLines() {
    LoadedPanel loaded({u"!Print!false{Send to printer}"_s, u"Save"_s});
    QCOMPARE(loaded.buttons()[1]->toolTip(), QString());

    QStringList& items = loaded.panel->Items();
    items[0] = u"!Natisni!false{Pošlji na tiskalnik}"_s;
    items[1] = u"Shrani"_s;
    RefreshXPanelButtons(loaded.panel);

    const QList<QToolButton*> buttons = loaded.buttons();
    QCOMPARE(buttons[0]->text(), u"Natisni"_s);
    QCOMPARE(buttons[0]->toolTip(), u"Pošlji na tiskalnik"_s);
    QVERIFY(!buttons[0]->isEnabled());
    QVERIFY(!buttons[0]->autoRaise());
    QCOMPARE(buttons[1]->text(), u"Shrani"_s);
    // A refresh differs from loading here: a line without a tooltip starts with an empty one, but
    // a refresh puts the caption in its place.
    QCOMPARE(buttons[1]->toolTip(), u"Shrani"_s);
    QVERIFY(buttons[1]->isEnabled());
}

void tst_XPanel::refreshLeavesButtonsWithoutLine() {
    LoadedPanel loaded({u"Shrani"_s, u"!Natisni"_s, u"Zapri"_s});
    loaded.panel->SetItems({u"Save"_s});
    // With one line for three buttons, the refresh rewrites button 0 and leaves the other two with
    // their old text, state and tooltip.
    RefreshXPanelButtons(loaded.panel);

    const QList<QToolButton*> buttons = loaded.buttons();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[0]->text(), u"Save"_s);
    QCOMPARE(buttons[0]->toolTip(), u"Save"_s);
    QCOMPARE(buttons[1]->text(), u"Natisni"_s);
    QVERIFY(!buttons[1]->isEnabled());
    QCOMPARE(buttons[2]->text(), u"Zapri"_s);
    QCOMPARE(buttons[2]->toolTip(), QString());

    // The lines are now Save, Print, Close and Help. The three buttons take the first three, and
    // Help gets no button.
    loaded.panel->Items() << u"Print"_s << u"Close"_s << u"Help"_s;
    RefreshXPanelButtons(loaded.panel);
    QCOMPARE(loaded.buttons().size(), 3);
    QCOMPARE(loaded.buttons()[2]->text(), u"Close"_s);
}

void tst_XPanel::enabledKeepsMarkedButtonsDisabled() {
    LoadedPanel loaded({u"!Natisni"_s, u"Shrani"_s, u"Zapri"_s});
    const QList<QToolButton*> buttons = loaded.buttons();
    // Disabled directly, without a "!" in its line. Qt alone would keep such a child disabled when
    // its parent is enabled again, so the last check proves that the panel enables unmarked
    // buttons itself.
    buttons[2]->setEnabled(false);

    loaded.panel->setEnabled(false);
    for (const QToolButton* button : buttons)
        QVERIFY(!button->isEnabled());

    loaded.panel->setEnabled(true);
    QVERIFY(!buttons[0]->isEnabled());
    QVERIFY(buttons[1]->isEnabled());
    QVERIFY(buttons[2]->isEnabled());
}

void tst_XPanel::enabledTreatsMissingLineAsUnmarked() {
    LoadedPanel loaded({u"Shrani"_s, u"!Natisni"_s});
    // No refresh follows, so the buttons keep the state built from the old lines while setEnabled
    // goes by the new ones.
    loaded.panel->SetItems({u"!Shrani"_s});
    const QList<QToolButton*> buttons = loaded.buttons();

    loaded.panel->setEnabled(false);
    loaded.panel->setEnabled(true);
    QVERIFY(buttons[0]->isEnabled()); // its line now begins with "!": left as it was
    QVERIFY(buttons[1]->isEnabled()); // no line: treated as one without "!"
}

void tst_XPanel::mouseOnButtons() {
    LoadedPanel loaded({u"Shrani"_s, u"!Natisni"_s, u"Zapri"_s});
    loaded.form.show();
    QApplication::setActiveWindow(&loaded.form);
    QList<QObject*> senders;
    QList<QPoint> points;
    connect(loaded.panel, &TXPanel::OnMouseUp, this,
            [&](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                if (button == Qt::LeftButton) {
                    senders << sender;
                    points << QPoint(x, y);
                }
            });
    const QList<QToolButton*> buttons = loaded.buttons();
    QSignalSpy clicks(buttons[2], &QToolButton::clicked);
    QCOMPARE(loaded.panel->PressedIndex(), 0);

    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, {5, 6});
    QCOMPARE(loaded.panel->PressedIndex(), 2);
    QCOMPARE(clicks.size(), 1);

    // A disabled button leaves the mouse to the panel.
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, {5, 6});
    QCOMPARE(loaded.panel->PressedIndex(), 2);

    QTest::mouseClick(loaded.panel, Qt::LeftButton, {}, {5, 6});
    QCOMPARE(senders, (QList<QObject*>{buttons[2], loaded.panel, loaded.panel}));
    // Each point is relative to its sender. The disabled button starts at (34, 3) in the panel, so
    // a click at (5, 6) in it reaches the panel as (39, 9).
    QCOMPARE(points, (QList<QPoint>{{5, 6}, {39, 9}, {5, 6}}));
}

// The class uses Q_OBJECT inside a source file, so the moc file has to be included after it.
QTEST_MAIN(tst_XPanel)
#include "tst_uxpanel.moc"
