/*
 * Collects the texts that a walk of a form would translate, and builds the entry names for them.
 * FormEntries starts addEntries on the form; it appends to one vector and calls itself for a
 * frame, so a frame's entries stand where the frame was met. The name builders and
 * SkippedForTagOne also serve the translating walk in TOraclePrevod, and the two walks agree only
 * while their prefix, Tag and per-kind rules match, so a change to a kind's rule belongs in both.
 */
#include "FormEntries.h"

#include "ComponentModel.h"
#include "ControlKinds.h"
#include "DBGrid.h"
#include "FormComponents.h"
#include "RadioGroup.h"
#include "uXPanel.h"

using namespace Qt::StringLiterals;
using namespace ComponentModel;

namespace {

// A label lblCity owned by a frame Addr is listed as "Addr_lblCity" in unit Addr; owned directly
// by a form it is just "lblCity" in the form's unit. A frame gets no Title entry.
void addEntries(QWidget* unit, bool frame, std::vector<FormEntry>& entries) {
    const QString unitName = unit->objectName();
    const QString prefix = frame ? unitName + u'_' : QString();
    auto add = [&](const QString& name, const QString& text) {
        entries.push_back({unitName, name, text});
    };
    if (!frame && Tag(unit) == 0)
        add(u"Title"_s, Caption(unit));
    for (QObject* component : FormComponents(unit)) {
        const int tag = Tag(component);
        const QString name = Name(component);
        // A Tag of 100 or more drops the component whole, so a frame tagged this way takes its
        // contents with it.
        if (tag >= 100 || name.isEmpty())
            continue;
        const ComponentKind kind = KindOf(component);
        if ((tag == 1 || tag == -1) && SkippedForTagOne(kind))
            continue;
        const QString entry = prefix + name;
        const QString caption = Caption(component);
        if (kind == ComponentKind::Frame) {
            // Only the frame's own name goes into the prefix, so names do not pile up for a frame
            // within a frame.
            addEntries(static_cast<QWidget*>(component), true, entries);
        } else if (kind == ComponentKind::MenuItem) {
            if (caption != u"-"_s)
                add(entry, caption);
        } else if (kind == ComponentKind::DataGrid) {
            if (auto* grid = qobject_cast<TDBGrid*>(component))
                for (int column = 0; column < grid->ColumnCount(); ++column)
                    add(ColumnEntry(entry, grid->ColumnFieldName(column)),
                        grid->ColumnTitle(column));
        } else if (kind == ControlKinds::XPanel) {
            if (auto* panel = qobject_cast<TXPanel*>(component)) {
                const QStringList& items = panel->Items();
                // A leading "!" is a marker and not part of the text: "!Save" is listed as "Save".
                // The number in the entry is the zero-based position in Items.
                for (qsizetype i = 0; i < items.size(); ++i)
                    add(PanelItemEntry(entry, i),
                        items[i].startsWith(u'!') ? items[i].mid(1) : items[i]);
            }
        } else if (kind == ComponentKind::SpeedButton) {
            add(entry, caption);
            if (component->isWidgetType() && ShowHint(static_cast<QWidget*>(component)))
                add(HintEntry(entry), Hint(component));
        } else if (kind == ComponentKind::Label || kind == ComponentKind::BitBtn ||
                   kind == ComponentKind::Button || kind == ComponentKind::CheckBox ||
                   kind == ControlKinds::XCheckBox || kind == ComponentKind::RadioButton ||
                   kind == ComponentKind::TabSheet || kind == ComponentKind::GroupBox) {
            add(entry, caption);
        } else if (kind == ComponentKind::RadioGroup) {
            if (!caption.isEmpty())
                add(entry, caption);
            if (auto* group = qobject_cast<TRadioGroup*>(component))
                for (qsizetype i = 0; i < group->Items().size(); ++i)
                    add(RadioItemEntry(entry, i), group->Items()[i]);
        } else if (kind == ComponentKind::Panel) {
            if (!caption.isEmpty())
                add(entry, caption);
        }
    }
}

} // namespace

// The name hangs on the field and not on the column's position, so moving a column keeps its
// entry.
QString ColumnEntry(const QString& entry, const QString& fieldName) {
    return entry + u".Column."_s + fieldName;
}

QString PanelItemEntry(const QString& entry, qsizetype line) {
    return entry + u".Item."_s + QString::number(line);
}

QString HintEntry(const QString& entry) {
    return entry + u"_Hint"_s;
}

QString RadioItemEntry(const QString& entry, qsizetype item) {
    return entry + u'_' + QString::number(item);
}

bool SkippedForTagOne(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::DataGrid:
    case ComponentKind::Label:
    case ComponentKind::SpeedButton:
    case ComponentKind::CheckBox:
    case ComponentKind::RadioButton:
    case ComponentKind::RadioGroup:
    case ComponentKind::Panel:
        return true;
    default:
        // Frames, menu items and plain buttons are among the kinds that give false here, so they
        // are handled even with Tag 1 or -1.
        return kind == ControlKinds::XCheckBox;
    }
}

std::vector<FormEntry> FormEntries(QWidget* form) {
    std::vector<FormEntry> entries;
    addEntries(form, false, entries);
    return entries;
}
