/*
 * Supplies an application where none exists, built by the installed factory or else as a plain
 * core one.
 */
#include "ApplicationScope.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

ApplicationScope::ApplicationFactory& factory() {
    // Function-local, so even a static initializer can set it safely.
    static ApplicationScope::ApplicationFactory installed = nullptr;
    return installed;
}

} // namespace

void ApplicationScope::SetApplicationFactory(ApplicationFactory installed) {
    factory() = installed;
}

std::unique_ptr<QCoreApplication> ApplicationScope::CreateApplication(int& argc, char** argv) {
    return factory() ? factory()(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
}

ApplicationScope::ApplicationScope() {
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication keeps referring to argc and argv throughout its lifetime.
    static int argc = 1;
    static char name[] = "sorvi";
    static char* argv[] = {name, nullptr};
    own_ = CreateApplication(argc, argv);
}

ApplicationScope::~ApplicationScope() {
    // own_ is destroyed only after this body, so deleteLater() objects go while the application
    // still exists.
    if (own_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
