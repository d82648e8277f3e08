#pragma once

#include <QObjectList>

// The components a form or frame owns: its object tree, depth first in creation order. Objects
// of no kind (layouts, helper widgets) are not reported but gone through; frames, which own
// their components themselves, and every control that is no container (a panel, group box, tab
// sheet or page control) are reported without their children, so the private parts of
// composite controls (a combo box's edit, a button panel's generated buttons) never appear. Of a
// menu bar or menu only the menu items it shows are reported (a submenu as its menuAction()), and
// an action is reported where it is a child, so menu items come in the form's child order.
QObjectList FormComponents(const QObject* form);
