#pragma once

#include <QString>

#include <stdexcept>

// A failed automation call; the message names the file concerned and the reason.
class AutomationError : public std::runtime_error {
public:
    // An error about the file at path.
    AutomationError(const QString& path, const QString& reason)
        : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()), path_(path),
          reason_(reason) {}

    // An error that concerns no file.
    explicit AutomationError(const QString& reason)
        : std::runtime_error(reason.toStdString()), reason_(reason) {}

    // The file the error is about, empty when none.
    const QString& path() const { return path_; }

    // Why the call failed.
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};
