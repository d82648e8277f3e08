// The walk of a form: every component the form owns, in creation order, gets its colours and
// its texts in the current language, each text under an entry name of the form's unit.
#include "OraclePrevod.h"

#include "ComponentKind.h"
#include "ComponentModel.h"
#include "ControlHighlight.h"
#include "ControlKinds.h"
#include "DBGrid.h"
#include "FormComponents.h"
#include "FormEntries.h"
#include "RadioGroup.h"
#include "uXPanel.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace ComponentModel;

namespace {

const QString titleEntry = u"Title"_s;

} // namespace

bool IsFrame(const QObject* Component) {
    return Component && KindOf(Component) == ComponentKind::Frame;
}

// Walks a form or, called again through translateFrame, a frame inside it. A frame switches the
// record and local section to its own name and marks the cache invalid; translateFrame puts the
// form's values back afterwards.
void TOraclePrevod::FormTranslation(QWidget* Component) {
    const bool frame = IsFrame(Component);
    // While a frame is walked, currentForm_ stays on the form around it.
    if (!frame)
        currentForm_ = Component;
    // Label1 in a frame named Address gets the entry "Address_Label1"; directly on a form it is
    // just "Label1".
    const QString prefix = frame ? Component->objectName() + u'_' : QString();
    // Reset only at the start of a walk. An abort requested inside a frame therefore outlives the
    // frame's walk and stops the form's loop as well.
    abortRequested_ = false;
    SetFormRecord(Component->objectName());
    if (frame) {
        localSection_ = Component->objectName();
        cacheValid_ = false;
        if (!explicitWalk_ && !formId_.isEmpty())
            checkLocalCopy();
    }
    // Leaves the Tag alone, so the form still counts as not walked.
    if (!translation_)
        return;
    if (!frame && Tag(Component) == 0) {
        const QString title = Caption(Component);
        // The original is recorded from the title read before SetCaption replaces it.
        if (writeMode_)
            RecordOriginal(titleEntry, title);
        SetCaption(Component, GetTranslation(titleEntry, title));
        // Pending events run here, in the middle of the walk, which is why callers set busy_
        // first.
        QCoreApplication::processEvents();
        if (onFormPrevod)
            onFormPrevod(Component->objectName(), writeMode_);
    }
    for (QObject* component : FormComponents(Component)) {
        if (abortRequested_)
            break;
        const int tag = Tag(component);
        // Tag 100 or more exempts a component from both colours and texts; for a frame, its walk
        // is never started.
        if (tag >= 100)
            continue;
        // Colours come first, so that a highlight made during translation remembers the scheme's
        // colours and restores those.
        HandleControlColor(component);
        translateComponent(component, tag, prefix);
    }
    // An aborted walk keeps the old Tag, so the next activation tries the form again instead of
    // returning early.
    if (!abortRequested_)
        SetTag(Component, -1);
}

