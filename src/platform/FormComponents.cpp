#include "FormComponents.h"

#include "ComponentKind.h"

#include <QObject>

namespace {

// Containers whose children are components of the form.
bool entersChildren(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::None:
    case ComponentKind::Panel:
    case ComponentKind::GroupBox:
    case ComponentKind::TabSheet:
    case ComponentKind::PageControl:
        return true;
    default:
        return false;
    }
}

void collect(const QObject* parent, QObjectList& components) {
    for (QObject* child : parent->children()) {
        const ComponentKind kind = KindOf(child);
        if (kind == ComponentKind::Private)
            continue;
        if (kind != ComponentKind::None)
            components.append(child);
        if (entersChildren(kind))
            collect(child, components);
    }
}

} // namespace

QObjectList FormComponents(const QObject* form) {
    QObjectList components;
    collect(form, components);
    return components;
}
