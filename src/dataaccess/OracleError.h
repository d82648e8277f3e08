#pragma once

#include <QString>

#include <stdexcept>

// A database error: the backend's message and the statement it concerns (empty when none).
class EOracleError : public std::runtime_error {
public:
    explicit EOracleError(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement) {}

    // The error text as the backend or the layer gave it.
    const QString& message() const { return message_; }
    // The statement that failed, as the caller wrote it.
    const QString& statement() const { return statement_; }

private:
    QString message_;
    QString statement_;
};
