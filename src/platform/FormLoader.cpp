#include "FormLoader.h"

#include "ComponentKind.h"
#include "FormComponents.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr char loadedProperty[] = "sorviFormLoaded";

void load(QObject* component) {
    if (auto* loaded = dynamic_cast<LoadedComponent*>(component))
        loaded->Loaded();
}

void loadComponents(const QObject* owner) {
    for (QObject* component : FormComponents(owner)) {
        load(component);
        if (KindOf(component) == ComponentKind::Frame)
            loadComponents(component);
    }
}

} // namespace

void FormLoaded(QObject* form) {
    if (form->property(loadedProperty).toBool())
        return;
    form->setProperty(loadedProperty, true);
    load(form);
    loadComponents(form);
}
