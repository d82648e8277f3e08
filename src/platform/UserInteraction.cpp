/*
 * Every question to the user passes through AskUser, which calls the installed function or, when
 * that is empty, DefaultUserInteraction. The default chooses between standard error, the presenter
 * and the screen's dialogs. The three hooks live in function-local statics, so a unit may install
 * one even during static initialisation.
 */
#include "UserInteraction.h"

#include "ModalWindows.h"

#include <cstdio>

namespace {

UserInteraction& current() {
    static UserInteraction interaction;
    return interaction;
}

DialogPresenter& presenter() {
    static DialogPresenter installed;
    return installed;
}

ScreenDialogs& screen() {
    static ScreenDialogs installed;
    return installed;
}

bool HasScreen() {
    return screen().onScreen && screen().onScreen();
}

void WriteToStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", MessageLines(text).toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

UserAnswer DefaultUserInteraction(const UserRequest& request) {
    // The empty braces give the struct's defaults, mrOk and no text.
    if (request.kind == UserRequest::Kind::HelpTopic)
        return {};
    if (!HasScreen()) {
        // A save request carries its wording in caption; the other kinds carry it in text.
        WriteToStandardError(request.kind == UserRequest::Kind::SaveFile ? request.caption
                                                                         : request.text);
        return UserAnswer{request.kind == UserRequest::Kind::Message ? mrOk : mrCancel, {}};
    }
    const bool presentable = request.kind == UserRequest::Kind::MessageDialog ||
                             request.kind == UserRequest::Kind::TextPrompt;
    if (presentable && presenter())
        return presenter()(request);
    // HasScreen tests only onScreen, so whoever installs ScreenDialogs must set show as well.
    return screen().show(request);
}

void SetUserInteraction(UserInteraction interaction) {
    current() = std::move(interaction);
}

UserAnswer AskUser(const UserRequest& request) {
    const UserAnswer answer = current() ? current()(request) : DefaultUserInteraction(request);
    ModalWindows::instance().NotifyEnded();
    return answer;
}

QString MessageLines(QString text) {
    // The pairs go first: replacing single returns first would turn "a\r\nb" into two breaks.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void ShowMessage(const QString& text) {
    UserRequest request;
    request.text = text;
    AskUser(request);
}

void SetDialogPresenter(DialogPresenter installed) {
    presenter() = std::move(installed);
}

void SetScreenDialogs(ScreenDialogs dialogs) {
    screen() = dialogs;
}
