#include "ApplicationScope.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

ApplicationScope::ApplicationFactory& factory() {
    static ApplicationScope::ApplicationFactory installed = nullptr;
    return installed;
}

} // namespace

void ApplicationScope::UseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void ApplicationScope::SetApplicationFactory(ApplicationFactory installed) {
    factory() = installed;
}

ApplicationScope::ApplicationScope() {
    if (QCoreApplication::instance())
        return;
    if (factory()) {
        own_ = factory()();
        return;
    }
    static int argc = 1;
    static char name[] = "sorvi";
    static char* argv[] = {name, nullptr};
    own_ = std::make_unique<QCoreApplication>(argc, argv);
}

ApplicationScope::~ApplicationScope() {
    if (own_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
