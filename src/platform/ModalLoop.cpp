/*
 * Keeps one process-wide terminate flag that ExecModal checks before it opens a dialog.
 */
#include "ModalLoop.h"

#include "ModalWindows.h"

#include <QCoreApplication>
#include <QDialog>

namespace {

bool terminateRequested = false;

} // namespace

void RequestTerminate() {
    terminateRequested = true;
    // The quit is queued, so it runs once control is back in an event loop; without an application
    // only the flag is set.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TerminateRequested() {
    return terminateRequested;
}

void ResetTerminateRequest() {
    terminateRequested = false;
}

int ExecModal(QDialog& dialog) {
    if (terminateRequested)
        return QDialog::Rejected;
    const int result = dialog.exec();
    ModalWindows::instance().NotifyEnded(); // the window below becomes active again
    return result;
}
