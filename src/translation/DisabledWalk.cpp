/*
 * Wraps the walk of a form in a scope guard, whose restoring step does nothing if the walk has
 * deleted the form.
 */
#include "DisabledWalk.h"

#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

void RunDisabled(QWidget* form, const std::function<void()>& walk, bool repaint) {
    const QPointer<QWidget> guarded = form;
    form->setEnabled(false);
    form->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([&] {
        if (!guarded)
            return;
        // Updates come back first, because repaint() draws nothing while they are disabled.
        guarded->setUpdatesEnabled(true);
        guarded->setEnabled(true);
        if (repaint)
            guarded->repaint();
    });
    walk();
}
