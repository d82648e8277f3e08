#include "UserInteraction.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

UserAnswer DefaultUserInteraction(const UserRequest& request) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Carriage returns separate the parts of composed messages: show them as line breaks.
        QString text = request.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        return {};
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), request.text,
                    QMessageBox::Ok);
    return UserAnswer{box.exec() == QMessageBox::Ok ? 1 : 2};
}

namespace {

UserInteraction& current() {
    static UserInteraction interaction;
    return interaction;
}

} // namespace

void SetUserInteraction(UserInteraction interaction) { current() = std::move(interaction); }

UserAnswer AskUser(const UserRequest& request) {
    return current() ? current()(request) : DefaultUserInteraction(request);
}

void ShowMessage(const QString& text) { AskUser(UserRequest{UserRequest::Kind::Message, text}); }
