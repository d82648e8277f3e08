/*
 * Reads and sets the name and caption of menu items, taking separators and submenus into account.
 * IsMenuItem tells which objects qualify.
 */
#include "MenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr QLatin1StringView separatorCaption("-");

} // namespace

bool IsMenuItem(const QObject* object) {
    const auto* action = qobject_cast<const QAction*>(object);
    if (!action)
        return false;
    // An action shown only in a tool bar or another widget does not count.
    const QList<QObject*> shownIn = action->associatedObjects();
    return std::any_of(shownIn.begin(), shownIn.end(), [](const QObject* where) {
        return qobject_cast<const QMenu*>(where) || qobject_cast<const QMenuBar*>(where);
    });
}

QString MenuItemName(const QAction& item) {
    const QMenu* menu = item.menu<QMenu*>();
    // The action's own object name goes first; the menu's name stands in only when that is empty.
    return item.objectName().isEmpty() && menu && menu->menuAction() == &item ? menu->objectName()
                                                                              : item.objectName();
}

QString MenuItemCaption(const QAction& item) {
    return item.isSeparator() ? QString(separatorCaption) : item.text();
}

void SetMenuItemCaption(QAction& item, const QString& caption) {
    const bool separator = caption == separatorCaption;
    // The flag is cleared before a text is set, since a separator's caption reads as "-" whatever
    // its text.
    item.setSeparator(separator);
    if (!separator)
        item.setText(caption);
}
