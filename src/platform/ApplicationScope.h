#pragma once

#include <memory>

class QCoreApplication;

// Makes sure an application exists for the duration of a call into the library. When the host
// has none, one is created (a widget application when the widget stand-ins are linked, offscreen
// when there is no display) and, at the end of the scope, deferred deletions are processed before
// it is destroyed. A host's application is never touched.
class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    // What creates a widget application; the widget stand-ins install it.
    using ApplicationFactory = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);
    static void SetApplicationFactory(ApplicationFactory factory);
    // An application for these arguments: a widget application when the widget stand-ins are
    // linked, else a core application.
    static std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv);

private:
    std::unique_ptr<QCoreApplication> own_;
};
