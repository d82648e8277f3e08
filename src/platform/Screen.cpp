#include "Screen.h"

#include "ErrorDisplay.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A top-level window that can be the active form: no popup, no tooltip.
bool isForm(const QWidget* window) {
    return window && window->isWindow() && window->windowType() != Qt::Popup &&
           window->windowType() != Qt::ToolTip;
}

} // namespace

TScreen& TScreen::instance() {
    static TScreen screen;
    screen.attach();
    return screen;
}

void TScreen::SetOnActiveFormChange(TNotifyEvent handler, const QObject* owner) {
    disconnect(ownerConnection_);
    handler_ = std::move(handler);
    if (owner && handler_)
        ownerConnection_ = connect(owner, &QObject::destroyed, this, [this] {
            handler_ = nullptr;
            disconnect(ownerConnection_);
        });
}

// Follows the activations of the running application; a library call may run in a new one.
void TScreen::attach() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || application == application_)
        return;
    application_ = application;
    connect(application, &QGuiApplication::focusWindowChanged, this,
            [this] { follow(QApplication::activeWindow()); });
    // The form already active is the screen's, without a change to announce.
    follow(QApplication::activeWindow());
    announced_ = activeForm_;
}

void TScreen::follow(QWidget* window) {
    // No active window (a popup has the focus, another program is active): the form stays.
    if (!isForm(window) || window == activeForm_)
        return;
    if (activeForm_)
        activeForm_->removeEventFilter(this);
    activeForm_ = window;
    window->installEventFilter(this);
    history_.removeAll(window);
    history_.removeAll(nullptr);
    history_.append(window);
    // The handler runs once the activation is complete, outside the window system's event.
    if (!announcing_) {
        announcing_ = true;
        QMetaObject::invokeMethod(this, &TScreen::announce, Qt::QueuedConnection);
    }
}

bool TScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == activeForm_)
        activateWindowBelow(activeForm_);
    return false;
}

void TScreen::activateWindowBelow(QWidget* hidden) {
    hidden->removeEventFilter(this);
    history_.removeAll(hidden);
    QWidget* below = hidden->parentWidget() ? hidden->parentWidget()->window() : nullptr;
    for (auto form = history_.crbegin();
         (!below || !below->isVisible()) && form != history_.crend(); ++form)
        below = *form;
    activeForm_ = nullptr;
    announced_ = nullptr;
    if (below && below->isVisible()) {
        follow(below);
        below->activateWindow();
    }
}

void TScreen::announce() {
    announcing_ = false;
    if (!activeForm_ || activeForm_ == announced_)
        return;
    announced_ = activeForm_;
    if (TNotifyEvent handler = handler_)
        RunHandler([&] { handler(this); });
}
