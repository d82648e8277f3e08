#include "FormComponents.h"

#include "ComponentKind.h"

#include <QMenu>
#include <QObject>
#include <QTabWidget>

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

// The menu items a menu bar or menu shows, in its child order: a submenu as its menuAction(),
// followed by its own items. Nothing else of a menu (a menu bar's extension button) is reported.
void collectMenu(const QObject* menu, QObjectList& components) {
    const auto* self = qobject_cast<const QMenu*>(menu);
    if (self && KindOf(self->menuAction()) == ComponentKind::MenuItem)
        components.append(self->menuAction());
    for (QObject* child : menu->children()) {
        if (KindOf(child) == ComponentKind::Menu)
            collectMenu(child, components);
        else if (KindOf(child) == ComponentKind::MenuItem && (!self || child != self->menuAction()))
            components.append(child);
    }
}

void collect(const QObject* parent, QObjectList& components);

void collectChild(QObject* child, QObjectList& components) {
    const ComponentKind kind = KindOf(child);
    if (kind == ComponentKind::Private)
        return;
    if (kind == ComponentKind::Menu) {
        collectMenu(child, components);
        return;
    }
    if (kind != ComponentKind::None)
        components.append(child);
    if (entersChildren(kind))
        collect(child, components);
}

void collect(const QObject* parent, QObjectList& components) {
    const auto* pages = qobject_cast<const QTabWidget*>(parent);
    for (QObject* child : parent->children()) {
        // A page control's pages come in the order of their tabs: the stack that holds them
        // moves the page shown to its end.
        if (pages && pages->count() > 0 && child == pages->widget(0)->parentWidget()) {
            for (int page = 0; page < pages->count(); ++page)
                collectChild(pages->widget(page), components);
        } else {
            collectChild(child, components);
        }
    }
}

} // namespace

QObjectList FormComponents(const QObject* form) {
    QObjectList components;
    collect(form, components);
    return components;
}
