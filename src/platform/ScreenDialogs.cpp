// The screen's own dialogs for the default way of asking, installed whenever the widget
// stand-ins are linked, and the application a library call creates when its host has none.
#include "ApplicationScope.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

bool onScreen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen");
}

UserAnswer show(const UserRequest& request) {
    if (request.kind == UserRequest::Kind::SaveFile) {
        QFileDialog dialog(nullptr, request.caption, request.value, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return UserAnswer{mrCancel, {}};
        return UserAnswer{mrOk, dialog.selectedFiles().front()};
    }
    if (request.kind == UserRequest::Kind::TextPrompt) {
        bool accepted = false;
        const QString text = QInputDialog::getText(nullptr, request.caption, request.text,
                                                   QLineEdit::Normal, request.value, &accepted);
        return accepted ? UserAnswer{mrOk, text} : UserAnswer{mrCancel, {}};
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    MessageLines(request.text), QMessageBox::Ok);
    return UserAnswer{box.exec() == QMessageBox::Ok ? mrOk : mrCancel, {}};
}

// A widget application, on the offscreen platform when no display is reachable and none was
// chosen.
std::unique_ptr<QCoreApplication> widgetApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

const bool installed = [] {
    SetScreenDialogs({onScreen, show});
    ApplicationScope::SetApplicationFactory(widgetApplication);
    return true;
}();

} // namespace
