#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A show or print command that records its argument: a shell script in `folder` that appends its
// first argument to the record file `name`.record, says so and exits with exitCode. Returns the
// command that runs it, empty when the script cannot be written.
inline QString RecordingCommand(const QString& folder, const QString& name, int exitCode = 0) {
    const QString script = folder + QLatin1Char('/') + name + QStringLiteral(".sh");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("printf '%s\\n' \"$1\" >> '%1'\necho \"recorded $1\"\nexit %2\n")
                   .arg(folder + QLatin1Char('/') + name + QStringLiteral(".record"))
                   .arg(exitCode)
                   .toUtf8());
    return QStringLiteral("sh \"%1\"").arg(script);
}

// The arguments the recording command `name` in `folder` was run with, in order.
inline QStringList Recorded(const QString& folder, const QString& name) {
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".record"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
