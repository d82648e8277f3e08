#pragma once

#include <QString>

#include <stdexcept>

// A failed automation call; the message names the file concerned and the reason.
class AutomationError : public std::runtime_error {
public:
    // An error about the file at path.
    AutomationError(const QString& path, const QString& reason)
        : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()),
          m_path(path), m_reason(reason) {}

    // An error that concerns no file.
    explicit AutomationError(const QString& reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason) {}

    // The file the error is about, empty when none.
    const QString& path() const { return m_path; }

    // Why the call failed.
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};