// Chooses the rule by kind and looks up each text under a name built from entry. A component
// without a name has no entry and is skipped.
void TOraclePrevod::translateComponent(QObject* component, int tag, const QString& prefix) {
    const QString name = Name(component);
    if (name.isEmpty())
        return;
    const ComponentKind kind = KindOf(component);
    if ((tag == 1 || tag == -1) && SkippedForTagOne(kind))
        return;
    const QString entry = prefix + name;
    const auto translateCaption = [&] {
        SetCaption(component, GetTranslation(entry, Caption(component)));
    };
    using Highlight = ControlHighlight::Kind;
    if (kind == ComponentKind::Frame) {
        translateFrame(static_cast<QWidget*>(component));
    } else if (kind == ComponentKind::MenuItem) {
        // A single dash makes a menu item a separator, so it is not a text to translate.
        if (Caption(component) != u"-"_s)
            translateCaption();
    } else if (kind == ComponentKind::DataGrid) {
        auto* grid = qobject_cast<TDBGrid*>(component);
        if (!grid)
            return;
        // Titles are keyed by field, not position: field NAME of Grid1 is "Grid1.Column.NAME", so
        // reordering columns keeps their translations.
        for (int column = 0; column < grid->ColumnCount() && !abortRequested_; ++column)
            grid->SetColumnTitle(column,
                                 GetTranslation(ColumnEntry(entry, grid->ColumnFieldName(column)),
                                                grid->ColumnTitle(column)));
    } else if (kind == ControlKinds::XPanel) {
        auto* panel = qobject_cast<TXPanel*>(component);
        if (!panel)
            return;
        // A reference, so the lines change in place; the buttons are refreshed once after the
        // loop.
        QStringList& items = panel->Items();
        for (qsizetype i = 0; i < items.size() && !abortRequested_; ++i) {
            // A leading exclamation mark is not part of the text: "!Save" is looked up as "Save"
            // and stored as the mark plus the translation.
            const bool marked = items[i].startsWith(u'!');
            const QString marker = marked ? u"!"_s : QString();
            const QString text = marked ? items[i].mid(1) : items[i];
            const QString translated = GetTranslation(PanelItemEntry(entry, i), text);
            items[i] = marker + translated;
        }
        RefreshXPanelButtons(panel);
    } else if (kind == ComponentKind::Label) {
        // The highlight lasts until the end of this branch, covering the lookup; its destructor
        // then restores the look.
        const ControlHighlight highlight(component, Highlight::ColorAndText, writeMode_);
        translateCaption();
    } else if (kind == ComponentKind::BitBtn || kind == ComponentKind::Button) {
        const ControlHighlight highlight(component, Highlight::Text, writeMode_);
        translateCaption();
    } else if (kind == ComponentKind::SpeedButton) {
        {
            // The inner block ends the highlight before the hint is looked up.
            const ControlHighlight highlight(component, Highlight::Text, writeMode_);
            translateCaption();
        }
        // Hints are looked up only for widgets that show them.
        if (component->isWidgetType() && ShowHint(static_cast<QWidget*>(component)))
            SetHint(component, GetTranslation(HintEntry(entry), Hint(component)));
    } else if (kind == ComponentKind::CheckBox || kind == ControlKinds::XCheckBox ||
               kind == ComponentKind::RadioButton) {
        const ControlHighlight highlight(component, Highlight::ColorAndText, writeMode_);
        translateCaption();
    } else if (kind == ComponentKind::TabSheet || kind == ComponentKind::GroupBox) {
        translateCaption();
    } else if (kind == ComponentKind::RadioGroup) {
        if (!Caption(component).isEmpty())
            translateCaption();
        if (auto* group = qobject_cast<TRadioGroup*>(component)) {
            // Works on a copy and hands it back in one call. Items count from 0, so the first of
            // Group1 is "Group1_0".
            QStringList items = group->Items();
            for (qsizetype i = 0; i < items.size(); ++i)
                items[i] = GetTranslation(RadioItemEntry(entry, i), items[i]);
            group->SetItems(items);
        }
    } else if (kind == ComponentKind::Panel) {
        if (!Caption(component).isEmpty())
            translateCaption();
    } else if (onPrevod) {
        // Kinds without a rule here go to the hook, if one is set.
        onPrevod(component, writeMode_);
    }
}

// Saves the five fields that describe the current unit, since the frame's walk overwrites them.
// Without the restore, the form's components after the frame would be looked up under the frame's
// record and section.
void TOraclePrevod::translateFrame(QWidget* frame) {
    const QString formId = formId_;
    const QString section = localSection_;
    const bool cacheValid = cacheValid_;
    const QDateTime localChangeTime = localChangeTime_;
    const QDateTime serverChangeTime = serverChangeTime_;
    // Runs on an exception too. Nested frames each keep their own saved values on the stack, so
    // they unwind in order.
    const auto restore = qScopeGuard([&] {
        formId_ = formId;
        localSection_ = section;
        cacheValid_ = cacheValid;
        localChangeTime_ = localChangeTime;
        serverChangeTime_ = serverChangeTime;
    });
    FormTranslation(frame);
}
