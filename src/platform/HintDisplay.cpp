#include "HintDisplay.h"

#include "ComponentModel.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {

// Swallows the tooltip requests of controls whose ShowHint is off, before they show anything
// and before they pass on to the parent.
class SwitchedOffHints : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType() ||
            ComponentModel::ShowHint(static_cast<QWidget*>(watched)))
            return false;
        QToolTip::hideText();
        return true;
    }
};

} // namespace

void KeepSwitchedOffHintsHidden() {
    static QPointer<SwitchedOffHints> filter;
    QCoreApplication* application = QCoreApplication::instance();
    if (filter || !application)
        return;
    filter = new SwitchedOffHints(application);
    application->installEventFilter(filter);
}
