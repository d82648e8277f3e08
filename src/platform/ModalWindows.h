#pragma once

#include <QObject>

// Tells the library's forms that one of the library's modal windows has ended (a message, a
// question, a file dialog, another form): the form below it becomes active again.
class ModalWindows : public QObject {
    Q_OBJECT
public:
    static ModalWindows& instance();
    // A modal window of the library has just closed.
    void NotifyEnded() { emit ended(); }

signals:
    void ended();
};
