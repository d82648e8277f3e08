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

    // Chooses the offscreen platform when no display is reachable and none was chosen.
    static void UseOffscreenWithoutDisplay();
    // What creates the application of a call; without one, a core application.
    using ApplicationFactory = std::unique_ptr<QCoreApplication> (*)();
    static void SetApplicationFactory(ApplicationFactory factory);

private:
    std::unique_ptr<QCoreApplication> own_;
};
