/*
 * Checks the component view laid over Qt widgets: their kind, caption, tag, hint, colour and font,
 * what they inherit from their parent, and the order in which a form's components are listed. The
 * tests build small widget trees, set a value through ComponentModel and read it back there, and
 * often from the widget itself as well, so that a value stored but not shown is noticed. Table
 * rows carry functions that create a widget and read its caption, which lets one test body serve
 * many classes. FormLoaded has to run before a panel has the buttons for its items.
 */
#include "ACComboBox.h"
#include "BitBtn.h"
#include "ComponentKind.h"
#include "ComponentModel.h"
#include "ControlKinds.h"
#include "DBNavigator.h"
#include "FormComponents.h"
#include "FormLoader.h"
#include "Frame.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "TabSheet.h"
#include "XStdCtrls.h"
#include "uXPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

using WidgetFactory = std::function<QWidget*(QWidget*)>;
using CaptionShown = std::function<QString(QWidget*)>;
// Test columns hold these types, and QtTest handles column values through their metatypes. The
// macro specialises a Qt template, so these lines must stay outside the namespace below.
Q_DECLARE_METATYPE(WidgetFactory)
Q_DECLARE_METATYPE(CaptionShown)
Q_DECLARE_METATYPE(ComponentKind)

namespace {

// A frame of the test: it owns its components itself.
class TestFrame : public QWidget {
    Q_OBJECT
public:
    // Registration is repeated for each instance, and the kind is known as soon as the first frame
    // exists.
    explicit TestFrame(QWidget* parent) : QWidget(parent) {
        RegisterComponentClass(staticMetaObject, ComponentKind::Frame);
    }
};

// A subclass that declares no kind of its own.
class DerivedCheckBox : public TXCheckBox {
    Q_OBJECT
public:
    using TXCheckBox::TXCheckBox;
};

// The widget belongs to the parent passed in, so the tests never delete it.
template <typename T> WidgetFactory make() {
    return [](QWidget* parent) { return new T(parent); };
}

// grab() renders the widget even when it is not on the screen, so the colour tests show no window.
QColor pixelAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point);
}

QStringList names(const QObjectList& objects) {
    QStringList result;
    for (const QObject* object : objects)
        result << object->objectName();
    return result;
}

