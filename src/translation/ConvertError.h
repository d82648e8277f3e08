#pragma once

#include <QString>

#include <stdexcept>

// A text that does not read as the value asked for (a date, an integer).
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    // The error text, naming the text that did not convert.
    const QString& message() const { return message_; }

private:
    QString message_;
};
