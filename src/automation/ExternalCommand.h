#pragma once

#include <QString>
#include <QStringList>

// Runs external programs without a shell and waits for them.
namespace ExternalCommand {

// Runs program with arguments; a program that fails to start or exits non-zero throws an
// AutomationError about subject (a file path) that carries the program's output.
void runProgram(const QString& program, const QStringList& arguments, const QString& subject);

// Splits commandLine into words like a shell would and runs it with file appended as one argument.
void runCommandOnFile(const QString& commandLine, const QString& file);

} // namespace ExternalCommand
