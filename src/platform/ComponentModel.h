#pragma once

#include "Colors.h"

#include <QFont>
#include <QString>

class QObject;
class QWidget;

// The component-model properties that the walk of a form reads and writes, the same way for
// every kind of control. Colour is the background of the control, font colour its text;
// ParentColor and ParentFont say whether the control follows its parent's colour and font.
namespace ComponentModel {

// The integer Tag every object carries (the "Tag" property; 0 until set).
int Tag(const QObject* component);
void SetTag(QObject* component, int tag);

// The component's name: its object name; a submenu's menu item has the name of its menu.
QString Name(const QObject* component);

// The caption through the property the component's class declares; empty when it has none. A
// menu item's caption is its text, "-" for a separator (see MenuItem.h).
QString Caption(const QObject* component);
// Sets the caption; a component whose class declares no caption is left unchanged.
void SetCaption(QObject* component, const QString& caption);

// The hint, shown as the tooltip.
QString Hint(const QObject* component);
void SetHint(QObject* component, const QString& hint);
// The control's ShowHint switch (the "ShowHint" property, on until set): its tooltip shows only
// while the switch is on.
bool ShowHint(const QWidget* control);
void SetShowHint(QWidget* control, bool on);

// The background colour.
TColor Color(const QWidget* control);
// Sets the background colour and switches ParentColor off.
void SetColor(QWidget* control, TColor color);
// True while the control shows its parent's colour.
bool ParentColor(const QWidget* control);
// On: the control follows its parent's colour; off: it keeps its current colour as its own.
void SetParentColor(QWidget* control, bool on);

// The font colour.
TColor FontColor(const QWidget* control);
// Sets the font colour and switches ParentFont off.
void SetFontColor(QWidget* control, TColor color);
// The font.
QFont Font(const QWidget* control);
// Sets the font and switches ParentFont off.
void SetFont(QWidget* control, const QFont& font);
// True while the control takes font and font colour from its parent.
bool ParentFont(const QWidget* control);
// On: the control follows its parent's font and font colour; off: it keeps the current ones.
void SetParentFont(QWidget* control, bool on);

} // namespace ComponentModel
