#pragma once

#include <memory>

class QApplication;

// Makes sure a QApplication exists for the duration of a call into the library. When the host
// has none, one is created (offscreen when there is no display) and, at the end of the scope,
// deferred deletions are processed before it is destroyed. A host's application is never touched.
class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    // Chooses the offscreen platform when no display is reachable and none was chosen.
    static void UseOffscreenWithoutDisplay();

private:
    std::unique_ptr<QApplication> own_;
};
