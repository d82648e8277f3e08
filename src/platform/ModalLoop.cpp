#include "ModalLoop.h"

#include <QCoreApplication>
#include <QDialog>

namespace {

bool terminateRequested = false;

} // namespace

void RequestTerminate() {
    terminateRequested = true;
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
    return dialog.exec();
}
