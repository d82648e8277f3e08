/*
 * Starts a child process directly from an argument list, blocks the calling thread until it ends
 * or runs out of time, and reports failure by throwing an AutomationError about the subject.
 * runCommandOnFile turns a command line into such a list and hands it to runProgram, so both share
 * the same checks.
 */
#include "ExternalCommand.h"

#include "AutomationError.h"
#include "AutomationLog.h"
#include "AutomationSettings.h"

#include <QProcess>

void ExternalCommand::runProgram(const QString& program, const QStringList& arguments,
                                 const QString& subject) {
    qCDebug(lcAutomation) << "running" << program << arguments;
    QProcess process;
    // Standard error joins standard output, so what a program prints about its failure reaches the
    // exception text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that asks for input reads end of file at once instead of waiting for the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        throw AutomationError(
            subject, QStringLiteral("cannot run %1: %2").arg(program, process.errorString()));
    const int timeout = AutomationSettings::commandTimeout();
    if (!process.waitForFinished(timeout * 1000)) {
        // The second wait has no limit and lasts until the killed process is gone.
        process.kill();
        process.waitForFinished(-1);
        throw AutomationError(subject, QStringLiteral("%1 did not finish within %2 s and was "
                                                      "stopped")
                                           .arg(program)
                                           .arg(timeout));
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Checked before the exit code, which means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit)
        throw AutomationError(subject, QStringLiteral("%1 crashed: %2").arg(program, output));
    if (process.exitCode() != 0)
        throw AutomationError(subject, QStringLiteral("%1 exited with code %2: %3")
                                           .arg(program)
                                           .arg(process.exitCode())
                                           .arg(output));
}

void ExternalCommand::runCommandOnFile(const QString& commandLine, const QString& file) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        throw AutomationError(file, QStringLiteral("the command is empty"));
    const QString program = words.takeFirst();
    // Appended after the split, so a path with blanks stays one argument.
    words.append(file);
    runProgram(program, words, file);
}