template <typename T> T* named(QWidget* parent, const QString& name) {
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

class tst_ComponentModel : public QObject {
    Q_OBJECT

private slots:
    void colorConversion_data();
    void colorConversion();
    void plainColorRoundTrip();
    void kinds_data();
    void kinds();
    void captions_data();
    void captions();
    void componentWithoutCaption();
    void tagAndHint();
    void parentColor();
    void colorIsWhatTheControlShows_data();
    void colorIsWhatTheControlShows();
    void parentFont();
    void walkReportsComponentsInCreationOrder();
    void loadedStepReachesFramesOnce();
};

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB notation. 0x123456
// thus gives red 0x56, green 0x34 and blue 0x12, and 12632256, which is 0xC0C0C0, gives 192 three
// times.
void tst_ComponentModel::colorConversion_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QColor>("expected");
    // System colours are expected as the running palette has them, so the rows hold under any
    // desktop theme.
    const QPalette palette = QGuiApplication::palette();
    QTest::newRow("255 is red") << TColor(255) << QColor(255, 0, 0);
    QTest::newRow("12632256 is silver") << TColor(12632256) << QColor(192, 192, 192);
    QTest::newRow("blue in the high byte") << TColor(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("BBGGRR order") << TColor(0x123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("button face") << clBtnFace << palette.color(QPalette::Button);
    QTest::newRow("highlighted text")
        << clHighlightText << palette.color(QPalette::HighlightedText);
    // This is the background of text fields, hence the Base role and not Palette::Window.
    QTest::newRow("window") << clWindow << palette.color(QPalette::Base);
    // The system flag with an index that has no counterpart gives black.
    QTest::newRow("unknown system colour") << (clSystemColor | 200) << QColor(Qt::black);
}

void tst_ComponentModel::colorConversion() {
    QFETCH(TColor, color);
    QFETCH(QColor, expected);
    QCOMPARE(ColorFromTColor(color), expected);
}

// Plain colours survive the way there and back. System colours are left out, as they turn into
// whatever the palette holds.
void tst_ComponentModel::plainColorRoundTrip() {
    for (const TColor color : {clBlack, clRed, clSilver, TColor(0x123456), TColor(0xFFFFFF)})
        QCOMPARE(TColorFromColor(ColorFromTColor(color)), color);
    // The alpha of 40 is dropped; the rest packs to 10 + 20 * 256 + 30 * 65536 = 1971210.
    QCOMPARE(TColorFromColor(QColor(10, 20, 30, 40)), TColor(10 | 20 << 8 | 30 << 16));
}

// The kind follows the most specific class that declares one, not the Qt base class: TBitBtn is a
// QPushButton and TRadioGroup a QGroupBox, yet neither counts as such. Code that handles buttons
// or group boxes by kind therefore has to name these kinds too.
void tst_ComponentModel::kinds_data() {
    QTest::addColumn<WidgetFactory>("create");
    QTest::addColumn<ComponentKind>("kind");
    QTest::newRow("label") << make<QLabel>() << ComponentKind::Label;
    QTest::newRow("button") << make<QPushButton>() << ComponentKind::Button;
    QTest::newRow("speed button") << make<QToolButton>() << ComponentKind::SpeedButton;
    QTest::newRow("check box") << make<QCheckBox>() << ComponentKind::CheckBox;
    QTest::newRow("radio button") << make<QRadioButton>() << ComponentKind::RadioButton;
    QTest::newRow("group box") << make<QGroupBox>() << ComponentKind::GroupBox;
    QTest::newRow("edit") << make<QLineEdit>() << ComponentKind::Edit;
    QTest::newRow("combo box") << make<QComboBox>() << ComponentKind::ComboBox;
    QTest::newRow("page control") << make<QTabWidget>() << ComponentKind::PageControl;
    QTest::newRow("form") << make<QDialog>() << ComponentKind::Form;
    // A bare QWidget has no kind, unlike a class of kind Other, which is known but has no kind of
    // its own.
    QTest::newRow("plain widget") << make<QWidget>() << ComponentKind::None;
    QTest::newRow("TXPanel is no panel") << make<TXPanel>() << ControlKinds::XPanel;
    QTest::newRow("TXCheckBox is no check box") << make<TXCheckBox>() << ControlKinds::XCheckBox;
    QTest::newRow("TXCustomCheckBox") << make<TXCustomCheckBox>() << ComponentKind::Other;
    QTest::newRow("TACComboBox is no combo box") << make<TACComboBox>() << ControlKinds::ACComboBox;
    // A subclass without a declaration takes the kind of its nearest declared ancestor.
    QTest::newRow("undeclared subclass") << make<DerivedCheckBox>() << ControlKinds::XCheckBox;
    QTest::newRow("frame") << make<TFrame>() << ComponentKind::Frame;
    QTest::newRow("bitmap button is no button") << make<TBitBtn>() << ComponentKind::BitBtn;
    QTest::newRow("tab sheet") << make<TTabSheet>() << ComponentKind::TabSheet;
    QTest::newRow("radio group is no group box")
        << make<TRadioGroup>() << ComponentKind::RadioGroup;
    QTest::newRow("panel") << make<TPanel>() << ComponentKind::Panel;
    QTest::newRow("menu bar") << make<QMenuBar>() << ComponentKind::Menu;
    QTest::newRow("navigator") << make<TDBNavigator>() << ComponentKind::Other;
}

void tst_ComponentModel::kinds() {
    QFETCH(WidgetFactory, create);
    QFETCH(ComponentKind, kind);
    QWidget form;
    QCOMPARE(KindOf(create(&form)), kind);
}

// Each row pairs a factory with a reader that takes the caption from the place the user sees it,
// which differs by class: text, title, window title, or the line edit of a TACComboBox.
void tst_ComponentModel::captions_data() {
    QTest::addColumn<WidgetFactory>("create");
    QTest::addColumn<CaptionShown>("shown");
    QTest::newRow("label") << make<QLabel>() << CaptionShown([](QWidget* w) {
        return qobject_cast<QLabel*>(w)->text();
    });
    QTest::newRow("group box") << make<QGroupBox>() << CaptionShown([](QWidget* w) {
        return qobject_cast<QGroupBox*>(w)->title();
    });
    QTest::newRow("form") << make<QDialog>()
                          << CaptionShown([](QWidget* w) { return w->windowTitle(); });
    QTest::newRow("TXPanel") << make<TXPanel>() << CaptionShown([](QWidget* w) {
        return qobject_cast<TXPanel*>(w)->Caption();
    });
    QTest::newRow("TXCheckBox") << make<TXCheckBox>() << CaptionShown([](QWidget* w) {
        return qobject_cast<QAbstractButton*>(w)->text();
    });
    QTest::newRow("TACComboBox") << make<TACComboBox>() << CaptionShown([](QWidget* w) {
        return qobject_cast<QComboBox*>(w)->lineEdit()->text();
    });
    QTest::newRow("bitmap button")
        << make<TBitBtn>()
        << CaptionShown([](QWidget* w) { return qobject_cast<QPushButton*>(w)->text(); });
    QTest::newRow("radio group") << make<TRadioGroup>() << CaptionShown([](QWidget* w) {
        return qobject_cast<QGroupBox*>(w)->title();
    });
    QTest::newRow("panel") << make<TPanel>() << CaptionShown([](QWidget* w) {
        return qobject_cast<TPanel*>(w)->Caption();
    });
    // A sheet's caption is the text of its tab, so the sheet needs a tab widget around it. It is
    // put second, behind another page, so a caption written to the first tab would be noticed; the
    // reader's index 1 depends on this order.
    QTest::newRow("tab sheet") << WidgetFactory([](QWidget* form) {
        auto* pages = new QTabWidget(form);
        auto* sheet = new TTabSheet;
        pages->addTab(new QWidget, u"Prva"_s);
        pages->addTab(sheet, u"Stran"_s);
        return sheet;
    }) << CaptionShown([](QWidget* w) {
        return qobject_cast<TTabSheet*>(w)->PageControl()->tabText(1);
    });
}

void tst_ComponentModel::captions() {
    QFETCH(WidgetFactory, create);
    QFETCH(CaptionShown, shown);
    QWidget form;
    QWidget* control = create(&form);
    // The letter outside ASCII shows that the text passes both ways without loss.
    ComponentModel::SetCaption(control, u"Šifra plovila"_s);
    QCOMPARE(shown(control), u"Šifra plovila"_s);
    QCOMPARE(ComponentModel::Caption(control), u"Šifra plovila"_s);
}

// On a widget without a caption the call has no effect. The text is not kept aside in a dynamic
// property either, so reading it back gives an empty string.
void tst_ComponentModel::componentWithoutCaption() {
    QWidget widget;
    ComponentModel::SetCaption(&widget, u"Naslov"_s);
    QCOMPARE(ComponentModel::Caption(&widget), QString());
    QVERIFY(widget.dynamicPropertyNames().isEmpty());
}

void tst_ComponentModel::tagAndHint() {
    QLabel label;
    QCOMPARE(ComponentModel::Tag(&label), 0);
    // The tag is the dynamic property "Tag", so a value set by a form resource and one set through
    // SetTag share the same storage. Without the property the tag reads as 0.
    label.setProperty("Tag", 100); // as a form resource sets it
    QCOMPARE(ComponentModel::Tag(&label), 100);
    ComponentModel::SetTag(&label, -1);
    QCOMPARE(ComponentModel::Tag(&label), -1);

    // The hint is the widget's tool tip, with no second copy to keep in step.
    ComponentModel::SetHint(&label, u"Pošlji na tiskalnik"_s);
    QCOMPARE(label.toolTip(), u"Pošlji na tiskalnik"_s);
    QCOMPARE(ComponentModel::Hint(&label), u"Pošlji na tiskalnik"_s);
}

// Follows one label through the whole cycle: it inherits, gets a colour of its own, inherits again
// and is detached. The steps build on each other, so their order matters.
void tst_ComponentModel::parentColor() {
    QWidget form;
    auto* label = new QLabel(u"Opis"_s, &form);
    QVERIFY(ComponentModel::ParentColor(label));

    ComponentModel::SetColor(&form, clSilver);
    QCOMPARE(ComponentModel::Color(label), clSilver);
    QVERIFY(ComponentModel::ParentColor(label));

    // Giving the label a colour ends the inheritance by itself, and the form's change to green no
    // longer reaches it.
    ComponentModel::SetColor(label, clRed);
    QVERIFY(!ComponentModel::ParentColor(label));
    ComponentModel::SetColor(&form, TColor(0x00FF00));
    QCOMPARE(ComponentModel::Color(label), clRed);

    // Switching the inheritance back on takes the form's present colour at once, without waiting
    // for its next change.
    ComponentModel::SetParentColor(label, true);
    QVERIFY(ComponentModel::ParentColor(label));
    QCOMPARE(ComponentModel::Color(label), TColor(0x00FF00));

    // Switching it off keeps the colour shown at that moment: the label stays green while the form
    // turns silver.
    ComponentModel::SetParentColor(label, false);
    ComponentModel::SetColor(&form, clSilver);
    QVERIFY(!ComponentModel::ParentColor(label));
    QCOMPARE(ComponentModel::Color(label), TColor(0x00FF00));
}

void tst_ComponentModel::colorIsWhatTheControlShows_data() {
    QTest::addColumn<WidgetFactory>("create");
    QTest::newRow("label") << make<QLabel>();
    QTest::newRow("check box") << make<QCheckBox>();
    QTest::newRow("TXCheckBox") << make<TXCheckBox>();
    QTest::newRow("TXPanel") << make<TXPanel>();
    QTest::newRow("edit") << make<QLineEdit>();
}

void tst_ComponentModel::colorIsWhatTheControlShows() {
    QFETCH(WidgetFactory, create);
    QWidget form;
    form.resize(200, 100);
    QWidget* control = create(&form);
    control->setGeometry(10, 10, 120, 40);

    // The three bytes differ (red 0xB0, green 0x70, blue 0x30), so swapped channels would show.
    // The pixel lies at (116, 20), near the right edge at half height, clear of the frame and of a
    // check box's mark.
    ComponentModel::SetColor(control, TColor(0x3070B0));
    QCOMPARE(pixelAt(control, {control->width() - 4, control->height() / 2}),
             ColorFromTColor(TColor(0x3070B0)));

    ComponentModel::SetFontColor(control, clRed);
    QCOMPARE(ComponentModel::FontColor(control), clRed);
    // foregroundRole() names the palette entry for the widget's text, so the check fits classes
    // that use different roles.
    QCOMPARE(control->palette().color(control->foregroundRole()), QColor(Qt::red));
}

// Font and font colour are set by separate calls but share one ParentFont state, so changing
// either of them detaches both.
void tst_ComponentModel::parentFont() {
    QWidget form;
    auto* label = new QLabel(u"Opis"_s, &form);
    auto* edit = new QLineEdit(&form);
    QVERIFY(ComponentModel::ParentFont(label));

    QFont arial(u"Arial"_s, 10);
    ComponentModel::SetFont(&form, arial);
    ComponentModel::SetFontColor(&form, clRed);
    QCOMPARE(ComponentModel::Font(label).family(), u"Arial"_s);
    QCOMPARE(ComponentModel::FontColor(label), clRed);
    QCOMPARE(ComponentModel::FontColor(edit), clRed);

    // Only the colour is set here, yet the label also keeps Arial 10 when the form moves on to
    // DejaVu Sans 12.
    ComponentModel::SetFontColor(label, clSilver);
    QVERIFY(!ComponentModel::ParentFont(label));
    ComponentModel::SetFont(&form, QFont(u"DejaVu Sans"_s, 12));
    ComponentModel::SetFontColor(&form, clBlack);
    QCOMPARE(ComponentModel::Font(label).family(), u"Arial"_s);
    QCOMPARE(ComponentModel::Font(label).pointSize(), 10);
    QCOMPARE(ComponentModel::FontColor(label), clSilver);

    // Inheriting again brings back both parts, size 12 and black, and drops the label's own
    // silver.
    ComponentModel::SetParentFont(label, true);
    QVERIFY(ComponentModel::ParentFont(label));
    QCOMPARE(ComponentModel::Font(label).pointSize(), 12);
    QCOMPARE(ComponentModel::FontColor(label), clBlack);

    // The reverse case: setting the font alone freezes the colour too. The edit had black from the
    // form at this point and keeps it when the form turns red.
    ComponentModel::SetFont(edit, arial);
    QVERIFY(!ComponentModel::ParentFont(edit));
    ComponentModel::SetFontColor(&form, clRed);
    QCOMPARE(ComponentModel::FontColor(edit), clBlack);
}

// The expected list shows what a walk leaves out as well as its order. A nested component follows
// its container, a plain widget is skipped but its children are reported, and a frame is reported
// without its contents. The inner parts of a control, such as the line edit of an editable combo
// box, do not appear.
void tst_ComponentModel::walkReportsComponentsInCreationOrder() {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(named<QLabel>(&form, u"lblNaslov"_s));
    auto* group = named<QGroupBox>(&form, u"grpPodatki"_s);
    named<TXCheckBox>(group, u"cbAktiven"_s);
    auto* panel = named<TXPanel>(group, u"pnlGumbi"_s);
    panel->Items() << u"Shrani"_s << u"Zapri"_s;
    // It has no name, so if it were reported an empty entry would stand before btnZapri.
    auto* container = new QWidget(&form);
    named<QPushButton>(container, u"btnZapri"_s);
    named<QComboBox>(&form, u"cbJezik"_s)->setEditable(true);
    named<TACComboBox>(&form, u"cbPrevod"_s);
    auto* frame = named<TestFrame>(&form, u"Glava"_s);
    named<QLabel>(frame, u"lblGlava"_s);
    auto* tabs = named<QTabWidget>(&form, u"pcStrani"_s);
    // Created without a parent, as addTab() hands the page over to the tab widget.
    auto* page = new QWidget;
    named<QLabel>(page, u"lblStran"_s);
    tabs->addTab(page, u"Stran"_s);
    // Builds the panel's two buttons from its items before the walk, so the comparison below also
    // proves that generated buttons are not reported as components.
    FormLoaded(&form);
    QCOMPARE(panel->findChildren<QToolButton*>().size(), 2);

    QCOMPARE(
        names(FormComponents(&form)),
        QStringList({u"lblNaslov"_s, u"grpPodatki"_s, u"cbAktiven"_s, u"pnlGumbi"_s, u"btnZapri"_s,
                     u"cbJezik"_s, u"cbPrevod"_s, u"Glava"_s, u"pcStrani"_s, u"lblStran"_s}));
    // A frame owns its components, so its label is found by a walk that starts at the frame.
    QCOMPARE(names(FormComponents(frame)), QStringList({u"lblGlava"_s}));
}

// The load step goes down into frames, although the component walk stops at them. Running it twice
// must not build the buttons again: one item still gives one button.
void tst_ComponentModel::loadedStepReachesFramesOnce() {
    QDialog form;
    auto* frame = new TestFrame(&form);
    auto* panel = new TXPanel(frame);
    panel->Items() << u"Natisni"_s;
    FormLoaded(&form);
    FormLoaded(&form);
    QCOMPARE(panel->findChildren<QToolButton*>().size(), 1);
}

QTEST_MAIN(tst_ComponentModel)
#include "tst_componentmodel.moc"
