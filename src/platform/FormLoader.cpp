/*
 * Completes a form's components once its properties are set, going down into frames by recursion.
 */
#include "FormLoader.h"

#include "ComponentKind.h"
#include "FormComponents.h"
#include "HintDisplay.h"
#include "MenuItem.h"

#include <QAction>
#include <QObject>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

constexpr char loadedProperty[] = "sorviFormLoaded";

void load(QObject* component) {
    // A form resource makes a separator of a menu item captioned "-".
    if (auto* item = qobject_cast<QAction*>(component); item && item->text() == "-"_L1)
        SetMenuItemCaption(*item, item->text());
    // LoadedComponent is no QObject, so qobject_cast cannot find it.
    if (auto* loaded = dynamic_cast<LoadedComponent*>(component))
        loaded->Loaded();
}

void loadComponents(const QObject* owner) {
    for (QObject* component : FormComponents(owner)) {
        load(component);
        // FormComponents() reports a frame without its children, so they need a walk of their own.
        if (KindOf(component) == ComponentKind::Frame)
            loadComponents(component);
    }
}

} // namespace

void FormLoaded(QObject* form) {
    if (form->property(loadedProperty).toBool())
        return;
    // Marked before the work starts, so a call made from within a Loaded() returns at once.
    form->setProperty(loadedProperty, true);
    KeepSwitchedOffHintsHidden();
    load(form);
    loadComponents(form);
}
