#pragma once

#include "ComponentKind.h"

#include <QString>

#include <vector>

class QWidget;

// The names the walk of a form gives its texts, and the texts a walk would look up.

// The entry of a grid column's title: entry + ".Column." + field name.
QString ColumnEntry(const QString& entry, const QString& fieldName);
// The entry of a captioned panel's line: entry + ".Item." + line.
QString PanelItemEntry(const QString& entry, qsizetype line);
// The entry of a speed button's hint: entry + "_Hint".
QString HintEntry(const QString& entry);
// The entry of a radio group's item: entry + "_" + item.
QString RadioItemEntry(const QString& entry, qsizetype item);
// True for the kinds whose rule does nothing for the Tags 1 and -1.
bool SkippedForTagOne(ComponentKind kind);

// One text of a walked form under its entry name, in the unit it belongs to.
struct FormEntry {
    // The form's name, or a frame's for the frame's entries.
    QString unit;
    QString name;
    // The text the component shows now.
    QString text;
};

// Every text the walk of a form would look up, in walk order, without looking anything up or
// changing the form: its title when its Tag is 0, then each translated text of the components
// it owns, a frame's under the frame's unit.
std::vector<FormEntry> FormEntries(QWidget* form);
