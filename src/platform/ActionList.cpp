#include "ActionList.h"

#include "ErrorDisplay.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The lists by their forms.
QHash<const QWidget*, TActionList*>& lists() {
    static QHash<const QWidget*, TActionList*> byForm;
    return byForm;
}

// The application-level filter that hands a form's keys to its list first.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(QObject* application) : QObject(application) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride &&
            type != QEvent::KeyRelease)
            return false;
        if (!watched->isWidgetType())
            return false;
        const TActionList* list = lists().value(static_cast<QWidget*>(watched)->window());
        if (!list)
            return false;
        const TAction* action = list->Find(static_cast<QKeyEvent*>(event)->keyCombination());
        if (!action)
            return false;
        // The override is claimed so that the key arrives as a key press, which runs the action;
        // its release is consumed as well.
        event->accept();
        if (type == QEvent::KeyPress)
            RunHandler(action->handler);
        return true;
    }
};

// The filter of the current application, installed while any list exists.
QPointer<KeyPreview>& filter() {
    static QPointer<KeyPreview> current;
    return current;
}

void installFilter() {
    if (filter() || !QCoreApplication::instance())
        return;
    filter() = new KeyPreview(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter());
}

void removeFilter() {
    if (filter())
        delete filter().data();
}

} // namespace

TActionList::TActionList(QWidget* form) : QObject(form), form_(form) {
    lists().insert(form_, this);
    installFilter();
}

TActionList::~TActionList() {
    lists().remove(form_);
    if (lists().isEmpty())
        removeFilter();
}

void TActionList::Add(const QString& name, const QList<QKeyCombination>& shortcuts,
                      std::function<void()> handler) {
    actions_.push_back({name, shortcuts, std::move(handler)});
}

const TAction* TActionList::Find(QKeyCombination key) const {
    const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    for (const TAction& action : actions_) {
        if (action.shortcuts.contains(plain))
            return &action;
    }
    return nullptr;
}

void TActionList::Execute(const QString& name) const {
    for (const TAction& action : actions_) {
        if (action.name == name) {
            RunHandler(action.handler);
            return;
        }
    }
}
