/*
 * Keeps one table from Qt meta-object to component kind and caption property, seeded with Qt's
 * standard widgets and extended by registrations. A lookup climbs from the object's own class
 * through its superclasses and stops at the first entry, which settles both answers together.
 */
#include "ComponentKind.h"

#include "MenuItem.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

struct ComponentClass {
    ComponentKind kind = ComponentKind::None;
    const char* captionProperty = nullptr;
};

using ClassTable = QHash<const QMetaObject*, ComponentClass>;

ClassTable& classes() {
    // Built on the first call, so a registration made early finds the standard entries already in
    // place.
    static ClassTable table{
        {&QLabel::staticMetaObject, {ComponentKind::Label, "text"}},
        {&QPushButton::staticMetaObject, {ComponentKind::Button, "text"}},
        {&QToolButton::staticMetaObject, {ComponentKind::SpeedButton, "text"}},
        {&QCheckBox::staticMetaObject, {ComponentKind::CheckBox, "text"}},
        {&QRadioButton::staticMetaObject, {ComponentKind::RadioButton, "text"}},
        {&QGroupBox::staticMetaObject, {ComponentKind::GroupBox, "title"}},
        {&QLineEdit::staticMetaObject, {ComponentKind::Edit, "text"}},
        {&QComboBox::staticMetaObject, {ComponentKind::ComboBox, "currentText"}},
        {&QTabWidget::staticMetaObject, {ComponentKind::PageControl, nullptr}},
        {&QTabBar::staticMetaObject, {ComponentKind::Private, nullptr}},
        {&QDialog::staticMetaObject, {ComponentKind::Form, "windowTitle"}},
        {&QMainWindow::staticMetaObject, {ComponentKind::Form, "windowTitle"}},
        {&QMenuBar::staticMetaObject, {ComponentKind::Menu, nullptr}},
        {&QMenu::staticMetaObject, {ComponentKind::Menu, nullptr}},
        {&QAction::staticMetaObject, {ComponentKind::MenuItem, nullptr}},
    };
    return table;
}

ComponentClass classOf(const QObject* component) {
    const ClassTable& table = classes();
    // The nearest entry wins whole: a class registered with a null caption property has no
    // caption, even if its base class declares "text".
    for (const QMetaObject* cls = component->metaObject(); cls; cls = cls->superClass()) {
        const auto found = table.constFind(cls);
        if (found != table.constEnd())
            return *found;
    }
    return {};
}

} // namespace

void RegisterComponentClass(const QMetaObject& cls, ComponentKind kind,
                            const char* captionProperty) {
    // Replaces an earlier entry for the same class. Only the pointers are stored, so the
    // meta-object and the property name must outlive the table.
    classes().insert(&cls, {kind, captionProperty});
}

ComponentKind KindOf(const QObject* component) {
    const ComponentKind kind = classOf(component).kind;
    // An action class registered under a kind of its own skips the menu test.
    return kind == ComponentKind::MenuItem && !IsMenuItem(component) ? ComponentKind::None : kind;
}

const char* CaptionPropertyOf(const QObject* component) {
    return classOf(component).captionProperty;
}
