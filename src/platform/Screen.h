#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The screen object: the application's active form and its one active-form-changed handler.
// A form is a top-level window of the application, modal dialogs and message boxes included;
// popups and tooltips are none. When the active form is hidden or destroyed, the window below
// it becomes active: its parent window, else the form that was active before it.
class TScreen : public QObject {
    Q_OBJECT
public:
    // A handler of a notification; the sender is the screen.
    using TNotifyEvent = std::function<void(QObject* sender)>;

    // The screen of the running application.
    static TScreen& instance();

    // The form that became active last; null when none is.
    QWidget* ActiveForm() const { return activeForm_; }
    // Makes the handler the one that runs, under the standard error display, each time another
    // form becomes active, replacing any other; an empty handler leaves none. With an owner,
    // the handler is dropped when the owner is destroyed.
    void SetOnActiveFormChange(TNotifyEvent handler, const QObject* owner = nullptr);
    // True while a handler is set.
    bool HasOnActiveFormChange() const { return bool(handler_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TScreen() = default;
    void attach();
    void follow(QWidget* window);
    void activateWindowBelow(QWidget* hidden);
    void announce();

    QPointer<QObject> application_;
    QPointer<QWidget> activeForm_;
    QPointer<QWidget> announced_;
    QList<QPointer<QWidget>> history_;
    TNotifyEvent handler_;
    QMetaObject::Connection ownerConnection_;
    bool announcing_ = false;
};

// The screen of the running application.
inline TScreen& Screen() {
    return TScreen::instance();
}
