#pragma once

#include <QFlags>
#include <QPoint>
#include <QString>

#include <functional>

// The modal results of the system's windows and buttons.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8
};

// The kinds of message dialog, each with its own title and icon.
enum class DialogKind { Warning, Error, Information, Question, Custom };

// The buttons of a message dialog; bit n stands for the button at position n, left to right.
enum class DialogButton : quint16 {
    Yes = 1 << 0,
    No = 1 << 1,
    OK = 1 << 2,
    Cancel = 1 << 3,
    Abort = 1 << 4,
    Retry = 1 << 5,
    Ignore = 1 << 6,
    All = 1 << 7,
    Help = 1 << 8
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// What the library asks of its user; every message goes through one replaceable function, so
// tests can script answers and record texts without a modal window.
struct UserRequest {
    enum class Kind {
        Message,       // a plain message box: text and an OK button
        MessageDialog, // a message dialog: text, dialogKind, buttons, helpContext, position
        TextPrompt,    // a one-line input: caption, text as the prompt, value as the initial text
        HelpTopic,     // the help topic helpContext
        SaveFile       // a file to save: caption, value as the initial folder or file, filter
                       // (Qt's "Name (*.a *.b);;All (*)"), defaultSuffix; answered by its path
    };
    Kind kind = Kind::Message;
    QString text;
    DialogKind dialogKind = DialogKind::Custom;
    DialogButtons buttons = DialogButton::OK;
    int helpContext = 0;
    // The dialog's left and top edges; a negative coordinate keeps it centred on that axis.
    QPoint position{-1, -1};
    QString caption;
    QString value;
    QString filter;
    QString defaultSuffix;
};

// The user's answer: the modal result of the window that asked, and a prompt's accepted text or
// the chosen file.
struct UserAnswer {
    int modalResult = mrOk;
    QString text;
};

using UserInteraction = std::function<UserAnswer(const UserRequest&)>;

// Replaces the function that asks the user; an empty function restores the default.
void SetUserInteraction(UserInteraction interaction);
// The default way of asking. Without a screen (offscreen, or a program without widgets) it writes
// the text to standard error and answers OK to a plain message and cancel to anything else. On a
// screen, message dialogs and text prompts are shown by the presenter a unit above the platform
// installed (SetDialogPresenter: the dialogs unit installs its forms whenever it asks), else by
// the screen's own dialogs (ScreenDialogs); a help topic is not shown (no help viewer here).
UserAnswer DefaultUserInteraction(const UserRequest& request);
// Asks the user through the current function.
UserAnswer AskUser(const UserRequest& request);
// A plain message box with one text and an OK button.
void ShowMessage(const QString& text);
// A message text as it is shown: carriage returns, which separate the parts of composed
// messages, become line breaks (CR LF one break).
QString MessageLines(QString text);

// Shows message dialogs and text prompts on a screen for the default way of asking.
using DialogPresenter = std::function<UserAnswer(const UserRequest&)>;
// Installs the presenter of message dialogs and text prompts; an empty one removes it.
void SetDialogPresenter(DialogPresenter presenter);

// The screen's own dialogs: whether the application shows windows on a screen, and a Qt message
// box, input dialog or file dialog for a request. The widget stand-ins install them when they are
// linked (ScreenDialogs.cpp); without them every request is answered on standard error.
struct ScreenDialogs {
    bool (*onScreen)() = nullptr;
    UserAnswer (*show)(const UserRequest& request) = nullptr;
};
void SetScreenDialogs(ScreenDialogs dialogs);
