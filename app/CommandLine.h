#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <exception>

// Exit statuses of the program.
enum ExitStatus { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// Parses a command's arguments with --help added. Returns false when the program should stop:
// help was printed (status 0) or the arguments are wrong (message printed, status 2).
bool ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, int* status);
// Prints an error that ended a command, with the statement it concerns; returns ExitFailure.
int ReportFailure(const std::exception& error);
// Prints a line to standard output.
void PrintLine(const QString& text);
