/*
 * Supplies a QApplication when the process has none, and otherwise leaves own_ empty so that the
 * destructor does nothing.
 */
#include "ApplicationScope.h"

#include <QApplication>
#include <QEvent>

void ApplicationScope::UseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

ApplicationScope::ApplicationScope() {
    if (QCoreApplication::instance())
        return;
    UseOffscreenWithoutDisplay();
    // QApplication keeps referring to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "sorvi";
    static char* argv[] = {name, nullptr};
    own_ = std::make_unique<QApplication>(argc, argv);
}

ApplicationScope::~ApplicationScope() {
    // Runs while the application still exists; own_ is destroyed after this body.
    if (own_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
