#pragma once

class QMetaObject;
class QObject;

// The kinds of the class library that the walk of a form tells apart. Every component class
// declares its kind; Qt inheritance never decides it (a check box of a unit above may be no
// check box).
enum class ComponentKind {
    None,    // not a component: a layout, a helper widget; the walk goes through it
    Private, // a private part of a Qt control; the walk neither reports nor enters it
    Other,   // a component of no kind the walk tells apart
    Form,
    Frame,
    MenuItem,
    DataGrid,
    Label,
    BitBtn,
    Button,
    SpeedButton,
    CheckBox,
    RadioButton,
    TabSheet,
    GroupBox,
    RadioGroup,
    Panel,
    PageControl,
    Edit,
    ComboBox,
    Menu, // a menu bar or menu: not reported itself; the menu items it shows are
    // The kinds that units above the platform declare for their own classes follow, in the
    // order those units give them.
    FirstUnitKind,
};

// Declares the kind of a class and the Qt property that holds its caption (none when null).
// Subclasses that declare nothing of their own take the declaration of their nearest ancestor.
// Qt's standard widgets are declared by the platform: QLabel is a label, QPushButton a button,
// QToolButton a speed button, QCheckBox a check box, QRadioButton a radio button, QGroupBox a
// group box, QLineEdit an edit, QComboBox a combo box, QTabWidget a page control (its tab
// bar a private part), QDialog and QMainWindow a form, QMenuBar and QMenu a menu, and a QAction
// shown in a menu or menu bar a menu item (an action shown in none is of no kind).
void RegisterComponentClass(const QMetaObject& cls, ComponentKind kind,
                            const char* captionProperty = nullptr);
// The kind the component's class declares; None when neither it nor an ancestor declares one.
ComponentKind KindOf(const QObject* component);
// The Qt property holding the component's caption; null when its class declares none.
const char* CaptionPropertyOf(const QObject* component);
