#pragma once

#include <QString>

#include <functional>

// What the library asks of its user; every message goes through one replaceable function, so
// tests can script answers and record texts without a modal window.
struct UserRequest {
    enum class Kind { Message };
    Kind kind = Kind::Message;
    QString text;
};

// The user's answer: the modal result of the window that asked.
struct UserAnswer {
    int modalResult = 1;
};

using UserInteraction = std::function<UserAnswer(const UserRequest&)>;

// Replaces the function that asks the user; an empty function restores the default, which shows
// a message box, or writes to standard error on a platform without a screen (offscreen).
void SetUserInteraction(UserInteraction interaction);
// The default way of asking: a message box, or standard error without a screen.
UserAnswer DefaultUserInteraction(const UserRequest& request);
// Asks the user through the current function.
UserAnswer AskUser(const UserRequest& request);
// A plain message box with one text and an OK button.
void ShowMessage(const QString& text);
