#pragma once

#include <QString>

class QAction;
class QObject;

// Menu items: the actions shown in a menu or a menu bar. A submenu is its menu's menuAction(),
// named and titled as its menu; a separator's caption is "-".

// True when the object is an action shown in a QMenu or QMenuBar.
bool IsMenuItem(const QObject* object);
// The name of a menu item: a submenu's is its menu's name.
QString MenuItemName(const QAction& item);
// The caption: "-" for a separator, else the text (a submenu's title).
QString MenuItemCaption(const QAction& item);
// Sets the caption: "-" makes the item a separator, another text an item with that text.
void SetMenuItemCaption(QAction& item, const QString& caption);
